// Plug-in callbacks that answer no question and keep every trace, for tests that load a plug-in
// without the engine.
#pragma once

#include "plugin_stubs.h"

#include <QString>

class recording_callbacks final : public quiet_callbacks {
public:
    void trace(const char* text) override { traces += QString::fromUtf8(text); }

    QString traces;
};
