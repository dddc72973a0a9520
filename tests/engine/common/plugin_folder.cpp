/*
 * Builds a plugins directory on disk for one test and reads the counters of the libraries put
 * there. Adding a copy claims its path, copies the library, writes the optional description, then
 * resolves the exports and zeroes the counters. The claims and the loaded libraries last for the
 * whole process, while the directory and the list of copies belong to one object. Setup failures
 * end the run through qFatal, so callers get no error to check.
 */
#include "plugin_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

namespace {

QString library_of(fixture_variant variant)
{
    switch (variant) {
    case fixture_variant::full: return QStringLiteral(QV_FIXTURE_FULL);
    case fixture_variant::no_load: return QStringLiteral(QV_FIXTURE_NO_LOAD);
    case fixture_variant::no_id: return QStringLiteral(QV_FIXTURE_NO_ID);
    case fixture_variant::no_root: return QStringLiteral(QV_FIXTURE_NO_ROOT);
    case fixture_variant::no_open: return QStringLiteral(QV_FIXTURE_NO_OPEN);
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets the
    // compiler warn when a new variant is not handled.
    return QString();
}

// What each path of the process has held: a library under a path stays mapped, so the same
// path with other contents would silently give the old library.
void claim(const QString& path, const QString& contents)
{
    static QHash<QString, QString> claimed;
    const QString earlier = claimed.value(path);
    // An absent key yields a null string, so a first claim passes, as does a repeat with equal
    // contents: full twice under one name is fine, full and then no_load aborts.
    if (!earlier.isNull() && earlier != contents)
        qFatal("plugin path %s reused for %s after %s", qPrintable(path), qPrintable(contents),
               qPrintable(earlier));
    claimed.insert(path, contents);
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString prepare(const QString& name)
{
    const QString target = plugin_folder::path_of(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    return target;
}

template <class F>
F resolve(const QString& path, const char* symbol)
{
    auto function = reinterpret_cast<F>(QLibrary::resolve(path, symbol));
    if (!function)
        qFatal("%s has no %s", qPrintable(path), symbol);
    return function;
}

} // namespace

plugin_folder::plugin_folder()
{
    QDir(path()).removeRecursively();
}

plugin_folder::~plugin_folder()
{
    QDir(path()).removeRecursively();
}

QString plugin_folder::path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

QString plugin_folder::path_of(const QString& name)
{
    return QFileInfo(path() + QLatin1Char('/') + name).absoluteFilePath();
}

QString plugin_folder::prefix_of(const QString& name)
{
    return path_of(name) + QStringLiteral("> ");
}

QString plugin_folder::add(const QString& name, const QString& description,
                           fixture_variant variant)
{
    const QString target = prepare(name);
    const QString source = library_of(variant);
    // The claim outlives the destructor's cleanup, so it also catches a clash between two tests.
    // Within one test, QFile::copy refuses to overwrite, so adding the same name twice aborts.
    claim(target, source);
    // A copy, never a link: the loader tells libraries apart by file, not by name alone.
    if (!QFile::copy(source, target))
        qFatal("cannot copy %s to %s", qPrintable(source), qPrintable(target));
    if (!description.isEmpty())
        write_file(target + QStringLiteral(".desc"), description.toUtf8());
    copies_ << name;
    // A library still mapped from an earlier test keeps its old counts, hence the reset.
    probe(name).reset();
    return target;
}

QString plugin_folder::add_garbage(const QString& name)
{
    const QString target = prepare(name);
    claim(target, QStringLiteral("garbage"));
    write_file(target, QByteArrayLiteral("this is not a shared library\n"));
    // The name stays out of copies_, because unreleased() would abort when resolving exports from
    // it.
    return target;
}

fixture_probe plugin_folder::probe(const QString& name) const
{
    const QString library = path_of(name);
    // The order must match the fields of fixture_probe: several share one pointer type, so a swap
    // would still compile.
    return {resolve<long (*)()>(library, "fixture_live_objects"),
            resolve<long (*)()>(library, "fixture_destroy_count"),
            resolve<const char* (*)()>(library, "fixture_counts"),
            resolve<const char* (*)()>(library, "fixture_call_log"),
            resolve<void (*)()>(library, "fixture_reset_counters"),
            resolve<long (*)()>(library, "fixture_entries_given"),
            resolve<long (*)()>(library, "fixture_overlapping_calls")};
}

QString plugin_folder::unreleased() const
{
    QString report;
    for (const QString& name : copies_) {
        const fixture_probe copy = probe(name);
        if (copy.live_objects() != 0) {
            report += name + QStringLiteral(" (kind made/destroyed):\n") +
                      QString::fromUtf8(copy.counts());
        }
    }
    return report;
}
