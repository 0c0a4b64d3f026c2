/*
 * Plays a host in plain C: it finds the library's entry points by name, gives the plug-in its
 * callbacks and then works it through a table of function pointers. The CHost is the context that
 * the callbacks get back, so it has to stay at the same address from c_host_start to c_host_end.
 * Start stores the library and the plug-in, on which press and end then rely.
 */
#include "CHost.h"

#include "PluginEntryPoints.h"

#include <dlfcn.h>
#include <stdio.h>

// Hosts that were built long ago rely on these places.
_Static_assert(offsetof(PresentationPluginMethods, handle) == 8, "");
// A member that is added or resized ahead of these stops the build here, before any call goes
// through a wrong slot.
_Static_assert(offsetof(PresentationPluginMethods, Register) == 24, "");
_Static_assert(offsetof(PresentationPluginMethods, IsUIEnabled) == 56, "");
_Static_assert(offsetof(PresentationPluginMethods, EventNotification) == 104, "");

// The context is the CHost itself; the listener gets its own context in its place.
static void on_notice(void* context, int pluginId, const char* xml) {
    const CHost* host = context;
    host->listener.NoticeNotification(host->listener.context, pluginId, xml);
}

static void on_stop(void* context, int pluginId) {
    const CHost* host = context;
    host->listener.StopNotification(host->listener.context, pluginId);
}

static int get_string(void* context, int id, char* buffer, size_t* length) {
    (void)context;
    // With no buffer, snprintf only counts. Number 409 makes "C409", 4 characters, so 5 bytes are
    // needed with the terminator.
    const size_t needed = (size_t)snprintf(NULL, 0, "C%d", id) + 1;
    // A buffer of exactly the needed size will do. Otherwise nothing is written and the caller
    // learns the size for a second call.
    if (!buffer || *length < needed) {
        *length = needed;
        return PLUGIN_BUFFER_TOO_SMALL;
    }
    snprintf(buffer, *length, "C%d", id);
    return PLUGIN_SUCCESS;
}

bool c_host_start(CHost* host, void* library, int pluginId) {
    PluginInterfaceList (*list)(void);
    PresentationPluginMethods* (*create)(const char*);
    *(void**)&list = dlsym(library, "GetAvailableInterfaces");
    *(void**)&create = dlsym(library, "CreateCbasedPlugin");
    const PluginInterfaceInfo* offered = &list().interfaces[1];

    host->library = library;
    // Register gets pointers to these two tables, which is why they live in the CHost and not on
    // the stack.
    host->callbacks = (PresentationHostCallbacks){host, on_notice, on_stop};
    host->translator = (PresentationHostTranslator){host, get_string, NULL};
    const PresentationPluginMethods* plugin = host->plugin = create(offered->name);
    // Each step runs only if the one before it succeeded, so nothing starts unregistered. The size
    // 112 is where EventNotification ends: offset 104 plus a pointer of 8 bytes.
    return plugin && plugin->structSize == 112 &&
           plugin->SupportsInterface(plugin->handle, offered->name, offered->version) &&
           plugin->Register(plugin->handle, "posture", pluginId, &host->callbacks, &host->translator) == 0 &&
           plugin->IsUIEnabled(plugin->handle) && plugin->Start(plugin->handle) == 0;
}

int c_host_press(CHost* host, const char* button) {
    // The fixed text takes 27 characters, which leaves 100 for the button's name; snprintf cuts
    // off the rest.
    char xml[128];
    snprintf(xml, sizeof xml, "<pvguiEvent id=\"%s_OnPress\"/>", button);
    return host->plugin->EventNotification(host->plugin->handle, xml);
}

bool c_host_end(CHost* host) {
    bool (*dispose)(PresentationPluginMethods*);
    *(void**)&dispose = dlsym(host->library, "DisposeCbasedPlugin");
    PresentationPluginMethods* plugin = host->plugin;
    // The order matters, and a step that fails ends the chain: a plug-in that would not stop is
    // neither unregistered nor disposed of.
    return plugin->Stop(plugin->handle, 2) == 0 && plugin->Unregister(plugin->handle) == 0 && dispose(plugin);
}
