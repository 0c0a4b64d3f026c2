// Building the lookup tree from tinyxml2's document, and the lookups.
#include "XmlMap.h"

#include <tinyxml2.h>

#include <map>
#include <utility>

struct XmlMapNode {
    template <typename T>
    using ByName = std::multimap<std::string, T, std::less<>>;
    using Attributes = std::map<std::string, std::string, std::less<>>;

    explicit XmlMapNode(const tinyxml2::XMLElement& parent);

    ByName<std::string> m_mapValues;
    ByName<std::unique_ptr<XmlMapNode>> m_mapChildren;
    ByName<Attributes> m_mapAttributes;
};

namespace {

XmlMapNode::Attributes attributesOf(const tinyxml2::XMLElement& element) {
    XmlMapNode::Attributes attributes;
    for (const auto* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        attributes.emplace(attribute->Name(), attribute->Value());
    }
    return attributes;
}

/// The range of the entries called `name` in one of the maps of `node`, which may be null.
template <typename Map>
auto entries(const XmlMapNode* node, Map XmlMapNode::*map, std::string_view name) {
    using Iterator = typename Map::const_iterator;
    return node ? (node->*map).equal_range(name) : std::pair<Iterator, Iterator>();
}

template <typename Map>
bool holds(const XmlMapNode* node, Map XmlMapNode::*map, std::string_view name) {
    return node && (node->*map).contains(name);
}

template <typename Map>
auto requiredEntries(const XmlMapNode* node, Map XmlMapNode::*map, std::string_view name) {
    const auto range = entries(node, map, name);
    if (range.first == range.second) {
        throw XmlMapException(XmlMapException::MissingKey, name);
    }
    return range;
}

} // namespace

// tinyxml2 refuses deeply nested texts, which bounds this recursion.
XmlMapNode::XmlMapNode(const tinyxml2::XMLElement& parent) {
    for (const auto* element = parent.FirstChildElement(); element; element = element->NextSiblingElement()) {
        const tinyxml2::XMLNode* first = element->FirstChild();
        if (!first) {
            m_mapValues.emplace(element->Name(), "");
        } else if (first->ToElement() && !first->NoChildren()) {
            m_mapChildren.emplace(element->Name(), std::make_unique<XmlMapNode>(*element));
        } else if (first->ToText()) {
            m_mapValues.emplace(element->Name(), first->Value());
            m_mapAttributes.emplace(element->Name(), attributesOf(*element));
        }
    }
}

std::string XmlMapException::message() const {
    switch (m_uCode) {
    case ParseError:
        return "parse error " + m_strDetail;
    case MissingKey:
        return "missing key '" + m_strDetail + "'";
    case MemoryError:
        return "memory error";
    default:
        return {};
    }
}

XmlMap::XmlMap(const char* text) {
    parse(text);
}

void XmlMap::parse(const char* text) {
    *this = XmlMap();
    tinyxml2::XMLDocument document;
    if (document.Parse(text) != tinyxml2::XML_SUCCESS) {
        throw XmlMapException(XmlMapException::ParseError, document.ErrorStr());
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        throw XmlMapException(XmlMapException::ParseError, "Null element");
    }
    m_pTree = std::make_unique<XmlMapNode>(*root);
    m_pNode = m_pTree.get();
}

bool XmlMap::hasKey(std::string_view name) const {
    return holds(m_pNode, &XmlMapNode::m_mapChildren, name) || holds(m_pNode, &XmlMapNode::m_mapValues, name);
}

const std::string& XmlMap::getValue(std::string_view name) const {
    return requiredEntries(m_pNode, &XmlMapNode::m_mapValues, name).first->second;
}

std::vector<std::string> XmlMap::getValues(std::string_view name) const {
    std::vector<std::string> values;
    for (auto [entry, end] = requiredEntries(m_pNode, &XmlMapNode::m_mapValues, name); entry != end; ++entry) {
        values.push_back(entry->second);
    }
    return values;
}

const std::string& XmlMap::getValueOrDefault(std::string_view name) const {
    return hasKey(name) ? getValue(name) : m_strDefault;
}

bool XmlMap::getAttribute(std::string_view element, std::string_view attribute, std::string& out) const {
    const auto [first, end] = entries(m_pNode, &XmlMapNode::m_mapAttributes, element);
    if (first == end) {
        return false;
    }
    const auto found = first->second.find(attribute);
    if (found == first->second.end()) {
        return false;
    }
    out = found->second;
    return true;
}

XmlMap XmlMap::getChild(std::string_view name) const {
    return XmlMap(requiredEntries(m_pNode, &XmlMapNode::m_mapChildren, name).first->second.get());
}

std::vector<XmlMap> XmlMap::getChildren(std::string_view name) const {
    std::vector<XmlMap> children;
    for (auto [entry, end] = requiredEntries(m_pNode, &XmlMapNode::m_mapChildren, name); entry != end; ++entry) {
        children.emplace_back(entry->second.get());
    }
    return children;
}
