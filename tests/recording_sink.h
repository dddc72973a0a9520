// A sink for tests: records every trace call as one string.
#pragma once

#include <qv/item.h>

#include <QStringList>

class recording_sink : public qv::client_callbacks {
public:
    long reserved0() override { return 42; }
    void reserved1() override { ++reserved1_calls; }
    void trace(const char* text) override { calls << QString::fromUtf8(text); }

    // Everything traced so far, joined.
    QString text() const { return calls.join(QString()); }

    QStringList calls;
    int reserved1_calls = 0;
};
