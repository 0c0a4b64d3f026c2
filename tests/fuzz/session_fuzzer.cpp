// One life of the plug-in object. The input is a script of the agent's messages and of what the host does, between
// the notices and from inside them.
#include "FuzzedHost.h"
#include "Fuzzing.h"

#include "MsgTypes.h"
#include "NacApi.h"
#include "NacShim.h"
#include "RecordEncoding.h"
#include "UniqueFd.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <libxml/tree.h>

namespace {

constexpr uint16_t kAgentPort = 60010;
constexpr uint16_t kWebAgentPort = 60011;
constexpr char kProfile[] = "/opt/orvent/brolly/vexaposture/VEXAPostureCFG.xml";

/// The input, read as values. Most are of the kind that the plug-in tells apart, but any can occur.
class Script : public FuzzedDataProvider {
public:
    explicit Script(std::string_view input)
        : FuzzedDataProvider(reinterpret_cast<const uint8_t*>(input.data()), input.size()) {}

    bool rarely() { return ConsumeIntegral<uint8_t>() >= kFirstRareByte; }
    size_t below(size_t limit) { return ConsumeIntegralInRange<size_t>(0, limit - 1); }
    /// Half the time one of the first three.
    size_t earlyBelow(size_t limit) { return below(ConsumeBool() ? limit : std::min<size_t>(limit, 3)); }

    template <typename T>
    T next() {
        T value{};
        fill(value);
        return value;
    }

private:
    static constexpr uint8_t kFirstRareByte = 0xF0;
    /// The agent's codes lie below this. Flags are low numbers, and low step numbers meet their requirements often.
    static constexpr size_t kCodeLimit = 19;
    static constexpr size_t kMostElements = 5;
    static constexpr size_t kShortText = 4;

    void fill(bool& flag) { flag = ConsumeBool(); }
    void fill(std::string& text) {
        text = rarely() ? ConsumeRandomLengthString() : ConsumeBytesAsString(below(kShortText));
    }

    template <std::integral Number>
    void fill(Number& number) {
        number = rarely() ? ConsumeIntegral<Number>() : static_cast<Number>(earlyBelow(kCodeLimit));
    }

    template <typename Element>
    void fill(std::vector<Element>& elements) {
        std::generate_n(std::back_inserter(elements), below(kMostElements + 1), [this] { return next<Element>(); });
    }

    template <CodecRecord Record>
    void fill(Record& record) {
        record.fields().walk([this](auto& member) { return this->fill(member), 0; });
    }
};

/// A payload with that record, now and then damaged.
template <CodecRecord Record>
std::string payloadWith(Script& script) {
    std::string payload;
    codec::encode(script.next<Record>(), payload);
    if (script.rarely()) {
        const size_t start = script.below(payload.size());
        const size_t length = script.below(payload.size() + 1);
        payload.replace(start, length, script.next<std::string>());
    }
    return payload;
}

std::string anyPayload(Script& script) {
    return script.next<std::string>();
}

constexpr std::pair<MsgType, std::string (*)(Script&)> kMessages[] = {
    {MSG_SU_STEP_STATUS, payloadWith<StepStatusMsg>},
    {MSG_SU_RMD_LIST, payloadWith<PostureListMsg>},
    {MSG_SU_POPUP, payloadWith<PopupMsg>},
    {MSG_SU_FULL_POSTURE_LIST, payloadWith<PostureListMsg>},
    {MSG_SU_AVASLIST, payloadWith<AvAsListMsg>},
    {MSG_SU_PREF_LIST, payloadWith<PreferenceListMsg>},
    {MSG_SU_NOTIFICATION_DATA, payloadWith<NotificationDataMsg>},
    {MSG_SU_CERT_REQUEST, payloadWith<CertRequestMsg>},
    {MSG_AU_PROFILE_CHANGED, payloadWith<ProfileChangedMsg>},
    {MSG_SU_NOTIFICATION_WINDOW, anyPayload},
    {MSG_SU_CLOSE_POPUPS, anyPayload},
    {MSG_INVALID_TYPE, anyPayload},
};

/// The link is real and takes the requests. The messages come through a second client on the fuzzer's own thread, so
/// that an input runs the same way each time.
class Session final : fuzz::Host {
public:
    explicit Session(std::string_view input) : m_script(input) {
        fuzz::writeFile(kProfile,
                        m_script.ConsumeBool() ? "<cfg><EnableRescanButton>1</EnableRescanButton></cfg>" : "");
        m_client.Register(&m_plugin);
        fuzz::watchLog();
        m_plugin.Register("fuzzer", 1, this, this);
        m_plugin.setLaunchMode(m_isWebAgent ? NACLAUNCH_WEBAGENT : NACLAUNCH_NACAGENT);
        start();
        m_plugin.setAccessibilityMode(m_script.ConsumeBool());
    }

