#pragma once

#include <QApplication>

// The application object of the explorer. An error that escapes a command (an event
// handler, a slot) ends that command only: its message is shown in a message box and
// the event loop goes on.
class TDornApplication : public QApplication
{
    Q_OBJECT
public:
    TDornApplication(int &Argc, char **Argv);

    bool notify(QObject *Receiver, QEvent *Event) override;
};
