#include "XmlLocalPVPolMgr.h"

#include "AppLogCapture.h"
#include "BuildSettings.h"
#include "CStoragePath.h"
#include "InstanceSmartPtr.h"
#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;
using Info = LocalPVPolicyInfo;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kFile = "/opt/orvent/brolly/PontivoLocalPolicy.xml";
constexpr bool kOverwrite = true;
constexpr bool kKeep = false;

/// Every yes-or-no setting, with the argument that takes it away from its default.
const struct {
    const char* argument;
    const char* element;
    bool (Info::*get)() const;
} kFlags[] = {
    {"fm=true", "FipsMode", &Info::UseFIPSMode},
    {"bd=true", "BypassDownloader", &Info::BypassDownloader},
    {"bdl=true", "BypassDefaultLocalization", &Info::BypassDefaultLocalization},
    {"rswd=true", "RestrictScriptWebDeploy", &Info::RestrictScriptWebDeploy},
    {"rhwd=true", "RestrictHelpWebDeploy", &Info::RestrictHelpWebDeploy},
    {"rrwd=true", "RestrictResourceWebDeploy", &Info::RestrictResourceWebDeploy},
    {"rlwd=true", "RestrictLocalizationWebDeploy", &Info::RestrictLocalizationWebDeploy},
    {"rwl=true", "RestrictWebLaunch", &Info::RestrictWebLaunchMode},
    {"sct=true", "StrictCertificateTrust", &Info::StrictCertTrustMode},
    {"ecc=true", "EnableCRLCheck", &Info::IsCRLCheckEnabled},
    {"orc=true", "OCSPRevocation", &Info::IsOCSPRevocationEnabled},
    {"efn=true", "ExcludeFirefoxNSSCertStore", &Info::ExcludeFirefoxNSSCertStores},
    {"epf=true", "ExcludePemFileCertStore", &Info::ExcludePemFileCertStores},
    {"emn=true", "ExcludeMacNativeCertStore", &Info::ExcludeMacNativeCertStores},
    {"ewn=true", "ExcludeWinNativeCertStore", &Info::ExcludeWinNativeCertStores},
    {"rsc=true", "RestrictServerCertStore", &Info::IsRestrictServerCertStore},
    {"upsu=false", "AllowSoftwareUpdatesFromAnyServer", &Info::IsSoftwareUpdateAllowed},
    {"upcu=false", "AllowComplianceModuleUpdatesFromAnyServer", &Info::IsComplianceModuleSoftwareUpdateAllowed},
    {"upvp=false", "AllowVPNProfileUpdatesFromAnyServer", &Info::IsVPNProfileUpdateAllowed},
    {"upmv=false", "AllowManagementVPNProfileUpdatesFromAnyServer", &Info::IsMgmtVPNProfileUpdateAllowed},
    {"upip=false", "AllowVEXAProfileUpdatesFromAnyServer", &Info::IsVEXAProfileUpdateAllowed},
    {"upsp=false", "AllowServiceProfileUpdatesFromAnyServer", &Info::IsServiceProfileUpdateAllowed},
    {"upscr=false", "AllowScriptUpdatesFromAnyServer", &Info::IsScriptUpdateAllowed},
    {"uphlp=false", "AllowHelpUpdatesFromAnyServer", &Info::IsHelpUpdateAllowed},
    {"upres=false", "AllowResourceUpdatesFromAnyServer", &Info::IsResourceUpdateAllowed},
    {"uploc=false", "AllowLocalizationUpdatesFromAnyServer", &Info::IsLocalizationUpdateAllowed},
};

/// The elements whose flags are not at their defaults.
std::vector<std::string> changedFlags(const Info& info) {
    std::vector<std::string> changed;
    for (const auto& flag : kFlags) {
        if ((info.*flag.get)() == std::string_view(flag.argument).ends_with("true")) {
            changed.emplace_back(flag.element);
        }
    }
    return changed;
}

class LocalPolicy : public test::Sandboxed {
protected:
    LocalPolicy() { CStoragePath::CreateSingletonInstance(paths); }
    ~LocalPolicy() override {
        if (paths) {
            paths->releaseInstance();
        }
    }

    bool generate(std::vector<const char*> arguments, bool overwrite = kOverwrite) {
        return manager.GenerateLocalPolicy(const_cast<char**>(arguments.data()), static_cast<int>(arguments.size()),
                                           overwrite);
    }

