/*
 * Hands out an XPM picture compiled in as text. The bytes are static, so the pointer from data
 * stays valid after the icon is destroyed.
 */
#include "deleted_icon.h"

#include <cstring>

namespace {

const char image[] = R"(/* XPM */
static const char *deleted_xpm[] = {
"16 16 5 1",
"  c None",
". c #505050",
"+ c #FFFFFF",
"@ c #B0B0B0",
"x c #D00000",
"xx........    xx",
"xxx++++++..  xxx",
" xxx+++++.@.xxx ",
"  xxx++++.@xxx  ",
"  .xxx+++.xxx.  ",
"  .+@xxx+xxx+.  ",
"  .+++xxxxx++.  ",
"  .+@@@xxx@@+.  ",
"  .+++xxxxx++.  ",
"  .+@xxx@xxx+.  ",
"  .+xxx+++xxx.  ",
"  .xxx@@@@@xxx  ",
"  xxx+++++++xxx ",
" xxx@@@@@@@@+xxx",
"xxx+++++++++++xx",
"xx...........  x"};
)";

} // namespace

unsigned int deleted_icon::size()
{
    // The text contains no zero byte, so strlen measures all of it.
    return static_cast<unsigned int>(std::strlen(image));
}

const unsigned char* deleted_icon::data()
{
    return reinterpret_cast<const unsigned char*>(image);
}
