/*
 * Turns a loader that reports failure by its return value into one that throws, naming the file,
 * so callers need no check.
 */
#include "qv/widget/dialogs/ui_loader.h"

#include "diagnostics/baselib.h"
#include "diagnostics/errors.h"

#include <QSizePolicy>
#include <QString>

QWidget* load_ui(QWidget* parent, QObject* receiver, const QString& file)
{
    QWidget* form = nullptr;
    if (!LoadWidgetFromUIFile(parent, receiver, file, &form, QSizePolicy::MinimumExpanding,
                              QSizePolicy::MinimumExpanding))
        throw error_load_ui(file);
    return form;
}
