// Takes URLs apart and puts them together. Percent-encoding is never decoded, and what is built is always https.
//
//     scheme://user:password@host:port/rest
//
// Only the host is required. The rest starts at the first "/", "?" or "#" after the scheme, and nothing in it
// bears on the other parts. The brackets of an IPv6 host may be written "%5B" and "%5D".
#pragma once

#include "wk_error.h"

#include <cstdint>

// Parts

/// An IPv6 host keeps its brackets.
VEXA_C_API int wk_url_gethost(char* out, size_t size, const char* url);
/// The length up to the first colon, even between brackets; -1 for null.
VEXA_C_API int wk_url_get_host_length(const char* url);
/// The number that the port text starts with; 0 when there is no port, no number or one above 65535.
VEXA_C_API uint16_t wk_url_getport(const char* url);
/// The rest, with any query; may be empty.
VEXA_C_API int wk_url_getpath(char* out, size_t size, const char* url);
VEXA_C_API int wk_url_get_user(char* out, size_t size, const char* url);
VEXA_C_API int wk_url_get_password(char* out, size_t size, const char* url);
/// What follows the last "/"; fails without one.
VEXA_C_API int wk_url_get_file_name(char* out, size_t size, const char* text);

// Building

/// Port 0 is left out. `path` is null, empty or starts with "/".
VEXA_C_API int wk_url_build(char* out, size_t size, const char* host, uint16_t port, const char* path);
/// The most characters that `wk_url_build` may need; 0 for a host with ":" or "/" and for a bad path.
VEXA_C_API size_t wk_url_get_build_length(const char* host, uint16_t port, const char* path);
/// The URL trimmed and rebuilt, without user and password. Fails for a port that is not a number up to 65535.
VEXA_C_API int wk_url_normalize(char* out, size_t size, const char* url);
/// The URL that `reference` means on the page `base`. Dot segments stay as they are. Fails as `wk_url_normalize` does
/// for the port of a URL that it rebuilds.
VEXA_C_API int wk_url_resolve(char* out, size_t size, const char* base, const char* reference);

// Questions. Schemes are compared with regard to case.

VEXA_C_API int wk_is_ipv6_url(const char* url);
VEXA_C_API int wk_is_ipv6_addr(const char* host);
VEXA_C_API int wk_url_is_https(const char* url);
VEXA_C_API int wk_url_is_http(const char* url);
VEXA_C_API int wk_url_is_http_or_https(const char* url);
VEXA_C_API int wk_url_is_absolute_path(const char* text);
VEXA_C_API int wk_url_is_relative(const char* text);
