// An icon given by the name of an image file in the application's icons folder.
#pragma once

#include <qv/item.h>

class named_icon final : public qv::icon {
public:
    // file_name must stay valid for the life of the plug-in (a string literal).
    explicit named_icon(const char* file_name) : file_name_(file_name) {}

    const char* name() override { return file_name_; }
    unsigned int size() override { return 0; }
    const unsigned char* data() override { return nullptr; }
    void destroy() override { delete this; }

private:
    ~named_icon() = default;

    const char* file_name_;
};
