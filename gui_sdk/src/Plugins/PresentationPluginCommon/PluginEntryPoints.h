// The five functions that a host looks up in a plug-in library, which defines them. Compiles as C and as C++.
// Each may be called on any thread.
#pragma once

#include "Export.h"
#include "PresentationPluginMethods.h"

#ifdef __cplusplus
class Plugin;
#else
typedef struct Plugin Plugin;
#endif

typedef struct PluginInterfaceInfo {
    const char* name;
    int version;
} PluginInterfaceInfo;

typedef struct PluginInterfaceList {
    const PluginInterfaceInfo* interfaces;
    size_t count;
} PluginInterfaceList;

/// The object interface, then the plain-function interface. Valid while the library is loaded.
VEXA_C_API PluginInterfaceList GetAvailableInterfaces(void);

/// A new IPresentationPlugin for PRESENTATION_INTERFACE_NAME; null for any other name.
VEXA_C_API Plugin* CreatePlugin(const char* interfaceName);
/// Destroys the object, in whatever state it is. Always true, also for null.
VEXA_C_API bool DisposePlugin(Plugin* plugin);

/// A new plug-in with its table for PRESENTATION_C_INTERFACE_NAME; null for any other name.
VEXA_C_API PresentationPluginMethods* CreateCbasedPlugin(const char* interfaceName);
/// Destroys the table and its plug-in. False for a table that was not handed out, or is gone already.
VEXA_C_API bool DisposeCbasedPlugin(PresentationPluginMethods* methods);
