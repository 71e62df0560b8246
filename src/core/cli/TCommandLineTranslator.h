#pragma once

#include <QTranslator>

// Japanese for the texts QCommandLineParser writes itself (the headings of the help, the
// mistakes it finds), so that a program's help and errors read in one language whether
// or not Qt's own translations are installed.
class TCommandLineTranslator : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *Context, const char *SourceText, const char *Disambiguation = nullptr,
                      int N = -1) const override;
    bool isEmpty() const override { return false; }
};
