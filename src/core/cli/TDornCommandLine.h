#pragma once

#include "cli/TStartRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The explorer's command line:
//
//   dorn [--select] [LOCATION...]
//
// A location is a folder to open, a file whose folder opens with the file selected, or a
// file:// URI of either. --select selects every location in its folder, a folder too.
struct TDornCommandLine
{
    enum TAction { Start, Help, Version, Mistake };

    TAction Action = Start;
    // The help, the version line or what is wrong, for the terminal.
    QString Output;
    TStartRequest Request;
    // Started by the session bus for a "show in folder" call: the window waits for it.
    bool Service = false;

    // Arguments are the program's, its name first, as the bytes the system passed (a
    // name may be any bytes). Help and mistakes are worded through the application's
    // translators, so an application object must exist.
    static TDornCommandLine Parse(const QList<QByteArray> &Arguments, const QByteArray &WorkingFolder);
    // Whether the arguments ask for the help or the version: answers that need no window,
    // nor a display. Needs no application object; arguments it cannot read (Qt's own
    // options among them) are left to Parse.
    static bool AsksForText(const QList<QByteArray> &Arguments);
};
