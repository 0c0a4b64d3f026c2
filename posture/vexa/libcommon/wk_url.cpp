// URL parsing and building.
#include "wk_url.h"

#include "wk_log.h"
#include "wk_string.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

using std::string_view;
constexpr size_t kNowhere = string_view::npos;

constexpr size_t kUrlSize = 2084;
constexpr size_t kHostSize = 256;
constexpr string_view kHttps = "https://";
constexpr string_view kHttp = "http://";
constexpr string_view kSchemeEnd = "://";
constexpr char kRestStart[] = "/?#";

struct UrlParts {
    bool hasScheme = false;
    std::optional<string_view> userInfo;
    string_view hostAndPort;
    string_view rest;
};

UrlParts split(string_view url) {
    UrlParts parts;
    const size_t schemeEnd = url.find(kSchemeEnd);
    parts.hasScheme = schemeEnd < url.find_first_of(kRestStart);
    if (parts.hasScheme) {
        url.remove_prefix(schemeEnd + kSchemeEnd.size());
    }
    parts.hostAndPort = url.substr(0, url.find_first_of(kRestStart));
    parts.rest = url.substr(parts.hostAndPort.size());
    if (const size_t at = parts.hostAndPort.find('@'); at != kNowhere) {
        parts.userInfo = parts.hostAndPort.substr(0, at);
        parts.hostAndPort.remove_prefix(at + 1);
    }
    return parts;
}

/// The position just after the first of `spellings` that occurs in `text`.
size_t findEnd(string_view text, std::initializer_list<string_view> spellings, size_t from = 0) {
    for (const string_view spelling : spellings) {
        if (const size_t at = text.find(spelling, from); at != kNowhere) {
            return at + spelling.size();
        }
    }
    return kNowhere;
}

size_t endOfIpv6Host(string_view hostAndPort) {
    return findEnd(hostAndPort, {"]", "%5D", "%5d"});
}

/// Only a host that no delimiter ends is cut.
string_view plainHost(const UrlParts& parts) {
    const size_t colon = parts.hostAndPort.find(':');
    return parts.hostAndPort.substr(0, colon == kNowhere && parts.rest.empty() ? kHostSize : colon);
}

bool contains(string_view text, char c) {
    return text.find(c) != kNowhere;
}

bool isValidPath(const char* path) {
    return wk_is_null_or_empty(path) || *path == '/';
}

int copyOut(char* out, size_t size, string_view text) {
    if (!out || size == 0) {
        return WK_FAILURE;
    }
    const size_t length = std::min(text.size(), size - 1);
    std::char_traits<char>::move(out, text.data(), length);
    out[length] = '\0';
    return WK_SUCCESS;
}

/// The text after the colon of the port, up to the path; empty when there is none, or when an IPv6 host has no
/// closing bracket.
string_view portTextOf(const WkLogSite& site, const char* url) {
    const string_view hostAndPort = split(url).hostAndPort;
    const size_t searchFrom = wk_is_ipv6_url(url) == WK_SUCCESS ? endOfIpv6Host(hostAndPort) : 0;
    if (searchFrom == kNowhere) {
        WK_LOG_AT(site, WK_LEVEL_WARN, "No matching bracket for ipv6 url");
        return {};
    }
    const size_t colon = hostAndPort.find(':', searchFrom);
    return colon == kNowhere ? string_view{} : hostAndPort.substr(colon + 1);
}

/// The port for a rebuilt URL: 0 for none, or nothing when its text is not wholly a number from 0 to 65535.
std::optional<uint16_t> wholePortOf(const WkLogSite& site, const char* url) {
    const string_view digits = portTextOf(site, url);
    uint16_t port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    const bool isNumber = error == std::errc{} && end == digits.data() + digits.size();
    return digits.empty() || isNumber ? std::optional{port} : std::nullopt;
}

/// An https URL with the host and port of `url`, followed by `rest`. Fails rather than drop a port that it cannot
/// read, since the URL would then name another one.
int rebuild(const WkLogSite& site, char* out, size_t size, const char* url, string_view rest) {
    const std::optional<uint16_t> port = wholePortOf(site, url);
    if (!port) {
        return WK_FAILURE;
    }
    char host[kHostSize];
    wk_url_gethost(host, sizeof host, url);
    std::string path{rest};
    if (!path.empty() && !path.starts_with('/')) {
        path.insert(path.begin(), '/');
    }
    return wk_url_build(out, size, host, *port, path.c_str());
}

} // namespace

int wk_url_gethost(char* out, size_t size, const char* url) {
    if (!out || size == 0 || !url) {
        return WK_FAILURE;
    }
    const UrlParts parts = split(url);
    if (wk_is_ipv6_url(url) != WK_SUCCESS) {
        return copyOut(out, size, plainHost(parts));
    }
    WK_LOG_DEBUG("url has an IPV6 address");
    const size_t end = endOfIpv6Host(parts.hostAndPort);
    if (end != kNowhere) {
        WK_LOG_DEBUG("Found ending bracket");
    }
    return copyOut(out, size, parts.hostAndPort.substr(0, end));
}

int wk_url_get_host_length(const char* url) {
    return url ? static_cast<int>(plainHost(split(url)).size()) : -1;
}

