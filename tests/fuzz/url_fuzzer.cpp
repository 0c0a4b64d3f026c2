// A URL on the first line, and after it a reference that is resolved against it.
#include "Fuzzing.h"

#include "CFRef.h"
#include "CoreFoundationUtils.h"
#include "wk_process.h"
#include "wk_url.h"

#include <cstring>
#include <vector>

namespace {

/// The longest URL that the library builds, and sizes that cut nearly every result.
constexpr size_t kBufferSizes[] = {2084, 12, 1};

/// The text that `write(out, size)` gives; empty when it fails.
template <typename Write>
std::string resultOf(size_t size, Write write) {
    std::vector<char> buffer(size, '?');
    if (write(buffer.data(), size) != WK_SUCCESS) {
        return {};
    }
    fuzz::require(std::memchr(buffer.data(), '\0', size) != nullptr, "a result is terminated");
    return buffer.data();
}

void takeApart(const char* url, const char* reference, size_t bufferSize) {
    for (const auto operation : {wk_url_gethost, wk_url_getpath, wk_url_get_user, wk_url_get_password,
                                 wk_url_get_file_name, wk_url_normalize}) {
        resultOf(bufferSize, [&](char* out, size_t size) { return operation(out, size, url); });
    }
    resultOf(bufferSize, [&](char* out, size_t size) { return wk_url_resolve(out, size, url, reference); });
}

} // namespace

void fuzz::run(std::string_view input) {
    const std::string url{input.substr(0, input.find('\n'))};
    const std::string reference{input.substr(std::min(url.size() + 1, input.size()))};
    for (const size_t size : kBufferSizes) {
        takeApart(url.c_str(), reference.c_str(), size);
    }
    wk_url_get_host_length(url.c_str());
    wk_url_get_build_length(url.c_str(), wk_url_getport(url.c_str()), reference.c_str());
    wk_url_is_relative(reference.c_str());
    require(wk_launch_default_browser(url.c_str(), static_cast<uint32_t>(url.size())) != WK_SUCCESS,
            "no browser is within reach");

    const CFRef<CFStringRef> field{CFStringCreateWithCString(kCFAllocatorDefault, url.c_str(), kCFStringEncodingUTF8)};
    std::string server, user, password;
    CoreFoundationUtils::ParseIPCUConfigurationServerAddressField(field.get(), server, user, password);
}
