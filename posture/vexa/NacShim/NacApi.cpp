// The agent client, and the process's one link.
#include "NacApi.h"

#include "MiscUtils.h"
#include "MsgTypes.h"
#include "NeverDestroyed.h"
#include "Owner.h"
#include "PluginConstants.h"
#include "PvLocale.h"
#include "RecordEncoding.h"
#include "StoragePath.h"
#include "wk_log.h"
#include "wk_string.h"

#include <array>

namespace {

constexpr uint16_t kAgentPort = 60010;
constexpr uint16_t kWebAgentPort = 60011;
constexpr char kLogName[] = "obc_vexaapi";
constexpr char kWebAgentLogFile[] = "obc_vexatempui.log";

NeverDestroyed<IpcWrap> g_ipcWrap;
/// Ends a thread that was never stopped, when the process exits or the library is unloaded.
const ScopeExit g_stopLinkAtExit{[] { g_ipcWrap->StopAtExit(); }};

template <CodecRecord Record>
int _send(MsgType type, const Record& record) {
    InterModuleMessage message{.type = type, .payload = {}};
    if (codec::encode(record, message.payload) != CODEC_OK) {
        WK_LOG_ERROR("Failed to encode message for %s", MsgTypeName(type));
        return WK_FAILURE;
    }
    return wk_result(g_ipcWrap->Send(message));
}

// These helpers log for the operation at `site`.

void logCall(const WkLogSite& site, const char* operation) {
    WK_LOG_AT(site, WK_LEVEL_TRACE, "Calling INacApiCB::%s", operation);
}

/// Calls `operation` with the record in `payload`. False when that is not what the payload holds.
template <CodecRecord Record>
bool deliver(const WkLogSite& site, const std::string& payload, INacApiCB& callback,
             int (INacApiCB::*operation)(const Record&), const char* name) {
    Record record;
    if (codec::decode(record, payload) != CODEC_OK) {
        return false;
    }
    logCall(site, name);
    (callback.*operation)(record);
    return true;
}

/// False when the message is dropped.
bool dispatch(const WkLogSite& site, const InterModuleMessage& message, INacApiCB& callback) {
#define DELIVER(operation) deliver(site, message.payload, callback, &INacApiCB::operation, #operation)

    switch (message.type) {
    case MSG_SU_STEP_STATUS:
        return DELIVER(StatusNotification);
    case MSG_SU_RMD_LIST:
        return DELIVER(PostureNotification);
    case MSG_SU_POPUP:
        return DELIVER(PopupNotification);
    case MSG_SU_AVASLIST:
        return DELIVER(AvAsListNotification);
    case MSG_SU_PREF_LIST:
        return DELIVER(PreferencesNotification);
    case MSG_SU_FULL_POSTURE_LIST:
        return DELIVER(ReportNotification);
    case MSG_SU_NOTIFICATION_DATA:
        return DELIVER(SetNotificationData);
    case MSG_SU_CERT_REQUEST:
        return DELIVER(CertDlgNotification);
    case MSG_AU_PROFILE_CHANGED:
        return DELIVER(ProfileChangeNotification);
    case MSG_SU_NOTIFICATION_WINDOW:
        logCall(site, "ShowNotificationWindow");
        callback.ShowNotificationWindow(message.payload);
        return true;
    case MSG_SU_CLOSE_POPUPS:
        logCall(site, "CloseAllPopups");
        callback.CloseAllPopups();
        return true;
    case MSG_INVALID_TYPE:
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Unknown message type");
        return false;
    default:
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Unexpected message type");
        return false;
    }
}

} // namespace

const char* LaunchModeName(NACLAUNCHMODE mode) {
    constexpr std::array kNames{"NACLAUNCH_NO_VALUE", "NACLAUNCH_NACAGENT", "NACLAUNCH_WEBAGENT", "NACLAUNCH_DISABLE "};
    if (mode < kNames.size()) {
        return kNames[mode];
    }
    thread_local char unknown[sizeof "Unknown(4294967295)"];
    wk_snprintfA(unknown, sizeof unknown, "Unknown(%u)", mode);
    return unknown;
}

// Life cycle

