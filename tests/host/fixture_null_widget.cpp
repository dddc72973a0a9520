// A library in the place of libqv_widget.so whose create_widget fails: it traces its reason in
// two pieces, as the component traces a prefixed line, and returns null.
#include <qv/widget.h>

extern "C" __attribute__((visibility("default"))) qv::widget*
create_widget(QWidget*, bool, qv::client_callbacks* sink)
{
    sink->trace("fixture: ");
    sink->trace("no explorer here\n");
    return nullptr;
}
