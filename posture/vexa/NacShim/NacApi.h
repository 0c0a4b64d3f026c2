// The agent client: requests become messages on the process's one link, and messages become notifications.
#pragma once

#include "INacApi.h"

class NacApi final : public INacApi, public IpcWrap::IObserver {
public:
    int Register(INacApiCB* callback) override;
    int Unregister() override;
    int SetServerLaunchMode(NACLAUNCHMODE mode) override;
    int Start() override;
    int Stop() override;

    int SendAction(NACACTION action, int step) override;
    int SendPopupReply(int button, int step, const char* text) override;
    int SendCertReply(NACCERTDLGTYPE type, bool connect, bool importCert, bool unblock) override;
    int SendPreferenceAction(const char* id, bool isChecked) override;

    void MessageHandler(const InterModuleMessage& message) override;
    void EventHandler(IpcWrap::EVENT event) override;

    /// Whether the caller is inside a notification, and so must not wait for a `Stop` that another thread has begun.
    static bool IsReceiveThread();

private:
    static void sendLocale();

    std::atomic<INacApiCB*> m_pNacApiCB = nullptr;
    NACLAUNCHMODE m_serverLaunchMode = NACLAUNCH_NO_VALUE;
};

/// The mode's name for the log, valid until the calling thread's next call.
const char* LaunchModeName(NACLAUNCHMODE mode);
