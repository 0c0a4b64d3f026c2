// The fixed texts that the plug-in asks its host for by number.
#pragma once

#include <cstddef>

/// The `GetString` of a `PresentationHostTranslator`.
int getHostText(void* context, int id, char* buffer, size_t* length);
