// How we use libxml2, which the host may be using too: its process-wide settings are neither changed nor relied on.
#pragma once

#include "Owner.h"

#include <libxml/parser.h>
#include <string_view>

namespace platform {

using XmlContext = Owner<xmlParserCtxt, xmlFreeParserCtxt>;

/// Call before making a context: the library's own first-use set-up is not safe on two threads at once.
/// It is never undone, since the host may still need it.
inline void prepareLibXml() {
    [[maybe_unused]] static const bool prepared = (xmlInitParser(), true);
}

/// Drops the defaults that a new context takes from the process. It then loads no external entity or DTD, never uses
/// the network, and keeps its limits on size and depth.
inline void confine(xmlParserCtxt& context) {
    // The call below adds to these bits but clears none.
    context.options = 0;
    xmlCtxtUseOptions(&context, XML_PARSE_NONET);
}

/// While it lives, libxml2 reports this thread's errors to our contexts' own callbacks or to nobody. Otherwise a
/// handler of the host would take them all, and those of the decoders would go to standard error.
class XmlErrorScope {
public:
    XmlErrorScope() {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, ignore);
    }
    XmlErrorScope(const XmlErrorScope&) = delete;
    XmlErrorScope& operator=(const XmlErrorScope&) = delete;
    ~XmlErrorScope() {
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
    }

private:
    static void ignore(void* /*context*/, const char* /*format*/, ...) {}

    xmlStructuredErrorFunc m_structured = xmlStructuredError;
    void* m_structuredContext = xmlStructuredErrorContext;
    xmlGenericErrorFunc m_generic = xmlGenericError;
    void* m_genericContext = xmlGenericErrorContext;
};

/// Empty for null.
inline std::string_view textOf(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace platform
