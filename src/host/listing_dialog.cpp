/*
 * Asks in one modal dialog where to save the listing and whether to hash the files, and returns
 * both answers or nothing.
 */
#include "listing_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>

std::optional<listing_choice> ask_listing_file(QWidget* parent, const QString& folder,
                                               bool hashes)
{
    QFileDialog dialog(parent, QCoreApplication::translate("main_window", "Save listing as"),
                       folder, QCoreApplication::translate("main_window", "CSV files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("listing.csv"));
    // The desktop's own dialog takes no widget of ours: Qt's has a grid to add the box to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the box as its child, so the box's state must be read before the function
    // returns and destroys both.
    auto* box = new QCheckBox(
        QCoreApplication::translate("main_window", "Add MD5, SHA-1 and SHA-256 (reads every file)"),
        &dialog);
    box->setChecked(hashes);
    // Rows count from 0, so rowCount() is the first free one, and the box spans every column of
    // it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return listing_choice{dialog.selectedFiles().first(), box->isChecked()};
}
