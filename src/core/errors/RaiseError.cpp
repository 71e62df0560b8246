/*
 * Logs the chosen class's name, then throws through that class; it never returns.
 */
#include "errors/RaiseError.h"

#include "errors/DornLog.h"

void RaiseError(const ERk3ExceptionClass &ExceptionClass, const QString &Format)
{
    qCInfo(lcDorn).noquote().nospace()
        << "RaiseError ClassName = '" << ExceptionClass.ClassName() << "'";
    ExceptionClass.ThrowFormatted(Format);
}
