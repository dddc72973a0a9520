#include "qv/widget/dialogs/unattended_password.h"

void unattended_password::set(const QString& password)
{
    wipe();
    password_ = password;
    begin_round();
}

std::optional<QString> unattended_password::answer(const QString& question)
{
    if (password_.isEmpty() || answered_.contains(question))
        return std::nullopt;
    answered_.insert(question);
    return password_;
}

void unattended_password::wipe()
{
    // A copy handed out shares the storage until it changes: fill() then wipes only this one,
    // and each holder wipes its own.
    password_.fill(QChar(0));
    password_.clear();
}
