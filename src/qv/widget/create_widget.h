// The library's entry point (of type qv_create_widget_fn), for the code built with the library
// itself: its own definition, the tests and the benchmarks. A host resolves it by name instead.
#pragma once

#include <qv/widget.h>

extern "C" __attribute__((visibility("default"))) qv::widget*
create_widget(QWidget* parent, bool multi_select, qv::client_callbacks* sink);
