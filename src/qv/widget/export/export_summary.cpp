/*
 * Words the result of an export and shows it in a message box that does not hold up the caller.
 * The text opens with a sentence chosen by how the export ended, followed by the paragraphs that
 * apply, with a blank line between them. The box takes this text once, when it is made, so later
 * changes to the summary do not reach it. Its object name is what lets the next summary over the
 * same parent find and close it.
 */
#include "qv/widget/export/export_summary.h"

#include "diagnostics/baselib.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// With a count, the text takes the plural form for it (its %n).
QString tr(const char* text, int count = -1)
{
    return QCoreApplication::translate("widget_impl", text, nullptr, count);
}

QString files_text(std::uint64_t count)
{
    return tr("%n file(s)", static_cast<int>(count));
}

QString folders_text(std::uint64_t count)
{
    return tr("%n folder(s)", static_cast<int>(count));
}

QString skipped_text(std::uint64_t count)
{
    return tr("%n file(s) were there already and were kept as they were.",
              static_cast<int>(count));
}

} // namespace

QString export_summary::text() const
{
    const QString what = done.folders == 0 ? files_text(done.files)
                                           : tr("%1 and %2").arg(files_text(done.files),
                                                                 folders_text(done.folders));
    const QString size = GetFormattedSize(done.bytes, false, false);
    QStringList paragraphs;
    // There is no default case: an ending added to the enum needs a sentence here, or the text
    // would start without saying what was written and where.
    switch (end) {
    case ending::complete:
        // The three values are filled in together, so a "%1" in the folder's name stays as it is.
        paragraphs << tr("Exported %1 (%2) to %3.").arg(what, size, folder);
        break;
    case ending::cancelled:
        paragraphs << tr("The export was cancelled. What it wrote before stays in %3: %1 (%2).")
                          .arg(what, size, folder);
        break;
    case ending::failed:
        paragraphs << tr("The export stopped early. What it wrote before stays in %3: %1 (%2).")
                          .arg(what, size, folder);
        break;
    }
    if (!manifest.isEmpty())
        paragraphs << tr("The manifest is in %1.").arg(manifest.join(tr(" and ")));
    if (done.skipped > 0)
        paragraphs << skipped_text(done.skipped);
    paragraphs << warnings;
    return paragraphs.join(QLatin1String("\n\n"));
}

QMessageBox* show_export_summary(QWidget* parent, const export_summary& summary)
{
    // One at a time: the summary of an earlier export has been read by now.
    for (QMessageBox* earlier : parent->findChildren<QMessageBox*>(
             QStringLiteral("export_summary"), Qt::FindDirectChildrenOnly))
        earlier->close();
    // Kept files alone do not make it a warning: a complete export with 5 kept files and no
    // warnings still gets the information icon.
    const bool calm = summary.warnings.isEmpty() && summary.end == export_summary::ending::complete;
    auto* box = new QMessageBox(calm ? QMessageBox::Information
                                                           : QMessageBox::Warning,
                                QCoreApplication::translate("QObject", "Quarvel"), summary.text(),
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("export_summary"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QPushButton* show_folder = box->addButton(tr("Show &Folder"), QMessageBox::ActionRole);
    // An action button would close the box; this one only opens the folder.
    show_folder->disconnect();
    // The folder is copied into the handler because the box can outlive the caller's summary. The
    // connection has to come after disconnect(), which would otherwise drop it too.
    QObject::connect(show_folder, &QPushButton::clicked, box, [folder = summary.folder] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    box->setDefaultButton(QMessageBox::Ok);
    // Without it, a box with two buttons would refuse the window's close and Escape.
    box->setEscapeButton(QMessageBox::Ok);
    box->show();
    return box;
}
