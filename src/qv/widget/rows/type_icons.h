// The icons of files by their type: the MIME type that the file's name suggests (the content is
// never read for it) drawn as the icon theme has it, or with the application's own picture where
// the theme has none. Files of the types that the plug-ins open as containers (archives,
// compressed files, disk images) carry an arrow in a corner, encrypted files a padlock. Each
// picture is made once per type and kept for the life of the process. UI thread only.
#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

// The name of the MIME type that file_name suggests, "application/octet-stream" for none.
QString mime_type_name(const QString& file_name);

// The type whose picture a file named file_name is drawn with: its MIME type, or for the images
// and volumes that the plug-ins open under names the MIME database does not know (EWF segments
// such as .E01, split raw images such as .001, .dd, split zip and rar volumes) the type of their
// kind, so that they carry the picture and the arrow of their kind.
QString icon_type_name(const QString& file_name);

// The picture of files of the MIME type named mime_type; empty only when neither the theme nor
// the icons folder has one.
std::shared_ptr<QPixmap> type_icon(const QString& mime_type, bool encrypted);

// Whether files of the MIME type are ones that the plug-ins can enter.
bool is_container_type(const QString& mime_type);

// Whether a file named file_name is one that the plug-ins can enter, by its name alone.
bool is_container_file(const QString& file_name);
