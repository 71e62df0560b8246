#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Folds names for a keyword match that ignores width or kana as well as case: half-width
// katakana (with their sound marks) become full-width, full-width letters, digits and
// symbols become ASCII, with the width normaliser's extra mappings; hiragana become
// katakana; then everything is lower-cased. A keyword and a name match when the folded
// name contains the folded keyword.
namespace NameFold {

enum Option : quint8 {
    IgnoreWidth = 1,
    IgnoreKana = 2,
};
using Options = quint8;

// The folded form of UTF-8 text (bytes that are not UTF-8 are copied as they are).
QByteArray foldUtf8(QByteArrayView text, Options options);
QString fold(QStringView text, Options options);

// Whether the folded name contains `foldedKeyword` (the result of foldUtf8()). A name of
// ASCII alone only needs lower case, and takes that path.
bool contains(QByteArrayView name, QByteArrayView foldedKeyword, Options options);

// A POSIX extended regular expression that matches at least every name whose folded form
// contains `foldedKeyword`: each character becomes the choice of every form that folds to
// it, special characters escaped (with no options, the forms of each letter's case). For
// a search engine that cannot fold by itself; its results still need contains().
QString regexFor(QStringView foldedKeyword, Options options);

} // namespace NameFold
