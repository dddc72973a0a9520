#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void install(QCoreApplication& application, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    // With the suffix given, a language without a file of its own falls back to "name.qm": the
    // English plural forms.
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder,
                         QStringLiteral(".qm")))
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
