// A stand-in for the posture agent. It examines nothing, but plays one check as the real agent would report it.
#include "AgentConnection.h"
#include "AgentRecords.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

using std::string;

constexpr uint16_t kPort = 60010;
constexpr char kServer[] = "vexa.example.com";
constexpr char kBlockUntrusted[] = "block_untrusted_servers";
constexpr int kProgressStep = 25;
constexpr std::chrono::milliseconds kStepTime{350};

// The protocol's numbers, as far as this check uses them.
enum Status { kWaiting = 1, kWorking = 3, kDone = 4, kSkipped = 9, kPolicyServer = 12, kLastCheck = 14 };
enum Compliance { kNotCompliant = 1, kCompliant = 2 };
enum Action { kStart = 1, kCancel = 3, kSkip = 5, kTryAgain = 7 };
enum CertDialog { kCertBlocked = 0, kCertWarning = 1 };
enum PolicyAnswer { kAccept = 1, kDecline = 2 };
constexpr int kPolicyPopup = 6;
constexpr int kNoStep = -1;
constexpr int kNoProgress = -1;
constexpr int kUnmet = 1;
constexpr int kOptional = 1;

/// Thrown by whichever step ends the check early.
struct Failed {
    const char* reason;
};

string now() {
    const time_t seconds = time(nullptr);
    tm local{};
    char text[sizeof "2000-01-01 00:00"] = "";
    strftime(text, sizeof text, "%F %R", localtime_r(&seconds, &local));
    return text;
}

class Agent {
public:
    explicit Agent(const UniqueFd& listener) : m_plugin(listener) {}

    /// Checks once, and again whenever the user asks, until the plug-in goes.
    [[noreturn]] void serve() {
        m_plugin.receive(); // The user's locale. This agent speaks only English.
        m_plugin.send(MSG_SU_PREF_LIST,
                      PreferenceListMsg{{{.ID = kBlockUntrusted, .Text = "Block connections to untrusted servers"}}});
        while (true) {
            try {
                check();
                finish(kCompliant, "Compliant.", "Network access is allowed.");
            } catch (const Failed& failure) {
                finish(kNotCompliant, "Not compliant.", failure.reason);
            }
            while (next().as<ActionMsg>().value_or(ActionMsg{}).Action != kTryAgain) {
            }
        }
    }

private:
    void check() {
        m_plugin.send(MSG_SU_CLOSE_POPUPS);
        m_plugin.send(MSG_SU_RMD_LIST, PostureListMsg{});
        m_plugin.send(MSG_SU_STEP_STATUS, StepStatusMsg{.Status = kLastCheck, .Description1 = now()});
        if (!m_imported) {
            trustServer();
        }
        work(kNoStep, "Scanning this computer...");
        acceptPolicy();
        reportProducts();

        PostureListMsg requirements{
            .Items = {
                {.id = 1, .status = kUnmet, .name = "Firewall", .description = "The firewall must be switched on."},
                {.id = 2,
                 .enforce = kOptional,
                 .status = kUnmet,
                 .name = "Virus definitions",
                 .description = "Newer definitions are available."},
            }};
        m_plugin.send(MSG_SU_FULL_POSTURE_LIST, requirements);
        m_plugin.send(MSG_SU_RMD_LIST, requirements);
        for (PostureItem& requirement : requirements.Items) {
            remediate(requirement);
            m_plugin.send(MSG_SU_FULL_POSTURE_LIST, requirements);
        }
    }

    void trustServer() {
        report(kWaiting, kNoStep, kNoProgress, "The policy server cannot be verified.");
        m_plugin.send(MSG_SU_CERT_REQUEST,
                      CertRequestMsg{.Style = m_blockUntrusted ? kCertBlocked : kCertWarning,
                                     .AllowCertImport = 1,
                                     .ServerName = kServer,
                                     .CertProblems = {"Certificate is from an untrusted source."}});
        const auto reply = await<CertReplyMsg>();
        if (!reply.bConnect) {
            throw Failed{"The policy server is not trusted."};
        }
        m_imported = reply.bImportCert != 0;
        m_plugin.send(MSG_SU_STEP_STATUS, StepStatusMsg{.Status = kPolicyServer, .Description1 = kServer});
    }

