// Stands between a host that uses plain functions and the plug-in object.
#pragma once

#include "PresentationPlugin.h"
#include "PresentationPluginMethods.h"

#include <atomic>

/// Owns a plug-in object. To the host it is the handle of a table whose functions call that object; to the object it
/// is the host, and passes its calls on to the host's tables.
/// [any thread; it takes no lock, since the plug-in object has its own]
class CPresentationPluginShim final : public IPresentationCB, public ITranslator {
public:
    /// Creates the plug-in object. Unless `ok`, the shim is only good for destroying.
    explicit CPresentationPluginShim(bool& ok);
    CPresentationPluginShim(const CPresentationPluginShim&) = delete;
    CPresentationPluginShim& operator=(const CPresentationPluginShim&) = delete;

    /// Do nothing without the host's function.
    void NoticeNotification(int pluginId, const char* xml) override;
    void StopNotification(int pluginId) override;

    virtual ~CPresentationPluginShim();

    /// PLUGIN_FAILURE without the host's function.
    int GetString(int id, char* buffer, size_t* length) override;
    int GetStringEx(int id, char* buffer, size_t* length) override;

    /// The table whose handle is this shim.
    PresentationPluginMethods methods();

private:
    /// The functions of that table.
    struct EntryPoints;

    IPresentationPlugin* m_pPlugin = nullptr;
    /// Whether the two tables, which may be null, are those of a registration that still holds.
    std::atomic<bool> m_bRegistered = false;
    std::atomic<const PresentationHostCallbacks*> m_pHostCallbacks = nullptr;
    std::atomic<const PresentationHostTranslator*> m_pHostTranslator = nullptr;
};
