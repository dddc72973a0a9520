// Item icons: images named by file are loaded once per process and shared by every row of every
// widget; images given as data are decoded for each row. UI thread only.
#pragma once

#include <qv/item.h>

#include <QPixmap>
#include <QString>

#include <memory>

// What a plug-in's icon says about its item besides its picture. The names of a few images of
// the icons folder mean a kind of file: "file.xpm" any file, "file_encrypted.xpm" one whose
// content is encrypted, "file_deleted.xpm" a deleted one, and the link pictures a link.
enum class icon_mark : unsigned char { none, any_file, encrypted_file, deleted_file, link };

struct item_icon {
    // Empty when the item has none, when its image cannot be read, and for the files that
    // show the icon of their type instead (any_file and encrypted_file).
    std::shared_ptr<QPixmap> image;
    icon_mark mark = icon_mark::none;
};

item_icon lookup_icon(qv::item& item);

// The image file name of the icons folder, loaded once; empty when it cannot be read.
std::shared_ptr<QPixmap> app_icon(const QString& name);

// How many times an image file has been read from disk in this process.
int icon_file_loads();
