// Item icons: images named by file are loaded once per process and shared by every row of every
// widget; images given as data are decoded for each row. UI thread only.
#pragma once

#include <qv/item.h>

#include <QPixmap>

#include <memory>

// The icon of item, or an empty pointer when it has none or its image cannot be read.
std::shared_ptr<QPixmap> lookup_icon(qv::item& item);

// How many times an image file has been read from disk in this process.
int icon_file_loads();
