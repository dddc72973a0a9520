// The component's own failure types. destroyable_ptr_null lives in the public <qv/item.h>.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

// A failed call of the file system, with its Win32 error code (platform/win32_error.h).
class error_win32 : public std::exception {
public:
    explicit error_win32(std::uint32_t code, const QString& context = QString());
    // "<context>, Win32 error: <code>", built on the first call and kept; "Win32 error" if
    // building the text fails. Never throws.
    const char* what() const noexcept override;
    std::uint32_t code() const noexcept { return code_; }

private:
    std::uint32_t code_;
    QString context_;
    mutable QByteArray what_text_;
};

// A UI description file that could not be loaded.
class error_load_ui : public std::exception {
public:
    explicit error_load_ui(const QString& file_name);
    const char* what() const noexcept override { return message_.constData(); }

private:
    QByteArray message_;
};

// The user asked the running operation to stop. Deliberately not a std::exception, so that the
// handlers for standard failures do not catch it: every operation that can meet it catches it by
// its own type first.
class cancelled {};
