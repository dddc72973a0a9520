#include "log_pane.h"

#include "log_filter.h"
#include "plugin_names.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

#include <cstdio>

namespace {
// Enough to see what happened recently without the log growing without bound.
constexpr int max_lines = 20000;
}

log_pane::log_pane(bool copy_to_stderr, QWidget* parent)
    : QDockWidget(tr("Log"), parent), view_(new QPlainTextEdit(this)),
      copy_to_stderr_(copy_to_stderr)
{
    setObjectName("log_pane"); // the name under which QMainWindow::saveState keeps the dock
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setMaximumBlockCount(max_lines);
    setWidget(view_);
}

void log_pane::trace(const char* text)
{
    // The explorer traces on the UI thread; should a piece ever come from another thread, it is
    // queued to the pane's thread rather than touching the widget from there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, piece = QByteArray(text)] { append(piece); }, Qt::QueuedConnection);
        return;
    }
    append(QByteArray(text));
}

QString log_pane::text() const
{
    QStringList all = lines_;
    if (!unfinished_.isEmpty())
        all << QString::fromUtf8(unfinished_);
    return all.join('\n');
}

void log_pane::set_verbose(bool verbose)
{
    verbose_ = verbose;
    view_->clear();
    last_shown_.clear();
    repeats_ = 0;
    for (const QString& line : std::as_const(lines_))
        show_line(line);
}

void log_pane::append(const QByteArray& piece)
{
    unfinished_ += piece;
    qsizetype end;
    while ((end = unfinished_.indexOf('\n')) >= 0) {
        add_line(unfinished_.left(end));
        unfinished_.remove(0, end + 1);
    }
}

void log_pane::add_line(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line);
    if (lines_.size() == max_lines)
        lines_.removeFirst();
    lines_ << text;
    show_line(text);
    if (copy_to_stderr_) {
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fputc('\n', stderr);
    }
}

void log_pane::show_line(const QString& line)
{
    if (!verbose_ && is_routine_log_line(line))
        return;
    const QString shown = with_plugin_file_names(line);
    if (shown == last_shown_ && view_->document()->blockCount() > 0) {
        ++repeats_;
        show_repeat();
        return;
    }
    last_shown_ = shown;
    repeats_ = 0;
    view_->appendPlainText(shown);
}

// The first repeat adds the line that counts them; later ones rewrite it.
void log_pane::show_repeat()
{
    const QString text =
        repeats_ == 1 ? tr("… repeated once") : tr("… repeated %1 times").arg(repeats_);
    if (repeats_ == 1) {
        view_->appendPlainText(text);
        return;
    }
    QTextCursor cursor(view_->document()->lastBlock());
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}
