#include "qv/widget/rows/icon_cache.h"

#include "diagnostics/baselib.h"

#include <QString>
#include <QVariant>

#include <map>

namespace {

struct icon_cache {
    // Entries are only added: a name, once loaded, keeps its image for the life of the process.
    std::map<QString, std::shared_ptr<QPixmap>> by_name;
    int file_loads = 0;
};

icon_cache& cache()
{
    static icon_cache instance;
    return instance;
}

icon_mark mark_of(const QString& name)
{
    if (name == QLatin1String("file.xpm"))
        return icon_mark::any_file;
    if (name == QLatin1String("file_encrypted.xpm"))
        return icon_mark::encrypted_file;
    if (name == QLatin1String("file_deleted.xpm"))
        return icon_mark::deleted_file;
    if (name == QLatin1String("file_link.xpm") || name == QLatin1String("folder_link.xpm")
        || name == QLatin1String("folder_link_locked.xpm")
        || name == QLatin1String("link_broken.xpm"))
        return icon_mark::link;
    return icon_mark::none;
}

} // namespace

std::shared_ptr<QPixmap> app_icon(const QString& name)
{
    icon_cache& icons = cache();
    if (auto found = icons.by_name.find(name); found != icons.by_name.end())
        return found->second;
    // The icons folder ends with a separator; the name is joined as it stands. A failed load is
    // not remembered, so the next row with this name tries the file again.
    auto image = std::make_shared<QPixmap>();
    ++icons.file_loads;
    if (!image->load(GetAppSubDirectory(QVariant(1)) + name))
        return {};
    icons.by_name.emplace(name, image);
    return image;
}

namespace {

std::shared_ptr<QPixmap> data_icon(qv::icon& icon)
{
    const unsigned int size = icon.size();
    const unsigned char* data = icon.data();
    auto image = std::make_shared<QPixmap>();
    if (!data || !image->loadFromData(data, size))
        return {};
    return image;
}

} // namespace

item_icon lookup_icon(qv::item& item)
{
    qv::icon* raw = item.icon();
    if (!raw)
        return {};
    const qv::destroyable_ptr<qv::icon> icon(raw);
    const char* utf8 = icon->name();
    if (!utf8)
        return {data_icon(*icon)};
    const QString name = QString::fromUtf8(utf8);
    const icon_mark mark = mark_of(name);
    // The picture of the file's type is made when the row is first shown.
    if (mark == icon_mark::any_file || mark == icon_mark::encrypted_file)
        return {nullptr, mark};
    return {app_icon(name), mark};
}

int icon_file_loads()
{
    return cache().file_loads;
}
