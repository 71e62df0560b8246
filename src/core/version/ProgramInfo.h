#pragma once

#include <QDate>
#include <QString>

// What the build says about the program.
namespace ProgramInfo {

// "x.y.z".
QString Version();
QDate BuildDate();
// The name of its desktop entry (without ".desktop"), which is also its icon's name.
QString DesktopId();

} // namespace ProgramInfo
