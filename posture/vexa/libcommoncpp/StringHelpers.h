// Helpers for standard strings. None logs or keeps state.
#pragma once

#include "Export.h"

#include <cstdarg>
#include <ctime>
#include <list>
#include <string>

VEXA_API std::string ToLowerString(std::string text);
VEXA_API std::string ToUpperString(std::string text);

/// A copy up to the first NUL, which the caller releases with `delete[]`.
VEXA_API char* StringToNewCharArray(const std::string& text);
/// The same in an array as long as the whole string, filled up with NUL bytes.
VEXA_API char* CopyToNewCharArray(const std::string& text);
/// The first `length` bytes, without the NUL bytes among them.
VEXA_API std::string StringFromBuffer(const char* buffer, int length);

/// 0 when the two are equal but for the case of ASCII letters, else 1.
VEXA_API int CompareStringsNoCase(const std::string& a, const std::string& b);
VEXA_API bool EndsWith(const std::string& text, const std::string& suffix);

/// What was put in is not searched again.
VEXA_API void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
VEXA_API void ReplaceAllWide(std::wstring& text, const std::wstring& from, const std::wstring& to);
VEXA_API std::string EscapeBackslashes(const std::string& text);
VEXA_API void RemoveCharacters(std::string& text, const std::string& set);
/// Removes blanks and tabs from both ends.
VEXA_API void TrimString(std::string& text);

/// Puts `mask` in place of the value of each element `tag`. A tag with attributes is not recognised.
VEXA_API std::string MaskXmlTagValue(const std::string& text, const std::string& tag, const std::string& mask);
VEXA_API std::string MaskXmlPasswords(const std::string& text);

/// Appends the pieces, trimmed of white space, that are not empty.
VEXA_API void TokenizeString(const std::string& text, std::list<std::string>& out, char delimiter);
/// Appends the pieces as they are, empty ones too, except for an empty one after the last delimiter.
VEXA_API void SplitString(const std::string& text, std::list<std::string>& out, const std::string& delimiter);

VEXA_API std::string FormatString(const char* format, ...) VEXA_PRINTF(1, 2);
VEXA_API std::string FormatStringV(const char* format, va_list arguments) VEXA_PRINTF(1, 0);

/// Convert by the current locale; empty on failure.
VEXA_API std::wstring ToWideString(const std::string& text);
VEXA_API std::string ToNarrowString(const std::wstring& text);

/// Like `strptime`, with English names whatever the locale and numbers of any length. It stops without complaint
/// where the input ends. Returns the first character not consumed, or null on a mismatch.
VEXA_API const char* ParseTimeString(const char* input, const char* format, tm* out);
