// The machine's local security policy file.
#include "XmlLocalPVPolMgr.h"

#include "AppLog.h"
#include "BuildSettings.h"
#include "CStoragePath.h"
#include "InstanceSmartPtr.h"
#include "LocalPolicySettings.h"
#include "StringUtils.h"
#include "TQNSaxWriter.h"
#include "Text.h"
#include "Version.h"
#include "XmlParser.h"
#include "sysutils.h"

#include <algorithm>
#include <strings.h>

namespace {

using local_policy::kFipsMode;
using local_policy::kServerList;
using Placement = LocalPolicySetting::Placement;

constexpr char kFileName[] = "PontivoLocalPolicy.xml";
constexpr char kRoot[] = "PontivoLocalPolicy";
constexpr char kVersionAttribute[] = "pvversion";
constexpr char kUpdatePolicy[] = "UpdatePolicy";
constexpr char kServerName[] = "ServerName";

SaxWriterIfc::Attributes rootAttributes() {
    const std::string ownNamespace = std::string(build_settings::kPolicyNamespaceOrigin) + "/encoding/";
    return {
        {"xmlns", ownNamespace},
        {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
        {"xsi:schemaLocation", ownNamespace + " PontivoLocalPolicy.xsd"},
        {kVersionAttribute, build_settings::kProductVersion},
    };
}

void writeElement(SaxWriterIfc& writer, const std::string& name, const std::string& text) {
    writer.startElement(name, nullptr);
    writer.characters(text);
    writer.endElement(name);
}

void writeServerList(SaxWriterIfc& writer, std::string servers) {
    std::ranges::replace(servers, ';', ',');
    writer.startElement(kServerList, nullptr);
    for (const std::string& server : CStringUtils::tokenize(servers, ',')) {
        if (!server.empty()) {
            writeElement(writer, kServerName, server);
        }
    }
    writer.endElement(kServerList);
}

} // namespace

// The instance

NeverDestroyed<CManualLock> XmlLocalPVPolMgr::sm_instanceLock;
XmlLocalPVPolMgr* XmlLocalPVPolMgr::sm_pInstance = nullptr;
unsigned int XmlLocalPVPolMgr::sm_uiAcquisitionCount = 0;

long XmlLocalPVPolMgr::createSingletonInstance(XmlLocalPVPolMgr*& instance) {
    instance = nullptr;
    const CScopedLock hold{*sm_instanceLock};
    if (sm_pInstance) {
        return XMLLOCALPVPOLMGR_ERROR_ALREADY_INITIALIZED;
    }
    sm_pInstance = new XmlLocalPVPolMgr;
    instance = acquireInstance();
    return 0;
}

XmlLocalPVPolMgr* XmlLocalPVPolMgr::acquireInstance() {
    const CScopedLock hold{*sm_instanceLock};
    if (sm_pInstance) {
        ++sm_uiAcquisitionCount;
    }
    return sm_pInstance;
}

void XmlLocalPVPolMgr::releaseInstance() {
    const CScopedLock hold{*sm_instanceLock};
    if (this == sm_pInstance) {
        if (--sm_uiAcquisitionCount > 0) {
            return;
        }
        sm_pInstance = nullptr;
    }
    delete this;
}

unsigned int XmlLocalPVPolMgr::GetAcquisitionCount() {
    const CScopedLock hold{*sm_instanceLock};
    return sm_uiAcquisitionCount;
}

XmlLocalPVPolMgr::XmlLocalPVPolMgr() {
    initializePolicyMap();
}

XmlLocalPVPolMgr::~XmlLocalPVPolMgr() = default;

// The file's place

long XmlLocalPVPolMgr::getLocalSecurityPolicyDir(std::string& directory) const {
    directory.clear();
    const CInstanceSmartPtr<CStoragePath> paths;
    if (!paths) {
        APP_LOG_RETURN_CODE("CInstanceSmartPtr<StoragePath>", CSTORAGEPATH_ERROR_NO_INSTANCE);
        return CSTORAGEPATH_ERROR_NO_INSTANCE;
    }
    directory = paths->GetMainPath();
    return 0;
}

std::string XmlLocalPVPolMgr::getLocalSecurityPolicyDir() const {
    std::string directory;
    if (const long result = getLocalSecurityPolicyDir(directory)) {
        APP_LOG_RETURN_CODE("XmlLocalPVPolMgr::getLocalSecurityPolicyDir", result);
    }
    return directory;
}

long XmlLocalPVPolMgr::GetLocalPolicyLocation(std::string& directory, std::string& fileName) const {
    if (const long result = getLocalSecurityPolicyDir(directory)) {
        APP_LOG_RETURN_CODE("XmlLocalPVPolMgr::getLocalSecurityPolicyDir", result);
        return result;
    }
    fileName = kFileName;
    return 0;
}

bool XmlLocalPVPolMgr::LocalPolicyFileExists() {
    const std::string directory = getLocalSecurityPolicyDir();
    return !directory.empty() && fileExists(directory + kFileName);
}

// Generating

void XmlLocalPVPolMgr::initializePolicyMap() {
    for (const local_policy::Setting& setting : local_policy::settings()) {
        m_settings[setting.abbreviation] = {
            .elementName = setting.element,
            .placement = setting.placement,
            .allowedValues = {setting.allowedValues.begin(), setting.allowedValues.end()},
        };
    }
}

XmlLocalPVPolMgr::SettingTable XmlLocalPVPolMgr::GetPolicyTransTable() {
    return m_settings;
}

bool XmlLocalPVPolMgr::valueIsAllowed(const LocalPolicySetting& setting, std::string& value) const {
    for (const std::string& allowed : setting.allowedValues) {
        if (strcasecmp(allowed.c_str(), value.c_str()) == 0) {
            value = allowed;
            return true;
        }
    }
    return setting.allowedValues.empty();
}

bool XmlLocalPVPolMgr::GenerateLocalPolicy(char** arguments, int count, bool overwrite) {
    if (!arguments || count < 0) {
        APP_LOG_ERROR("Invalid Arguments");
        return false;
    }
    if (!overwrite && LocalPolicyFileExists()) {
        APP_LOG_WARN("Local Security Policy file already exists and therefore will not be generated");
        return true;
    }
    ElementValues topLevel;
    ElementValues updatePolicy;
    for (const char* argument : std::span(arguments, static_cast<size_t>(count))) {
        if (argument) {
            takeArgument(__func__, argument, topLevel, updatePolicy);
        }
    }
    return writeLocalPolicy(topLevel, updatePolicy);
}

void XmlLocalPVPolMgr::takeArgument(const LogSite& site, const std::string& argument, ElementValues& topLevel,
                                    ElementValues& updatePolicy) const {
    const size_t equals = argument.find('=');
    if (equals == argument.npos) {
        APP_LOG_AT(site, Warning,
                   "ignoring invalid argument %s. Arguments in the form policy_abbreviation=value expected",
                   argument.c_str());
        return;
    }
    const std::string abbreviation = argument.substr(0, equals);
    std::string value = argument.substr(equals + 1);
    if (value.empty()) {
        return;
    }
    const auto known = m_settings.find(abbreviation);
    if (known == m_settings.end()) {
        APP_LOG_AT(site, Warning, "ignoring undefined abbreviation %s", abbreviation.c_str());
        return;
    }
    const LocalPolicySetting& setting = known->second;
    // One character that XML lacks would cost the reader every setting behind it.
    if (!valueIsAllowed(setting, value) || !platform::fitsXml(value)) {
        APP_LOG_AT(site, Warning, "%s is not an allowed value for policy %s", value.c_str(),
                   setting.elementName.c_str());
        return;
    }
    ElementValues& values = setting.placement == Placement::Root ? topLevel : updatePolicy;
    if (!values.emplace(setting.elementName, value).second) {
        APP_LOG_AT(site, Warning, "ignoring duplicate policy arg %s. The first value will be used",
                   setting.elementName.c_str());
    }
}

bool XmlLocalPVPolMgr::writeLocalPolicy(const ElementValues& topLevel, const ElementValues& updatePolicy) const {
    TQNSaxWriter writer{getLocalSecurityPolicyDir(), kFileName, kRoot};
    const SaxWriterIfc::Attributes attributes = rootAttributes();
    writer.startDocument(&attributes);
    for (const auto& [element, value] : topLevel) {
        writeElement(writer, element, value);
    }
    if (!updatePolicy.empty()) {
        writer.startElement(kUpdatePolicy, nullptr);
        for (const auto& [element, value] : updatePolicy) {
            if (element == kServerList) {
                writeServerList(writer, value);
            } else {
                writeElement(writer, element, value);
            }
        }
        writer.endElement(kUpdatePolicy);
    }
    writer.endDocument();
    if (const long result = writer.writeDocument()) {
        APP_LOG_RETURN_CODE("TQNSaxWriter::writeDocument", result);
        return false;
    }
    return true;
}

// Reading

LocalPVPolicyInfo XmlLocalPVPolMgr::GetLocalPolicyInfo() {
    return m_policyInfo;
}

void XmlLocalPVPolMgr::ResetLocalPolicyInfo() {
    m_policyInfo.Reset();
}

long XmlLocalPVPolMgr::LoadLocalPontivoPolicy() {
    m_policyInfo.Reset();
    const std::string directory = getLocalSecurityPolicyDir();
    if (directory.empty()) {
        return CSTORAGEPATH_ERROR_NO_INSTANCE;
    }
    if (!LocalPolicyFileExists()) {
        return 0;
    }

    // Trimming each chunk would lose the blanks around an entity.
    constexpr bool kTrimChunks = false;
    m_bFileFipsMode = false;
    m_position = {};
    const long result = XmlParser{this, kTrimChunks}.parseFile(directory + kFileName);
    m_position = {};
    if (result != 0) {
        APP_LOG_RETURN_CODE("XmlParser::parseFile", result);
        return result;
    }

    if (m_fipsLatch == FipsLatch::Open) {
        m_fipsLatch = m_bFileFipsMode ? FipsLatch::Enabled : FipsLatch::Disabled;
    }
    const bool fipsMode = m_fipsLatch == FipsLatch::Enabled;
    m_policyInfo.UseFIPSMode(fipsMode);
    m_bFipsModeDiffers = m_bFileFipsMode != fipsMode;
    APP_LOG_INFO("FIPS mode is %s.", fipsMode ? "enabled" : "disabled");
    return 0;
}

void XmlLocalPVPolMgr::addElement(const std::string& name) {
    if (!m_position.open.empty()) {
        m_position.open.back().textEnded = true;
    }
    OpenElement& opened = m_position.open.emplace_back();
    if (name == kServerList) {
        m_position.inServerList |= m_position.inUpdatePolicy;
    } else if (name != kServerName || m_position.inServerList) {
        m_position.inUpdatePolicy |= name == kUpdatePolicy;
        opened.element = name;
    }
}

void XmlLocalPVPolMgr::endElement(const std::string& name) {
    if (!m_position.open.empty()) {
        const OpenElement closed = std::move(m_position.open.back());
        m_position.open.pop_back();
        if (!closed.text.empty()) {
            applyText(closed.element, std::string(platform::trimmed(closed.text)));
        }
    }
    if (name == kServerList) {
        m_position.inServerList = false;
    } else if (name == kUpdatePolicy) {
        m_position.inUpdatePolicy = false;
    }
}

void XmlLocalPVPolMgr::setElementValue(const std::string& text) {
    if (!m_position.open.empty() && !m_position.open.back().textEnded) {
        m_position.open.back().text += text;
    }
}

void XmlLocalPVPolMgr::addAttribute(const std::string& name, const std::string& value) {
    if (m_position.open.empty() || m_position.open.back().element != kRoot || name != kVersionAttribute) {
        return;
    }
    constexpr char kDelimiters[] = ".,";
    const std::string version{platform::trimmed(value)};
    m_policyInfo.PVVersion(version);
    if (Version(version, kDelimiters).compare(Version(build_settings::kProductVersion, kDelimiters)) > 0) {
        APP_LOG_WARN("The parsed Local Security Policy File version is newer than the current Orvent Brolly. "
                     "Unexpected behaviors can result.");
    }
}

void XmlLocalPVPolMgr::applyText(const std::string& element, const std::string& text) {
    if (element == kFipsMode) {
        m_bFileFipsMode = text == "true";
        return;
    }
    if (element == kServerName) {
        m_policyInfo.AddToAuthorizedServerList(text);
        return;
    }
    const auto settings = local_policy::settings();
    const auto setting = std::ranges::find(settings, element, &local_policy::Setting::element);
    if (setting == settings.end() || !setting->apply) {
        return;
    }
    if (setting->placement == Placement::UpdatePolicy && !m_position.inUpdatePolicy) {
        APP_LOG_AS("setElementValue", Warning, "Local Policy XML structure is incorrect.");
        return;
    }
    setting->apply(m_policyInfo, text);
}
