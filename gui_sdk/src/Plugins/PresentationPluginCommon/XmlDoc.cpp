// Parsing, building and printing of documents.
#include "XmlDoc.h"

#include "RawXml.h"
#include "XmlNesting.h"
#include "XmlPrinter.h"

#include <cstring>

namespace {

// Keeps one rapidxml tree and gives out handles on it. Text comes in two ways: `Parse` copies its
// input into `m_text`, and the parsed names and values point into that buffer, while `AllocString`
// copies what is written later into the tree's own memory pool. A new element is made detached by
// `createElement` and joined to its parent by `CreateChildElement`.
constexpr int kParseFlags = rapidxml::parse_no_data_nodes | rapidxml::parse_declaration_node;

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
    // The terminator is copied too, since the parser stops at it. The earlier buffer goes here, so
    // the old nodes must not be read before `parse` or `clear` drops them.
    m_text = std::vector<char>(text, text + std::strlen(text) + 1);
    try {
        if (!nestsDeeperThan(m_text.data(), kMaxDepth)) {
            m_pDocument->parse<kParseFlags>(m_text.data());
            return true;
        }
    } catch (const rapidxml::parse_error&) {
        // The result says all that callers want to know.
    }
    // Reached by a text that nests too deep and by one that does not parse, which can leave half a
    // tree behind.
    m_pDocument->clear();
    return false;
}

XmlNode XmlDoc::FindRootElement(XmlText name) {
    return XmlNode(this, m_pDocument.get()).FirstChild(name);
}

std::string XmlDoc::ToString() const {
    std::string text;
    if (const raw_xml::Node* top = m_pDocument->first_node()) {
        printXml(*top, text);
    }
    return text;
}

char* XmlDoc::AllocString(XmlText text) {
    const std::string_view source = text.view();
    // Without a source, rapidxml only reserves the space.
    char* copy = m_pDocument->allocate_string(nullptr, source.size() + 1);
    // `copy` returns the count it wrote: for "abc" that is 3, and the zero lands at index 3.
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
