// How we use libxml2, which the host may be using too: its process-wide settings are neither changed nor relied on.
#pragma once

#include "Owner.h"

#include <libxml/parser.h>
#include <string_view>

namespace platform {

using XmlContext = Owner<xmlParserCtxt, xmlFreeParserCtxt>;

/// Options replace the defaults that a context takes from the process, so what is missing here is off: loading
/// external entities and DTDs, and lifting the limits on size and depth.
constexpr int kSafeXmlOptions = XML_PARSE_NONET;

/// Call before making a context: the library's own first-use set-up is not safe on two threads at once.
/// It is never undone, since the host may still need it.
inline void prepareLibXml() {
    [[maybe_unused]] static const bool prepared = (xmlInitParser(), true);
}

/// Empty for null.
inline std::string_view textOf(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace platform
