// Real Mach-O files with a build date, made by the LLVM tools in the working directory.
#pragma once

#include "Sandbox.h"

#include <cstdint>

namespace test {

/// Makes the executable `name`, with `date` in `section`, and returns its bytes.
inline std::string linkMachO(const std::string& name, const std::string& architecture, uint64_t date,
                             const std::string& section = "__DATA,__date") {
    writeFile(name + ".c", "int other = 1;\n"
                           "__attribute__((section(\"" +
                               section + "\"))) unsigned long long date = " + std::to_string(date) +
                               "ull;\n"
                               "int main(void) { return other; }\n");
    shell("clang --target=" + architecture + "-apple-macos11 -c " + name + ".c -o " + name +
          ".o && ld64.lld-14 -arch " + architecture + " -platform_version macos 11 11 " + name + ".o -o " + name);
    return readFile(name);
}

} // namespace test
