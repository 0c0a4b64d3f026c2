// Opens a URL in the default browser.
#include "wk_process.h"

#include "CFRef.h"
#include "wk_log.h"
#include "wk_string.h"
#include "wk_url.h"

#include <CoreServices/CoreServices.h>

namespace {

constexpr size_t kUrlSize = 2084;

int openInBrowser(const WkLogSite& site, CFURLRef url) {
    const void* values[] = {url};
    const CFRef<CFArrayRef> urls{CFArrayCreate(kCFAllocatorDefault, values, 1, nullptr)};
    if (!urls) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "CFArrayCreate failed");
        return WK_FAILURE;
    }
    FSRef browser{};
    if (const OSStatus status = LSGetApplicationForURL(url, kLSRolesAll, &browser, nullptr)) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "LSGetApplicationForURL failed (%d)", status);
        return WK_FAILURE;
    }
    const LSApplicationParameters parameters{.version = 0, .flags = kLSLaunchDefaults, .application = &browser};
    if (const OSStatus status = LSOpenURLsWithRole(urls.get(), kLSRolesAll, nullptr, &parameters, nullptr, 0)) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "LSOpenURLsWithRole failed (%d)", status);
        return WK_FAILURE;
    }
    return WK_SUCCESS;
}

} // namespace

int wk_launch_default_browser(const char* url, uint32_t length) {
    if (!url) {
        return WK_FAILURE;
    }
    char complete[kUrlSize] = "";
    size_t prefixLength = 0;
    if (wk_url_is_http_or_https(url) != WK_SUCCESS) {
        WK_LOG_WARN("url is not complete");
        prefixLength = wk_strlcpyA(complete, "http://", sizeof complete);
    }
    if (wk_strlcpyA(complete + prefixLength, url, sizeof complete - prefixLength) < length) {
        WK_LOG_WARN("did not copy all of URL");
    }
    const CFRef<CFStringRef> text{CFStringCreateWithCString(kCFAllocatorDefault, complete, kCFStringEncodingASCII)};
    if (!text) {
        WK_LOG_ERROR("CFStringCreateWithCString failed");
        return WK_FAILURE;
    }
    const CFRef<CFURLRef> parsed{CFURLCreateWithString(kCFAllocatorDefault, text.get(), nullptr)};
    if (!parsed) {
        WK_LOG_ERROR("CFURLCreateWithString failed");
        return WK_FAILURE;
    }
    return openInBrowser(__func__, parsed.get());
}
