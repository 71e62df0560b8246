#pragma once

#include "NameFold.h"

#include <QString>

// Parameters of the next folder walk, written by the main window and read by the walk.
class QorExplorerContext
{
public:
    const QString &RootFolder() const { return FRootFolder; }
    bool IncludeFiles() const { return FIncludeFiles; }
    bool IncludeFolders() const { return FIncludeFolders; }
    const QString &Keyword() const { return FKeyword; }
    // Whether hidden items (a name beginning with ".") are listed and entered.
    bool IncludeHidden() const { return FIncludeHidden; }
    int Depth() const { return FDepth; }
    // How the keyword is compared beyond case (NameFold options); none by default.
    NameFold::Options KeywordFold() const { return FKeywordFold; }

    void SetRootFolder(const QString &Value) { FRootFolder = Value; }
    void SetIncludeFiles(bool Value) { FIncludeFiles = Value; }
    void SetIncludeFolders(bool Value) { FIncludeFolders = Value; }
    void SetIncludeHidden(bool Value) { FIncludeHidden = Value; }
    // Stored lower-cased: the walk compares it with lower-cased names.
    void SetKeyword(const QString &Value) { FKeyword = Value.toLower(); }
    void SetDepth(int Value) { FDepth = Value; }
    void SetKeywordFold(NameFold::Options Value) { FKeywordFold = Value; }

private:
    QString FRootFolder;
    bool FIncludeFiles = true;
    bool FIncludeFolders = true;
    bool FIncludeHidden = false;
    QString FKeyword;
    int FDepth = 0;
    NameFold::Options FKeywordFold = 0;
};
