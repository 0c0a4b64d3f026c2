// What the XML classes share in their use of rapidxml, which no other file sees.
#pragma once

#include <rapidxml.hpp>

#include <string_view>

namespace raw_xml {

using Attribute = rapidxml::xml_attribute<char>;
using Node = rapidxml::xml_node<char>;

inline std::string_view nameOf(const rapidxml::xml_base<char>& item) {
    return {item.name(), item.name_size()};
}

inline std::string_view valueOf(const rapidxml::xml_base<char>& item) {
    return {item.value(), item.value_size()};
}

inline Attribute* findAttribute(const Node& node, std::string_view name) {
    Attribute* attribute = node.first_attribute();
    while (attribute && nameOf(*attribute) != name) {
        attribute = attribute->next_attribute();
    }
    return attribute;
}

} // namespace raw_xml
