// The component's own failure types. destroyable_ptr_null lives in the public <qv/item.h>.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

// What a failure meant for the file at hand, so that the user is told it in words from the kind
// alone; the failure's text is the technical detail for the log.
enum class failure_kind {
    unknown,
    source_unreadable, // the data could not be read from the source
    target_unwritable, // the data could not be written to the target
    size_unknown,      // the source gives no usable size
    folder_unmade,     // a folder could not be made
};

// A failure of the component with its kind; what() is the technical text.
class kind_failure : public std::runtime_error {
public:
    kind_failure(failure_kind kind, const std::string& what)
        : std::runtime_error(what), kind_(kind)
    {
    }
    failure_kind kind() const noexcept { return kind_; }

private:
    failure_kind kind_;
};

// A failed call of the file system, with its Win32 error code (platform/win32_error.h) and what
// the call was for.
class error_win32 : public std::exception {
public:
    explicit error_win32(std::uint32_t code, const QString& context = QString(),
                         failure_kind kind = failure_kind::unknown);
    // "<context>, Win32 error: <code>", built on the first call and kept; "Win32 error" if
    // building the text fails. Never throws.
    const char* what() const noexcept override;
    std::uint32_t code() const noexcept { return code_; }
    failure_kind kind() const noexcept { return kind_; }

private:
    std::uint32_t code_;
    failure_kind kind_;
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
