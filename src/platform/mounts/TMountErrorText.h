#pragma once

#include <QString>

// What a failed GIO mount or unmount means to the user, in Japanese.
class TMountErrorText
{
public:
    enum class TStep
    {
        Mount,
        Unmount,
    };

    // `code` is a GIO error code (GIOErrorEnum); `detail` GIO's own message, shown where
    // the code alone says too little.
    static QString For(TStep step, int code, const QString &detail);
};
