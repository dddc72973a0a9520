/*
 * Writes each question down before answering it from the public fields, so a test can check the
 * question even when the answer is a refusal.
 */
#include "recording_client.h"

#include "picked_blocks.h"

#include <cstring>

bool recording_client::ask_password(const char* caption, const char* label, char* buffer,
                                    std::size_t size)
{
    questions << QStringLiteral("ask_password %1|%2|%3")
                     .arg(QString::fromUtf8(caption), QString::fromUtf8(label))
                     .arg(size);
    if (!password_given)
        return false;
    // Copies at most size - 1 bytes, since strncpy adds no terminator to a cut text: with size 4,
    // "s3cret" arrives as "s3c". size must be at least 1.
    std::strncpy(buffer, password.constData(), size - 1);
    buffer[size - 1] = '\0';
    return true;
}

qv::enumerator<qv::rwb>* recording_client::browse(const char* text)
{
    questions << QStringLiteral("browse ") + QString::fromUtf8(text);
    // The enumerator counts into this client's picked_released, so the client must outlive it and
    // its block.
    return browse_picks ? new picked_blocks(picked_released) : nullptr;
}

void* recording_client::reserved5(void* arg)
{
    questions << QStringLiteral("reserved5 %1").arg(reinterpret_cast<quintptr>(arg));
    return reserved5_result;
}

bool recording_client::ask_ok_cancel(const char* text)
{
    questions << QStringLiteral("ask_ok_cancel ") + QString::fromUtf8(text);
    return ok;
}

QStringList recording_client::exception_lines() const
{
    QStringList found;
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("Exception in ")))
            found << line;
    }
    return found;
}
