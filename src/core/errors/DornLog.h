#pragma once

#include <QLoggingCategory>

// The program's diagnostic log. Info and above are on from start-up; a user can still
// silence it with QT_LOGGING_RULES="dorn=false".
Q_DECLARE_LOGGING_CATEGORY(lcDorn)
