// The plug-in object's life cycle, and the host's small queries.
#include "NacShim.h"

#include "BuildSettings.h"
#include "HostBoundary.h"
#include "MiscUtils.h"
#include "NacApi.h"
#include "wk_log.h"

#include <new>
#include <string_view>

namespace {

/// All the holds that the calling thread has on a lock, to be given up and taken back as one.
class AllHolds {
public:
    explicit AllHolds(CManualLock& lock) : m_lock(lock) {}

    void unlock() {
        do {
            ++m_count;
        } while (m_lock.Unlock() > 0);
    }

    void lock() {
        for (; m_count > 0; --m_count) {
            m_lock.Lock();
        }
    }

private:
    CManualLock& m_lock;
    unsigned long m_count = 0;
};

int copyText(std::string_view text, char* buffer, size_t* length) {
    if (!length) {
        return PLUGIN_MISSING_ARGUMENT;
    }
    if (!buffer || *length <= text.size()) {
        *length = text.size() + 1;
        return PLUGIN_BUFFER_TOO_SMALL;
    }
    buffer[text.copy(buffer, text.size())] = '\0';
    return PLUGIN_SUCCESS;
}

/// Whoever searches the logs expects the run of blanks.
int failStart(const WkLogSite& site, int result, int blanks, const char* reason) {
    WK_LOG_AT(site, WK_LEVEL_ERROR, "CNacApiShim::Start() Error:%*s%s", blanks, "", reason);
    return result;
}

} // namespace

CNacApiShim::~CNacApiShim() {
    const CScopedLock lock(m_lock);
    awaitRunningStop();
    if (m_pApi) {
        stopApi();
        m_pApi.reset();
    }
}

int CNacApiShim::Register(const char* name, int pluginId, IPresentationCB* callbacks, ITranslator* translator) {
    const CScopedLock lock(m_lock);
    if (m_pHostCB) {
        return PLUGIN_ALREADY_REGISTERED;
    }
    if (!callbacks) {
        return PLUGIN_MISSING_INTERFACE;
    }
    if (!name || !translator) {
        return PLUGIN_MISSING_ARGUMENT;
    }
    return shieldHost(__func__, PLUGIN_FAILURE, [&] {
        m_name = name;
        m_pluginId = pluginId;
        m_pHostCB = callbacks;
        m_pTranslator = translator;
        m_launchMode = NACLAUNCH_NACAGENT;
        return PLUGIN_SUCCESS;
    });
}

int CNacApiShim::setLaunchMode(int launchMode) {
    m_launchMode = launchMode;
    return PLUGIN_SUCCESS;
}

void CNacApiShim::setAccessibilityMode(bool on) {
    m_bAccessibility = on;
    WK_LOG_INFO("Accessiblity mode is %s", on ? "enabled" : "disabled");
}

int CNacApiShim::Start() {
    const CScopedLock lock(m_lock);
    if (!awaitRunningStop()) {
        return PLUGIN_FAILURE;
    }
    const char* const function = __func__;
    const int started = shieldHost(function, PLUGIN_FAILURE, [this, function] {
        resetUi();
        setAccessibilityMode(false);
        const std::string title = lookupHostString(HostText::StartingTitle);
        const std::string text = lookupHostString(HostText::StartingText);
        tileStatusNotification(title, text, StepStatus::Complete, Compliance::Unknown);

        const int result = attach(function);
        if (result != PLUGIN_SUCCESS) {
            showFailureTile();
        }
        return result;
    });
    if (started != PLUGIN_SUCCESS && !m_bAttached) {
        m_pApi.reset();
    }
    return started;
}

int CNacApiShim::attach(const WkLogSite& site) {
    if (!m_pHostCB) {
        return failStart(site, PLUGIN_NOT_REGISTERED, 36, "Called before Register().");
    }
    if (m_bAttached) {
        return failStart(site, PLUGIN_FAILURE, 40, "Api is already attached.  Did you call Start() twice?");
    }
    m_pApi.reset(new (std::nothrow) NacApi);
    if (!m_pApi) {
        return failStart(site, PLUGIN_CREATION_FAILED, 44, "Failed to load NACAPI plugin.");
    }
    if (const int result = m_pApi->Register(this); result != PLUGIN_SUCCESS) {
        return failStart(site, result, 48, "Failed to register to NACAPI plugin.");
    }
    if (const int result = startApi(); result != PLUGIN_SUCCESS) {
        return failStart(site, result, 48, "Failed to start NACAPI plugin.");
    }
    m_bAttached = true;
    m_openPopups.clear();
    return PLUGIN_SUCCESS;
}

