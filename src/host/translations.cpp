/*
 * Installs Qt's texts first and the application's second: Qt asks the translator installed last
 * first, so the application's own wording takes precedence.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void install(QCoreApplication& application, const QString& name, const QString& folder)
{
    // installTranslator takes no ownership; the parent keeps the translator alive while it is in
    // use.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void install_translations(QCoreApplication& application)
{
    install(application, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    install(application, QStringLiteral("quarvel"),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
}
