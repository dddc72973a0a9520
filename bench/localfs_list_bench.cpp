// Lists a local folder of 100,000 entries through the local files plug-in, as a row asks for
// each of them (name, kind, size, time, icon): once holding files, once folders, once folders
// whose mode bits refuse listing (each then costs the plug-in an access check). Against what any
// listing costs in the same process, in turn: readdir and one stat of each entry. Also that
// baseline with an access check of every entry, what marking the folders that cannot be listed
// would cost without the mode bits' first verdict.
#include "../tests/plugin_stubs.h"
#include "bench_support.h"

#include <qv/item.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int entry_count = 100000;

enum class kind { files, folders, closed_folders };

void make_entries(const QByteArray& folder, kind entries)
{
    for (int n = 0; n < entry_count; ++n) {
        const QByteArray path = folder + "/e" + QByteArray::number(n);
        const int made = entries == kind::files
            ? close(::open(path.constData(), O_CREAT | O_WRONLY, 0644))
            : mkdir(path.constData(), entries == kind::folders ? 0755 : 0);
        if (made != 0)
            qFatal("cannot make %s", path.constData());
    }
}

// readdir and one fstatat per entry, with the access check as well when asked.
void list_directly(const QByteArray& folder, bool check_access)
{
    DIR* dir = opendir(folder.constData());
    int seen = 0, accessible = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat st;
        if (entry->d_name[0] == '.' || fstatat(dirfd(dir), entry->d_name, &st, 0) != 0)
            continue;
        ++seen;
        if (check_access)
            accessible += faccessat(dirfd(dir), entry->d_name, R_OK | X_OK, 0) == 0;
    }
    closedir(dir);
    if (seen != entry_count || accessible > seen)
        qFatal("the direct listing saw %d entries", seen);
}

// The plug-in's item of the absolute path folder, reached from its root level by level.
qv::item* item_at(qv::item* root, const QByteArray& folder)
{
    qv::item* item = root;
    for (const QByteArray& name : folder.split('/')) {
        if (name.isEmpty())
            continue;
        qv::enumerator<qv::item>* children = item->children();
        qv::item* found = nullptr;
        while (qv::item* child = children->next()) {
            if (!found && name == child->name())
                found = child;
            else
                child->destroy();
        }
        children->destroy();
        if (item != root)
            item->destroy();
        item = found;
    }
    return item;
}

void list_through_plugin(qv::item& folder)
{
    qv::enumerator<qv::item>* children = folder.children();
    int seen = 0;
    while (qv::item* child = children->next()) {
        seen += child->name() != nullptr;
        child->is_folder();
        child->size();
        child->modified();
        child->icon()->destroy();
        child->destroy();
    }
    children->destroy();
    if (seen != entry_count)
        qFatal("the plug-in listed %d entries", seen);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLibrary library(QStringLiteral(QV_LOCALFS_PLUGIN));
    auto root_fn = reinterpret_cast<qv_root_fn>(library.resolve("root"));
    if (!root_fn)
        qFatal("cannot load %s", qPrintable(library.fileName()));
    quiet_callbacks callbacks;
    qv::item* root = root_fn(&callbacks);

    const std::pair<kind, const char*> rounds_of[] = {
        {kind::files, "files"}, {kind::folders, "folders"},
        {kind::closed_folders, "folders without rights (mode 0)"}};
    const QString peer = QStringLiteral("readdir + fstatat");
    for (const auto& [entries, label] : rounds_of) {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path());
        make_entries(path, entries);
        qv::item* folder = item_at(root, path);
        if (!folder)
            qFatal("the plug-in does not find %s", path.constData());
        const auto base = [&] { return milliseconds([&] { list_directly(path, false); }); };
        print_ratio(QString("list a local folder of 100,000 %1").arg(label), peer, "-",
                    alternate([&] { return milliseconds([&] { list_through_plugin(*folder); }); },
                              base));
        print_ratio(QString("readdir + fstatat + faccessat, 100,000 %1").arg(label), peer, "-",
                    alternate([&] { return milliseconds([&] { list_directly(path, true); }); },
                              base));
        folder->destroy();
        if (entries == kind::closed_folders)
            for (int n = 0; n < entry_count; ++n)
                chmod((path + "/e" + QByteArray::number(n)).constData(), 0700);
    }
    root->destroy();
    return 0;
}
