// The receiver of an XML document's events.
#pragma once

#include "Export.h"

#include <string>

/// The events come in document order. Their texts are UTF-8 and valid only during the call.
/// [the parsing thread]
class VEXA_API XmlMgr {
public:
    virtual ~XmlMgr() = default;

    virtual void addElement(const std::string& name) = 0;
    virtual void endElement(const std::string& name) = 0;
    /// One chunk of text. An element's text may come in several, and the white space between elements comes too.
    virtual void setElementValue(const std::string& text) = 0;
    /// An attribute of the element just added.
    virtual void addAttribute(const std::string& name, const std::string& value) = 0;
};
