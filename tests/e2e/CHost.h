// A host written in C, which drives the plug-in through its table of plain functions.
#pragma once

#include "PresentationPluginMethods.h"

#ifdef __cplusplus
extern "C" {
#endif

/// Its text number 409 reads "C409".
typedef struct CHost {
    /// Set by the caller: where notices and stops are passed on.
    PresentationHostCallbacks listener;

    void* library;
    PresentationHostCallbacks callbacks;
    PresentationHostTranslator translator;
    PresentationPluginMethods* plugin;
} CHost;

/// Creates the plug-in from a loaded library, registers and starts it.
bool c_host_start(CHost* host, void* library, int pluginId);
int c_host_press(CHost* host, const char* button);
/// Stops, unregisters and disposes of it.
bool c_host_end(CHost* host);

#ifdef __cplusplus
}
#endif
