#pragma once

#include "errors/ERk3Exception.h"

// An error the user can mend: bad input, a missing column, a wrong choice.
class ERk3UserException : public ERk3Exception
{
public:
    static constexpr const char *ClassName() { return "ERk3UserException"; }
    using ERk3Exception::ERk3Exception;
};
