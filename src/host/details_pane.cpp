/*
 * Shows the details, preview and hashes of one selected row of the explorer. Selection changes and
 * the pane becoming visible start a timer, whose update_now() picks the row and hands it to
 * show_row(), which fills the fields and starts the preview. The preview arrives later through
 * show_preview(), which relies on the size that show_row() stored. Hashes are computed only when
 * asked for and stay tied to the path they were computed for.
 */
#include "details_pane.h"

#include "details_text.h"
#include "preview_text.h"

#include <qv/widget.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// So many ranges are listed; a fragmented file has thousands.
constexpr int shown_extents = 20;
// While the explorer's progress dialog is up, the explorer takes no calls: the pane waits.
constexpr int busy_retry_ms = 200;

} // namespace

details_pane::details_pane(QWidget* parent) : QDockWidget(tr("Details"), parent)
{
    // The object names are identifiers: QMainWindow saves and restores a dock's place by its name,
    // and field() finds the labels by theirs.
    setObjectName(QStringLiteral("details_pane"));
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    form_ = new QGridLayout;
    form_->setColumnStretch(1, 1);
    path_ = add_field(QStringLiteral("path"), tr("Path:"));
    size_ = add_field(QStringLiteral("size"), tr("Size:"));
    modified_ = add_field(QStringLiteral("modified"), tr("Modified:"));
    accessed_ = add_field(QStringLiteral("accessed"), tr("Accessed:"));
    changed_ = add_field(QStringLiteral("changed"), tr("Changed:"));
    created_ = add_field(QStringLiteral("created"), tr("Created:"));
    mode_ = add_field(QStringLiteral("mode"), tr("Mode:"));
    owner_ = add_field(QStringLiteral("owner"), tr("Owner:"));
    identifier_ = add_field(QStringLiteral("identifier"), tr("ID:"));
    kind_ = add_field(QStringLiteral("kind"), tr("Kind:"));
    marks_ = add_field(QStringLiteral("marks"), tr("State:"));
    link_target_ = add_field(QStringLiteral("link_target"), tr("Link to:"));
    storage_ = add_field(QStringLiteral("storage"), tr("Stored at:"));
    image_ = add_field(QStringLiteral("image"), tr("Image:"));
    hashes_ = add_field(QStringLiteral("hashes"), tr("Hashes:"));
    // A digest has no place to wrap: it may be cut at the pane's edge rather than widen the pane
    // and squeeze the tree; selected and copied (or in its tooltip) it is whole.
    hashes_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Adding the form to this layout makes contents the parent of the labels that add_field()
    // created under the dock, so field() can find them through widget().
    layout->addLayout(form_);
    preview_note_ = new QLabel(contents);
    preview_note_->setObjectName(QStringLiteral("preview_note"));
    preview_note_->setWordWrap(true);
    layout->addWidget(preview_note_);
    preview_ = new QPlainTextEdit(contents);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setReadOnly(true);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for a line of the hex dump beside a scroll bar.
    const QString dump_line = hex_dump(QByteArray(8, 'x'));
    preview_->setMinimumWidth(QFontMetrics(preview_->font()).horizontalAdvance(dump_line)
                              + preview_->verticalScrollBar()->sizeHint().width()
                              + 2 * preview_->frameWidth()
                              + 2 * static_cast<int>(preview_->document()->documentMargin()));
    layout->addWidget(preview_, 1);
    open_ = new QPushButton(tr("&Open"), contents);
    open_->setObjectName(QStringLiteral("open"));
    open_->setToolTip(tr("Opens a copy of the file with the application for its type "
                         "(Ctrl+Return)"));
    hash_ = new QPushButton(tr("Compute &hashes"), contents);
    hash_->setObjectName(QStringLiteral("compute_hashes"));
    hash_->setToolTip(tr("Reads the file and shows its MD5, SHA-1 and SHA-256"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(hash_);
    buttons->addWidget(open_);
    layout->addLayout(buttons);
    setWidget(contents);
    // Needs every label, the buttons and the preview to exist, so it comes after all of them are
    // built.
    clear_fields();

    // Single shot with a zero delay: a burst of selection signals restarts the same timer and ends
    // in one update once control is back in the event loop.
    update_timer_.setSingleShot(true);
    connect(&update_timer_, &QTimer::timeout, this, &details_pane::update_now);
    // Changes made while the pane is hidden are not followed, so becoming visible has to schedule
    // an update. Hiding it cancels the preview, which nobody would see.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            schedule_update();
        else if (explorer_)
            explorer_->cancel_preview();
    });
    connect(open_, &QPushButton::clicked, this, [this] {
        if (explorer_)
            explorer_->open_current();
    });
    connect(hash_, &QPushButton::clicked, this, &details_pane::compute_hashes);
}

