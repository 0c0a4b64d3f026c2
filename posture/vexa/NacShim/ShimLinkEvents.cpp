// What the user sees when the agent goes away, and the diagnostic bundle for an agent that is not there at all.
#include "NacShim.h"

#include "AutomatedTRAWLCollector.h"
#include "StoragePath.h"
#include "wk_log.h"

#include <array>

namespace {

constexpr std::array kEventNames{"NONE", "CONNECT", "DISCONNECT", "TIMEOUT", "LAUNCH FAILED", "SERVICE UNAVAILABLE"};

} // namespace

int CNacApiShim::IpcNotification(IpcWrap::EVENT event) {
    const CScopedLock lock(m_lock);
    const std::string title = lookupHostString(HostText::FailureTitle);
    const std::string text = lookupHostString(HostText::FailureText);
    if (static_cast<uint32_t>(event) >= kEventNames.size()) {
        return kUnknownLinkEvent;
    }
    WK_LOG_INFO("IpcNotification: %s", kEventNames[event]);

    // An agent that is back replaces the error tile with its next status.
    if (event == IpcWrap::NONE || event == IpcWrap::CONNECT) {
        return PLUGIN_SUCCESS;
    }
    tileStatusNotification(title, text, StepStatus::Error, Compliance::NonCompliant);
    ShowNotificationWindow("");
    if (event == IpcWrap::LAUNCH_FAILED || event == IpcWrap::SERVICE_UNAVAILABLE) {
        CAutomatedTRAWLCollector(kModulePlugin, CAutomatedTRAWLCollector::kFromUser).Generate();
    }
    return PLUGIN_SUCCESS;
}
