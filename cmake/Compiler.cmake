# The language level, warnings and sanitizers of every target.

set(VEXA_SANITIZERS "" CACHE STRING "Sanitizers to build with, as given to -fsanitize=")

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wformat-security)

if(VEXA_SANITIZERS)
    add_compile_options(-fsanitize=${VEXA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${VEXA_SANITIZERS})
endif()
if(VEXA_SANITIZERS MATCHES "fuzzer")
    # The paths of the checkout and the build folder would reach a fuzzer's log records and asserts, and their lengths
    # alone would change what it learns from an input. Where one lies in the other, the longer prefix is taken. The
    # compiler's working folder becomes ".", so that stack traces name sources from the checkout. The fuzz preset's
    # launcher, tests/fuzz/compile, keeps the paths out of the sanitizers' data too.
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=. -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                        -fdebug-compilation-dir=.)
endif()
