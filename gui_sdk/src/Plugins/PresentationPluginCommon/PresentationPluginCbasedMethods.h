// Makes and destroys the tables of plain functions, and remembers which were handed out. For any thread.
#pragma once

#include "PresentationPluginMethods.h"

#include <string>

/// A table with a new plug-in object behind it; null when that cannot be made.
PresentationPluginMethods* CreateCbasedPresentationPlugin() noexcept;

/// Destroys the table and its plug-in object. False, with nothing freed, for any table but a live one of the above.
bool DisposeCbasedPresentationPlugin(PresentationPluginMethods* methods) noexcept;

/// Remembers the interface that a table was handed out for. A table that is known keeps its first name.
void RegisterCbasedPlugin(void* table, const std::string& name);

/// Forgets the table and gives its name. False, with `name` untouched, when it is not known.
bool UnregisterCbasedPlugin(void* table, std::string& name);
