// The reader of environment variables.
#pragma once

#include "Export.h"

#include <string>

class VEXA_API EnvVar {
public:
    /// A copy of the value; empty when the variable is not set. One "$" may stand in front of `name`.
    /// [any thread]
    static std::string Get(std::string name);
};