int NacApi::Register(INacApiCB* callback) {
    if (nac_log_init(WK_LEVEL_ALL, WK_LEVEL_OFF, nullptr, kLogName) < 0) {
        return WK_FAILURE;
    }
    if (!callback) {
        WK_LOG_ERROR("INacApi pointer must not be zero.");
        return PLUGIN_MISSING_INTERFACE;
    }
    if (m_pNacApiCB) {
        WK_LOG_ERROR("The plugin is already initialized.");
        return PLUGIN_ALREADY_REGISTERED;
    }
    m_serverLaunchMode = NACLAUNCH_NACAGENT;
    m_pNacApiCB = callback;
    WK_LOG_DEBUG("Nacapi interface successfully registered.");
    return WK_SUCCESS;
}

int NacApi::Unregister() {
    if (!m_pNacApiCB.exchange(nullptr)) {
        WK_LOG_ERROR("The plugin is not currently initialized.");
        return PLUGIN_NOT_REGISTERED;
    }
    WK_LOG_DEBUG("Nacapi interface successfully unregistered.");
    wk_log_free();
    return WK_SUCCESS;
}

int NacApi::SetServerLaunchMode(NACLAUNCHMODE mode) {
    m_serverLaunchMode = mode;
    WK_LOG_DEBUG("Launch Mode(%s)", LaunchModeName(mode));
    return WK_SUCCESS;
}

int NacApi::Start() {
    switch (m_serverLaunchMode) {
    case NACLAUNCH_NACAGENT:
        g_ipcWrap->SetPort(kAgentPort);
        break;
    case NACLAUNCH_WEBAGENT:
        nac_log_init(WK_LEVEL_OFF, WK_LEVEL_ALL, GetFlickerAgentLogPathWithFileName(kWebAgentLogFile).c_str(), nullptr);
        g_ipcWrap->SetPort(kWebAgentPort);
        break;
    default:
        WK_LOG_ERROR("Invalid launch mode(%d) -- aborting Start operation\n", static_cast<int>(m_serverLaunchMode));
        return WK_FAILURE;
    }
    if (!g_ipcWrap->Start(this)) {
        WK_LOG_ERROR("The IPC layer failed to start.");
        return WK_FAILURE;
    }
    WK_LOG_DEBUG("Nacapi interface successfully started.");
    return WK_SUCCESS;
}

int NacApi::Stop() {
    g_ipcWrap->StopFor(this);
    WK_LOG_DEBUG("Nacapi interface successfully stoped.");
    return WK_SUCCESS;
}

bool NacApi::IsReceiveThread() {
    return g_ipcWrap->IsReceiveThread();
}

// Requests

int NacApi::SendAction(NACACTION action, int step) {
    return _send(MSG_US_ACTION, ActionMsg{.Action = action, .StepNumber = step});
}

int NacApi::SendPopupReply(int button, int step, const char* text) {
    return _send(MSG_US_POPUP_REPLY,
                 PopupReplyMsg{.ButtonValue = button, .StepNumber = step, .String = text ? text : ""});
}

int NacApi::SendCertReply(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock) {
    return _send(MSG_US_CERT_REPLY,
                 CertReplyMsg{.type = type, .bConnect = connect, .bImportCert = importCert, .bUnblock = unblock});
}

int NacApi::SendPreferenceAction(const char* id, bool isChecked) {
    return id ? _send(MSG_US_PREFERENCE_ACTION, PreferenceActionMsg{.ID = id, .Checked = isChecked}) : WK_FAILURE;
}

void NacApi::sendLocale() {
    NewConnectionMsg greeting;
    getLangCode(greeting.m_strLocale);
    WK_LOG_INFO("Extracted locale %s", greeting.m_strLocale.c_str());
    _send(MSG_US_NEW_CONNECTION, greeting);
}

// Notifications. The callback may destroy this object, so no member is used after calling it.

void NacApi::MessageHandler(const InterModuleMessage& message) {
    INacApiCB* callback = m_pNacApiCB;
    if (!callback) {
        return;
    }
    WK_LOG_TRACE("Received message: %s", MsgTypeName(message.type));
    if (!dispatch(__func__, message, *callback)) {
        WK_LOG_ERROR("IPC message decode failed");
    }
}

void NacApi::EventHandler(IpcWrap::EVENT event) {
    if (event < IpcWrap::CONNECT || event > IpcWrap::SERVICE_UNAVAILABLE) {
        WK_LOG_ERROR("Unknown IPC event(%d)", event);
        return;
    }
    if (event == IpcWrap::CONNECT) {
        sendLocale();
    }
    INacApiCB* callback = m_pNacApiCB;
    if (const int result = callback ? callback->IpcNotification(event) : 0; result != 0) {
        WK_LOG_ERROR("IpcNotification callback returned %u", static_cast<unsigned>(result));
    }
}
