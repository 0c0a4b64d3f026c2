// An XML document: parsed from a text or built node by node, and printed.
#pragma once

#include "XmlNode.h"

#include <memory>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch>
class xml_document;
}

/// Owns every node and text of the document, and frees none of them before it goes itself. Bad input never throws;
/// running out of memory does.
/// [one thread at a time, together with its handles]
class XmlDoc {
public:
    /// The deepest nesting of elements that `Parse` accepts. The parser and every walk of the tree recurse.
    static constexpr size_t kMaxDepth = 256;

    XmlDoc();
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    virtual ~XmlDoc();

    /// Appends a top-level element; nothing for a null name.
    virtual XmlNode AddElement(XmlText name);

    /// Replaces the document, which ends all its handles. A bad text leaves it empty, a null one as it was.
    /// End tags are not compared with their start tags, and a declaration is a nameless top-level node.
    virtual bool Parse(const char* text);

    /// The first top-level node of that name, or of any name for null.
    XmlNode FindRootElement(XmlText name);

    /// The first top-level node, one element a line, indented with tabs: well-formed XML whatever the texts hold
    /// (see XmlPrinter.h). Empty for an empty document.
    std::string ToString() const;

    /// A terminated copy that lives as long as the document's nodes.
    char* AllocString(XmlText text);
    /// Appends an element to `parent`; a nameless one for a null name.
    XmlNode CreateChildElement(XmlNode& parent, XmlText name);
    /// Changes the attribute in place, or appends it. False when an argument is null.
    bool SetAttribute(XmlText name, XmlText value, XmlNode& node);

private:
    friend class XmlNode;

    /// An element that is not yet part of the tree.
    XmlNode createElement(XmlText name);

    /// Parsing is done in place, so names and values point into this.
    std::vector<char> m_text;
    std::unique_ptr<rapidxml::xml_document<char>> m_pDocument;
};
