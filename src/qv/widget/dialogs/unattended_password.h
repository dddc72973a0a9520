// The password that answers the plug-ins' password prompts when nobody is there to type one.
#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Each prompt, told apart by its text, gets the password once per round (a host's jump or
// export): a wrong password asked for again then ends as a cancelled prompt instead of a loop.
// The text is wiped when it is replaced and when the keeper goes. UI thread.
class unattended_password {
public:
    unattended_password() = default;
    ~unattended_password() { wipe(); }
    unattended_password(const unattended_password&) = delete;
    unattended_password& operator=(const unattended_password&) = delete;

    // Replaces the password; empty for none. A new round begins.
    void set(const QString& password);
    // Every prompt may be answered once more.
    void begin_round() { answered_.clear(); }
    // The password for the prompt that question names, or nothing: none was given, or this
    // prompt has had it in this round.
    std::optional<QString> answer(const QString& question);

private:
    void wipe();

    QString password_;
    QSet<QString> answered_;
};
