#include "rename/JUnicase.h"

#include <iterator>
#include <string_view>

namespace {

constexpr char16_t KanaFirst = 0xFF61; // ｡
constexpr char16_t KanaLast = 0xFF9D;  // ﾝ
constexpr char16_t VoicedMark = 0xFF9E;     // ﾞ
constexpr char16_t SemiVoicedMark = 0xFF9F; // ﾟ

// The full-width counterparts of ｡ … ﾝ, in code order.
constexpr char16_t PlainKana[] = u"。「」、・ヲァィゥェォャュョッー"
                                 u"アイウエオカキクケコサシスセソタチツテトナニヌネノ"
                                 u"ハヒフヘホマミムメモヤユヨラリルレロワン";
static_assert(std::size(PlainKana) - 1 == KanaLast - KanaFirst + 1);

// Letters that take the voiced mark as the next code point (ガ = カ + 1), and those that
// take the semi-voiced mark as the one after it (パ = ハ + 2).
constexpr std::u16string_view VoicedByNext = u"カキクケコサシスセソタチツテトハヒフヘホ";
constexpr std::u16string_view SemiVoicedByNextButOne = u"ハヒフヘホ";

// The letter with a voiced sound mark, where the code page has one.
char16_t Voiced(char16_t Plain)
{
    if (Plain == u'ウ')
        return u'ヴ';
    return VoicedByNext.find(Plain) != std::u16string_view::npos ? Plain + 1 : Plain;
}

char16_t SemiVoiced(char16_t Plain)
{
    return SemiVoicedByNextButOne.find(Plain) != std::u16string_view::npos ? Plain + 2 : Plain;
}

// The half-width form of a full-width symbol, digit or letter; 0 when it has none here.
// Where the common mappings of code page 932 disagree, every form a name can carry is
// taken: 〜 and ～ for the wave dash, − and － for the minus.
char16_t HalfWidth(char16_t Char)
{
    if (Char >= u'０' && Char <= u'９')
        return Char - u'０' + u'0';
    if (Char >= u'Ａ' && Char <= u'Ｚ')
        return Char - u'Ａ' + u'A';
    if (Char >= u'ａ' && Char <= u'ｚ')
        return Char - u'ａ' + u'a';
    switch (Char) {
    case u'\u3000': return u' ';
    case u'，': return u',';
    case u'．': return u'.';
    case u'：': return u':';
    case u'；': return u';';
    case u'？': return u'?';
    case u'！': return u'!';
    case u'＾': return u'^';
    case u'／': return u'/';
    case u'～':
    case u'〜': return u'~';
    case u'｜': return u'|';
    case u'‘':
    case u'’': return u'\'';
    case u'“':
    case u'”': return u'"';
    case u'（': return u'(';
    case u'）': return u')';
    case u'［': return u'[';
    case u'］': return u']';
    case u'｛': return u'{';
    case u'｝': return u'}';
    case u'＋': return u'+';
    case u'－':
    case u'−': return u'-';
    case u'＝': return u'=';
    case u'＜': return u'<';
    case u'＞': return u'>';
    case u'′': return u'\'';
    case u'″': return u'"';
    case u'￥': return u'\\';
    case u'＄': return u'$';
    case u'％': return u'%';
    case u'＃': return u'#';
    case u'＆': return u'&';
    case u'＊': return u'*';
    case u'＠': return u'@';
    case u'〓': return u'=';
    default: return 0;
    }
}

} // namespace

QString NormalizeWidth(QStringView Text, bool Upper)
{
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype Pos = 0; Pos < Text.size(); ++Pos) {
        const char16_t Char = Text[Pos].unicode();
        if (Char >= KanaFirst && Char <= KanaLast) {
            const char16_t Plain = PlainKana[Char - KanaFirst];
            const char16_t Next = Pos + 1 < Text.size() ? Text[Pos + 1].unicode() : 0;
            // The mark is taken even by a letter that cannot carry it.
            if (Next == VoicedMark) {
                Result.append(QChar(Voiced(Plain)));
                ++Pos;
            } else if (Next == SemiVoicedMark) {
                Result.append(QChar(SemiVoiced(Plain)));
                ++Pos;
            } else {
                Result.append(QChar(Plain));
            }
            continue;
        }
        char16_t Half = HalfWidth(Char);
        if (Half == 0)
            Half = Char;
        if (Upper && Half >= u'a' && Half <= u'z')
            Half -= u'a' - u'A';
        Result.append(QChar(Half));
    }
    return Result;
}
