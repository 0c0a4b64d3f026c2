// Bounded operations on character buffers.
//
// `size` is a buffer's whole capacity, terminator included. Whatever is written is terminated, and a result that is not
// below `size` means that the text was cut. Null pointers and zero sizes write nothing. [any thread]
#pragma once

#include "Export.h"

#include <cstdarg>
#include <cstddef>

/// The length of `text`, but at most `maximum`; 0 for null.
VEXA_C_API size_t safe_strnlenA(const char* text, size_t maximum);

/// Returns the length of `source`, but unlike `strlcpy` at most `size`.
VEXA_C_API size_t safe_strlcpyA(char* destination, const char* source, size_t size);

/// Returns the sum of the two lengths, each at most `size`; `size` for a null pointer or an unterminated destination.
VEXA_C_API size_t safe_strlcatA(char* destination, const char* source, size_t size);

/// The first of the first `maximum` characters of `text` that is in `set`, or null.
VEXA_C_API const char* safe_strlcspnA(const char* text, const char* set, size_t maximum);

/// Returns the length that the whole output needs; `size` when it cannot be formatted.
VEXA_C_API size_t safe_vsnprintfA(char* buffer, size_t size, const char* format, va_list arguments) VEXA_PRINTF(3, 0);
VEXA_C_API size_t safe_snprintfA(char* buffer, size_t size, const char* format, ...) VEXA_PRINTF(3, 4);
