// The smallest host: it starts the plug-in, prints every notice, and stops it again.
#include <PluginEntryPoints.h>

#include <stdio.h>

static void printNotice(void* context, int pluginId, const char* xml) {
    (void)pluginId;
    // The context is the stream that main put first in the callbacks.
    fputs(xml, context);
}

static void printStop(void* context, int pluginId) {
    fprintf(context, "plug-in %d stopped\n", pluginId);
}

int main(void) {
    PresentationPluginMethods* plugin = CreateCbasedPlugin(PRESENTATION_C_INTERFACE_NAME);
    if (!plugin) {
        return 1;
    }
    PresentationHostCallbacks callbacks = {stdout, printNotice, printStop};
    PresentationHostTranslator noTexts = {NULL, NULL, NULL};
    // The chain ends at the first call that fails, so a plug-in that was not registered is never
    // started, nor one stopped that did not start.
    const bool ran = plugin->Register(plugin->handle, "posture", 1, &callbacks, &noTexts) == PLUGIN_SUCCESS &&
                     plugin->Start(plugin->handle) == PLUGIN_SUCCESS &&
                     plugin->Stop(plugin->handle, 0) == PLUGIN_SUCCESS &&
                     plugin->Unregister(plugin->handle) == PLUGIN_SUCCESS;
    // Disposal comes first in the condition, so it also happens after a failed step.
    return DisposeCbasedPlugin(plugin) && ran ? 0 : 1;
}
