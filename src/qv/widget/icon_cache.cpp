#include "qv/widget/icon_cache.h"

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

std::shared_ptr<QPixmap> named_icon(const QString& name)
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

std::shared_ptr<QPixmap> lookup_icon(qv::item& item)
{
    qv::icon* raw = item.icon();
    if (!raw)
        return {};
    const qv::destroyable_ptr<qv::icon> icon(raw);
    const char* name = icon->name();
    return name ? named_icon(QString::fromUtf8(name)) : data_icon(*icon);
}

int icon_file_loads()
{
    return cache().file_loads;
}
