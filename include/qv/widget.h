// The host contract of the Quarvel explorer.
//
// A host application loads libqv_widget.so (with QLibrary or dlopen), resolves the C function
// "create_widget" and calls it on its Qt UI thread:
//
//     auto create = reinterpret_cast<qv_create_widget_fn>(library.resolve("create_widget"));
//     qv::widget* explorer = create(window, /*multi_select=*/true, &my_callbacks);
//
// The explorer fills `window` with its tree. The tree owns the returned object: the host never
// deletes it; deleting `window` destroys both. The callbacks object receives the component's
// diagnostic text (always on the UI thread) and must outlive every widget made with it; it may be
// null, which drops the diagnostics.
//
// The explorer also tells the host what the user does in the tree, through Qt signals of the
// object that create_widget returns. qv::widget has no meta-object of its own, so connect them by
// their text; a host that connects none loses nothing:
//
//     QObject::connect(explorer, SIGNAL(place_entered(QString)), window, SLOT(entered(QString)));
//
//   place_entered(QString path)  the user entered a row (double-click or Return) and its contents
//                                are now shown; path names that row as jump_to_path reads paths.
//                                Emitted on the UI thread once the operation has ended, not for
//                                the host's own jump_to_path, and not for a row that no path
//                                names.
//   place_found(QString path)    the explorer showed the row at path, as jump_to_path(path, false)
//                                does, for the user's choice of a Find result.
//   status_message(QString text) a short message for the host's status bar, such as a folder
//                                read that takes long, a folder that cannot be read, or what
//                                lies at the position that select_at was asked for.
//   answered_unattended(QString note)
//                                with "unattended" set (below): a question or warning that got
//                                its default answer without a dialog; note names both.
//   export_folder_chosen(QString folder)
//                                the user chose folder as the destination of an export; a host
//                                that keeps it gives it back with set_export_folder next time.
//   export_manifest_chosen(bool write)
//                                the user chose in the export's dialog whether the export writes
//                                a manifest (see set_export_manifest); a host that keeps it
//                                gives it back with set_export_manifest next time.
//   tree_refreshed()             the user refreshed the whole tree from the tree itself (its
//                                context menu on empty space), which reset() does too.
//   preview_ready(QByteArray data, QString failure)
//                                the bytes that start_preview asked for; failure says why none
//                                could be read (empty when data is all there was to read).
//   export_progressed(QString text)
//                                what the progress dialog of the export that export_to started
//                                shows, on one line ("Extracting a.txt... 3 of 12 files, ..."),
//                                at most every 100 ms while it runs.
//   export_ended(QString summary, QStringList left_out, int status)
//                                the export that export_to started has ended, once for each
//                                call that returned true: summary is the word the summary box
//                                would show, left_out names each file or folder that was not
//                                written as "path: why" (the path below the export's folder),
//                                and status says how it went: 0 everything was written; 1
//                                something was left out or failed, or the export was
//                                cancelled; 2 it ended before it wrote or left out anything
//                                (a folder exported into itself, a cancel while it counted).
//                                The explorer takes the host's calls again by then.
//   image_verified(QString text, int status)
//                                a verify of an image's stored hashes (verify_image, or the
//                                context menu's "Verify image") has ended, with the text and
//                                status of its image_verdict. An explorer that has this signal
//                                has current_image_facts and verify_image.
//   name_search_matched(QStringList paths)
//                                more matches of the search that start_name_search started, in
//                                the order of the walk, each as jump_to_path reads paths (a
//                                match that no path leads to is left out); the first as soon as
//                                it is found, then at most every 100 ms.
//   name_search_ended(int status)
//                                that search has ended: 0 everything below was searched; 1 it
//                                stopped at 10,000 matches; 2 another call or command of the
//                                explorer stopped it; 3 the place could not be read.
//   listing_saved(QString text, int status)
//                                a listing (save_listing) has ended, with the text and status
//                                of its listing_outcome. An explorer that has this signal has
//                                save_listing, current_has_data and current_file_hashes.
//
// A host that runs without a person to answer (a script) sets the object's dynamic property
// "unattended" to true: the explorer then shows no dialog of its own. A password prompt and a
// browse for another item are cancelled (a password prompt is answered with the password of
// set_unattended_password, if any), an OK/Cancel question and a warning get OK, and each is
// announced by answered_unattended.
//
//     explorer->setProperty("unattended", true);
//
// place_entered, place_found, status_message, answered_unattended, export_progressed,
// export_ended, image_verified and the name search's signals arrive queued, from the event loop,
// never from inside the explorer's own work; export_folder_chosen and tree_refreshed come from
// the user's own command, outside any read. A slot of any of them may call reset() or
// jump_to_path() on the explorer.
//
// Test for a signal with metaObject()->indexOfSignal() before connecting it, so that an older
// library without it draws no warning.
#ifndef QV_WIDGET_H
#define QV_WIDGET_H

