#pragma once

#include "errors/ERk3UserException.h"

// A user error of its own class; nothing raises it yet, and it is shown like the others.
class ERk3SilentException : public ERk3UserException
{
public:
    static constexpr const char *ClassName() { return "ERk3SilentException"; }
    using ERk3UserException::ERk3UserException;
};
