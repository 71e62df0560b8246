#pragma once

#include "errors/FileErrorText.h"

#include <QString>

#include <optional>

// The file-error reason that a GIO error code (GIOErrorEnum) stands for, so that GIO's
// failures read as the same reasons as the system's; none for codes without one.
std::optional<FileErrorText::TReason> GioErrorReason(int code);

// The words for a GIO failure, given its GError's domain and code: its reason when it has
// one, else FileErrorText::Unexplained by the code's name. Never GIO's own message,
// which is in English.
QString GioErrorText(quint32 domain, int code);
