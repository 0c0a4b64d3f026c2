// A Mach-O image or a universal file, searched for its build date.
#include "Fuzzing.h"

#include "wk_build_date.h"

void fuzz::run(std::string_view input) {
    if (const auto date = readBuildDate(input)) {
        require(input.find({reinterpret_cast<const char*>(&*date), sizeof *date}) != input.npos,
                "a date comes from the file");
    }
}
