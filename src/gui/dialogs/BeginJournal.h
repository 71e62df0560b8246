#pragma once

#include <memory>

class QString;
class QWidget;
class TJournalWriter;
struct TJournalBatch;

// Writes Plan's batch to the journal before anything is done (a plan without rows is not
// written). When the journal cannot be written, the user is told why and chooses to go on
// without undo (GoOn true, null returned) or to cancel (GoOn false).
std::unique_ptr<TJournalWriter> BeginJournal(TJournalBatch &Plan, const QString &Title, QWidget *Owner, bool *GoOn);
