// A host that uses libxml2 itself, has its own error handler and has turned on all that loads external resources.
#pragma once

#include <libxml/parser.h>

namespace test {

/// Changes libxml2's defaults for the rest of the process, and counts the loads in place of making them.
struct CarelessXmlHost {
    CarelessXmlHost() {
        xmlSetExternalEntityLoader(load);
        xmlSetStructuredErrorFunc(this, [](void* host, auto*) { ++static_cast<CarelessXmlHost*>(host)->errors; });
        xmlSubstituteEntitiesDefault(1);
        xmlLoadExtDtdDefaultValue = XML_DETECT_IDS;
        xmlDoValidityCheckingDefaultValue = 1;
    }

    bool keptItsSettings() const {
        return xmlGetExternalEntityLoader() == load && xmlSubstituteEntitiesDefault(1) == 1 && xmlStructuredError &&
               xmlStructuredErrorContext == this;
    }

    static xmlParserInput* load(const char*, const char*, xmlParserCtxt*) {
        ++loads;
        return nullptr;
    }

    static inline int loads = 0;
    int errors = 0;
};

} // namespace test