#include <qv/item.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace qv {

// A numbered storage space that rows read so far have data in (see select_at).
struct storage_space {
    unsigned int number;
    // The path (as jump_to_path reads paths) of the entered file that holds the space, such as
    // the disk image; where no entered file holds it, the best name at hand (the folder of its
    // rows).
    QString owner;
};

// One range of a row's data: length bytes at offset of the numbered storage space.
struct storage_extent {
    unsigned int space;
    unsigned long long offset;
    unsigned long long length;
};

// What the explorer knows about a row, for a host that shows it.
struct row_details {
    // The path (as jump_to_path reads paths) that leads to the row; empty where none does.
    QString path;
    // The item's name, without the ordinal prefix that the row may show.
    QString name;
    bool folder;
    // Bytes, or qv::no_size.
    unsigned long long size;
    // In UTC; null for none.
    QDateTime modified;
    // The name of the MIME type that the name suggests (the content is not read for it); empty
    // for a folder.
    QString mime_type;
    // As the item's plug-in marks it.
    bool deleted;
    bool encrypted;
    bool link;
    // Whether the row is the tree's current row (the one the keyboard is on).
    bool current;
    QList<storage_extent> extents;
    // Why the row's data cannot be read in full, as its plug-in says (for a folder or the
    // container: of the first damaged entry below it); empty for a sound row.
    QString damage;
};

// One fact that an image records of itself (see qv::image_info::facts in qv/item.h): name as the
// plug-in gives it ("md5", "case_number", "backing_file", ...), value as the image holds it.
struct image_fact {
    QString name;
    QString value;
};

// How a listing went (see widget::save_listing).
struct listing_outcome {
    // 0 the listing was written; 1 it was cancelled; 2 it could not be made or written.
    int status;
    QString text; // in words
};

// The digests of one file in lower-case hexadecimal (see widget::current_file_hashes).
struct file_hashes {
    QString md5, sha1, sha256;
};

// How a verify of an image's stored hashes went (see widget::verify_image).
struct image_verdict {
    // 0 every hash that the image stores matches its media; 1 one does not; 2 it cannot tell
    // (the image stores no hash, its media cannot be read, the verify was cancelled).
    int status;
    // The result in words, one sentence a hash ("The image's stored MD5 matches its media.").
    QString text;
};

// The optional columns of the explorer's tree, beside Name, Size and Modified, which always
// show; bits that combine (see set_shown_columns).
using optional_columns = unsigned int;
constexpr optional_columns column_accessed = 1;
constexpr optional_columns column_changed = 2;
constexpr optional_columns column_created = 4;
constexpr optional_columns column_mode = 8;
constexpr optional_columns column_owner = 16;
constexpr optional_columns column_id = 32;
constexpr optional_columns all_optional_columns = 63;

// Everything that a row's plug-in says of its entry, for a host that shows or prints it. A
// plug-in of an earlier release answers none of the has_ fields.
struct row_attributes {
    // As in row_details.
    QString path;
    QString name;
    // The names (without ordinal prefixes) from the top of the shown tree down to the row.
    QStringList names;
    bool folder;
    // Bytes, or qv::no_size.
    unsigned long long size;
    // In UTC, indexed by qv::time_kind; times[k] holds only where has_time[k] does. The modified
    // time is the item's own one where it has it, else that of row_details.
    qv::instant times[4];
    bool has_time[4];
    // As qv::item::mode gives it.
    bool has_mode;
    unsigned int mode;
    bool has_owner;
    unsigned long long user;
    unsigned long long group;
    // The entry's number in its file system, and the count of its reuse (0 where none is kept).
    bool has_identifier;
    unsigned long long number;
    unsigned int sequence;
    // qv::item_state bits.
    unsigned int state;
    // Where state has qv::state_link: what the link names; else empty.
    QString link_target;
};

// How the last jump_to_path ended (see widget::last_jump).
struct jump_outcome {
    // 0 the path was found; 1 it was not found; 2 the user cancelled an enter on the way (a
    // password prompt, a long listing); 3 it failed or was refused, and reason says why.
    int status;
    // In the user's words, translated; empty for 0 and 1.
    QString reason;
};