uint16_t wk_url_getport(const char* url) {
    if (!url) {
        return 0;
    }
    const string_view digits = portTextOf(__func__, url);
    uint16_t port = 0; // Stays 0 when the text starts with no number, or with one out of range.
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return port;
}

int wk_url_getpath(char* out, size_t size, const char* url) {
    return url ? copyOut(out, size, split(url).rest) : WK_FAILURE;
}

int wk_url_get_user(char* out, size_t size, const char* url) {
    const auto userInfo = url ? split(url).userInfo : std::nullopt;
    return userInfo ? copyOut(out, size, userInfo->substr(0, userInfo->find(':'))) : WK_FAILURE;
}

int wk_url_get_password(char* out, size_t size, const char* url) {
    const string_view userInfo = url ? split(url).userInfo.value_or("") : "";
    const size_t colon = userInfo.find(':');
    return colon == kNowhere ? WK_FAILURE : copyOut(out, size, userInfo.substr(colon + 1));
}

int wk_url_get_file_name(char* out, size_t size, const char* text) {
    const size_t slash = text ? string_view(text).rfind('/') : kNowhere;
    return slash == kNowhere ? WK_FAILURE : copyOut(out, size, text + slash + 1);
}

int wk_url_build(char* out, size_t size, const char* host, uint16_t port, const char* path) {
    if (!host || contains(host, '/') || (contains(host, ':') && wk_is_ipv6_addr(host) != WK_SUCCESS) ||
        !isValidPath(path)) {
        return WK_FAILURE;
    }
    std::string url = std::string(kHttps) + host;
    if (port != 0) {
        url += ':' + std::to_string(port);
    }
    return copyOut(out, size, url.append(path ? path : ""));
}

size_t wk_url_get_build_length(const char* host, uint16_t port, const char* path) {
    constexpr string_view kLongestPort = ":65535";
    if (!host || contains(host, ':') || contains(host, '/') || !isValidPath(path)) {
        return 0;
    }
    return kHttps.size() + wk_strnlenA(host, kUrlSize) + (port != 0 ? kLongestPort.size() : 0) +
           wk_strnlenA(path, WK_MAX_PATH);
}

int wk_url_normalize(char* out, size_t size, const char* url) {
    char copy[kUrlSize] = "";
    wk_strlcpyA(copy, url, sizeof copy);
    const char* trimmed = wk_strtrimA(copy);
    return trimmed ? rebuild(__func__, out, size, trimmed, split(trimmed).rest) : WK_FAILURE;
}

int wk_url_resolve(char* out, size_t size, const char* base, const char* reference) {
    if (!base || !reference) {
        return WK_FAILURE;
    }
    size = std::min(size, kUrlSize);
    if (wk_url_is_https(reference) == WK_SUCCESS) {
        return copyOut(out, size, reference);
    }
    if (wk_url_is_http(reference) == WK_SUCCESS) {
        return rebuild(__func__, out, size, reference, split(reference).rest);
    }
    if (wk_url_is_absolute_path(reference) == WK_SUCCESS) {
        return rebuild(__func__, out, size, base, reference);
    }
    const UrlParts parts = split(base);
    const string_view path = parts.rest.substr(0, parts.rest.find_first_of("?#"));
    if (path.empty() && !parts.hasScheme) {
        return WK_FAILURE;
    }
    std::string url{base, parts.rest.data()};
    url += path.empty() ? "/" : path.substr(0, path.rfind('/') + 1);
    return copyOut(out, size, url.append(reference));
}

int wk_is_ipv6_url(const char* url) {
    const UrlParts parts = split(url ? url : "");
    if (!parts.hasScheme) {
        return WK_FAILURE;
    }
    const string_view host = parts.hostAndPort;
    if (host.find(']', host.find('[')) != kNowhere) {
        WK_LOG_DEBUG("Found IPV6 addr");
        return WK_SUCCESS;
    }
    return wk_result(findEnd(host, {"%5D", "%5d"}, findEnd(host, {"%5B", "%5b"})) != kNowhere);
}

int wk_is_ipv6_addr(const char* host) {
    const string_view text = host ? host : "";
    if (text.starts_with('[') && !text.ends_with(']')) {
        return WK_FAILURE;
    }
    if ((text.starts_with("%5B") || text.starts_with("%5b")) && !text.ends_with("%5D") && !text.ends_with("%5d")) {
        return WK_FAILURE;
    }
    const auto colons = std::ranges::count(text, ':');
    return wk_result(text.find("::") != kNowhere || (colons >= 2 && colons <= 8));
}

int wk_url_is_https(const char* url) {
    return wk_result(url && string_view(url).starts_with(kHttps));
}

int wk_url_is_http(const char* url) {
    return wk_result(url && string_view(url).starts_with(kHttp));
}

int wk_url_is_http_or_https(const char* url) {
    return wk_result(wk_url_is_http(url) == WK_SUCCESS || wk_url_is_https(url) == WK_SUCCESS);
}

int wk_url_is_absolute_path(const char* text) {
    return wk_result(text && *text == '/');
}

int wk_url_is_relative(const char* text) {
    return wk_result(text && *text != '/' && wk_url_is_http_or_https(text) != WK_SUCCESS);
}
