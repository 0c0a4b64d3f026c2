// Forwarding in both directions between plain functions and the object interfaces.
#include "PresentationPluginShim.h"

#include "HostBoundary.h"
#include "PluginEntryPoints.h"
#include "wk_log.h"

#include <type_traits>

namespace {

template <typename Result>
constexpr Result kFailureOf = PLUGIN_FAILURE;
template <>
constexpr bool kFailureOf<bool> = false;

} // namespace

struct CPresentationPluginShim::EntryPoints {
    using Shim = CPresentationPluginShim;

    /// Runs `work(shim)`. A null handle and an exception give false or PLUGIN_FAILURE.
    template <typename Work>
    static auto withShim(const WkLogSite& site, void* handle, Work work) {
        constexpr auto kFailure = kFailureOf<std::invoke_result_t<Work, Shim&>>;
        if (!handle) {
            WK_LOG_AT(site, WK_LEVEL_ERROR, "NULL shim handle");
            return kFailure;
        }
        return shieldHost(site, kFailure, [&] { return work(*static_cast<Shim*>(handle)); });
    }

    template <typename Operation, typename... Arguments>
    static auto forward(const WkLogSite& site, void* handle, Operation operation, Arguments... arguments) {
        return withShim(site, handle, [&](Shim& shim) { return (shim.m_pPlugin->*operation)(arguments...); });
    }

    static bool SupportsInterface(void* handle, const char* name, int version) {
        return forward(__func__, handle, &IPresentationPlugin::SupportsInterface, name, version);
    }

    static int Register(void* handle, const char* name, int pluginId, PresentationHostCallbacks* callbacks,
                        PresentationHostTranslator* translator) {
        return withShim(__func__, handle, [&](Shim& shim) {
            // The plug-in refuses a second registration, which must not take the first one's notices away.
            const bool first = !shim.m_bRegistered.exchange(true);
            if (first) {
                shim.m_pHostCallbacks = callbacks;
                shim.m_pHostTranslator = translator;
            }
            const int result = shim.m_pPlugin->Register(name, pluginId, &shim, &shim);
            if (first && result != PLUGIN_SUCCESS) {
                forgetHost(shim);
            }
            return result;
        });
    }

    static int Start(void* handle) { return forward(__func__, handle, &IPresentationPlugin::Start); }

    static int Stop(void* handle, int reason) {
        if (handle && (reason < 0 || reason >= PLUGIN_STOP_REASON_COUNT)) {
            WK_LOG_ERROR("Reason out of range");
            return PLUGIN_FAILURE;
        }
        return forward(__func__, handle, &IPresentationPlugin::Stop, reason);
    }

    static int Unregister(void* handle) {
        return withShim(__func__, handle, [](Shim& shim) {
            const int result = shim.m_pPlugin->Unregister();
            if (result == PLUGIN_SUCCESS) {
                forgetHost(shim);
            }
            return result;
        });
    }

    static bool IsUIEnabled(void* handle) { return forward(__func__, handle, &IPresentationPlugin::IsUIEnabled); }

    static int GetIdentity(void* handle, char* buffer, size_t* length) {
        return forward(__func__, handle, &IPresentationPlugin::GetIdentity, buffer, length);
    }

    static int GetLabel(void* handle, char* buffer, size_t* length) {
        return forward(__func__, handle, &IPresentationPlugin::GetLabel, buffer, length);
    }

    static int GetDisplayVersion(void* handle, char* buffer, size_t* length) {
        return forward(__func__, handle, &IPresentationPlugin::GetDisplayVersion, buffer, length);
    }

    static int Encrypt(void* handle, const char* input, size_t inputLength, char* output, size_t* outputLength) {
        return forward(__func__, handle, &IPresentationPlugin::Encrypt, input, inputLength, output, outputLength);
    }

    static int Decrypt(void* handle, const char* input, size_t inputLength, char* output, size_t* outputLength) {
        return forward(__func__, handle, &IPresentationPlugin::Decrypt, input, inputLength, output, outputLength);
    }

    static int EventNotification(void* handle, const char* xml) {
        return forward(__func__, handle, &IPresentationPlugin::EventNotification, xml);
    }

    static void forgetHost(Shim& shim) {
        shim.m_pHostCallbacks = nullptr;
        shim.m_pHostTranslator = nullptr;
        shim.m_bRegistered = false;
    }
};

CPresentationPluginShim::CPresentationPluginShim(bool& ok) {
    Plugin* plugin = CreatePlugin(PRESENTATION_INTERFACE_NAME);
    m_pPlugin = dynamic_cast<IPresentationPlugin*>(plugin);
    ok = m_pPlugin != nullptr;
    if (ok) {
        WK_LOG_INFO("Leveraging C++ Plugin interface within C based Plugin interface shim");
    } else {
        WK_LOG_ERROR("CreatePlugin failed");
        DisposePlugin(plugin);
    }
}

CPresentationPluginShim::~CPresentationPluginShim() {
    if (m_pPlugin && !DisposePlugin(m_pPlugin)) {
        WK_LOG_ERROR("DisposePlugin failed");
    }
}

void CPresentationPluginShim::NoticeNotification(int pluginId, const char* xml) {
    if (const auto* host = m_pHostCallbacks.load(); host && host->NoticeNotification) {
        host->NoticeNotification(host->context, pluginId, xml);
    }
}

void CPresentationPluginShim::StopNotification(int pluginId) {
    if (const auto* host = m_pHostCallbacks.load(); host && host->StopNotification) {
        host->StopNotification(host->context, pluginId);
    }
}

int CPresentationPluginShim::GetString(int id, char* buffer, size_t* length) {
    const auto* host = m_pHostTranslator.load();
    return host && host->GetString ? host->GetString(host->context, id, buffer, length) : PLUGIN_FAILURE;
}

int CPresentationPluginShim::GetStringEx(int id, char* buffer, size_t* length) {
    const auto* host = m_pHostTranslator.load();
    return host && host->GetStringEx ? host->GetStringEx(host->context, id, buffer, length) : PLUGIN_FAILURE;
}

PresentationPluginMethods CPresentationPluginShim::methods() {
    return {
        .structSize = sizeof(PresentationPluginMethods),
        .handle = this,
        .SupportsInterface = EntryPoints::SupportsInterface,
        .Register = EntryPoints::Register,
        .Start = EntryPoints::Start,
        .Stop = EntryPoints::Stop,
        .Unregister = EntryPoints::Unregister,
        .IsUIEnabled = EntryPoints::IsUIEnabled,
        .GetIdentity = EntryPoints::GetIdentity,
        .GetLabel = EntryPoints::GetLabel,
        .GetDisplayVersion = EntryPoints::GetDisplayVersion,
        .Encrypt = EntryPoints::Encrypt,
        .Decrypt = EntryPoints::Decrypt,
        .EventNotification = EntryPoints::EventNotification,
    };
}
