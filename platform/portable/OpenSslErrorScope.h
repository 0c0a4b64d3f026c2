// Keeps our failures out of OpenSSL's error queue.
#pragma once

#include <openssl/err.h>

/// The queue belongs to the host's thread, whose next TLS call would take what we left there for its own failure.
class OpenSslErrorScope {
public:
    OpenSslErrorScope() { ERR_set_mark(); }
    OpenSslErrorScope(const OpenSslErrorScope&) = delete;
    OpenSslErrorScope& operator=(const OpenSslErrorScope&) = delete;
    ~OpenSslErrorScope() { ERR_pop_to_mark(); }
};
