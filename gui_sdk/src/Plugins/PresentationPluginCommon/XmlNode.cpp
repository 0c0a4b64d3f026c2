// Reading, changing and copying nodes.
#include "XmlNode.h"

#include "RawXml.h"
#include "XmlDoc.h"

#include <vector>

// Moves through a tree and changes it by way of handles that pair a raw node with its document.
// Reads go straight to the raw node; names and values to be written are first copied by the
// document. Copying is recursive: `CopyFrom` makes a detached element for each sibling,
// `CopySubtree` fills it by calling `CopyFrom` for the children, and `CopyContent` then sets name,
// value and attributes.
XmlNode XmlNode::AddChild(XmlText name) {
    return IsNull() ? XmlNode() : m_pDocument->CreateChildElement(*this, name);
}

XmlNode XmlNode::FirstChild(XmlText name) const {
    return IsNull() ? XmlNode() : firstNamed(m_pNode->first_node(), name);
}

XmlNode XmlNode::NextSibling(XmlText name) const {
    // rapidxml does not keep the sibling pointers of a node without a parent.
    return IsNull() || !m_pNode->parent() ? XmlNode() : firstNamed(m_pNode->next_sibling(), name);
}

XmlNode XmlNode::Parent() const {
    // The document node has no parent, so a climb ends there with a null handle.
    return IsNull() ? XmlNode() : XmlNode(m_pDocument, m_pNode->parent());
}

std::string XmlNode::GetName() const {
    return std::string(name());
}

void XmlNode::SetName(XmlText name) {
    if (!IsNull() && !name.isNull()) {
        m_pNode->name(m_pDocument->AllocString(name), name.view().size());
    }
}

std::string XmlNode::GetValue() const {
    return IsNull() ? std::string() : std::string(raw_xml::valueOf(*m_pNode));
}

void XmlNode::SetValue(XmlText value) {
    if (!IsNull() && !value.isNull()) {
        m_pNode->value(m_pDocument->AllocString(value), value.view().size());
    }
}

std::string XmlNode::GetAttribute(XmlText name, bool* found) const {
    const auto* attribute = IsNull() || name.isNull() ? nullptr : raw_xml::findAttribute(*m_pNode, name.view());
    if (found) {
        *found = attribute != nullptr;
    }
    // `XmlText` cuts the value at its first zero byte.
    return attribute ? std::string(XmlText(raw_xml::valueOf(*attribute)).view()) : std::string();
}

XmlNode& XmlNode::SetAttribute(XmlText name, XmlText value) {
    if (!IsNull()) {
        m_pDocument->SetAttribute(name, value, *this);
    }
    return *this;
}

bool XmlNode::RemoveAttribute(XmlText name) {
    auto* attribute = IsNull() || name.isNull() ? nullptr : raw_xml::findAttribute(*m_pNode, name.view());
    if (attribute) {
        m_pNode->remove_attribute(attribute);
    }
    return attribute != nullptr;
}

void XmlNode::CopyFrom(const XmlNode& source) {
    if (IsNull()) {
        return;
    }
    // This node may lie among the originals, so no copy joins the tree before all are made.
    std::vector<XmlNode> copies;
    // Appending at once could go on forever: for a node with children x and y,
    // `CopyFrom(FirstChild())` would keep meeting its own copies. As it is, the node ends with x,
    // y, x, y.
    for (XmlNode original = source; !original.IsNull(); original = original.NextSibling()) {
        // The element comes from this node's document, so the copy does not depend on the source's
        // document.
        CopySubtree(copies.emplace_back(m_pDocument->createElement(nullptr)), original);
    }
    for (const XmlNode& copy : copies) {
        m_pNode->append_node(copy.m_pNode);
    }
}

void XmlNode::CopySubtree(XmlNode& target, const XmlNode& source) {
    if (!source.IsNull()) {
        // Children go first: if the target lies inside the source, the copies still show it with
        // its old content.
        target.CopyFrom(source.FirstChild());
        CopyContent(target, source);
    }
}

void XmlNode::CopyContent(XmlNode& target, const XmlNode& source) {
    // A node copied onto itself would lose its attributes below before they are read.
    if (target.IsNull() || target.m_pNode == source.m_pNode) {
        return;
    }
    // An empty view makes an `XmlText` that is empty but not null, so a null source does clear the
    // name instead of being ignored.
    target.SetName(source.name());
    target.SetValue(source.GetValue());
    target.m_pNode->remove_all_attributes();
    const auto* attribute = source.IsNull() ? nullptr : source.m_pNode->first_attribute();
    for (; attribute; attribute = attribute->next_attribute()) {
        target.SetAttribute(raw_xml::nameOf(*attribute), raw_xml::valueOf(*attribute));
    }
}

std::string_view XmlNode::name() const {
    return IsNull() ? std::string_view() : raw_xml::nameOf(*m_pNode);
}

XmlNode XmlNode::firstNamed(RawNode* candidate, XmlText name) const {
    // A null name stops at the first candidate. When none matches, the result holds a null node
    // and so is a null handle.
    while (candidate && !name.isNull() && raw_xml::nameOf(*candidate) != name.view()) {
        candidate = candidate->next_sibling();
    }
    return {m_pDocument, candidate};
}
