// Byte-string primitives: bounded, always terminating and safe with null pointers. None keeps state.
// A `size` is that of the whole buffer, terminator included.
#pragma once

#include "wk_error.h"

#include <CoreFoundation/CoreFoundation.h>
#include <cstdarg>

// Bounded copy, append and format. Mind the results: they are not those of the BSD functions.

/// Returns the number of characters copied; with size 0, the length of `src`.
VEXA_C_API size_t wk_strlcpyA(char* dst, const char* src, size_t size);
/// Returns the length it tried to create, counting at most `size` of `src`; `size` when it cannot append at all.
VEXA_C_API size_t wk_strlcatA(char* dst, const char* src, size_t size);
/// Returns the formatted length; `size` when the text was cut, and on any failure.
VEXA_C_API size_t wk_snprintfA(char* buf, size_t size, const char* format, ...) VEXA_PRINTF(3, 4);
VEXA_C_API size_t wk_vsnprintfA(char* buf, size_t size, const char* format, va_list arguments) VEXA_PRINTF(3, 0);
/// Returns the length that the whole text needs; `size` on any failure.
VEXA_C_API size_t wk_snprintf_lenA(char* buf, size_t size, const char* format, ...) VEXA_PRINTF(3, 4);
VEXA_C_API size_t wk_vsnprintf_lenA(char* buf, size_t size, const char* format, va_list arguments) VEXA_PRINTF(3, 0);
VEXA_C_API size_t wk_strnlenA(const char* text, size_t max);

// Comparisons and tests

/// -1 when either text is null.
VEXA_C_API int wk_strcasecmpA(const char* a, const char* b);
VEXA_C_API int wk_strncasecmpA(const char* a, const char* b, size_t count);
/// -1 for a text with characters, 0 for a null or empty one.
VEXA_C_API int wk_string_not_empty(const char* text);
/// 1 when there is nothing but digits, as in an empty text; else 0.
VEXA_C_API int wk_string_is_digits(const char* text);
/// 1 when there is a space, else 0.
VEXA_C_API int wk_string_has_blank(const char* text);

inline bool wk_is_null_or_empty(const char* text) {
    return !text || *text == '\0';
}

// Editing in place. A returned pointer points into the caller's buffer.

/// Drops what is not graphic ASCII from both ends. Null when nothing is left.
VEXA_C_API char* wk_strtrimA(char* text);
/// Drops a single or double quote from each end; the two need not match. Null when nothing is left.
VEXA_C_API char* wk_strunquoteA(char* text);
VEXA_C_API int wk_strtolowerA(char* dst, const char* src, size_t size);
VEXA_C_API char* wk_strtok_rA(char* text, const char* delimiters, char** save);
VEXA_C_API char* wk_strreplace_char(char* text, int from, int to);
VEXA_C_API void wk_strnreplace_char(char* text, size_t count, int from, int to);
/// Drops all carriage returns and line feeds from the end.
VEXA_C_API void wk_strip_line_end(char* text);
/// Turns each double quote into a space, and each space between quotes into `replacement`.
VEXA_C_API void wk_protect_quoted_blanks(char* text, char replacement);

// Splitting in place

/// Stores at most `max` words in `argv`, without a null after them. Double quotes group words and are dropped.
/// Returns the first word that did not fit, or null.
VEXA_C_API char* wk_split_command_line(char* line, int* argc, char** argv, int max);

/// Cuts `text` at each delimiter that is neither escaped nor quoted; escapes and quotes stay in the pieces.
/// The elements point into `text`, so the caller releases the list with `wk_list_free`. Null on failure.
VEXA_C_API struct wk_list* wk_string_split_to_list(char* text, const char* delimiters, const char* escapes,
                                                   const char* quotes);

// Conversions

/// Return `dst` only when the result has exactly `count` - 1 characters; `count` is what the `_size` call gives.
VEXA_C_API wchar_t* wk_mbstowcs(wchar_t* dst, const char* src, size_t count);
VEXA_C_API char* wk_wcstombs(char* dst, const wchar_t* src, size_t count);
/// The converted length plus one; 0 when `src` cannot be converted.
VEXA_C_API size_t wk_mbstowcs_size(const char* src);
VEXA_C_API size_t wk_wcstombs_size(const wchar_t* src);

/// The string as UTF-8: its own bytes, valid while it lives, or else a copy in `buf`. Null on failure.
VEXA_C_API const char* wk_CFStringToCharPtr(CFStringRef string, char* buf, size_t size);
/// The same, always in `buf`. -2 on failure.
VEXA_C_API int wk_CFStringToBuffer(CFStringRef string, char* buf, size_t size);

/// Has no effect; returns 0.
VEXA_C_API int wk_string_reserved();
