/*
 * Catches whatever an event handler throws, shows it through ShowException and reports the event
 * as not handled.
 */
#include "dialogs/TDornApplication.h"

#include "dialogs/ShowException.h"

TDornApplication::TDornApplication(int &Argc, char **Argv) : QApplication(Argc, Argv) {}

bool TDornApplication::notify(QObject *Receiver, QEvent *Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowException(std::current_exception());
    }
    return false;
}
