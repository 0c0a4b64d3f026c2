// Parsing, building and printing of documents.
#include "XmlDoc.h"

#include "RawXml.h"
#include "XmlNesting.h"

#include <rapidxml_print.hpp>

#include <cstring>

namespace {

constexpr int kParseFlags = rapidxml::parse_no_data_nodes | rapidxml::parse_declaration_node;

/// The most bytes that printing `node` can take, so that the printer writes through a plain pointer.
size_t printedSizeBound(const raw_xml::Node& node, size_t indent) {
    constexpr size_t kLongestEntity = std::string_view("&quot;").size();
    constexpr size_t kNodeMarkup = std::string_view("<?xml?>\n").size(); // More than an element's "<>\n</>\n".
    constexpr size_t kAttributeMarkup = std::string_view(" =''").size();

    size_t size = kNodeMarkup + 2 * (indent + node.name_size()) + kLongestEntity * node.value_size();
    for (const auto* attribute = node.first_attribute(); attribute; attribute = attribute->next_attribute()) {
        size += kAttributeMarkup + attribute->name_size() + kLongestEntity * attribute->value_size();
    }
    for (const auto* child = node.first_node(); child; child = child->next_sibling()) {
        size += printedSizeBound(*child, indent + 1);
    }
    return size;
}

} // namespace

XmlDoc::XmlDoc() : m_pDocument(std::make_unique<rapidxml::xml_document<char>>()) {}

XmlDoc::~XmlDoc() = default;

XmlNode XmlDoc::AddElement(XmlText name) {
    XmlNode top{this, m_pDocument.get()};
    return name.isNull() ? XmlNode() : CreateChildElement(top, name);
}

bool XmlDoc::Parse(const char* text) {
    if (!text) {
        return false;
    }
    m_text = std::vector<char>(text, text + std::strlen(text) + 1);
    try {
        if (!nestsDeeperThan(m_text.data(), kMaxDepth)) {
            m_pDocument->parse<kParseFlags>(m_text.data());
            return true;
        }
    } catch (const rapidxml::parse_error&) {
        // The result says all that callers want to know.
    }
    m_pDocument->clear();
    return false;
}

XmlNode XmlDoc::FindRootElement(XmlText name) {
    return XmlNode(this, m_pDocument.get()).FirstChild(name);
}

std::string XmlDoc::ToString() const {
    const raw_xml::Node* top = m_pDocument->first_node();
    if (!top) {
        return {};
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(printedSizeBound(*top, 0));
    return {buffer.get(), rapidxml::print(buffer.get(), *top)};
}

char* XmlDoc::AllocString(XmlText text) {
    const std::string_view source = text.view();
    char* copy = m_pDocument->allocate_string(nullptr, source.size() + 1);
    copy[source.copy(copy, source.size())] = '\0';
    return copy;
}

XmlNode XmlDoc::CreateChildElement(XmlNode& parent, XmlText name) {
    if (parent.IsNull()) {
        return {};
    }
    XmlNode child = createElement(name);
    parent.m_pNode->append_node(child.m_pNode);
    return child;
}

bool XmlDoc::SetAttribute(XmlText name, XmlText value, XmlNode& node) {
    if (name.isNull() || value.isNull() || node.IsNull()) {
        return false;
    }
    raw_xml::Attribute* attribute = raw_xml::findAttribute(*node.m_pNode, name.view());
    if (!attribute) {
        attribute = m_pDocument->allocate_attribute();
        attribute->name(AllocString(name), name.view().size());
        node.m_pNode->append_attribute(attribute);
    }
    attribute->value(AllocString(value), value.view().size());
    return true;
}

XmlNode XmlDoc::createElement(XmlText name) {
    raw_xml::Node* element = m_pDocument->allocate_node(rapidxml::node_element);
    element->name(AllocString(name), name.view().size());
    return {this, element};
}
