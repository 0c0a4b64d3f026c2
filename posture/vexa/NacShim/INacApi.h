// The two sides of the agent client: what the plug-in may ask of it, and what it tells the plug-in.
#pragma once

#include "AgentRecords.h"
#include "IpcWrap.h"

enum NACLAUNCHMODE : uint32_t {
    NACLAUNCH_NO_VALUE = 0,
    /// The installed agent.
    NACLAUNCH_NACAGENT = 1,
    /// The temporary agent of a one-time check.
    NACLAUNCH_WEBAGENT = 2,
    NACLAUNCH_DISABLE = 3,
};

enum NACACTION : int32_t {
    /// Remediate the active requirement.
    NACACTION_START = 1,
    NACACTION_DONE = 2,
    NACACTION_CANCEL = 3,
    NACACTION_SKIP = 5,
    NACACTION_SKIP_ALL = 6,
    NACACTION_TRY_AGAIN = 7,
    NACACTION_RETRY = 8,
    NACACTION_RESCAN = 11,
    NACACTION_SAVE_REPORT = 12,
    NACACTION_QUIT = 13,
    NACACTION_CLOSE = 14,
};

enum NACCERTDLGTYPE : int32_t {
    NACCERTDLG_BLOCKED = 0,
    NACCERTDLG_WARNING = 1,
};

/// The agent's notifications, one at a time and in the order sent. An argument is valid only during the call.
/// The client looks at no result but that of `IpcNotification`, which it logs unless it is 0.
/// [receive thread]
class INacApiCB {
public:
    virtual int StatusNotification(const StepStatusMsg& status) = 0;
    virtual int PopupNotification(const PopupMsg& popup) = 0;
    virtual int CertDlgNotification(const CertRequestMsg& request) = 0;
    /// The requirements to remediate.
    virtual int PostureNotification(const PostureListMsg& list) = 0;
    /// All requirements.
    virtual int ReportNotification(const PostureListMsg& list) = 0;
    virtual int AvAsListNotification(const AvAsListMsg& list) = 0;
    virtual int PreferencesNotification(const PreferenceListMsg& list) = 0;
    virtual int ProfileChangeNotification(const ProfileChangedMsg& change) = 0;
    virtual int SetNotificationData(const NotificationDataMsg& data) = 0;
    /// `payload` is the message's bytes as they came.
    virtual int ShowNotificationWindow(const std::string& payload) = 0;
    virtual int CloseAllPopups() = 0;
    /// On CONNECT the agent has been sent the user's locale already.
    virtual int IpcNotification(IpcWrap::EVENT event) = 0;

protected:
    ~INacApiCB() = default;
};

/// Every operation returns 0 or a negative code.
class INacApi {
public:
    /// The owner stops the client first.
    virtual ~INacApi() = default;

    /// Sets up the log, selects the installed agent and borrows `callback`.
    /// -1 when the log fails, -6 for null, -9 when there is a callback already.
    virtual int Register(INacApiCB* callback) = 0;
    /// Forgets the callback and ends the log, but leaves the link alone. -8 without a callback.
    virtual int Unregister() = 0;
    /// Takes effect at the next `Start`.
    virtual int SetServerLaunchMode(NACLAUNCHMODE mode) = 0;

    /// -1 for a mode that names no agent, and while the process's one link is running.
    virtual int Start() = 0;
    /// Stops the link if this client started it. No notification begins afterwards. It waits for one that is running,
    /// so the caller must hold no lock that the callback takes. From inside a notification it returns at once, and
    /// the client may then even be destroyed there. Always 0.
    /// [any thread, also several at once]
    virtual int Stop() = 0;

    // Requests: -1 unless the whole message was written. [any thread]

    virtual int SendAction(NACACTION action, int step) = 0;
    /// `text` may be null.
    virtual int SendPopupReply(int button, int step, const char* text) = 0;
    virtual int SendCertReply(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock) = 0;
    virtual int SendPreferenceAction(const char* id, bool isChecked) = 0;
};
