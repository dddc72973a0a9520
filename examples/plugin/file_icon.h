// The explorer's icon for a file, "file.xpm" of the application's icons folder, so that the lines
// look like the files of the other plug-ins. An icon may also come as image data of the
// plug-in's own: name() null, data() and size() the image.
#pragma once

#include <qv/item.h>

class file_icon final : public qv::icon {
public:
    const char* name() override { return "file.xpm"; }
    unsigned int size() override { return 0; }
    const unsigned char* data() override { return nullptr; }
    void destroy() override { delete this; }

private:
    ~file_icon() = default;
};
