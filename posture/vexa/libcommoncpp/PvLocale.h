// The user's language, and the process's locale settings.
#pragma once

#include "Export.h"

#include <string>

/// The process's locale text, empty at first. Callers on several threads serialise these two.
VEXA_API void SetPVLocale(const std::string& locale);
VEXA_API std::string& GetPVLocale();

/// Cannot be undone.
VEXA_API void EnableBypassDefaultLocalization();
VEXA_API bool IsBypassDefaultLocalizationEnabled();

/// The current locale's language and country, as "en-us". Empty when the locale lacks either.
VEXA_API void getLangCode(std::string& out);

/// The same, read as the console user; empty on failure. Meanwhile the whole process has that user's effective id.
VEXA_API std::string getLoggedInUserLocale();
