// The export: the selected rows' items written into a local folder, files from their readable
// blocks and folders with their contents.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"
#include "qv/widget/export_progress.h"
#include "qv/widget/local_file_writer.h"
#include "qv/widget/lvi.h"
#include "qv/widget/overwrite_prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

// What one export carries down the tree.
struct export_run {
    const conflict_handler& handler;
    cancel_token& cancel;
    export_progress& progress;
    // The folders written empty because their listing gave nothing and said why.
    QStringList unread = {};
};

// A name from a plug-in, as one path component inside the folder it is written to. Refused: the
// names that would lead out of that folder ("..", a separator of either platform) and those that
// would write onto the folder itself ("", ".").
QString component(const char* utf8)
{
    const QString name = QString::fromUtf8(utf8);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        throw std::runtime_error("export: refused the item name \"" + name.toStdString() + "\"");
    return name;
}

// An existing folder is used as it is; anything else in its place is a failure, a link to a
// folder too (it could lead out of the chosen folder).
void make_folder(const QString& path)
{
    if (QDir().mkdir(path))
        return;
    const QFileInfo existing(path);
    if (existing.isSymLink() || !existing.isDir())
        throw std::runtime_error("export: cannot create the folder " + path.toStdString());
}

void export_item(qv::item& item, QString destination, export_run& run);

// Each block becomes destination/<block name>. Only a file named after the item that this export
// writes gets the item's time: not one the user kept, nor one that was there before.
void export_blocks(qv::item& item, const QString& name, qv::enumerator<qv::rwb>& blocks,
                   const QString& destination, export_run& run)
{
    while (qv::rwb* next = blocks.next()) {
        const owned<qv::rwb> block(next);
        const QString block_name = component(block->name());
        const QString path = destination + QLatin1Char('/') + block_name;
        if (QFile::exists(path) && !run.handler(path))
            continue;
        export_file_win32(
            block.get(), path,
            [&run](std::uint64_t done, std::uint64_t size) { run.progress.written(done, size); },
            block_name == name ? &item : nullptr);
    }
}

// The folder's entries and the first of them. A listing that gives nothing and in which the
// plug-in said why (a folder that cannot be read, a link back to an ancestor) is noted, so that
// the user learns that the empty folder written for it is not the item's content.
owned<qv::item> first_child(qv::enumerator<qv::item>& children, const QString& folder,
                            const trace_capture& reports, export_run& run)
{
    owned<qv::item> first(children.next());
    if (!first && !reports.text().empty())
        run.unread << folder;
    return first;
}

// The folder's time is set after its contents, whose writing changes it.
void export_folder(qv::item& item, const QString& folder, export_run& run)
{
    owned<qv::enumerator<qv::item>> children;
    owned<qv::item> child;
    {
        const trace_capture reports;
        children.reset(item.children());
        if (!children)
            throw qv::destroyable_ptr_null();
        child = first_child(*children, folder, reports, run);
    }
    make_folder(folder);
    for (; child; child.reset(children->next()))
        export_item(*child, folder, run);
    set_modified_time(folder, item);
}

// Cancel takes effect here only: at the start of each item, never inside a file.
void export_item(qv::item& item, QString destination, export_run& run)
{
    if (run.cancel.is_cancelled())
        throw cancelled();
    const QString name = component(item.name());
    run.progress.item(name);
    if (const owned<qv::enumerator<qv::rwb>> blocks(item.rwbs()); blocks) {
        export_blocks(item, name, *blocks, destination, run);
        return;
    }
    if (item.is_folder()) {
        destination += QLatin1Char('/') + name;
        export_folder(item, destination, run);
    }
}

} // namespace

QString widget_impl::unread_folders_text(const QStringList& folders)
{
    if (folders.size() == 1)
        return tr("The folder %1 could not be read and was written empty. The log says why.")
            .arg(folders.first());
    return tr("%1 folders could not be read and were written empty, %2 among them. The log says "
              "why.")
        .arg(folders.size())
        .arg(folders.first());
}

void widget_impl::export_items(const QList<lvi*>& rows, const QString& destination,
                               cancel_token& cancel)
{
    post_caption(tr("Exporting..."));
    overwrite prompt(view_);
    const conflict_handler handler = prompt.handler();
    export_progress progress(progress_);
    export_run run{handler, cancel, progress};
    try {
        for (lvi* row : rows)
            export_item(row->item(), destination, run);
        if (!run.unread.isEmpty())
            post_warning(unread_folders_text(run.unread));
    } catch (const cancelled&) {
        // What was written so far stays; the user asked for the stop.
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        post_warning(tr("Export operation failed."));
    }
}
