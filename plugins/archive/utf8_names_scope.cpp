#include "utf8_names_scope.h"

namespace {

// Made once and kept for the life of the process, as uselocale needs it while any scope lives.
locale_t utf8_ctype()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

} // namespace

utf8_names_scope::utf8_names_scope()
{
    if (const locale_t utf8 = utf8_ctype())
        previous_ = uselocale(utf8);
}

utf8_names_scope::~utf8_names_scope()
{
    if (previous_)
        uselocale(previous_);
}
