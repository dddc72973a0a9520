// A listing without an export: the CSV file of an export's manifest for rows that are not
// written, made on the worker behind the progress dialog.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/export/listing_walk.h"
#include "qv/widget/export/manifest_writer.h"
#include "qv/widget/operations/locate_progress.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/rows/type_icons.h"
#include "qv/widget/view/row_path.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>

namespace {

// The milliseconds are split into whole seconds and a rest in nanoseconds: 1234 ms gives 1 s and
// 234 * 1000000 = 234000000 ns.
qv::instant now()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return {ms / 1000, static_cast<unsigned int>(ms % 1000) * 1000000};
}

// The rows below an entered file's row.
QList<lvi*> children_of(const lvi& row)
{
    QList<lvi*> rows;
    for (int i = 0; i < row.childCount(); ++i)
        rows << static_cast<lvi*>(row.child(i));
    return rows;
}

// QSaveFile collects the text in a temporary file and puts it in place only in commit(), so a
// failed open, a short write or a failed commit leaves an earlier file of that name as it was. All
// three end in one exception, which carries the device's error text.
void write_listing(const QString& file, const QByteArray& text)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

// What the worker gets of a row, gathered before the launch so that it need not touch the tree
// view. The item is borrowed from its row, so the row must outlive the walk.
struct listing_source {
    qv::item* item;
    QString path;
    bool contents; // a folder whose contents are listed, not the folder itself
};

} // namespace

// The rows to list: the top-level ones, or what belongs to the current row. No value means that
// there is no current row; an empty list is a valid answer and still leads to a file, one without
// listed rows.
std::optional<QList<lvi*>> widget_impl::listed_rows(bool below_current)
{
    if (!below_current) {
        QList<lvi*> rows;
        for (int i = 0; i < view_->topLevelItemCount(); ++i)
            rows << static_cast<lvi*>(view_->topLevelItem(i));
        return rows;
    }
    lvi* row = current_row();
    if (!row)
        return std::nullopt;
    // A folder's contents are listed from its item; a plain file is its own listing.
    if (row->is_folder() || !(row->entered() || is_container_file(row->item_name())))
        return QList<lvi*>{row};
    // An archive or image whose contents are unread: they are what lies below it.
    if (row->children_unread())
        open_on_jump(*row);
    return children_of(*row);
}

// Gathers the rows and paths here, lets the worker walk and write, and waits for its answer.
// Status 0 means written, 1 cancelled, 2 refused or failed. The returns before the last one do not
// emit listing_saved.
qv::listing_outcome widget_impl::save_listing(const QString& file, bool below_current,
                                              bool digests)
{
    if (!admitted("save_listing"))
        return {2, tr("The explorer is busy.")};
    scoped_sink sink(sink_);
    qv::listing_outcome outcome{2, tr("Nothing is there to list.")};
    try {
        const std::optional<QList<lvi*>> rows = listed_rows(below_current);
        if (!rows)
            return outcome;
        // The header's sources stay empty here and are filled in the loop below, in the order in
        // which the worker walks them.
        manifest_header header{QCoreApplication::applicationName() + QLatin1Char(' ')
                                   + QCoreApplication::applicationVersion(),
                               now(), {}, {}, image_facts_on_way(*rows)};
        QList<listing_source> sources;
        for (lvi* row : *rows) {
            // Only a current folder row is listed by its contents; top-level rows and the children
            // of an entered file are listed as items themselves.
            sources << listing_source{&row->item(), row_path(*row, root_view_),
                                      below_current && row == current_row() && row->is_folder()};
            header.sources << sources.last().path;
        }
        // Shared by this frame and the worker's closure. It is read only after
        // wait_for_operation(), when the worker has set it.
        auto answer = std::make_shared<qv::listing_outcome>(outcome);
        launch([this, file, digests, header, sources, answer](cancel_token& cancel) {
            post_caption(tr("Save listing"));
            locate_progress progress(progress_, cancel, tr("Listing..."));
            listing_walk walk{cancel, digests,
                              [&progress](auto done, auto total) {
                                  return progress.step(done, total);
                              }};
            try {
                for (const listing_source& source : sources) {
                    if (source.contents)
                        list_contents(*source.item, QByteArray(), source.path, walk);
                    else
                        list_item(*source.item, QByteArray(), source.path, walk);
                }
                // The file is written once, after every source has been walked, so a cancel or an
                // error during the walk leaves it untouched.
                write_listing(file, manifest_csv(header, walk.rows));
                *answer = {0, tr("The listing of %n rows was written to %1.", nullptr,
                                 int(walk.rows.size()))
                                  .arg(file)};
            } catch (const cancelled&) {
                *answer = {1, tr("The listing was cancelled; nothing was written.")};
            } catch (const std::exception& e) {
                QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
                *answer = {2, tr("The listing could not be written to %1: %2")
                                  .arg(file, QString::fromLocal8Bit(e.what()))};
            }
        });
        wait_for_operation();
        outcome = *answer;
    } catch (const cancelled&) {
        return {1, tr("The listing was cancelled; nothing was written.")};
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return {2, tr("The listing could not be made.")};
    }
    // Queued, so that the caller has the returned outcome before any receiver of the signal runs;
    // the lambda therefore holds its own copy.
    QMetaObject::invokeMethod(
        this, [this, outcome] { emit listing_saved(outcome.text, outcome.status); },
        Qt::QueuedConnection);
    return outcome;
}
