#pragma once

#include "errors/ERk3Exception.h"

#include <QString>
#include <QtGlobal>

#include <type_traits>

// Names a member of the error family at run time, so a caller can choose which one
// RaiseError raises: RaiseError(ERk3ExceptionClass::Of<ERk3UserException>(), …).
class ERk3ExceptionClass
{
public:
    template <typename E>
    static constexpr ERk3ExceptionClass Of()
    {
        static_assert(std::is_base_of_v<ERk3Exception, E>, "not a member of the error family");
        return ERk3ExceptionClass(E::ClassName(), &Throw<E>);
    }

    QString ClassName() const { return QString::fromLatin1(FClassName); }

    // Makes the error with the formatting constructor and throws it as its own class.
    [[noreturn]] void ThrowFormatted(const QString &Message) const
    {
        FThrow(Message);
        Q_UNREACHABLE();
    }

private:
    using TThrow = void (*)(const QString &);

    constexpr ERk3ExceptionClass(const char *ClassName, TThrow Thrower)
        : FClassName(ClassName), FThrow(Thrower)
    {
    }

    template <typename E>
    [[noreturn]] static void Throw(const QString &Message)
    {
        throw E(CreateFormatted, Message);
    }

    const char *FClassName;
    TThrow FThrow;
};
