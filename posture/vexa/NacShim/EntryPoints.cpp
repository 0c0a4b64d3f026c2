// The five functions through which a host finds, creates and destroys the plug-in.
#include "PluginEntryPoints.h"

#include "HostBoundary.h"
#include "NacShim.h"
#include "PresentationPluginCbasedMethods.h"
#include "wk_log.h"

#include <iterator>
#include <string_view>

namespace {

constexpr PluginInterfaceInfo kInterfaces[] = {
    {PRESENTATION_INTERFACE_NAME, PRESENTATION_INTERFACE_VERSION},
    {PRESENTATION_C_INTERFACE_NAME, PRESENTATION_INTERFACE_VERSION},
};

bool isInterfaceOf(const WkLogSite& site, std::string_view expected, const char* name) {
    if (!name) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "NULL interface name");
        return false;
    }
    if (name != expected) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Wrong create method for interface '%s'", name);
        return false;
    }
    return true;
}

} // namespace

PluginInterfaceList GetAvailableInterfaces() {
    return {kInterfaces, std::size(kInterfaces)};
}

Plugin* CreatePlugin(const char* interfaceName) {
    if (!isInterfaceOf(__func__, PRESENTATION_INTERFACE_NAME, interfaceName)) {
        return nullptr;
    }
    Plugin* plugin = shieldHost(__func__, nullptr, [] { return new CNacApiShim; });
    if (plugin) {
        WK_LOG_INFO("Created NACAPI SHIM plugin");
    }
    return plugin;
}

bool DisposePlugin(Plugin* plugin) {
    if (plugin) {
        delete plugin;
        WK_LOG_INFO("Deleted NACAPI SHIM plugin");
    }
    return true;
}

PresentationPluginMethods* CreateCbasedPlugin(const char* interfaceName) {
    if (!isInterfaceOf(__func__, PRESENTATION_C_INTERFACE_NAME, interfaceName)) {
        return nullptr;
    }
    return CreateCbasedPresentationPlugin();
}

bool DisposeCbasedPlugin(PresentationPluginMethods* methods) {
    return DisposeCbasedPresentationPlugin(methods);
}
