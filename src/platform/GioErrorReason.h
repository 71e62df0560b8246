#pragma once

#include "errors/FileErrorText.h"

#include <optional>

// The file-error reason that a GIO error code (GIOErrorEnum) stands for, so that GIO's
// failures read as the same reasons as the system's; none for codes without one.
std::optional<FileErrorText::TReason> GioErrorReason(int code);
