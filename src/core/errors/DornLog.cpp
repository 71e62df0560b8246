/*
 * Defines the dorn log category, enabled from info messages up.
 */
#include "errors/DornLog.h"

Q_LOGGING_CATEGORY(lcDorn, "dorn", QtInfoMsg)
