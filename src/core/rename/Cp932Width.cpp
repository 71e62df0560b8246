#include "rename/Cp932Width.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <bitset>
#include <memory>

namespace {

constexpr char32_t PlaneSize = 0x10000;

// One bit per character of the basic plane, set for the single-byte ones. Characters
// beyond the plane have no code in the code page.
std::bitset<PlaneSize> MakeSingleByteSet()
{
    std::bitset<PlaneSize> Single;
    UErrorCode Status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> Converter(
        ucnv_open("windows-31j", &Status), &ucnv_close);
    if (U_FAILURE(Status)) {
        // Without ICU's data only the ranges fixed by the code page are known.
        for (char32_t Char = 0; Char < 0x80; ++Char)
            Single.set(Char);
        for (char32_t Char = 0xFF61; Char <= 0xFF9F; ++Char)
            Single.set(Char);
        return Single;
    }
    // A character without a code stops the conversion instead of becoming a substitute.
    ucnv_setFromUCallBack(Converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &Status);
    ucnv_setFallback(Converter.get(), true);
    for (char32_t Char = 0; Char < PlaneSize; ++Char) {
        if (Char >= 0xD800 && Char <= 0xDFFF)
            continue;
        const UChar Unit = UChar(Char);
        char Bytes[8];
        Status = U_ZERO_ERROR;
        const int32_t Length = ucnv_fromUChars(Converter.get(), Bytes, sizeof Bytes, &Unit, 1, &Status);
        if (U_SUCCESS(Status) && Length == 1)
            Single.set(Char);
    }
    return Single;
}

} // namespace

bool Cp932IsSingleByte(char32_t Char)
{
    static const std::bitset<PlaneSize> Single = MakeSingleByteSet();
    return Char < PlaneSize && Single.test(Char);
}