int CNacApiShim::startApi() {
    sendEventLogStart();
    if (!m_pApi) {
        return PLUGIN_CREATION_FAILED;
    }
    if (isWebAgent()) {
        m_pApi->SetServerLaunchMode(NACLAUNCH_WEBAGENT);
    }
    return m_pApi->Start();
}

int CNacApiShim::Stop(int /*reason*/) {
    const CScopedLock lock(m_lock);
    if (!awaitRunningStop()) {
        return PLUGIN_SUCCESS;
    }
    if (!m_bAttached) {
        WK_LOG_WARN("CNacApiShim::Stop() Warning:\t\t\t\t\t\t   "
                    "Unexpected Stop() call (api not attached).  Was Start() called?");
    }
    if (const int result = stopApi(); result != PLUGIN_SUCCESS) {
        WK_LOG_ERROR("CNacApiShim::Stop() Error:%36sFailed to detach NACAPI plugin.", "");
        return result;
    }
    m_bAttached = false;
    if (m_pApi && m_pHostCB) {
        shieldHost(__func__, [this] { m_pHostCB->StopNotification(m_pluginId); });
    }
    return PLUGIN_SUCCESS;
}

int CNacApiShim::stopApi() {
    shieldHost(__func__, [this] { sendEventLogStop(); });
    if (!m_pApi) {
        return PLUGIN_SUCCESS;
    }
    // There is nothing to wait for here, and a thread that got the lock meanwhile might wait for this one.
    if (NacApi::IsReceiveThread()) {
        return m_pApi->Stop();
    }

    // The receive thread cannot end while it waits for the lock.
    INacApi& client = *m_pApi;
    AllHolds holds(m_lock);
    m_bStopping = true;
    holds.unlock();
    const int result = client.Stop();
    holds.lock();
    m_bStopping = false;
    m_stopEnded.notify_all();
    return result;
}

bool CNacApiShim::awaitRunningStop() {
    if (m_bStopping && NacApi::IsReceiveThread()) {
        return false;
    }
    AllHolds holds(m_lock);
    m_stopEnded.wait(holds, [this] { return !m_bStopping; });
    return true;
}

int CNacApiShim::Unregister() {
    const CScopedLock lock(m_lock);
    awaitRunningStop();
    if (!m_pHostCB) {
        WK_LOG_ERROR("CNacApiShim::Unregister() Error:%24sUnexpected Unregister() call.", "");
    } else if (m_bAttached) {
        WK_LOG_ERROR("CNacApiShim::Unregister() Error:%24s"
                     "Unexpected Unregister() call (api is still attached). Did you forget to call Stop()?",
                     "");
        Stop(0);
    }
    m_pHostCB = nullptr;
    m_pTranslator = nullptr;
    m_name.clear();
    // The host may have answered the stop with a new start.
    if (m_bAttached) {
        Stop(0);
    }
    return PLUGIN_SUCCESS;
}

bool CNacApiShim::SupportsInterface(const char* name, int version) {
    const std::string_view asked = name ? name : "";
    return version == PRESENTATION_INTERFACE_VERSION &&
           (asked == PRESENTATION_INTERFACE_NAME || asked == PRESENTATION_C_INTERFACE_NAME);
}

bool CNacApiShim::IsUIEnabled() {
    return !shieldHost(__func__, false, IsStealthMode);
}

int CNacApiShim::GetIdentity(char* buffer, size_t* length) {
    return copyText(kModuleId, buffer, length);
}

int CNacApiShim::GetLabel(char* buffer, size_t* length) {
    return copyText(lookupHostString(HostText::ModuleName), buffer, length);
}

int CNacApiShim::GetDisplayVersion(char* buffer, size_t* length) {
    return copyText(build_settings::kProductVersion, buffer, length);
}

int CNacApiShim::Encrypt(const char* /*input*/, size_t /*inputLength*/, char* /*output*/, size_t* /*outputLength*/) {
    return PLUGIN_FAILURE;
}

int CNacApiShim::Decrypt(const char* /*input*/, size_t /*inputLength*/, char* output, size_t* outputLength) {
    if (output) {
        *output = '\0';
    }
    if (outputLength) {
        *outputLength = 0;
    }
    return PLUGIN_FAILURE;
}
