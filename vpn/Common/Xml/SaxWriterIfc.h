// The interface of a writer that builds an XML document from a sequence of events.
#pragma once

#include "SecureString.h"

#include <list>
#include <utility>

/// The caller keeps the order: `startDocument`, properly nested elements and text, `endDocument`, and then
/// `writeDocument` or `getDocument`. Results are 0 or a suite code.
class VEXA_API SaxWriterIfc {
public:
    /// Names and values, in the order in which they are written.
    using Attributes = std::list<std::pair<std::string, std::string>>;

    virtual ~SaxWriterIfc() = default;

    /// Starts afresh with the root's start tag. `attributes` may be null, here and below.
    virtual long startDocument(const Attributes* attributes) = 0;
    /// Names and attribute values are written as they are: the caller escapes them.
    virtual long startElement(const std::string& name, const Attributes* attributes) = 0;
    /// The text needs no escaping.
    virtual long characters(const std::string& text) = 0;
    virtual long endElement(const std::string& name) = 0;
    virtual long endDocument() = 0;
    virtual long writeDocument() = 0;
    /// The text so far, which stays the writer's.
    virtual SecureString<std::string>& getDocument() = 0;
};
