#include "diagnostics/baselib.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>
#include <QVariant>

#include <memory>

bool InstallTranslator(const QString& name, const char* dir, QTranslator** out)
{
    if (out)
        *out = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString folder =
        dir ? QFile::decodeName(dir) : GetAppSubDirectory(QVariant(baselib_dir_translations));

    // QTranslator tries each of the locale's UI languages, "de_DE" before "de".
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(), name, QStringLiteral("_"), folder, QStringLiteral(".qm")))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Owned by the application from here on: callers only remove it again.
    translator->setParent(app);
    if (out)
        *out = translator.get();
    translator.release();
    return true;
}
