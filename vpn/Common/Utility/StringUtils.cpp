// Matching, trimming, splitting and escaping of texts, and the names of the VPN client's enumerations.
#include "StringUtils.h"

#include "SafeStrings.h"
#include "Text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <span>
#include <string_view>
#include <utility>

namespace {

using platform::kWhiteSpace;
using platform::upToNul;

constexpr std::string_view kLineEnds = "\n\r";
constexpr size_t kFormatBufferSize = 1024;

// The ampersand comes first, because the other entities bring their own.
constexpr std::pair<const char*, const char*> kXmlEntities[] = {
    {"&", "&amp;"}, {"'", "&apos;"}, {"\"", "&quot;"}, {">", "&gt;"}, {"<", "&lt;"},
};

constexpr const char* kStateNames[] = {
    "CONNECTING", "CONNECTED", "RECONNECTING",   "DISCONNECTING", "DISCONNECTED",
    "PAUSING",    "PAUSED",    "AUTHENTICATING", "SSOPOLLING",    "UNDEFINED",
};

// After the first, each name is that of the next bit.
constexpr const char* kSubstateNames[] = {
    "NORMAL",
    "INDEFINITE_DELAY",
    "SESSION_EXPIRING",
    "MT_DISCONNECTED_DISABLED",
    "MT_DISCONNECTED_TRUSTED_NW",
    "MT_DISCONNECTED_USER_TUNNEL_ACTIVE",
    "MT_DISCONNECTED_LAUNCH_FAILED",
    "MT_DISCONNECTED_CONNECT_FAILED",
    "MT_DISCONNECTED_BAD_VPN_CONFIG",
    "MT_DISCONNECTED_SW_UP_PENDING",
    "MTU_ADJUSTMENT_PENDING",
};

constexpr const char* kIpcMessageNames[] = {
    "MESSAGE_TYPE_BITMAP",
    "STARTPARMS",
    "LAUNCH_CLIENT_APP",
    "ACK_AGENT_PRETUNNEL_RESULT",
    "STATISTICS",
    "USER_MESSAGE",
    "PROXYAUTH",
    "LOCALLAN",
    "BAD_VPN_CONFIG",
    "ACK_DOWNLOADERRESULT",
    "CMD_RESETSTATS",
    "CMD_DISCONNECT",
    "ACK_DEPOT_INCAPABLE",
    "IPC_CLOSING",
    "CERTIFICATE_AUTH",
    "STATE",
    "SESSION_INFO",
    "PREFERENCE_UPDATE",
    "ACK_AGENT_PREFUPDT_RESULT",
    "CONNECTIFCDATA",
    "API_CMD_INITIATE_CONNECT",
    "NAPT_CONNECT_FAILURE",
    "API_CMD_HOST_SELECTION",
    "NAPT_CONNECT_HOST",
    "USER_AUTHENTICATION",
    "REQUEST_DNLDR_ARGS",
    "DOWNLOADER_ARGS",
    "SCEP",
    "REDIRECT",
    "KEY_EXCHANGE",
    "CONNECT_FAILURE",
    "NAAT_SCEP_INITIATE",
    "NAPT_CONNECT_CANCELED",
    "DOWNLOADER_PROGRESS",
    "API_CMD_WARN_CERT_EXPIRY",
    "RETIRED_001",
    "RETIRED_002",
    "NAPT_LOCAL_POLICY_UPDATE",
    "REQUEST_DNLDR_ARGS_MGMT",
    "DOWNLOADER_PROMPT",
    "DOWNLOADER_PROMPT_RESPONSE",
    "MINOR_DOWNLOADER_OP_REQUEST",
    "MINOR_DOWNLOADER_OP_RESPONSE",
    "NAPT_EXTERNAL_SSO_TOKEN",
    "NAPT_SERVER_CERT_ACCEPTABLE",
    "EVENT_NOTIFICATION",
};

constexpr const char* kScopeNames[] = {"User", "Management"};

const char* nameAt(std::span<const char* const> names, int index, const char* fallback = "UNKNOWN") {
    return index >= 0 && index < std::ssize(names) ? names[static_cast<size_t>(index)] : fallback;
}

template <typename Enum>
std::string labelled(std::string name, Enum value, bool nameOnly) {
    if (!nameOnly) {
        name.append("(").append(std::to_string(static_cast<int>(value))).append(")");
    }
    return name;
}

bool isSpace(unsigned char character) {
    return std::isspace(character) != 0;
}

} // namespace