    Info load() {
        EXPECT_EQ(manager.LoadLocalPontivoPolicy(), 0);
        return manager.GetLocalPolicyInfo();
    }

    Info load(const std::string& body, const std::string& attributes = "") {
        test::writeFile(kFile, "<PontivoLocalPolicy " + attributes + ">\n" + body + "\n</PontivoLocalPolicy>");
        return load();
    }

    CStoragePath* paths = nullptr;
    test::AppLogCapture log;
    XmlLocalPVPolMgr manager;
};

TEST(LocalPolicyInstance, IsCreatedOnceAndLivesUntilItsLastRelease) {
    XmlLocalPVPolMgr* instance = nullptr;
    ASSERT_EQ(XmlLocalPVPolMgr::createSingletonInstance(instance), 0);
    XmlLocalPVPolMgr* second = instance;
    EXPECT_EQ(XmlLocalPVPolMgr::createSingletonInstance(second), 0xFEB60008);
    EXPECT_EQ(second, nullptr);
    (new XmlLocalPVPolMgr)->releaseInstance();
    {
        const CInstanceSmartPtr<XmlLocalPVPolMgr> held;
        EXPECT_EQ(XmlLocalPVPolMgr::GetAcquisitionCount(), 2U);
        instance->releaseInstance();
        EXPECT_EQ(held->GetPolicyTransTable().size(), 29U);
    }
    EXPECT_EQ(XmlLocalPVPolMgr::acquireInstance(), nullptr);
}

TEST_F(LocalPolicy, EachGeneratedFlagTakesEffectAlone) {
    for (const auto& flag : kFlags) {
        SCOPED_TRACE(flag.argument);
        ASSERT_TRUE(generate({flag.argument}));
        EXPECT_THAT(test::readFile(kFile), HasSubstr(std::string("<") + flag.element + ">"));

        XmlLocalPVPolMgr unlatched;
        EXPECT_EQ(unlatched.LoadLocalPontivoPolicy(), 0);
        std::vector<std::string> expected{flag.element};
        if (flag.get == &Info::IsRestrictServerCertStore) {
            expected.insert(expected.begin(), "StrictCertificateTrust");
        }
        EXPECT_EQ(changedFlags(unlatched.GetLocalPolicyInfo()), expected);
    }
}

TEST_F(LocalPolicy, AllSettingsTogetherAreWellFormedAndReadBack) {
    std::vector<const char*> arguments{"rpc=Credentials,All", "rtp=ipsec", "upal=a&b <c>; x]]>y=z"};
    for (const auto& flag : kFlags) {
        arguments.push_back(flag.argument);
    }
    ASSERT_TRUE(generate(arguments));
    EXPECT_EQ(test::shell("xmllint --noout " + kFile + " 2>&1"), "");
    EXPECT_THAT(changedFlags(manager.GetLocalPolicyInfo()), IsEmpty());

    const Info info = load();
    EXPECT_EQ(changedFlags(info).size(), std::size(kFlags));
    EXPECT_EQ(info.ExcludeCertStores(), 0x2DCFU);
    EXPECT_EQ(info.RestrictPrefCachingStr(), "false,Credentials,All");
    EXPECT_EQ(info.RestrictTunnelProtocols(), RestrictTunnelProtocolOption{2});
    EXPECT_THAT(info.GetAuthorizedServerList(), ElementsAre("a&b <c>", "x]]>y=z"));
    EXPECT_EQ(info.GetPVVersion(), build_settings::kProductVersion);

    fs::remove(kFile);
    const Info defaults = load();
    EXPECT_THAT(changedFlags(defaults), IsEmpty());
    EXPECT_EQ(defaults.RestrictPrefCachingStr(), "false");
    EXPECT_THAT(defaults.GetAuthorizedServerList(), IsEmpty());
    EXPECT_THAT(log.records(), ElementsAre("info LoadLocalPontivoPolicy: FIPS mode is enabled."));
}

