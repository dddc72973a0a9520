// The engine's client in the tests: records every callback it receives and answers the user
// questions as the test has set it up.
#pragma once

#include <qv/item.h>

#include <QString>
#include <QStringList>

class recording_client final : public qv::callbacks {
public:
    long reserved0() override { return 42; }
    void reserved1() override { ++reserved1_calls; }
    void trace(const char* text) override { traces << QString::fromUtf8(text); }
    bool ask_password(const char* caption, const char* label, char* buffer,
                      std::size_t size) override;
    // A picked_blocks enumerator (owned by the caller) when browse_picks, else null.
    qv::enumerator<qv::rwb>* browse(const char* text) override;
    void* reserved5(void* arg) override;
    bool ask_ok_cancel(const char* text) override;

    // Every trace joined, as the host's log would show it.
    QString text() const { return traces.join(QString()); }
    // The lines of text() that hold an exception trace.
    QStringList exception_lines() const;

    QStringList traces;
    int reserved1_calls = 0;
    // One entry per question: "ask_password <caption>|<label>|<size>", "ask_ok_cancel <text>",
    // "browse <text>", "reserved5 <argument>".
    QStringList questions;

    // The answers.
    bool password_given = true;
    QByteArray password = "s3cret";
    bool ok = true;
    bool browse_picks = true;
    int picked_released = 0; // destroy() calls on what browse handed out
    void* reserved5_result = reinterpret_cast<void*>(5678);
};