// Slots are only ever appended, never reordered: a host built against an earlier copy of this
// header keeps working (tests/contract holds the released copy).
class widget : public QObject {
public:
    // Selects the row whose item occupies offset in the numbered storage space; true when a row
    // was selected. Where the plug-in that numbered the space can say what lies there (a disk
    // image's file, found by a walk of its file system behind the progress dialog), the rows on
    // the way to it are opened and the list scrolls to it; a position in slack, unallocated
    // space or a file system's or partition table's structures is told in a status_message
    // (with the row that holds it selected, if any). Otherwise the rows read so far answer, and
    // the list neither scrolls nor opens rows.
    virtual bool select_at(unsigned int space, unsigned long long offset) = 0;
    // Opens the tree along path (UTF-8) and selects the row that it names; with enter, that
    // row's contents become the whole visible tree. Folders on the way are opened and files on
    // the way entered, so a path leads into archives and disk images. True when the path was
    // found.
    virtual bool jump_to_path(const char* path, bool enter) = 0;
    // Back to the plug-ins' root rows, each closed, emptied and refreshed.
    virtual void reset() = 0;
    // The spaces that select_at can find rows in, in the order of their numbers; empty while an
    // operation of the explorer runs.
    virtual QList<storage_space> storage_spaces() = 0;
    // Starts the export of the selected rows as the context menu's Export does: the user
    // chooses the destination folder, then the progress dialog shows the export. False, without
    // asking, when nothing exportable is selected or an operation of the explorer runs.
    virtual bool export_selection() = 0;
    // The folder in which the export's folder chooser opens (an absolute local path); it then
    // follows the folder chosen last. Empty: the chooser's own default.
    virtual void set_export_folder(const QString& folder) = 0;
    // The selected rows, in the tree's order; empty while an operation of the explorer runs.
    virtual QList<row_details> selected_details() = 0;
    // Reads the first max_bytes of the current row's file in the background, without a progress
    // dialog, and delivers them with the preview_ready signal; the preview before it is
    // cancelled. False, without a signal, when there is nothing to read (no current row, a
    // folder, an encrypted file) or an operation of the explorer runs. Every other call cancels
    // the preview under way before it uses the plug-ins.
    virtual bool start_preview(unsigned int max_bytes) = 0;
    // Cancels the preview under way, if any: its signal does not come.
    virtual void cancel_preview() = 0;
    // Exports the current row's file into a private temporary folder and opens it with the
    // desktop's application for its type, as the context menu's "Open" does. False when
    // there is no such row or an operation of the explorer runs.
    virtual bool open_current() = 0;
    // The path (as jump_to_path reads paths) that leads to the tree's current row, for a host
    // that follows the user through the tree; "/" for the local files' root row (the top of the
    // tree, as after reset()); empty where no path leads to the row, when no row is current or
    // while an operation of the explorer runs.
    virtual QString current_path() = 0;
    // Starts the export of the selected rows into folder (an absolute local path of an existing
    // folder) as the context menu's Export does, without the folder chooser and without the
    // overwrite question: a file that is already there is replaced with overwrite, else kept and
    // named in export_ended's left_out. The progress comes as export_progressed, the end as
    // export_ended; no summary box is shown. False, without a signal, when nothing exportable is
    // selected or an operation of the explorer runs.
    virtual bool export_to(const QString& folder, bool overwrite) = 0;
    // The password with which a password prompt is answered while "unattended" is set, instead
    // of the prompt being cancelled; empty for none. Each prompt (a plug-in's caption and label)
    // is answered with it at most once per jump_to_path or export_to, so that a wrong password
    // ends as a cancelled prompt instead of being asked for again and again. The explorer keeps
    // it until it is replaced and never traces it.
    virtual void set_unattended_password(const QString& password) = 0;
    // What the disk image that holds the current row says of itself (its acquisition, the
    // hashes it stores of its media, its parent), as the top-level rows of its contents tell
    // it: the current row may be one of those rows, a row below them, or the image's file row
    // once its contents have been read. The nearest such image counts. Empty when there is
    // none, no row is current, or an operation of the explorer runs.
    virtual QList<image_fact> current_image_facts() = 0;
    // "Verify image" of the context menu: reads the whole media of the image that holds the
    // current row (a file row of an image is entered first) behind the progress dialog,
    // cancellable, computes the hashes that the image stores of it and compares them. Returns
    // when that has ended, as jump_to_path does, and shows no box. Status 2 without reading when
    // no image holds the row or an operation of the explorer runs.
    virtual image_verdict verify_image() = 0;
    // Shows the optional columns in columns and hides the others; all are hidden until the first
    // call. A row reads what a column shows from its item only once the column is shown or the
    // tree is sorted by it, so that a hidden column costs nothing. While an operation of the
    // explorer runs the call is refused, and the columns stay.
    virtual void set_shown_columns(optional_columns columns) = 0;
    // The optional columns shown now.
    virtual optional_columns shown_columns() = 0;
    // The attributes of the selected rows, in the tree's order; empty while an operation of the
    // explorer runs.
    virtual QList<row_attributes> selected_attributes() = 0;
    // The attributes of every row of the shown tree, depth-first in the tree's order, each row
    // before its children. A folder whose children are unread is read on the way (on the calling
    // thread, as opening it would, without opening it); a file is not entered. Empty while an
    // operation of the explorer runs.
    virtual QList<row_attributes> tree_attributes() = 0;
    // Whether an export (the context menu's, export_selection's and export_to's) writes a
    // manifest into its folder at its end: quarvel-manifest-<UTC time>.sha256, which
    // `sha256sum -c` verifies there, and quarvel-manifest-<UTC time>.csv, a row for each file
    // and folder with its source, times, ids, extents and digests. The export's dialog starts
    // with this choice; the user's own choice there comes as export_manifest_chosen.
    virtual void set_export_manifest(bool write) = 0;
    // Searches the names below the place shown for text (as the host's filter reads it: part
    // of a name, case-insensitive, * and ? as wildcards) in the background, without a progress
    // dialog: below the entered row whose contents are shown, else below the current row, or the
    // nearest row above it, that is a folder, an entered file or an archive. Files of archive
    // types on the way are not entered. The matches come as name_search_matched, the end as
    // name_search_ended; the search before it is cancelled. False, without a signal, for an
    // empty text, where there is nothing to search below, or while an operation of the explorer
    // runs. Every other call ends the search under way (announced as stopped) before it uses
    // the plug-ins.
    virtual bool start_name_search(const QString& text) = 0;
    // Cancels the name search under way, if any: its signals do not come.
    virtual void cancel_name_search() = 0;
    // Writes into file (an absolute local path; replaced when it exists) the listing of the rows
    // below the current row (with below_current: a folder's, an archive's or an image's, entered
    // first where its contents are unread; a plain file's is the file itself) or of the rows
    // shown, with everything below them: the CSV file of an export's
    // manifest (set_export_manifest), the same header lines and a row for each file and folder
    // that an export of those rows would write, without writing them. The digest columns are
    // empty unless digests is set: then every file is read for them. Runs behind the progress
    // dialog, cancellable, and returns when it has ended, as jump_to_path does; no box is shown.
    // Status 2 without writing while an operation of the explorer runs.
    virtual listing_outcome save_listing(const QString& file, bool below_current,
                                         bool digests) = 0;
    // Whether the current row is a file with data that current_file_hashes can read.
    virtual bool current_has_data() = 0;
    // MD5, SHA-1 and SHA-256 of the current row's file, read behind the progress dialog,
    // cancellable; returns when that has ended. Nothing when the row has no data, the read was
    // cancelled or failed (the failure in a warning box), or an operation of the explorer runs.
    virtual std::optional<file_hashes> current_file_hashes() = 0;
    // How the last jump_to_path ended, so that a host tells a cancel or a failure apart from a
    // path that is not there; status 0 before the first.
    virtual jump_outcome last_jump() = 0;

protected:
    widget() = default;
};

} // namespace qv

namespace qv {
// The release of this header: 1 for the first (tests/contract holds it), 2 with every call and
// signal appended since (the columns and attributes, the image facts and verify, the manifest,
// the name search, the listing and the file hashes, last_jump, and their signals).
constexpr unsigned int widget_contract_version = 2;
} // namespace qv

extern "C" {
// "create_widget": the explorer inside parent (null makes it a top-level window), with extended
// (multi_select) or single selection; null on failure, after a trace to sink.
typedef qv::widget* (*qv_create_widget_fn)(QWidget* parent, bool multi_select,
                                           qv::client_callbacks* sink);
// "widget_contract", optional: the qv::widget_contract_version that the library was built with,
// so that a host calls only the slots that the loaded library has. Without it the library is of
// release 1.
typedef unsigned int (*qv_widget_contract_fn)();
}

#endif
