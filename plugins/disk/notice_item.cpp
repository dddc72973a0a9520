#include "notice_item.h"

// Shared with the local files plug-in.
#include "named_icon.h"

qv::icon* notice_item::icon()
{
    return new named_icon("file.xpm");
}
