// A small XML text as a tree of lookups by element name.
//
// What becomes of an element depends on its first child alone:
//
//     <a/>  <a x="1">text<b/></a>    a value; only one with text keeps its attributes
//     <a><b>text</b></a>             a nested node
//     <a><b/>...</a>  <a><!---->...  nothing
#pragma once

#include "Export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// All that XmlMap throws, unless memory runs out.
class VEXA_API XmlMapException {
public:
    enum Code : uint32_t { ParseError, MissingKey, MemoryError };

    XmlMapException(uint32_t code, std::string_view detail) : m_uCode(code), m_strDetail(detail) {}

    uint32_t code() const { return m_uCode; }
    std::string message() const;

private:
    uint32_t m_uCode;
    std::string m_strDetail;
};

struct XmlMapNode;

/// A handle on one element, whose child elements are the names. One that parses owns its tree; one that a lookup
/// returns refers into that tree, and is valid until the owner goes or parses again. Without a tree no name is found.
/// Where a lookup gives one result, it is the first in the document.
/// [one thread at a time]
class VEXA_API XmlMap {
public:
    XmlMap() = default;
    /// Runs `parse`.
    explicit XmlMap(const char* text);
    /// Refers to a node of another handle's tree.
    explicit XmlMap(const XmlMapNode* node) : m_pNode(node) {}

    /// Stands for the root element from now on. Throws ParseError, and is then left without a tree.
    void parse(const char* text);

    /// Whether the name is that of a value or of a nested node.
    bool hasKey(std::string_view name) const;

    /// These throw MissingKey unless the name is that of a value.
    const std::string& getValue(std::string_view name) const;
    std::vector<std::string> getValues(std::string_view name) const;
    /// Empty for an unknown name. Throws MissingKey for a name that has only nested nodes.
    const std::string& getValueOrDefault(std::string_view name) const;

    /// Looks only at the first such element with text. False leaves `out` untouched.
    bool getAttribute(std::string_view element, std::string_view attribute, std::string& out) const;

    /// These throw MissingKey unless the name is that of a nested node.
    XmlMap getChild(std::string_view name) const;
    std::vector<XmlMap> getChildren(std::string_view name) const;

private:
    const XmlMapNode* m_pNode = nullptr;
    /// Null in a handle that only refers.
    std::shared_ptr<const XmlMapNode> m_pTree;
    std::string m_strDefault;
};
