/*
 * Translates GIO error codes into the program's own file-error reasons and words. GioErrorText
 * uses GioErrorReason for G_IO_ERROR codes that have a reason. Other codes in that domain are
 * named by their enum value name, and errors from other domains by the domain's quark string and
 * the number.
 */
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

QString GioErrorText(quint32 domain, int code)
{
    if (domain == G_IO_ERROR) {
        if (const auto reason = GioErrorReason(code))
            return FileErrorText::Text(*reason);
        // The enum class must be held for g_enum_get_value to look the code up, and it is released
        // right after the name is taken. A code missing from the enum reads as "G_IO_ERROR" and
        // the number.
        auto *type = static_cast<GEnumClass *>(g_type_class_ref(G_TYPE_IO_ERROR_ENUM));
        const GEnumValue *value = g_enum_get_value(type, code);
        const QString name = value ? QString::fromLatin1(value->value_name) : QStringLiteral("G_IO_ERROR %1").arg(code);
        g_type_class_unref(type);
        return FileErrorText::Unexplained(name);
    }
    return FileErrorText::Unexplained(
        QStringLiteral("%1 %2").arg(QString::fromLatin1(g_quark_to_string(domain)), QString::number(code)));
}
