// The icon of a deleted entry: the file picture crossed out in red, carried as image data so
// that the plug-in needs no file of its own in the icons folder.
#pragma once

#include <qv/item.h>

class deleted_icon final : public qv::icon {
public:
    const char* name() override { return nullptr; }
    unsigned int size() override;
    const unsigned char* data() override;
    void destroy() override { delete this; }

private:
    ~deleted_icon() = default;
};
