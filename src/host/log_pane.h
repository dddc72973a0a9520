// The host's callbacks object: a dock that shows the explorer's diagnostic text, one line per row,
// without the routine lines unless it is verbose. A plug-in is named by its library's file name,
// and a line repeated at once shows once, with how often it was repeated below it.
#pragma once

#include <qv/item.h>

#include <QByteArray>
#include <QDockWidget>
#include <QStringList>

class QPlainTextEdit;

class log_pane : public QDockWidget, public qv::client_callbacks {
    Q_OBJECT

public:
    // With copy_to_stderr, every finished line is also written to standard error.
    log_pane(bool copy_to_stderr, QWidget* parent);

    long reserved0() override { return 0; }
    void reserved1() override {}
    // Pieces are joined until a line end; the line then shows as one row of the log.
    void trace(const char* text) override;

    // Everything traced so far, routine lines and an unfinished last line included.
    QString text() const;

    // Whether the pane shows the routine lines too; the lines kept so far are shown again.
    void set_verbose(bool verbose);

private:
    void append(const QByteArray& piece);
    void add_line(const QByteArray& line);
    void show_line(const QString& line);
    void show_repeat();

    QPlainTextEdit* view_;
    QStringList lines_; // every finished line, the oldest dropped past the pane's limit
    bool verbose_ = false;
    QString last_shown_; // the pane's last line as shown
    int repeats_ = 0;    // how often last_shown_ came again right after itself
    QByteArray unfinished_; // the pieces of the current line, kept as bytes so that a UTF-8
                            // sequence split between pieces decodes whole
    bool copy_to_stderr_;
};
