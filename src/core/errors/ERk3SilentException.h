#pragma once

#include "errors/ERk3UserException.h"

// A user error whose handling already told the user; the handler shows nothing.
class ERk3SilentException : public ERk3UserException
{
public:
    static constexpr const char *ClassName() { return "ERk3SilentException"; }
    using ERk3UserException::ERk3UserException;
};
