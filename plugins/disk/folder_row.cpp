#include "folder_row.h"

// Shared with the local files plug-in.
#include "named_icon.h"

qv::icon* folder_row::icon()
{
    return new named_icon("folder.xpm");
}
