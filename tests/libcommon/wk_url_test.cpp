#include "wk_url.h"

#include "LogCapture.h"
#include "Sandbox.h"

namespace {

constexpr char kFailed[] = "(failed)";

/// The text that `operation` writes, given its arguments after the buffer and its size.
template <typename Operation, typename... Arguments>
std::string textOf(Operation operation, Arguments... arguments) {
    char out[256];
    return operation(out, sizeof out, arguments...) == 0 ? out : kFailed;
}

TEST(Url, PartsAreTakenFromBeforeTheRestAlone) {
    const struct {
        const char* url;
        const char* user;
        const char* password;
        const char* host;
        int port;
        const char* rest;
    } cases[] = {
        {"https://ann:se:cret@h:8443/x?y", "ann", "se:cret", "h", 8443, "/x?y"},
        {"https://ann@h", "ann", kFailed, "h", 0, ""},
        {"h:81/x", kFailed, kFailed, "h", 81, "/x"},
        {"https://h/a:b", kFailed, kFailed, "h", 0, "/a:b"},
        {"https://good/x@evil", kFailed, kFailed, "good", 0, "/x@evil"},
        {"https://good?u:p@evil:1", kFailed, kFailed, "good", 0, "?u:p@evil:1"},
        {"https://good#@evil", kFailed, kFailed, "good", 0, "#@evil"},
        {"good/?next=http://evil", kFailed, kFailed, "good", 0, "/?next=http://evil"},
        {"https://h:1/[a]", kFailed, kFailed, "h", 1, "/[a]"},
        {"https://h:65535", kFailed, kFailed, "h", 65535, ""},
        {"https://h:65536", kFailed, kFailed, "h", 0, ""},
        {"https://h:100000", kFailed, kFailed, "h", 0, ""},
        {"https://h:http", kFailed, kFailed, "h", 0, ""},
        {"https://h:80x/y", kFailed, kFailed, "h", 80, "/y"}, // The number that the port starts with.
        {"https://[fe80::1]:8443/x", kFailed, kFailed, "[fe80::1]", 8443, "/x"},
        {"https://[::1]/x", kFailed, kFailed, "[::1]", 0, "/x"},
        {"https://%5bfe80::1%5D:8443/x", kFailed, kFailed, "%5bfe80::1%5D", 8443, "/x"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.url);
        EXPECT_EQ(textOf(wk_url_get_user, expected.url), expected.user);
        EXPECT_EQ(textOf(wk_url_get_password, expected.url), expected.password);
        EXPECT_EQ(textOf(wk_url_gethost, expected.url), expected.host);
        EXPECT_EQ(wk_url_getport(expected.url), expected.port);
        EXPECT_EQ(textOf(wk_url_getpath, expected.url), expected.rest);
    }
    EXPECT_EQ(wk_url_get_host_length("https://ann@host/a:b"), 4);
    EXPECT_EQ(wk_url_get_host_length(std::string(300, 'h').c_str()), 256);
    EXPECT_EQ(wk_url_get_host_length((std::string(300, 'h') + "/").c_str()), 300);
    EXPECT_EQ(textOf(wk_url_get_file_name, "https://h/a/b.html"), "b.html");
    EXPECT_EQ(textOf(wk_url_get_file_name, "b.html"), kFailed);

    char small[4];
    EXPECT_EQ(wk_url_gethost(small, sizeof small, "https://example"), 0);
    EXPECT_STREQ(small, "exa");
}

TEST(Url, BuildsHttps) {
    EXPECT_EQ(textOf(wk_url_build, "[::1]", 443, "/a"), "https://[::1]:443/a");
    EXPECT_EQ(textOf(wk_url_build, "h", 0, nullptr), "https://h");
    EXPECT_EQ(textOf(wk_url_build, "h:1", 0, "/"), kFailed);
    EXPECT_EQ(textOf(wk_url_build, "h/", 0, "/"), kFailed);
    EXPECT_EQ(textOf(wk_url_build, "h", 0, "a"), kFailed);
    EXPECT_EQ(wk_url_get_build_length("host", 1, "/a"), 20U);
    EXPECT_EQ(wk_url_get_build_length("[::1]", 1, "/a"), 0U);

    EXPECT_EQ(textOf(wk_url_normalize, "  http://user@h:8080/a?b  "), "https://h:8080/a?b");
    EXPECT_EQ(textOf(wk_url_normalize, "http://h?q=1"), "https://h/?q=1");
    EXPECT_EQ(textOf(wk_url_normalize, " \t"), kFailed);
    EXPECT_EQ(textOf(wk_url_normalize, "https://h:/x"), "https://h/x") << "an empty port is none";
    for (const char* url : {"https://h:99999/x", "https://h:65536", "https://h:-1/x", "https://h:+80/x",
                            "https://h:80x/y", "https://[::1]:http/x"}) {
        EXPECT_EQ(textOf(wk_url_normalize, url), kFailed) << url << ": fails rather than drop the port";
    }
}

TEST(Url, ResolvesReferences) {
    const char* const cases[][3] = {
        {"https://h/a/b.html", "c.html", "https://h/a/c.html"},
        {"https://h/a/b?next=/x/y", "c", "https://h/a/c"},
        {"https://h", "c", "https://h/c"},
        {"https://h?x/y", "c", "https://h/c"},
        {"http://u@h:81/a/b", "/d", "https://h:81/d"},
        {"https://h/a", "http://x:81/y", "https://x:81/y"},
        {"https://h/a", "https://u@x/y", "https://u@x/y"},
        {"h", "c", kFailed},
        {"https://h:99999/a/b", "/d", kFailed},
        {"https://h/a", "http://x:99999/y", kFailed},
        {"https://h:99999/a/b", "c", "https://h:99999/a/c"},
    };
    for (const auto& [base, reference, expected] : cases) {
        EXPECT_EQ(textOf(wk_url_resolve, base, reference), expected) << base << " + " << reference;
    }
}

TEST(Url, RecognisesSchemesAndIpv6) {
    for (const char* address : {"::", "1:2:3", "1:2:3:4:5:6:7:8:9", "[::1]", "%5B::1%5d"}) {
        EXPECT_EQ(wk_is_ipv6_addr(address), 0) << address;
    }
    for (const char* address : {"", "1:2", "1:2:3:4:5:6:7:8:9:a", "[::1", "%5b::1"}) {
        EXPECT_EQ(wk_is_ipv6_addr(address), -1) << address;
    }
    for (const char* url : {"https://h/p?q=%5B1%5D", "https://h/[1]", "[::1]", "https://]h["}) {
        EXPECT_EQ(wk_is_ipv6_url(url), -1) << url;
    }
    EXPECT_EQ(wk_url_is_http_or_https("http://h"), 0);
    EXPECT_EQ(wk_url_is_http_or_https("HTTPS://h"), -1);
    EXPECT_EQ(wk_url_is_relative(""), 0);
    EXPECT_EQ(wk_url_is_relative("/a"), -1);
    EXPECT_EQ(wk_url_is_relative("https://h"), -1);

    const test::LogCapture log;
    textOf(wk_url_gethost, "https://[::1]");
    EXPECT_THAT(log.records(), testing::ElementsAre("debug wk_is_ipv6_url: Found IPV6 addr",
                                                    "debug wk_url_gethost: url has an IPV6 address",
                                                    "debug wk_url_gethost: Found ending bracket"));
}

} // namespace
