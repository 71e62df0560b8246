/*
 * Keeps an error's message as text and as UTF-8 bytes for what(), with an optional separate
 * ErrMsg.
 */
#include "errors/ERk3Exception.h"

#include "errors/DornLog.h"

ERk3Exception::ERk3Exception(const QString &Message)
    : FMessage(Message), FWhat(Message.toUtf8())
{
}

ERk3Exception::ERk3Exception(TCreateFormatted, const QString &Format)
    : ERk3Exception(Format)
{
    // Only formatted errors start with ErrMsg set and are logged.
    FErrMsg = FMessage;
    qCInfo(lcDorn).noquote() << QStringLiteral("Error ") + FMessage;
}

QString ERk3Exception::ErrMsg() const
{
    return FErrMsg.isEmpty() ? FMessage : FErrMsg;
}

void ERk3Exception::SetErrMsg(const QString &Value)
{
    FErrMsg = Value;
}
