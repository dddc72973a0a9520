// Which image of the application's icons folder an entry shows, so that a link, a folder that
// cannot be listed and a folder that leads back up are told apart at a glance.
#pragma once

#include "entry_info.h"

// The file name of the image: folder.xpm or file.xpm, or one of them with a mark: a link arrow
// (folder_link.xpm, file_link.xpm), a padlock (folder_locked.xpm, folder_link_locked.xpm), a
// loop arrow (folder_loop.xpm); link_broken.xpm for a link whose target cannot be reached. A
// string literal.
const char* entry_icon(const entry_info& info);
