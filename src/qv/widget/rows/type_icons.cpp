#include "qv/widget/rows/type_icons.h"

#include "qv/widget/rows/icon_cache.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QRegularExpression>

#include <array>
#include <map>
#include <utility>

namespace {

// The size of the plug-ins' pictures, which the type pictures match.
constexpr int icon_size = 16;

// What the archive and disk plug-ins open, by the types that the others derive from (a .deb is
// an ar archive, a .tar.gz a gzip file).
constexpr std::array container_types{
    "application/zip",          "application/x-7z-compressed",
    "application/x-tar",        "application/gzip",
    "application/x-bzip",       "application/x-bzip2",
    "application/x-xz",         "application/zstd",
    "application/x-lzma",       "application/x-lz4",
    "application/x-compress",   "application/x-cpio",
    "application/vnd.rar",      "application/x-rar",
    "application/vnd.ms-cab-compressed", "application/x-archive",
    "application/x-xar",        "application/x-lha",
    "application/x-lzh-compressed", "application/x-cd-image",
    "application/x-raw-disk-image", "application/x-qemu-disk",
    "application/x-vhd-disk",   "application/x-vhdx-disk",
    "application/x-vmdk-disk",
    "application/x-virtualbox-vdi",
};

// The kinds of the names of images and volumes that the MIME database does not know, by their
// last suffix: EWF segments (E01, Ex01, L01, s01 and on), split raw images (000, 001 and on), raw
// and encrypted volumes; split zip (z01) and rar (r00) volumes. Empty for any other suffix.
QString kind_of_suffix(const QString& suffix)
{
    struct kind {
        QRegularExpression suffix;
        QString type;
    };
    const auto pattern = [](const char* text) {
        return QRegularExpression(QLatin1String(text), QRegularExpression::CaseInsensitiveOption);
    };
    static const kind kinds[] = {
        {pattern("^(e\\d\\d|ex\\d\\d|l\\d\\d|lx\\d\\d|s\\d\\d|\\d{3}|dd|raw|luks)$"),
         QStringLiteral("application/x-raw-disk-image")},
        {pattern("^z\\d\\d$"), QStringLiteral("application/zip")},
        {pattern("^r\\d\\d$"), QStringLiteral("application/vnd.rar")},
    };
    for (const kind& each : kinds) {
        if (each.suffix.match(suffix).hasMatch())
            return each.type;
    }
    return QString();
}

const QMimeDatabase& mime_database()
{
    static const QMimeDatabase database;
    return database;
}

bool is_disk_type(const QMimeType& type)
{
    return type.inherits(QStringLiteral("application/x-raw-disk-image"))
        || type.inherits(QStringLiteral("application/x-cd-image"))
        || type.name().endsWith(QLatin1String("-disk"))
        || type.name() == QLatin1String("application/x-virtualbox-vdi");
}

// The application's own picture for a type the theme draws nothing for.
QString own_picture(const QMimeType& type)
{
    if (is_disk_type(type))
        return QStringLiteral("type_disk.xpm");
    if (is_container_type(type.name()))
        return QStringLiteral("type_archive.xpm");
    if (type.inherits(QStringLiteral("text/plain")))
        return QStringLiteral("type_text.xpm");
    if (type.name().startsWith(QLatin1String("image/")))
        return QStringLiteral("type_image.xpm");
    return QStringLiteral("file.xpm");
}

// The theme's names to try: a disk image is drawn as a drive, not as the blank page that themes
// have for its type.
QStringList theme_names(const QMimeType& type)
{
    if (type.inherits(QStringLiteral("application/x-cd-image")))
        return {QStringLiteral("media-optical")};
    if (is_disk_type(type))
        return {QStringLiteral("drive-harddisk")};
    return {type.iconName(), type.genericIconName()};
}

QPixmap theme_picture(const QMimeType& type)
{
    for (const QString& name : theme_names(type)) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon.pixmap(icon_size, icon_size);
    }
    return {};
}

// The overlays are pictures of the full size, transparent but for their corner.
void draw_overlay(QPainter& painter, const QString& overlay)
{
    if (const std::shared_ptr<QPixmap> image = app_icon(overlay))
        painter.drawPixmap(0, 0, *image);
}

std::shared_ptr<QPixmap> make_type_icon(const QMimeType& type, bool encrypted)
{
    QPixmap picture = theme_picture(type);
    if (picture.isNull()) {
        const std::shared_ptr<QPixmap> own = app_icon(own_picture(type));
        if (!own)
            return {};
        picture = *own;
    }
    const bool container = is_container_type(type.name());
    if (container || encrypted) {
        QPainter painter(&picture);
        if (container)
            draw_overlay(painter, QStringLiteral("overlay_enter.xpm"));
        if (encrypted)
            draw_overlay(painter, QStringLiteral("overlay_lock.xpm"));
    }
    return std::make_shared<QPixmap>(std::move(picture));
}

} // namespace

QString mime_type_name(const QString& file_name)
{
    return mime_database().mimeTypeForFile(file_name, QMimeDatabase::MatchExtension).name();
}

QString icon_type_name(const QString& file_name)
{
    const qsizetype dot = file_name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (const QString kind = kind_of_suffix(file_name.mid(dot + 1)); !kind.isEmpty())
            return kind;
    }
    return mime_type_name(file_name);
}

bool is_container_file(const QString& file_name)
{
    return is_container_type(icon_type_name(file_name));
}

bool is_container_type(const QString& mime_type)
{
    const QMimeType type = mime_database().mimeTypeForName(mime_type);
    for (const char* container : container_types) {
        if (type.inherits(QLatin1String(container)))
            return true;
    }
    return false;
}

std::shared_ptr<QPixmap> type_icon(const QString& mime_type, bool encrypted)
{
    // Keyed by type and padlock: a folder of 100,000 files asks the theme once per type.
    static std::map<std::pair<QString, bool>, std::shared_ptr<QPixmap>> made;
    const auto key = std::make_pair(mime_type, encrypted);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    std::shared_ptr<QPixmap> icon =
        make_type_icon(mime_database().mimeTypeForName(mime_type), encrypted);
    if (icon)
        made.emplace(key, icon);
    return icon;
}
