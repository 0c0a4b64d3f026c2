// The two certificate dialogs, in the user's language, and the decisions that they send.
#include "Session.h"

#include "Catalog.h"

namespace e2e {
namespace {

using testing::ElementsAre;

// These are the styles for certRequest, and also the first digit of the fields that certReply
// takes.
constexpr int kBlocked = 0;
constexpr int kWarning = 1;

/// `fields` are the type and the flags connect, import and unblock, a digit each.
std::string certReply(std::string_view fields) {
    // Put together from bytes and not with the wire helpers, so the comparison does not depend on
    // them. Each digit adds five bytes: '1' becomes 03 01000000.
    std::string hex = "1d000000 66000409 56";
    for (const char digit : fields) {
        hex += std::string(" 03 0") + digit + "000000";
    }
    return test::fromHex(hex);
}

using Certificate = Session;

// Also covers an unknown style, 2, which shows no dialog and leaves only an error in the system
// log. The log is opened before the start so that it misses nothing.
TEST_F(Certificate, EachDialogShowsTheServerAndReplacesItsPredecessor) {
    SystemLog log;
    start();
    // The blocked dialog has a problem and an import flag too, but shows neither. For the warning,
    // a flag of 2 counts as true just as 1 does.
    EXPECT_NOTICES(agentSends(certRequest(kBlocked, 1, {"unused"}) + certRequest(kWarning, 2, {"Expired"})), R"(
        pvguiNotice module type=popup
          popup timestamp id=cert_blocked_popup type=certBlocked server=policy.example
            button id=cblocked_change_settings_btn label='Change Setting' OnPress
            button id=cblocked_cancel_btn label='Keep Me Safe' OnPress
            closebutton id=cblocked_close_btn OnClose
        pvguiNotice module type=popup
          popup timestamp id=cert_warning_popup type=certWarning server=policy.example certErrors=Expired allowImport=true
            checkbox id=cwarn_import_cert_checkbox label='Always trust this server and import the certificate' checked=false
            button id=cwarn_connect_btn label='Connect Anyway' OnPress OnPressID=cwarn_import_cert_checkbox
            button id=cwarn_cancel_btn label='Cancel Connection' OnPress
            closebutton id=cwarn_close_btn OnClose
    )");

    // A second warning first disposes of the one that is still open. Its empty first problem is
    // kept, so the joined text starts with a line feed.
    const Notices again = agentSends(certRequest(kWarning, 0, {"", "A", "B"}));
    EXPECT_NOTICES(again.first(), disposal("cert_warning_popup"));
    // Written as references, the line feeds survive a parser, which would read a blank in their place.
    EXPECT_THAT(again.xml.back(), testing::HasSubstr("certErrors=\"&#10;A&#10;B\" allowImport=\"false\""));
    EXPECT_EQ(press("cwarn_cancel_btn").result, 0);

    EXPECT_NOTICES(agentSends(certRequest(2)), "");
    EXPECT_THAT(log.records(), testing::Contains("error CertDlgNotification: Invalid type given for cert dialog 2"));
}

TEST_F(Certificate, TheWebAgentsProblemsShareALine) {
    start(Mode::WebAgent);
    // Three problems are joined by blanks here, where the installed agent's are joined by line
    // feeds.
    EXPECT_THAT(agentSends(certRequest(kWarning, 0, {"A", "B", "C"})).xml,
                ElementsAre(testing::HasSubstr("certErrors=\"A B C\"")));
}

TEST_F(Certificate, EveryDecisionReachesTheAgentOnce) {
    const auto checkbox = [](const std::string& checked) {
        return "<row><checkbox id='cwarn_import_cert_checkbox' checked='" + checked + "'/></row>";
    };
    // Only "true" in lower case counts as checked: "True" sends 1100 and "true" sends 1110.
    // Cancelling sends no import even when the box is checked, and closing a dialog equals its
    // cancel button.
    const struct {
        std::string event;
        int code;
        std::string fields;
    } decisions[] = {
        {event("cblocked_change_settings_btn_OnPress"), 3, "0001"},
        {event("cblocked_cancel_btn_OnPress"), 4, "0000"},
        {event("cblocked_close_btn_OnClose"), 4, "0000"},
        {event("cwarn_connect_btn_OnPress"), 5, "1100"},
        {event("cwarn_connect_btn_OnPress", checkbox("True")), 5, "1100"},
        {event("cwarn_connect_btn_OnPress", checkbox("true")), 5, "1110"},
        {event("cwarn_cancel_btn_OnPress", checkbox("true")), 6, "1000"},
        {event("cwarn_close_btn_OnClose"), 6, "1000"},
    };
    start();
    for (const auto& decision : decisions) {
        SCOPED_TRACE(decision.event);
        const std::string& digits = decision.fields;
        const bool warning = digits[0] == '1';
        // Each decision needs a dialog of its own, because the first answer closes it.
        agentSends(certRequest(warning ? kWarning : kBlocked, 1));
        const Reaction reaction = hostSends(decision.event);
        // The order is fixed: the echo, the disposal, then the record of the request. Only code 3,
        // the change of settings, adds a fourth notice; for the others the empty text adds nothing
        // to the expected outline.
        EXPECT_NOTICES(
            reaction, eventEcho(decision.code), disposal(warning ? "cert_warning_popup" : "cert_blocked_popup"),
            eventLog(std::string("certreply type=") + digits[0] + " connect=" + digits[1] + " import=" + digits[2] +
                     " unblock=" + digits[3]),
            decision.code == 3 ? "pvguiNotice module type=update timestamp\n  application showpreferences=true" : "");
        EXPECT_THAT(reaction.requests, ElementsAre(certReply(digits)));
        // The same event again finds no open dialog and is refused.
        EXPECT_EQ(hostSends(decision.event).result, -10);
    }
}

// The key is the English label, which is also what the dialogs show when no translation is found.
const test::Translations kGerman{
    {"Always trust this server and import the certificate", "Diesem Server immer vertrauen"},
    {"Connect Anyway", "Trotzdem verbinden"},
    {"Cancel Connection", "Verbindung abbrechen"},
    {"Change Setting", "Einstellung ändern"},
    {"Keep Me Safe", "Schützen"},
};

/// A host in Austria that has created the storage paths, without which no catalog is found.
class GermanCertificate : public Session {
protected:
    void prepare() override {
        // The language is set before the library is loaded, and start then finds the plug-in
        // already there. The locale de_AT is announced to the agent as "de-at".
        setenv("LANG", "de_AT.UTF-8", 1);
        load();
        // The function is found by its mangled C++ name. The pointer is passed by reference, so
        // that the call can fill it in.
        ASSERT_EQ(library->find<long(void*&)>("_ZN12CStoragePath23CreateSingletonInstanceERPS_")(m_storagePath), 0);
    }

