// The host's callbacks object: a dock that shows the explorer's diagnostic text, one line per row.
#pragma once

#include <qv/item.h>

#include <QByteArray>
#include <QDockWidget>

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

    // Everything traced so far, an unfinished last line included.
    QString text() const;

private:
    void append(const QByteArray& piece);
    void add_line(const QByteArray& line);

    QPlainTextEdit* view_;
    QByteArray unfinished_; // the pieces of the current line, kept as bytes so that a UTF-8
                            // sequence split between pieces decodes whole
    bool copy_to_stderr_;
};
