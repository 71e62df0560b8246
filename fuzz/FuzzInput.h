// Pieces every libFuzzer harness here shares: a check that stops the run, and the text an
// input stands for.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(Condition)                                                                 \
    do {                                                                                      \
        if (!(Condition)) {                                                                   \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #Condition, __LINE__);      \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

// Raw UTF-16 lets lone surrogates reach the code under test; UTF-8 is what a person types.
inline QString FuzzText(const uint8_t *Data, size_t Size, bool Utf16)
{
    if (Utf16)
        return QString(reinterpret_cast<const QChar *>(Data), qsizetype(Size / 2));
    return QString::fromUtf8(reinterpret_cast<const char *>(Data), qsizetype(Size));
}
