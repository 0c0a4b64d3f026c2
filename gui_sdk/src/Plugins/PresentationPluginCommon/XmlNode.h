// A handle on one node of an XML document.
#pragma once

#include "XmlText.h"

#include <string>

namespace rapidxml {
template <class Ch>
class xml_node;
}

class XmlDoc;

/// Owns nothing and is copied freely; valid while its document lives and until that is parsed again.
/// Names are compared exactly, and every text that is written is copied into the document. A null handle or a null
/// argument is never an error: lookups find nothing and writes do nothing.
class XmlNode {
public:
    using RawNode = rapidxml::xml_node<char>;

    XmlNode() = default;
    XmlNode(XmlDoc* document, RawNode* node) : m_pNode(node), m_pDocument(document) {}
    XmlNode(const XmlNode&) = default;
    XmlNode& operator=(const XmlNode&) = default;
    virtual ~XmlNode() = default;

    bool IsNull() const { return !m_pNode || !m_pDocument; }

    // The tree

    /// Appends an element; a nameless one for a null name.
    XmlNode AddChild(XmlText name);
    /// A null name matches every node.
    XmlNode FirstChild(XmlText name = nullptr) const;
    XmlNode NextSibling(XmlText name = nullptr) const;
    /// The parent of a top-level node is the nameless document node.
    XmlNode Parent() const;

    /// Calls `visit(XmlNode)` for this node and all below it, in document order.
    template <typename Visit>
    void ForEachInSubtree(const Visit& visit) const {
        if (IsNull()) {
            return;
        }
        visit(*this);
        for (XmlNode child = FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            child.ForEachInSubtree(visit);
        }
    }

    // Name, value and attributes. Of two attributes with one name, only the first is ever meant.

    std::string GetName() const;
    void SetName(XmlText name);
    /// The first run of text in the element, untrimmed.
    std::string GetValue() const;
    void SetValue(XmlText value);

    /// Empty for an attribute that is absent or empty; `found` tells which.
    std::string GetAttribute(XmlText name, bool* found = nullptr) const;
    /// Changes the attribute in place, or appends it. Returns this handle, for chaining.
    XmlNode& SetAttribute(XmlText name, XmlText value);
    bool RemoveAttribute(XmlText name);

    // Copies, also between documents and within one subtree

    /// Appends copies of `source` and of the siblings after it.
    void CopyFrom(const XmlNode& source);
    /// `CopyContent`, and appends copies of the source's children.
    static void CopySubtree(XmlNode& target, const XmlNode& source);
    /// Replaces the target's name, value and attributes. A null source empties them.
    static void CopyContent(XmlNode& target, const XmlNode& source);

protected:
    /// The name without a copy; valid as long as the handle.
    std::string_view name() const;

private:
    friend class XmlDoc;

    XmlNode firstNamed(RawNode* candidate, XmlText name) const;

    RawNode* m_pNode = nullptr;
    XmlDoc* m_pDocument = nullptr;
};
