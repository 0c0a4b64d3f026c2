// The factory and the registry of plain-function tables.
#include "PresentationPluginCbasedMethods.h"

#include "HostBoundary.h"
#include "NeverDestroyed.h"
#include "PresentationPluginShim.h"
#include "wk_log.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

static_assert(sizeof(PresentationPluginMethods) == 112, "Hosts rely on the layout of the table");

struct CbasedPluginRegistry {
    std::mutex mutex;
    std::map<void*, std::string> names;
};

CbasedPluginRegistry& registry() {
    static NeverDestroyed<CbasedPluginRegistry> instance;
    return *instance;
}

} // namespace

PresentationPluginMethods* CreateCbasedPresentationPlugin() noexcept {
    const char* const function = __func__;
    return shieldHost(function, nullptr, [function]() -> PresentationPluginMethods* {
        bool ok = false;
        auto shim = std::make_unique<CPresentationPluginShim>(ok);
        if (!ok) {
            WK_LOG_AS(function, WK_LEVEL_ERROR, "Creation of Presentation C Plugin failed");
            return nullptr;
        }
        auto methods = std::make_unique<PresentationPluginMethods>(shim->methods());
        WK_LOG_AS(function, WK_LEVEL_INFO, "Created C Plugin interface '%s'", PRESENTATION_C_INTERFACE_NAME);
        RegisterCbasedPlugin(methods.get(), PRESENTATION_C_INTERFACE_NAME);
        methods->handle = shim.release();
        return methods.release();
    });
}

bool DisposeCbasedPresentationPlugin(PresentationPluginMethods* methods) noexcept {
    std::string name;
    if (!UnregisterCbasedPlugin(methods, name)) {
        WK_LOG_ERROR("Unrecognized C Plugin: %p", static_cast<void*>(methods));
        return false;
    }
    if (name != PRESENTATION_C_INTERFACE_NAME) {
        WK_LOG_ERROR("Unrecognized interface '%s' for C Plugin: %p", name.c_str(), static_cast<void*>(methods));
        return false;
    }
    // A plug-in that is still running sends notices until it is gone, and the host may use its table in them.
    delete static_cast<CPresentationPluginShim*>(methods->handle);
    delete methods;
    WK_LOG_INFO("Disposed C Plugin for interface '%s'", PRESENTATION_C_INTERFACE_NAME);
    return true;
}

void RegisterCbasedPlugin(void* table, const std::string& name) {
    const std::scoped_lock lock{registry().mutex};
    registry().names.try_emplace(table, name);
}

bool UnregisterCbasedPlugin(void* table, std::string& name) {
    const std::scoped_lock lock{registry().mutex};
    const auto entry = registry().names.extract(table);
    if (entry) {
        name = std::move(entry.mapped());
    }
    return !entry.empty();
}
