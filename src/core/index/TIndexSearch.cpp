#include "TIndexSearch.h"

#include "FoldedIndex.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Characters that make plocate read a pattern as a glob; such a keyword goes as a
// regular expression instead, so that it is still matched as plain text.
bool hasGlobCharacters(const QString &keyword)
{
    return keyword.contains(QLatin1Char('*')) || keyword.contains(QLatin1Char('?'))
           || keyword.contains(QLatin1Char('[')) || keyword.contains(QLatin1Char('\\'));
}

bool usesFoldedDatabase(const TIndexSearch::TQuery &Query)
{
    return Query.KeywordFold && !Query.FoldedDatabase.isEmpty();
}

// The engine's arguments: the keyword comes after "--", never taken for an option.
QStringList engineArguments(const TIndexSearch::TQuery &Query)
{
    const bool folded = usesFoldedDatabase(Query);
    QStringList arguments = {QStringLiteral("-d"), folded ? Query.FoldedDatabase : Query.Database,
                             QStringLiteral("-b"), QStringLiteral("-i"), QStringLiteral("-0")};
    QString pattern;
    if (Query.KeywordFold && !folded) {
        // plocate cannot fold widths or kana: it is asked for every form, and the
        // names are compared folded afterwards.
        arguments.append(QStringLiteral("--regex"));
        pattern = NameFold::regexFor(NameFold::fold(Query.Keyword, Query.KeywordFold), Query.KeywordFold);
    } else {
        pattern = folded ? QString::fromUtf8(FoldedIndex::foldedName(Query.Keyword.toUtf8())) : Query.Keyword;
        if (hasGlobCharacters(pattern)) {
            arguments.append(QStringLiteral("--regex"));
            pattern = NameFold::regexFor(pattern.toLower(), 0);
        }
    }
    arguments << QStringLiteral("--") << pattern;
    return arguments;
}

} // namespace

TIndexSearch::TIndexSearch(QObject *parent) : QObject(parent), FHandOver(new QTimer(this))
{
    FHandOver->setSingleShot(true);
    connect(FHandOver, &QTimer::timeout, this, &TIndexSearch::HandOver);
}

TIndexSearch::~TIndexSearch()
{
    if (FProcess && FProcess->state() != QProcess::NotRunning) {
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(1000);
    }
}

void TIndexSearch::Start(const TQuery &Query)
{
    Stop();
    QString folder = Query.ServerFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    FPrefix = QFile::encodeName(folder);
    if (!FPrefix.endsWith('/'))
        FPrefix.append('/');
    FFilter = {};
    FFilter.KeywordFold = Query.KeywordFold;
    FFilter.IncludeHidden = Query.IncludeHidden;
    FFilter.Keyword = Query.KeywordFold ? NameFold::foldUtf8(Query.Keyword.toUtf8(), Query.KeywordFold)
                                        : Query.Keyword.toLower().toUtf8();
    FFoldedLines = usesFoldedDatabase(Query);
    FPending.clear();
    FFound.clear();
    FSinceHandOver.invalidate();

    FProcess = new QProcess(this);
    // Case is folded by the locale: a UTF-8 one whatever the caller's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    FProcess->setProcessEnvironment(environment);
    FProcess->setProgram(QStandardPaths::findExecutable(QStringLiteral("plocate")));
    FProcess->setArguments(engineArguments(Query));
    FProcess->setProcessChannelMode(QProcess::SeparateChannels);
    QProcess *process = FProcess;
    connect(process, &QProcess::readyReadStandardOutput, this, &TIndexSearch::ReadOutput);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        ReadOutput();
        HandOver();
        const QString error = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        // plocate ends with 1 when it finds nothing.
        const bool ok = status == QProcess::NormalExit && (exitCode == 0 || (exitCode == 1 && error.isEmpty()));
        Q_EMIT finished(ok, error);
    });
    FProcess->start(QIODevice::ReadOnly);
    if (!FProcess->waitForStarted())
        Q_EMIT finished(false, FProcess->errorString());
}

void TIndexSearch::Stop()
{
    FHandOver->stop();
    if (!FProcess)
        return;
    FProcess->disconnect(this);
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->kill();
        FProcess->waitForFinished(1000);
    }
    // Later: a stop may come from a handler of the process's own signal.
    FProcess->deleteLater();
    FProcess = nullptr;
}

bool TIndexSearch::IsRunning() const
{
    return FProcess && FProcess->state() != QProcess::NotRunning;
}

void TIndexSearch::ReadOutput()
{
    FPending.append(FProcess->readAllStandardOutput());
    qsizetype start = 0;
    for (qsizetype end; (end = FPending.indexOf('\0', start)) >= 0; start = end + 1) {
        const QByteArrayView line = QByteArrayView(FPending).sliced(start, end - start);
        Keep(FFoldedLines ? FoldedIndex::pathOf(line) : line);
    }
    FPending.remove(0, start);
    if (FFound.empty() || FHandOver->isActive())
        return;
    if (!FSinceHandOver.isValid() || FSinceHandOver.elapsed() >= HandOverInterval)
        HandOver();
    else
        FHandOver->start(HandOverInterval - int(FSinceHandOver.elapsed()));
}

void TIndexSearch::HandOver()
{
    FHandOver->stop();
    if (FFound.empty())
        return;
    FSinceHandOver.start();
    Q_EMIT found();
}

void TIndexSearch::Keep(QByteArrayView path)
{
    if (!path.startsWith(FPrefix) || path.size() == FPrefix.size())
        return;
    const QByteArrayView below = path.sliced(FPrefix.size());
    // Hidden entries, and everything below a hidden folder, are listed only when asked for.
    if (!FFilter.IncludeHidden && (below.startsWith('.') || below.contains("/.")))
        return;
    if (!FFilter.matches(below.sliced(below.lastIndexOf('/') + 1)))
        return;
    FFound.emplace_back(path.toByteArray());
}
