/*
 * Collects what an export did as lists of display text and turns them into the closing summary.
 * Each event is noted as it happens, mostly with its path already cut to the part below the chosen
 * folder, and some events go to the log at once as well. The summary then draws on these lists in
 * two ways: as warning paragraphs, where long lists are shortened, and as uncut "path: why" lines.
 * Making it changes nothing here, so it holds just the events noted before the call.
 */
#include "qv/widget/export/export_record.h"

#include "diagnostics/log_sink.h"
#include "qv/widget/dialogs/plugin_reports.h"

#include <QCoreApplication>

namespace {

// At most this many names in one message; the log has every one.
constexpr int named_at_most = 20;

// With a count, the text takes the plural form for it (its %n).
QString tr(const char* text, int count = -1)
{
    return QCoreApplication::translate("widget_impl", text, nullptr, count);
}

// With 23 names the text holds the first 20 and then "and 3 more"; with 20 or fewer, mid() returns
// them all and nothing is added.
QString listed(const QStringList& names)
{
    QStringList shown = names.mid(0, named_at_most);
    if (names.size() > named_at_most)
        shown << tr("and %n more", static_cast<int>(names.size() - named_at_most));
    return shown.join(QLatin1String(", "));
}

QString unread_folders_text(const QStringList& folders)
{
    if (folders.size() == 1)
        return tr("The folder %1 could not be read and was written empty. The log says why.")
            .arg(folders.first());
    // The folder name goes in last, so a "%1" inside it is not taken for a place to fill. The list
    // must not be empty, since first() needs an entry.
    return tr("%1 folders could not be read and were written empty, %2 among them. The log says "
              "why.")
        .arg(folders.size())
        .arg(folders.first());
}

void trace_line(const QString& text)
{
    trace(("export: " + text.toStdString() + "\n").c_str());
}

} // namespace

QString export_record::shown(const QString& path) const
{
    // With /home/a/out chosen, "/home/a/out/b/c" becomes "b/c". The slash in the test keeps
    // "/home/a/out2/c" whole, and the chosen folder itself also stays as it is.
    if (path.startsWith(chosen_ + QLatin1Char('/')))
        return path.mid(chosen_.size() + 1);
    return path;
}

void export_record::kept(const QString& path)
{
    // Kept files get no warning paragraph: the summary's text gives their number from this count,
    // and their names go into its left_out list.
    landed_.skipped++;
    kept_ << shown(path);
}

void export_record::left_out(const QString& path, const QString& why)
{
    const QString text = shown(path) + QLatin1String(": ") + why;
    trace_line(tr("left out %1").arg(text));
    left_out_ << text;
}

void export_record::stripped(const QString& path)
{
    // A file's block named as the file is the same name once more.
    if (stripped_.isEmpty() || stripped_.last() != shown(path))
        stripped_ << shown(path);
}

void export_record::failed(const QString& failure, const std::string& reports)
{
    QString text = failure;
    // The warnings show left_out_ one entry per line, so line breaks in what the plug-ins said
    // become "; " to hold the entry on its line.
    if (const QString said = plugin_reports_text(reports); !said.isEmpty())
        text += QLatin1Char(' ') + QString(said).replace(QLatin1Char('\n'), QLatin1String("; "));
    left_out_ << text;
}

void export_record::renamed(const QString& asked, const QString& written)
{
    const QString text = tr("%1 as %2").arg(shown(asked), shown(written));
    trace_line(tr("written under another name: %1").arg(text));
    renamed_ << text;
}

QStringList export_record::warnings() const
{
    QStringList texts;
    if (!left_out_.isEmpty())
        texts << tr("Not exported:") + QLatin1String("\n")
                + left_out_.mid(0, named_at_most).join(QLatin1Char('\n'))
                + (left_out_.size() > named_at_most
                       ? QLatin1Char('\n') + tr("and %n more (the log names every one)",
                                                 static_cast<int>(left_out_.size() - named_at_most))
                       : QString());
    if (!renamed_.isEmpty())
        texts << tr("Written under another name, because a file of this export had taken the name "
                    "(or another file had appeared there): %1")
                     .arg(listed(renamed_));
    if (!stripped_.isEmpty())
        texts << tr("Names that began with \"/\" were written inside the folder without it: %1")
                     .arg(listed(stripped_));
    if (!unread_.isEmpty())
        texts << unread_folders_text(unread_);
    if (!refused_.isEmpty())
        texts << tr("Left out, because their names would lead outside the folder they belong in: "
                    "%1")
                     .arg(listed(refused_));
    if (!leftovers_.isEmpty())
        texts << tr("These files were left by an export that did not end and could not be "
                    "removed: %1")
                     .arg(listed(leftovers_));
    return texts;
}

export_summary export_record::summary(export_summary::ending end, const QString& failure) const
{
    export_summary summary{chosen_, landed_, warnings(), left_out_, end};
    for (const QString& path : refused_)
        summary.left_out << path + QLatin1String(": ")
                + tr("its name would lead outside the folder it belongs in");
    for (const QString& path : kept_)
        summary.left_out << path + QLatin1String(": ") + tr("was there already and was kept");
    // unread_ holds paths as they were passed in, unlike the two lists above, so they are
    // shortened here.
    for (const QString& path : unread_)
        summary.left_out << shown(path) + QLatin1String(": ")
                + tr("could not be read and was written empty");
    if (!failure.isEmpty())
        summary.warnings.prepend(failure);
    return summary;
}
