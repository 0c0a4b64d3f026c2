// The names of the suite's return codes.
#pragma once

#include <cstdint>
#include <span>

/// The names of one module's codes, by index. The last one stands for every index beyond.
struct ErrorTable {
    uint32_t count;
    const char* const* names;
};

namespace Logging {

/// The tables of all modules, by module number. They are constants.
std::span<const ErrorTable> errorTables();

} // namespace Logging