TEST_F(LocalPolicy, GeneratorSkipsWrongArgumentsAndSortsTheRest) {
    ASSERT_TRUE(generate(
        {"rtp=tls", "upal=alpha,beta;;gamma", "fm=TRUE", nullptr, "bd=yes", "FM=1", "sct", "xx=", "fm=false"}));
    const std::string ours = std::string(build_settings::kPolicyNamespaceOrigin) + "/encoding/";
    EXPECT_THAT(
        test::lines(test::readFile(kFile)),
        ElementsAre(R"(<?xml version="1.0" encoding="UTF-8"?>)",
                    "<PontivoLocalPolicy xmlns=\"" + ours +
                        "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + ours +
                        " PontivoLocalPolicy.xsd\" pvversion=\"" + build_settings::kProductVersion + "\">",
                    "<FipsMode>true</FipsMode>", "<RestrictTunnelProtocols>TLS</RestrictTunnelProtocols>",
                    "<UpdatePolicy>", "<AuthorizedServerList>", "<ServerName>alpha</ServerName>",
                    "<ServerName>beta</ServerName>",
                    "<ServerName>gamma</ServerName></AuthorizedServerList></UpdatePolicy>", "</PontivoLocalPolicy>"));
    const std::string warning = "warn GenerateLocalPolicy: ";
    EXPECT_THAT(log.places(), Each(test::LiesInItsFunction()));
    EXPECT_THAT(log.take(),
                ElementsAre(warning + "yes is not an allowed value for policy BypassDownloader",
                            warning + "ignoring undefined abbreviation FM",
                            warning + "ignoring invalid argument sct. Arguments in the form "
                                      "policy_abbreviation=value expected",
                            warning + "ignoring duplicate policy arg FipsMode. The first value will be used"));

    EXPECT_TRUE(generate({"rtp=false"}, kKeep));
    EXPECT_FALSE(manager.GenerateLocalPolicy(nullptr, 0, kOverwrite));
    EXPECT_THAT(log.take(),
                ElementsAre(warning + "Local Security Policy file already exists and therefore will not be generated",
                            "error GenerateLocalPolicy: Invalid Arguments"));
    EXPECT_EQ(load().RestrictTunnelProtocols(), RestrictTunnelProtocolOption{1});
}

TEST_F(LocalPolicy, AValueThatXmlCannotHoldDoesNotSpoilTheFile) {
    ASSERT_TRUE(generate({"rpc=All\x1B", "upal=m\xFCnchen", "upal=münchen", "upsu=false"}));
    const std::string warning = "warn GenerateLocalPolicy: ";
    EXPECT_THAT(log.places(), Each(test::LiesInItsFunction()));
    EXPECT_THAT(log.take(),
                ElementsAre(warning + "All\x1B is not an allowed value for policy RestrictPreferenceCaching",
                            warning + "m\xFCnchen is not an allowed value for policy AuthorizedServerList"));
    const Info info = load();
    EXPECT_FALSE(info.IsSoftwareUpdateAllowed());
    EXPECT_THAT(info.GetAuthorizedServerList(), ElementsAre("münchen"));
}

TEST_F(LocalPolicy, TextIsJoinedAndTrimmedOnce) {
    const Info info = load(R"(
        <BypassDownloader> tr&#117;e <!-- on --> </BypassDownloader>
        <RestrictWebLaunch>TRUE</RestrictWebLaunch>
        <ExcludePemFileCertStore>un<![CDATA[true]]></ExcludePemFileCertStore>
        <StrictCertificateTrust>true<Child/>false</StrictCertificateTrust>
        <RestrictTunnelProtocols>tLs</RestrictTunnelProtocols>
        <RestrictTunnelProtocols>other</RestrictTunnelProtocols>
        <UpdatePolicy>
            <AllowHelpUpdatesFromAnyServer/>
            <AuthorizedServerList>
                <ServerName> a &amp; b.example </ServerName>
                <ServerName></ServerName>
            </AuthorizedServerList>
        </UpdatePolicy>)");
    EXPECT_THAT(changedFlags(info), ElementsAre("BypassDownloader", "StrictCertificateTrust"));
    EXPECT_EQ(info.RestrictTunnelProtocols(), RestrictTunnelProtocolOption{1});
    EXPECT_THAT(info.GetAuthorizedServerList(), ElementsAre("a & b.example"));
}

TEST_F(LocalPolicy, CachingOptionsEndAtTheFirstThatIsNone) {
    const std::pair<std::string, unsigned long> cases[] = {
        {"All", 0b100001},        {"Thumbprints,AutomaticServerSelection", 0b010101},
        {"false,Credentials", 1}, {"Credentials, Thumbprints,All", 1},
        {"Credentials,", 1},
    };
    for (const auto& [text, options] : cases) {
        const Info info = load("<RestrictPreferenceCaching>" + text + "</RestrictPreferenceCaching>");
        EXPECT_EQ(info.RestrictPrefCaching().to_ulong(), options) << text;
    }
}