CStringUtils::CStringUtils() = default;
CStringUtils::~CStringUtils() = default;

bool CStringUtils::compareWithWildStr(const std::string& text, const std::string& pattern) {
    const std::vector<std::string> segments = tokenize(pattern, '*');
    if (segments.size() == 1) {
        return text == pattern;
    }
    if (!text.starts_with(segments.front())) {
        return false;
    }
    std::string_view rest = std::string_view(text).substr(segments.front().size());
    for (const std::string& segment : std::span(segments).subspan(1, segments.size() - 2)) {
        const size_t found = rest.find(segment);
        if (found == rest.npos) {
            return false;
        }
        rest.remove_prefix(found + segment.size());
    }
    return rest.ends_with(segments.back());
}

bool CStringUtils::beginsWith(const std::string& text, const std::string& prefix) {
    return text.starts_with(prefix);
}

bool CStringUtils::endsWith(const std::string& text, const std::string& suffix) {
    return text.ends_with(suffix);
}

bool CStringUtils::hasAnyNonWhitespace(const std::string& text) {
    return !std::ranges::all_of(text, isSpace);
}

std::string CStringUtils::removeLeadingAndTrailingWhitespaces(const std::string& text) {
    return std::string(platform::trimmed(text));
}

std::string CStringUtils::removeLeadingAndTrailingWhitespacesA(const std::string& text) {
    return std::string(platform::trimmed(upToNul(text)));
}

std::string CStringUtils::removeTrailingWhitespaces(const std::string& text, bool lineEndsOnly) {
    const size_t last = text.find_last_not_of(lineEndsOnly ? kLineEnds : kWhiteSpace);
    return last == text.npos ? "" : text.substr(0, last + 1);
}

std::string CStringUtils::removeTrailingWhitespacesA(const std::string& text, bool lineEndsOnly) {
    return removeTrailingWhitespaces(std::string(upToNul(text)), lineEndsOnly);
}

std::string& CStringUtils::removeLeadingAndTrailingWhitespacesNoCopy(std::string& text) {
    text.erase(std::find_if_not(text.rbegin(), text.rend(), isSpace).base(), text.end());
    text.erase(text.begin(), std::ranges::find_if_not(text, isSpace));
    return text;
}

std::string CStringUtils::toLower(const std::string& text) {
    std::string lower{upToNul(text)};
    for (char& character : lower) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return lower;
}

std::string CStringUtils::formatString(const char* format, ...) {
    char text[kFormatBufferSize] = {};
    va_list arguments;
    va_start(arguments, format);
    safe_vsnprintfA(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string CStringUtils::stringReplace(std::string text, const std::string& oldText, const std::string& newText) {
    if (!oldText.empty()) {
        for (size_t at = 0; (at = text.find(oldText, at)) != text.npos; at += newText.size()) {
            text.replace(at, oldText.size(), newText);
        }
    }
    return text;
}

std::vector<std::string> CStringUtils::tokenize(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t end = 0; (end = text.find(delimiter, start)) != text.npos; start = end + 1) {
        pieces.push_back(text.substr(start, end - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void CStringUtils::EscapeXML(std::string& text) {
    for (const auto& [special, entity] : kXmlEntities) {
        text = stringReplace(std::move(text), special, entity);
    }
}

std::string CStringUtils::VpnSessionStateToString(STATE state, bool nameOnly) {
    return labelled(nameAt(kStateNames, static_cast<int>(state)), state, nameOnly);
}

std::string CStringUtils::VpnSessionSubstateToString(VPNCON_SUBSTATE substate, bool nameOnly) {
    const auto bits = static_cast<unsigned>(substate);
    const int index = std::popcount(bits) <= 1 ? static_cast<int>(std::bit_width(bits)) : -1;
    return labelled(nameAt(kSubstateNames, index), substate, nameOnly);
}

std::string CStringUtils::IpcMessageIdToString(IPC_MESSAGE_ID id, bool nameOnly) {
    return labelled(nameAt(kIpcMessageNames, static_cast<int>(id)), id, nameOnly);
}

std::string CStringUtils::TunnelScopeToString(VPN_TUNNEL_SCOPE scope, bool nameOnly) {
    return labelled(nameAt(kScopeNames, static_cast<int>(scope), "Undefined"), scope, nameOnly);
}
