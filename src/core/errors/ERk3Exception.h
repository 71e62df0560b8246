#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <exception>
#include <type_traits>

// Tag that selects the formatting constructor: ERk3UserException(CreateFormatted, "%1 件", n).
struct TCreateFormatted
{
};
inline constexpr TCreateFormatted CreateFormatted{};

// Base of the program's own errors. The application's handler shows Message() to the user.
class ERk3Exception : public std::exception
{
public:
    static constexpr const char *ClassName() { return "ERk3Exception"; }

    // Plain constructor: nothing is stored in ErrMsg and nothing is logged.
    explicit ERk3Exception(const QString &Message);

    // Formatting constructor without arguments: Format is the message as it stands, so a
    // "%" in it is never mistaken for a placeholder. Logs "Error " and the message.
    ERk3Exception(TCreateFormatted, const QString &Format);

    // Placeholders are Qt's %1 … %99, all filled in one pass, so an argument that itself
    // holds "%2" is never filled again.
    template <typename First, typename... Rest>
    ERk3Exception(TCreateFormatted, const QString &Format, const First &Arg, const Rest &...Args)
        : ERk3Exception(CreateFormatted, FormatText(Format, Arg, Args...))
    {
    }

    template <typename First, typename... Rest>
    static QString FormatText(const QString &Format, const First &Arg, const Rest &...Args)
    {
        return Format.arg(ArgText(Arg), ArgText(Args)...);
    }

    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FWhat.constData(); }

    // The stored text when there is one, else the message.
    QString ErrMsg() const;
    void SetErrMsg(const QString &Value);

private:
    template <typename T>
    static QString ArgText(const T &Value)
    {
        if constexpr (std::is_convertible_v<const T &, QString>)
            return QString(Value);
        else
            return QVariant::fromValue(Value).toString();
    }

    QString FMessage;
    QByteArray FWhat;
    QString FErrMsg;
};
