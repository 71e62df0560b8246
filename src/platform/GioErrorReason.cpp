#include "GioErrorReason.h"

#include <gio/gio.h>

using FileErrorText::TReason;

std::optional<TReason> GioErrorReason(int code)
{
    switch (code) {
    case G_IO_ERROR_NOT_FOUND: return TReason::NotFound;
    case G_IO_ERROR_EXISTS: return TReason::Exists;
    case G_IO_ERROR_PERMISSION_DENIED: return TReason::AccessDenied;
    case G_IO_ERROR_BUSY: return TReason::Busy;
    case G_IO_ERROR_READ_ONLY: return TReason::ReadOnly;
    case G_IO_ERROR_FILENAME_TOO_LONG: return TReason::NameTooLong;
    case G_IO_ERROR_INVALID_FILENAME: return TReason::InvalidName;
    case G_IO_ERROR_NO_SPACE: return TReason::NoSpace;
    case G_IO_ERROR_NOT_SUPPORTED: return TReason::NotSupported;
    default: return std::nullopt;
    }
}
