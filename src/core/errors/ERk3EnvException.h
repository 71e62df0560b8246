#pragma once

#include "errors/ERk3Exception.h"

// The surroundings failed: the file system, a service, the desktop session.
class ERk3EnvException : public ERk3Exception
{
public:
    static constexpr const char *ClassName() { return "ERk3EnvException"; }
    using ERk3Exception::ERk3Exception;
};
