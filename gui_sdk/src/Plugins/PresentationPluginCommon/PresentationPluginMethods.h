// The plug-in as a table of plain functions, for hosts that cannot use its classes. Compiles as C and as C++.
// Each function is the operation of the same name in PresentationPlugin.h, which has the contracts.
#pragma once

#include "PluginConstants.h"

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

// The host owns its two tables and keeps them from `Register` until `Unregister` or disposal. Without a table, or
// without one of its functions, notices are dropped and texts are empty.

typedef struct PresentationHostCallbacks {
    void* context;
    void (*NoticeNotification)(void* context, int pluginId, const char* xml);
    void (*StopNotification)(void* context, int pluginId);
} PresentationHostCallbacks;

typedef struct PresentationHostTranslator {
    void* context;
    int (*GetString)(void* context, int id, char* buffer, size_t* length);
    int (*GetStringEx)(void* context, int id, char* buffer, size_t* length);
} PresentationHostTranslator;

/// What `CreateCbasedPlugin` returns and `DisposeCbasedPlugin` takes back.
typedef struct PresentationPluginMethods {
    uint32_t structSize;
    /// The first argument of every function. A null one gives false or PLUGIN_FAILURE.
    void* handle;
    bool (*SupportsInterface)(void* handle, const char* name, int version);
    int (*Register)(void* handle, const char* name, int pluginId, PresentationHostCallbacks* callbacks,
                    PresentationHostTranslator* translator);
    int (*Start)(void* handle);
    /// Refuses a reason that is out of range.
    int (*Stop)(void* handle, int reason);
    int (*Unregister)(void* handle);
    bool (*IsUIEnabled)(void* handle);
    int (*GetIdentity)(void* handle, char* buffer, size_t* length);
    int (*GetLabel)(void* handle, char* buffer, size_t* length);
    int (*GetDisplayVersion)(void* handle, char* buffer, size_t* length);
    int (*Encrypt)(void* handle, const char* input, size_t inputLength, char* output, size_t* outputLength);
    int (*Decrypt)(void* handle, const char* input, size_t inputLength, char* output, size_t* outputLength);
    int (*EventNotification)(void* handle, const char* xml);
} PresentationPluginMethods;
