// Where log records say they come from, and what the sources hold there.
#pragma once

#include <gmock/gmock.h>
#include <ostream>
#include <string>

namespace test {

/// The function, the source file and the line that a record names.
struct LogPlace {
    std::string function;
    /// As the record gives it: a path below the checkout, or a file's name alone.
    std::string file;
    size_t line = 0;
};

inline void PrintTo(const LogPlace& place, std::ostream* out) {
    *out << place.function << " at " << place.file << ":" << place.line;
}

/// The first line of the definition that holds the place's line: the nearest line before it that starts in the first
/// column and is not a brace, a comment or a directive. Empty when the file cannot be found.
std::string definitionAround(const LogPlace& place);

/// `definition` is that of `function`: its name stands whole before the parenthesis, as in "int A::f(".
bool namesFunction(const std::string& definition, const std::string& function);

/// The place lies inside the definition of the function that it names.
MATCHER(LiesInItsFunction, "lies inside the definition of the function it names") {
    const std::string definition = definitionAround(arg);
    *result_listener << arg.function << " at " << arg.file << ":" << arg.line << " is in: " << definition;
    return namesFunction(definition, arg.function);
}

} // namespace test