QLabel* details_pane::add_field(const QString& name, const QString& label)
{
    auto* field = new QLabel(this);
    field->setObjectName(name);
    field->setTextFormat(Qt::PlainText); // a name may hold "<"
    field->setWordWrap(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    // Each field goes below all rows so far, so the order of the add_field() calls is the order on
    // screen. The caption must be in column 0 of the same row, where set_field() looks for it.
    const int row = form_->rowCount();
    form_->addWidget(caption, row, 0, Qt::AlignTop);
    form_->addWidget(field, row, 1);
    return field;
}

void details_pane::attach(qv::widget* explorer, QTreeWidget* rows)
{
    explorer_ = explorer;
    // Without rows no selection change is followed, and updates come only from attach() itself and
    // from the pane becoming visible.
    if (rows) {
        connect(rows, &QTreeWidget::itemSelectionChanged, this, &details_pane::schedule_update);
        connect(rows, &QTreeWidget::currentItemChanged, this, &details_pane::schedule_update);
    }
    // The signal is looked up first, as the explorer library may lack it; the text-based connect
    // then needs the same signature on both sides.
    if (explorer->metaObject()->indexOfSignal("preview_ready(QByteArray,QString)") >= 0)
        connect(explorer, SIGNAL(preview_ready(QByteArray, QString)), this,
                SLOT(show_preview(QByteArray, QString)));
    // An explorer library older than the host cannot say what an image says of itself.
    tells_images_ = explorer->metaObject()->indexOfSignal("image_verified(QString,int)") >= 0;
    // The presence of the listing signal is taken as the sign that the library can also compute a
    // file's hashes.
    hashes_files_ = explorer->metaObject()->indexOfSignal("listing_saved(QString,int)") >= 0;
    schedule_update();
}

QString details_pane::field(const QString& name) const
{
    // The preview is a text editor and not a QLabel, so the search by name below would not find
    // it. An unknown name gives an empty string.
    if (name == QLatin1String("preview"))
        return preview_->toPlainText();
    const auto* label = widget()->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

void details_pane::schedule_update()
{
    if (isVisible() && explorer_)
        update_timer_.start(0);
}

void details_pane::update_now()
{
    // Checked again because the pane may have been hidden between the start of the timer and its
    // firing.
    if (!isVisible() || !explorer_)
        return;
    // The explorer must not be called while a modal dialog is up, so the update is put off by 200
    // ms at a time until the dialog has gone.
    if (QApplication::activeModalWidget()) {
        update_timer_.start(busy_retry_ms);
        return;
    }
    const QList<qv::row_details> rows = explorer_->selected_details();
    // The first selected row is the fallback; the current row replaces it when it is among the
    // selected ones.
    const qv::row_details* shown = rows.isEmpty() ? nullptr : &rows.first();
    for (const qv::row_details& row : rows) {
        if (row.current)
            shown = &row;
    }
    if (!shown) {
        explorer_->cancel_preview();
        clear_fields();
        return;
    }
    // Both lists hold the selected rows in the tree's order.
    const QList<qv::row_attributes> attributes = explorer_->selected_attributes();
    // shown points into the storage of rows, so the distance from its start is the row's index:
    // the third row gives 2. That index then picks the matching attributes, or none when their
    // list is shorter.
    const qsizetype index = shown - rows.constData();
    show_row(*shown, index < attributes.size() ? &attributes[index] : nullptr);
}

void details_pane::show_row(const qv::row_details& row, const qv::row_attributes* attributes)
{
    set_field(path_, row.path.isEmpty() ? row.name : row.path);
    set_field(size_, details_text::size(row.size));
    set_field(modified_, details_text::time(row.modified));
    // Must follow the modified time set above, which it may replace with the more exact one.
    show_attributes(attributes);
    set_field(kind_, details_text::kind(row));
    set_field(marks_, details_text::marks(row));
    set_field(storage_, details_text::extents(row.extents, shown_extents));
    // The explorer answers about its current row only, so a row that is merely selected gets no
    // image facts, and the buttons below stay disabled for it.
    set_field(image_, row.current && tells_images_
                          ? details_text::image_facts(explorer_->current_image_facts())
                          : QString());
    open_->setEnabled(!row.folder && row.current);
    hash_->setEnabled(!row.folder && row.current && hashes_files_ && explorer_->current_has_data());
    // The hashes stay beside their own row only.
    if (row.path != hashed_path_ || row.path.isEmpty())
        set_field(hashes_, QString());
    // Stored before the preview starts, because show_preview() compares it with the number of
    // bytes that arrive.
    previewed_size_ = row.size;
    // The order matters: start_preview() is reached only for a current row that is neither folder
    // nor encrypted. "Reading..." then stays until show_preview() replaces it.
    if (row.folder)
        set_preview(tr("A folder has no preview."));
    else if (row.encrypted)
        set_preview(tr("The file is encrypted: Open it to read it with its password."));
    else if (!row.current)
        set_preview(QString());
    else if (explorer_->start_preview(preview_bytes))
        set_preview(tr("Reading..."));
    else
        set_preview(tr("No preview."));
}

// The item's own times replace the modified time of the row, which has only milliseconds.
void details_pane::show_attributes(const qv::row_attributes* row)
{
    // Gives an empty text when there are no attributes or this time is not kept, and set_field()
    // then hides the row.
    const auto time = [row](qv::time_kind kind) {
        return row && row->has_time[kind] ? details_text::time(row->times[kind]) : QString();
    };
    // Without a modified time of its own the item keeps the one that show_row() has set, so this
    // field is not emptied like the others.
    if (row && row->has_time[qv::time_modified])
        set_field(modified_, time(qv::time_modified));
    set_field(accessed_, time(qv::time_accessed));
    set_field(changed_, time(qv::time_changed));
    set_field(created_, time(qv::time_created));
    set_field(mode_, row ? details_text::mode(*row) : QString());
    set_field(owner_, row ? details_text::owner(*row) : QString());
    set_field(identifier_, row ? details_text::identifier(*row) : QString());
    set_field(link_target_, row ? row->link_target : QString());
}

void details_pane::clear_fields()
{
    for (QLabel* label : {path_, size_, modified_, accessed_, changed_, created_, mode_, owner_,
                          identifier_, kind_, marks_, link_target_, storage_, image_, hashes_})
        set_field(label, QString());
    open_->setEnabled(false);
    hash_->setEnabled(false);
    set_preview(tr("Select a row to see its details."));
}

// An empty field hides its row, so that a plain file shows no empty "State:".
void details_pane::set_field(QLabel* label, const QString& text)
{
    label->setText(text);
    // The layout is asked where the label sits, so that the caption beside it can be shown or
    // hidden together with it.
    int row = 0, column = 0, rows = 0, columns = 0;
    form_->getItemPosition(form_->indexOf(label), &row, &column, &rows, &columns);
    label->setVisible(!text.isEmpty());
    form_->itemAtPosition(row, 0)->widget()->setVisible(!text.isEmpty());
}

void details_pane::set_preview(const QString& note, const QString& text,
                               QPlainTextEdit::LineWrapMode wrap)
{
    preview_->setLineWrapMode(wrap);
    preview_note_->setText(note);
    preview_note_->setVisible(!note.isEmpty());
    preview_->setPlainText(text);
}

void details_pane::show_preview(const QByteArray& data, const QString& failure)
{
    if (!failure.isEmpty()) {
        set_preview(tr("No preview: %1").arg(failure));
        return;
    }
    // No size (qv::no_size) counts as more than was read.
    const bool cut = previewed_size_ > static_cast<unsigned long long>(data.size());
    const QString limit = QLocale().toString(preview_bytes / 1024);
    // Empty data is handled first, so that it is described as an empty file and not as text or
    // binary. Text wraps at the pane's width, while the hex dump must not wrap or its columns
    // would break up.
    if (data.isEmpty())
        set_preview(tr("The file is empty."));
    else if (is_text(data, cut))
        set_preview(cut ? tr("Text, the first %1 KiB:").arg(limit) : tr("Text:"),
                    QString::fromUtf8(data), QPlainTextEdit::WidgetWidth);
    else
        set_preview(cut ? tr("Binary, the first %1 KiB:").arg(limit) : tr("Binary:"),
                    hex_dump(data), QPlainTextEdit::NoWrap);
}

void details_pane::compute_hashes()
{
    if (!explorer_)
        return;
    const QString path = explorer_->current_path();
    const std::optional<qv::file_hashes> hashes = explorer_->current_file_hashes();
    // When no hashes come back, the remembered path is cleared with the field, so nothing older
    // stays attached to a row.
    hashed_path_ = hashes ? path : QString();
    set_field(hashes_, hashes ? QStringLiteral("MD5: %1\nSHA-1: %2\nSHA-256: %3")
                                    .arg(hashes->md5, hashes->sha1, hashes->sha256)
                              : QString());
    hashes_->setToolTip(hashes_->text());
}