    void play() {
        constexpr void (Session::*kSteps[])() = {&Session::sendMessage, &Session::sendMessage, &Session::act,
                                                 &Session::act, &Session::planReaction};
        while (m_script.remaining_bytes() > 0) {
            (this->*m_script.PickValueInArray(kSteps))();
        }
        m_noticesUntilReaction = 0;
        m_plugin.Unregister();
    }

private:
    void start() {
        static const UniqueFd agent = fuzz::listenOn(kAgentPort);
        static const UniqueFd webAgent = fuzz::listenOn(kWebAgentPort);
        if (m_plugin.Start() != PLUGIN_SUCCESS) {
            return;
        }
        const int listener = (m_isWebAgent ? webAgent : agent).get();
        // Left unread, the greeting makes closing reset the connection, so that the ports do not run out.
        m_connection = UniqueFd{static_cast<int>(TEMP_FAILURE_RETRY(accept(listener, nullptr, nullptr)))};
        char first = 0;
        fuzz::require(TEMP_FAILURE_RETRY(recv(m_connection.get(), &first, 1, MSG_PEEK)) == 1, "the plug-in greets");
        fuzz::watchLog();
    }

    void sendMessage() {
        if (m_script.rarely()) {
            m_client.EventHandler(IpcWrap::DISCONNECT);
            return;
        }
        const auto& [type, makePayload] = kMessages[m_script.below(std::size(kMessages))];
        m_client.MessageHandler({.type = type, .payload = makePayload(m_script)});
    }

    /// What a host may do at any time.
    void act() {
        if (!m_script.rarely()) {
            m_plugin.EventNotification(nextEvent().c_str());
        } else if (m_script.ConsumeBool()) {
            m_plugin.Stop(0);
        } else {
            start();
        }
    }

    /// For any handler that a notice has ever named, most often one of the latest.
    std::string nextEvent() {
        const std::string handler = m_handlers.rbegin()[static_cast<ptrdiff_t>(m_script.earlyBelow(m_handlers.size()))];
        const std::string value = m_script.next<std::string>();
        const std::string checkbox = m_script.ConsumeBool() ? ctrl::CertWarningImport : m_script.next<std::string>();
        const std::string more = m_script.rarely() ? m_script.next<std::string>() : "";
        return "<pvguiEvent id='" + handler + "' value='" + value + "'><checkbox id='" + checkbox +
               "' checked='true'/>" + more + "</pvguiEvent>";
    }

    void planReaction() {
        constexpr size_t kMostNoticesOfAStep = 12;
        m_noticesUntilReaction = 1 + m_script.below(kMostNoticesOfAStep);
    }

    void NoticeNotification(int /*pluginId*/, const char* xml) override {
        const fuzz::XmlDocument notice = fuzz::requireWellFormed(xml);
        collectHandlers(xmlDocGetRootElement(notice.get()));

        if (m_noticesUntilReaction > 0 && --m_noticesUntilReaction == 0) {
            act();
        }
    }

    void collectHandlers(xmlNode* element) {
        for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            const std::string_view name = reinterpret_cast<const char*>(attribute->name);
            if (name.starts_with("On") && !name.ends_with("ID")) {
                const std::string handler = reinterpret_cast<const char*>(attribute->children->content);
                std::erase(m_handlers, handler);
                m_handlers.push_back(handler);
            }
        }
        for (xmlNode* child = xmlFirstElementChild(element); child; child = xmlNextElementSibling(child)) {
            collectHandlers(child);
        }
    }

    Script m_script;
    const bool m_isWebAgent = m_script.ConsumeBool();
    std::vector<std::string> m_handlers{"unknown"};
    size_t m_noticesUntilReaction = 0;
    UniqueFd m_connection;
    CNacApiShim m_plugin;
    NacApi m_client;
};

} // namespace

void fuzz::run(std::string_view input) {
    Session(input).play();
}
