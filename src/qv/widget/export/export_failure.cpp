/*
 * Words an exception for the user by testing its dynamic type. A Win32 error is explained by its
 * code and a kind failure by its kind, two further types have a fixed text, and whatever remains
 * is called unexpected and left to the log. The reason then gets its target in front, if there is
 * one, and a full stop.
 */
#include "qv/widget/export/export_failure.h"

#include "diagnostics/errors.h"
#include "platform/win32_types.h"

#include <qv/item.h>

#include <QCoreApplication>

#include <stdexcept>

namespace {

// The texts are the widget's, translated in its context.
QString tr(const char* text)
{
    return QCoreApplication::translate("widget_impl", text);
}

QString win32_reason(std::uint32_t code)
{
    switch (code) {
    case ERROR_DISK_FULL:
        return tr("the disk is full");
    case ERROR_ACCESS_DENIED:
        return tr("access denied (a read-only file, a folder in its place, or no permission)");
    case ERROR_WRITE_PROTECT:
        return tr("the device is read-only");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return tr("the folder is not there (any more)");
    case ERROR_CANT_RESOLVE_FILENAME:
        return tr("a symbolic link is in its place, which is not followed");
    case ERROR_FILENAME_EXCED_RANGE:
        return tr("the name is too long for the target folder's file system");
    case ERROR_FILE_EXISTS:
        return tr("a file is in its place");
    case ERROR_FILE_TOO_LARGE:
        return tr("the file is too large for this file system");
    case ERROR_IO_DEVICE:
        return tr("the device reported an input/output error");
    // A code without words of its own still reaches the user as its number.
    default:
        return tr("the system reported error %1").arg(code);
    }
}

// The words for a failure that carries no Win32 code.
QString kind_reason(failure_kind kind)
{
    switch (kind) {
    case failure_kind::source_unreadable:
        return tr("its data could not be read from the source");
    case failure_kind::target_unwritable:
        return tr("it could not be written");
    case failure_kind::size_unknown:
        return tr("its size is not known");
    case failure_kind::folder_unmade:
        return tr("the folder could not be made (a file or a link is in its place)");
    // Leaves the switch for the general text below. With no default case here, a compiler that
    // checks switches over enumerations can point out a new kind that has no text yet.
    case failure_kind::unknown:
        break;
    }
    return tr("an unexpected failure, described in the log");
}

QString reason(const std::exception& failure)
{
    // Tested before kind_failure because this type has a kind as well, and its code says more.
    // Only a target that could not be written gets the longer form: a full disk then reads "it
    // could not be written: the disk is full", and with another kind just "the disk is full".
    if (const auto* win32 = dynamic_cast<const error_win32*>(&failure))
        return win32->kind() == failure_kind::target_unwritable
            ? tr("it could not be written: %1").arg(win32_reason(win32->code()))
            : win32_reason(win32->code());
    if (dynamic_cast<const qv::destroyable_ptr_null*>(&failure))
        return tr("its contents could not be listed");
    // The type alone selects this text, so code whose failures end up here has to keep
    // std::invalid_argument for malformed times.
    if (dynamic_cast<const std::invalid_argument*>(&failure))
        return tr("its modification time is malformed");
    if (const auto* known = dynamic_cast<const kind_failure*>(&failure))
        return kind_reason(known->kind());
    return kind_reason(failure_kind::unknown);
}

} // namespace

QString export_failure_text(const QString& target, const std::exception& failure)
{
    const QString why = reason(failure);
    // A full disk with the target "/tmp/a" can read "/tmp/a: the disk is full."; with an empty
    // target the colon goes too, leaving "the disk is full."
    return target.isEmpty() ? why + QLatin1Char('.') : target + QLatin1String(": ") + why + QLatin1Char('.');
}
