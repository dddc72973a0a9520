// The details pane: what the explorer knows about the selected row (its path, size, times, mode,
// owner, identifier, kind, marks and where its data lies) and a preview of a file's start, read
// in the background.
#pragma once

#include <qv/widget.h>

#include <QDockWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

class QGridLayout;
class QLabel;
class QPushButton;
class QTreeWidget;

class details_pane : public QDockWidget {
    Q_OBJECT

public:
    // How much of a file the preview shows.
    static constexpr unsigned int preview_bytes = 64 * 1024;

    explicit details_pane(QWidget* parent);

    // Follows the selection of rows, the tree of explorer.
    void attach(qv::widget* explorer, QTreeWidget* rows);

    // The texts shown, by field: "path", "size", "modified", "accessed", "changed", "created",
    // "mode", "owner", "identifier", "kind", "marks", "link_target", "storage", "image" (what the
    // disk image that holds the row says of itself), "hashes" (once Compute hashes has read the
    // file), and
    // "preview" with "preview_note" (what the preview shows, or why there is none).
    QString field(const QString& name) const;

private slots:
    void show_preview(const QByteArray& data, const QString& failure);
    // Reads the current file for its digests, behind the explorer's progress dialog.
    void compute_hashes();

private:
    QLabel* add_field(const QString& name, const QString& label);
    void schedule_update();
    void update_now();
    // attributes: the same row's, or null when the explorer gave none.
    void show_row(const qv::row_details& row, const qv::row_attributes* attributes);
    void show_attributes(const qv::row_attributes* row);
    void clear_fields();
    void set_field(QLabel* label, const QString& text);
    // A text wraps at the pane's edge; a hex dump keeps its lines.
    void set_preview(const QString& note, const QString& text = QString(),
                     QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::NoWrap);

    // Gone before the pane when the window is torn down.
    QPointer<qv::widget> explorer_;
    QGridLayout* form_;
    QLabel* path_;
    QLabel* size_;
    QLabel* modified_;
    QLabel* accessed_;
    QLabel* changed_;
    QLabel* created_;
    QLabel* mode_;
    QLabel* owner_;
    QLabel* identifier_;
    QLabel* kind_;
    QLabel* marks_;
    QLabel* link_target_;
    QLabel* storage_;
    QLabel* image_;
    QLabel* hashes_;
    QLabel* preview_note_;
    QPlainTextEdit* preview_;
    QPushButton* open_;
    QPushButton* hash_;
    QString hashed_path_; // of the row whose hashes are shown
    // Selections change in bursts (a jump, a drag over rows): the pane follows the last one.
    QTimer update_timer_;
    unsigned long long previewed_size_ = 0;
    bool tells_images_ = false; // the explorer has current_image_facts
    bool hashes_files_ = false;  // the explorer has current_file_hashes
};
