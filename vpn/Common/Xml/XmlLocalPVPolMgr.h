// The machine's local security policy file: generating it, reading it, and handing out what it says.
#pragma once

#include "LocalPVPolicyInfo.h"
#include "ManualLock.h"
#include "NeverDestroyed.h"
#include "XmlMgr.h"

#include <map>
#include <vector>

struct LogSite;

/// What the generator knows of one setting.
struct LocalPolicySetting {
    /// The element's parent.
    enum class Placement : std::uint8_t { Root, UpdatePolicy };

    std::string elementName;
    Placement placement = Placement::Root;
    /// Empty when any value will do.
    std::list<std::string> allowedValues;
};

/// A counted singleton: one component creates it, the others hold it through a `CInstanceSmartPtr`. It finds the file
/// through the `CStoragePath` instance. Only the instance management is locked; callers serialise everything else.
class VEXA_API XmlLocalPVPolMgr : public XmlMgr {
public:
    /// The settings by their abbreviations.
    using SettingTable = std::map<std::string, LocalPolicySetting>;
    /// Values by their elements' names.
    using ElementValues = std::map<std::string, std::string>;

    /// Does not read the file. `XMLLOCALPVPOLMGR_ERROR_ALREADY_INITIALIZED` and null when the instance exists.
    /// [any thread]
    static long createSingletonInstance(XmlLocalPVPolMgr*& instance);
    /// Null when there is no instance; it never creates one.
    /// [any thread]
    static XmlLocalPVPolMgr* acquireInstance();
    /// The last release deletes the instance. An object that is not the instance is deleted at once.
    /// [any thread]
    void releaseInstance();
    /// [any thread]
    static unsigned int GetAcquisitionCount();

    XmlLocalPVPolMgr();
    XmlLocalPVPolMgr(const XmlLocalPVPolMgr&) = delete;
    XmlLocalPVPolMgr& operator=(const XmlLocalPVPolMgr&) = delete;
    ~XmlLocalPVPolMgr() override;

    /// The directory ends in a slash. Without storage paths it is empty: `CSTORAGEPATH_ERROR_NO_INSTANCE`.
    long getLocalSecurityPolicyDir(std::string& directory) const;
    std::string getLocalSecurityPolicyDir() const;
    long GetLocalPolicyLocation(std::string& directory, std::string& fileName) const;
    bool LocalPolicyFileExists();

    /// Starts from the defaults and applies the file; a missing one is no error. A damaged file gives the parser's code
    /// and leaves what it set before the damage. The first file read whole fixes the FIPS mode for this object's life.
    long LoadLocalPontivoPolicy();
    LocalPVPolicyInfo GetLocalPolicyInfo();
    void ResetLocalPolicyInfo();

    /// Writes the file from "abbreviation=value" arguments; those that are wrong are logged and left out. True also
    /// when a file exists and `overwrite` is not set. The held policy does not change.
    bool GenerateLocalPolicy(char** arguments, int count, bool overwrite);
    /// The value of "AuthorizedServerList" is a list of names, separated by commas or semicolons.
    bool writeLocalPolicy(const ElementValues& topLevel, const ElementValues& updatePolicy) const;
    /// Ignores case, and gives `value` the spelling of the setting's list.
    bool valueIsAllowed(const LocalPolicySetting& setting, std::string& value) const;
    SettingTable GetPolicyTransTable();
    void initializePolicyMap();

    /// An element's text before its first child is joined, trimmed and applied when the element closes. The text of
    /// one that never closes, in a file cut short, is dropped.
    void addElement(const std::string& name) override;
    void endElement(const std::string& name) override;
    void setElementValue(const std::string& text) override;
    void addAttribute(const std::string& name, const std::string& value) override;

    /// Guards the two values below.
    static NeverDestroyed<CManualLock> sm_instanceLock;
    static XmlLocalPVPolMgr* sm_pInstance;
    static unsigned int sm_uiAcquisitionCount;

private:
    enum class FipsLatch : std::uint32_t { Open, Enabled, Disabled };

    /// An element that has not closed yet.
    struct OpenElement {
        /// Empty for one whose text is ignored.
        std::string element;
        std::string text;
        /// A child has started, and what follows is not the element's own text.
        bool textEnded = false;
    };

    /// Where the reader stands in the document.
    struct Position {
        std::vector<OpenElement> open;
        bool inUpdatePolicy = false;
        bool inServerList = false;
    };

    /// Logs for the operation at `site`.
    void takeArgument(const LogSite& site, const std::string& argument, ElementValues& topLevel,
                      ElementValues& updatePolicy) const;
    void applyText(const std::string& element, const std::string& text);

    bool m_bFileFipsMode = false;
    FipsLatch m_fipsLatch = FipsLatch::Open;
    bool m_bFipsModeDiffers = false;
    Position m_position;
    LocalPVPolicyInfo m_policyInfo;
    SettingTable m_settings;
};