    void TearDown() override {
        // Stays null if preparing failed, and then there is nothing to release. The library is
        // still loaded at this point, as the fixture's members are destroyed later.
        if (m_storagePath) {
            library->find<void(void*)>("_ZN12CStoragePath15releaseInstanceEv")(m_storagePath);
        }
    }

    /// The five labels of both dialogs.
    std::vector<std::string> labels() {
        // Starts the plug-in itself, so a catalog must be in place before this is called.
        start();
        EXPECT_EQ(greeting, newConnection("de-at"));
        const Notices notices = agentSends(certRequest(kBlocked) + certRequest(kWarning, 1));
        std::vector<std::string> labels;
        for (const char* id : {"cwarn_import_cert_checkbox", "cwarn_connect_btn", "cwarn_cancel_btn",
                               "cblocked_change_settings_btn", "cblocked_cancel_btn"}) {
            // A control that did not appear yields "(none)", so it fails the comparison instead of
            // going unnoticed. The warning's labels come first, although its dialog is requested
            // second.
            labels.push_back(notices.attribute(id, "label"));
        }
        return labels;
    }

    void expectGermanDialogs(std::endian order) {
        test::installCatalog(test::catalogPath("de"), kGerman, order);
        EXPECT_THAT(labels(), ElementsAre("Diesem Server immer vertrauen", "Trotzdem verbinden", "Verbindung abbrechen",
                                          "Einstellung ändern", "Schützen"));
        // The reply is the same as in English, since the event carries the button's id and not its
        // label.
        EXPECT_THAT(press("cwarn_connect_btn").requests, ElementsAre(certReply("1100")));
    }

private:
    void* m_storagePath = nullptr;
};

// Both byte orders must give the same labels, whatever the order of the machine that runs the
// test.
TEST_F(GermanCertificate, IsLabelledFromALittleEndianCatalog) {
    expectGermanDialogs(std::endian::little);
}

TEST_F(GermanCertificate, IsLabelledFromABigEndianCatalog) {
    expectGermanDialogs(std::endian::big);
}

TEST_F(GermanCertificate, IsEnglishWhenTheCatalogIsDamaged) {
    const std::string catalog = test::compileCatalog(test::catalogSource(kGerman));
    // The file is a single byte short. That is enough for all five labels to stay English, not
    // just the last one.
    test::writeFile(test::catalogPath("de"), catalog.substr(0, catalog.size() - 1));
    EXPECT_THAT(labels(), ElementsAre("Always trust this server and import the certificate", "Connect Anyway",
                                      "Cancel Connection", "Change Setting", "Keep Me Safe"));
}

} // namespace
} // namespace e2e
