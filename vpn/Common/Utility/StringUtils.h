// Operations on strings of bytes. Comparisons mind the case of letters. [any thread]
#pragma once

#include "Export.h"
#include "VpnTypes.h"

#include <string>
#include <vector>

class VEXA_API CStringUtils {
public:
    CStringUtils();
    virtual ~CStringUtils();

    // Tests

    /// Whether all of `text` matches `pattern`, in which "*" stands for any run of characters.
    static bool compareWithWildStr(const std::string& text, const std::string& pattern);
    static bool beginsWith(const std::string& text, const std::string& prefix);
    static bool endsWith(const std::string& text, const std::string& suffix);
    /// Judges by `isspace`.
    static bool hasAnyNonWhitespace(const std::string& text);

    // Trimming. The forms with an A take the text up to its first NUL.

    /// The values of `lineEndsOnly`.
    static constexpr bool kLineEndsOnly = true;
    static constexpr bool kAllWhiteSpace = false;

    static std::string removeLeadingAndTrailingWhitespaces(const std::string& text);
    static std::string removeLeadingAndTrailingWhitespacesA(const std::string& text);
    static std::string removeTrailingWhitespaces(const std::string& text, bool lineEndsOnly);
    static std::string removeTrailingWhitespacesA(const std::string& text, bool lineEndsOnly);
    /// Trims in place, judging by `isspace`, and returns `text`.
    static std::string& removeLeadingAndTrailingWhitespacesNoCopy(std::string& text);

    // Making texts

    /// Takes the text up to its first NUL.
    static std::string toLower(const std::string& text);
    /// Cut at 1023 characters.
    static std::string formatString(const char* format, ...) VEXA_PRINTF(1, 2);
    /// Replaces every occurrence, but none in what it has put in. An empty `oldText` occurs nowhere.
    static std::string stringReplace(std::string text, const std::string& oldText, const std::string& newText);
    /// The pieces between the delimiters, empty ones included: always at least one.
    static std::vector<std::string> tokenize(const std::string& text, char delimiter);
    /// Replaces the five special characters of XML by their entities.
    static void EscapeXML(std::string& text);

    // Names for log lines: "CONNECTED(1)", or with `nameOnly` "CONNECTED". Any value is accepted.

    static std::string VpnSessionStateToString(STATE state, bool nameOnly);
    static std::string VpnSessionSubstateToString(VPNCON_SUBSTATE substate, bool nameOnly);
    static std::string IpcMessageIdToString(IPC_MESSAGE_ID id, bool nameOnly);
    static std::string TunnelScopeToString(VPN_TUNNEL_SCOPE scope, bool nameOnly);
};