    void acceptPolicy() {
        report(kWaiting, kNoStep, kNoProgress, "This network has terms of use.");
        m_plugin.send(MSG_SU_POPUP, PopupMsg{.Style = kPolicyPopup,
                                             .StepNumber = kNoStep,
                                             .ButtonCount = 2,
                                             .Text = "https://vexa.example.com/terms",
                                             .ButtonValues = {kAccept, kDecline},
                                             .ButtonLabels = {"Accept", "Decline"}});
        if (await<PopupReplyMsg>().ButtonValue != kAccept) {
            throw Failed{"The terms of use were declined."};
        }
    }

    void reportProducts() {
        const AvAsProduct scanner{.name = "Example Antivirus",
                                  .version = "12.4",
                                  .feature = "Antivirus",
                                  .def_version = "1.381",
                                  .def_date = "2024-03-02"};
        const AvAsProduct firewall{.name = "Example Firewall", .version = "3.1", .feature = "Firewall"};
        m_plugin.send(MSG_SU_AVASLIST, AvAsListMsg{"4.3.0", {scanner, firewall}});
    }

    void remediate(PostureItem& requirement) {
        report(kWaiting, requirement.id, kNoProgress, "An update is needed.");
        while (true) {
            const auto request = await<ActionMsg>();
            if (request.StepNumber == requirement.id && request.Action == kStart) {
                work(requirement.id, "Updating...");
                requirement.status = 0;
                return report(kDone, requirement.id, kNoProgress, "Updated.");
            }
            if (request.StepNumber == requirement.id && request.Action == kSkip) {
                return report(kSkipped, requirement.id, kNoProgress, "Skipped.");
            }
        }
    }

    void finish(Compliance compliance, const string& verdict, const string& detail) {
        m_plugin.send(MSG_SU_CLOSE_POPUPS);
        m_plugin.send(MSG_SU_STEP_STATUS, StepStatusMsg{.Status = kDone,
                                                        .Compliant = compliance,
                                                        .StepNumber = kNoStep,
                                                        .Progress = kNoProgress,
                                                        .Restartable = 1,
                                                        .Description1 = verdict,
                                                        .Description2 = detail});
    }

    /// Lets time pass with a growing progress, and listens for a cancel meanwhile.
    void work(int step, const string& text) {
        for (int progress = kProgressStep; progress <= 100; progress += kProgressStep) {
            report(kWorking, step, progress, text);
            while (m_plugin.hasRequest(kStepTime)) {
                nextUnlessCancel();
            }
        }
    }

    void report(Status status, int step, int progress, const string& text) {
        m_plugin.send(
            MSG_SU_STEP_STATUS,
            StepStatusMsg{
                .Status = status, .StepNumber = step, .Progress = progress, .Cancellable = 1, .Description1 = text});
    }

    /// Passes over other requests until one holds a `Record`.
    template <CodecRecord Record>
    Record await() {
        std::optional<Record> record;
        while (!record) {
            record = nextUnlessCancel().as<Record>();
        }
        return *record;
    }

    Request nextUnlessCancel() {
        Request request = next();
        if (const auto action = request.as<ActionMsg>(); action && action->Action == kCancel) {
            throw Failed{"The check was cancelled."};
        }
        return request;
    }

    /// The user may change the preference at any time.
    Request next() {
        Request request = m_plugin.receive();
        if (const auto change = request.as<PreferenceActionMsg>(); change && change->ID == kBlockUntrusted) {
            m_blockUntrusted = change->Checked != 0;
        }
        return request;
    }

    AgentConnection m_plugin;
    bool m_blockUntrusted = false;
    bool m_imported = false;
};

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    const UniqueFd listener = listenOnLoopback(kPort);
    if (!listener) {
        std::fprintf(stderr, "The agent cannot listen on 127.0.0.1:%d: %s\n", kPort, std::strerror(errno));
        return EXIT_FAILURE;
    }
    std::printf("The agent listens on 127.0.0.1:%d.\n", kPort);
    std::fflush(stdout);
    while (true) {
        try {
            Agent(listener).serve();
        } catch (const Disconnected&) {
            // The next plug-in gets a check of its own.
        }
    }
}