TEST_F(LocalPolicy, DamagedFileKeepsTheSettingsOfItsClosedElementsAndSpoilsNoLaterLoad) {
    const struct {
        std::string text;
        std::vector<std::string> flags;
        std::list<std::string> servers;
    } cases[] = {
        {"<BypassDownloader>true<RestrictWebLaunch>true</RestrictWebLaunch>", {"RestrictWebLaunch"}, {}},
        {"<FipsMode>true</FipsMode><BypassDownloader>true</BypassDownloader><UpdatePolicy><AuthorizedServerList>"
         "<ServerName>a</ServerName><ServerName> sp ace ",
         {"BypassDownloader"},
         {"a"}},
    };
    for (const auto& [text, flags, servers] : cases) {
        test::writeFile(kFile, "<PontivoLocalPolicy>" + text);
        EXPECT_EQ(manager.LoadLocalPontivoPolicy(), 0xFE000009);
        EXPECT_EQ(changedFlags(manager.GetLocalPolicyInfo()), flags) << text;
        EXPECT_EQ(manager.GetLocalPolicyInfo().GetAuthorizedServerList(), servers) << text;
        EXPECT_THAT(log.take(), Contains("error LoadLocalPontivoPolicy: XmlParser::parseFile gave 0xFE000009 "
                                         "(GLOBAL_ERROR_UNEXPECTED)"));
    }

    const Info misplaced = load(R"(
        <ServerName>a</ServerName>
        <UpdatePolicy><EnableCRLCheck>true</EnableCRLCheck><ServerName>b</ServerName></UpdatePolicy>
        <AuthorizedServerList><ServerName>c</ServerName></AuthorizedServerList>
        <AllowSoftwareUpdatesFromAnyServer>false</AllowSoftwareUpdatesFromAnyServer>)");
    EXPECT_THAT(changedFlags(misplaced), ElementsAre("EnableCRLCheck"));
    EXPECT_THAT(misplaced.GetAuthorizedServerList(), IsEmpty());
    EXPECT_THAT(log.take(), ElementsAre("warn setElementValue: Local Policy XML structure is incorrect.",
                                        "info LoadLocalPontivoPolicy: FIPS mode is disabled."));
}

TEST_F(LocalPolicy, FirstFileFixesTheFipsMode) {
    EXPECT_FALSE(load().UseFIPSMode());
    EXPECT_TRUE(load("<FipsMode>true</FipsMode>").UseFIPSMode());
    EXPECT_TRUE(load("<FipsMode>false</FipsMode>").UseFIPSMode());
}

TEST_F(LocalPolicy, NewerFileIsReadWithAWarning) {
    const auto warning = HasSubstr("File version is newer than the current Orvent Brolly.");
    EXPECT_EQ(load("<Other pvversion='999'/>", "pvversion='0.99'").GetPVVersion(), "0.99");
    EXPECT_THAT(log.take(), testing::Not(Contains(warning)));
    EXPECT_EQ(load("", "pvversion=' 999,1 '").GetPVVersion(), "999,1");
    EXPECT_THAT(log.take(), Contains(warning));
}

TEST_F(LocalPolicy, WithoutStoragePathsTheWorkingDirectoryIsNotUsed) {
    load("<BypassDownloader>true</BypassDownloader>");
    fs::copy(kFile, ".");
    std::string directory;
    std::string name;
    EXPECT_EQ(manager.GetLocalPolicyLocation(directory, name), 0);
    EXPECT_EQ(directory + name, kFile);

    std::exchange(paths, nullptr)->releaseInstance();
    EXPECT_EQ(manager.GetLocalPolicyLocation(directory, name), 0xFE9E000A);
    EXPECT_EQ(directory, "");
    EXPECT_FALSE(manager.LocalPolicyFileExists());
    EXPECT_EQ(manager.LoadLocalPontivoPolicy(), 0xFE9E000A);
    EXPECT_THAT(changedFlags(manager.GetLocalPolicyInfo()), IsEmpty());
    EXPECT_FALSE(generate({"fm=true"}, kKeep));
}

} // namespace
