/*
 * Answers QCommandLineParser's own texts with Japanese from a fixed table and leaves every other
 * context untranslated.
 */
#include "cli/TCommandLineTranslator.h"

#include <cstring>

QString TCommandLineTranslator::translate(const char *Context, const char *SourceText, const char *, int) const
{
    // An empty result tells Qt that this translator has no text, so other installed translators or
    // the source text are used instead.
    if (std::strcmp(Context, "QCommandLineParser") != 0)
        return {};
    static const struct
    {
        const char *source;
        const char *japanese;
    } texts[] = {
        {"Usage: %1", "使い方: %1"},
        {"[options]", "[オプション]"},
        {"Options:", "オプション:"},
        {"Arguments:", "引数:"},
        {"Displays help on commandline options.", "このヘルプを表示します。"},
        {"Displays help including Qt specific options.", "Qt 固有のオプションも含めてヘルプを表示します。"},
        {"Displays version information.", "バージョンを表示します。"},
        {"Unknown option '%1'.", "不明なオプションです: %1"},
        {"Unknown options: %1.", "不明なオプションです: %1"},
        {"Missing value after '%1'.", "%1 の後に値がありません。"},
        {"Unexpected value after '%1'.", "%1 は値を取りません。"},
    };
    for (const auto &text : texts) {
        // Matching is exact and case-sensitive: a source text that differs by any byte falls
        // through to the empty result.
        if (std::strcmp(SourceText, text.source) == 0)
            return QString::fromUtf8(text.japanese);
    }
    return {};
}
