#pragma once

#include "errors/ERk3ExceptionClass.h"

#include <QString>

// Logs "RaiseError ClassName" with the class's name, then throws a new error of that class
// whose message is Format filled with Args (placeholders %1 … %99).
[[noreturn]] void RaiseError(const ERk3ExceptionClass &ExceptionClass, const QString &Format);

template <typename First, typename... Rest>
[[noreturn]] void RaiseError(const ERk3ExceptionClass &ExceptionClass, const QString &Format,
                             const First &Arg, const Rest &...Args)
{
    RaiseError(ExceptionClass, ERk3Exception::FormatText(Format, Arg, Args...));
}
