/*
 * Builds the texts of two exception types, one on demand in what(), the other in its constructor.
 */
#include "diagnostics/errors.h"

error_win32::error_win32(std::uint32_t code, const QString& context, failure_kind kind)
    : code_(code), kind_(kind), context_(context)
{
}

const char* error_win32::what() const noexcept
{
    if (what_text_.isEmpty()) {
        try {
            what_text_ = QStringLiteral("%1, Win32 error: %2").arg(context_).arg(code_).toUtf8();
        } catch (const std::exception&) {
            // what_text_ is still empty here, so a later call tries to build the text again.
            return "Win32 error";
        }
    }
    return what_text_.constData();
}

error_load_ui::error_load_ui(const QString& file_name)
    : message_("Error loading widget from " + file_name.toLocal8Bit())
{
}
