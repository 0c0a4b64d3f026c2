// Printing of trees, with every value made safe for a strict parser.
#include "XmlPrinter.h"

#include <optional>
#include <string_view>

namespace {

using raw_xml::Node;
using std::string_view;

constexpr string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr string_view kNonCharacters[] = {"\xEF\xBF\xBE", "\xEF\xBF\xBF"};

enum class Context { Text, DoubleQuoted, SingleQuoted };

/// One character of a text, or what is left of one that is not well-formed UTF-8.
struct Sequence {
    size_t length;
    bool wellFormed;
};

/// A sequence that is not well-formed reaches as far as it could still have become one, and one byte at least, so
/// that a character cut short costs one replacement and the bytes after it are read afresh.
Sequence sequenceAt(string_view text) {
    // The range of the second byte is what rules out overlong forms, surrogates and code points beyond U+10FFFF.
    struct Form {
        unsigned char low;
        unsigned char high;
        size_t length;
    };
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
        return {1, true};
    }
    Form form{};
    if (lead >= 0xC2 && lead <= 0xDF) {
        form = {0x80, 0xBF, 2};
    } else if (lead == 0xE0) {
        form = {0xA0, 0xBF, 3};
    } else if (lead == 0xED) {
        form = {0x80, 0x9F, 3};
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        form = {0x80, 0xBF, 3};
    } else if (lead == 0xF0) {
        form = {0x90, 0xBF, 4};
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        form = {0x80, 0xBF, 4};
    } else if (lead == 0xF4) {
        form = {0x80, 0x8F, 4};
    } else {
        return {1, false};
    }
    for (size_t i = 1; i < form.length; ++i) {
        const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        const bool continues = i == 1 ? next >= form.low && next <= form.high : (next & 0xC0) == 0x80;
        if (!continues) {
            return {i, false};
        }
    }
    return {form.length, true};
}

/// Nothing for a character that is written as it is; an empty text for one that is dropped.
std::optional<string_view> replacementOf(string_view character, bool wellFormed, Context context) {
    if (!wellFormed || character == kNonCharacters[0] || character == kNonCharacters[1]) {
        return kReplacementCharacter;
    }
    const bool inText = context == Context::Text;
    switch (character.front()) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return context == Context::SingleQuoted ? std::nullopt : std::optional<string_view>("&quot;");
    case '\'':
        return context == Context::DoubleQuoted ? std::nullopt : std::optional<string_view>("&apos;");
    // A parser turns a line end of any kind into a line feed, and in an attribute value every blank into a space.
    case '\r':
        return "&#13;";
    case '\n':
        return inText ? std::nullopt : std::optional<string_view>("&#10;");
    case '\t':
        return inText ? std::nullopt : std::optional<string_view>("&#9;");
    default:
        // The other control characters have no place in XML 1.0, not even as references, and show nothing anyway.
        return static_cast<unsigned char>(character.front()) < 0x20 ? std::optional<string_view>("") : std::nullopt;
    }
}

/// Printable ASCII other than markup, which most texts are made of.
constexpr bool isPlain(char byte) {
    return byte >= ' ' && byte <= '~' && byte != '<' && byte != '>' && byte != '&' && byte != '"' && byte != '\'';
}

void appendValue(string_view value, Context context, std::string& out) {
    size_t kept = 0;
    for (size_t at = 0; at < value.size();) {
        if (isPlain(value[at])) {
            ++at;
            continue;
        }
        const Sequence sequence = sequenceAt(value.substr(at));
        const auto replacement = replacementOf(value.substr(at, sequence.length), sequence.wellFormed, context);
        if (replacement) {
            out.append(value.substr(kept, at - kept)).append(*replacement);
            kept = at + sequence.length;
        }
        at += sequence.length;
    }
    out.append(value.substr(kept));
}

void appendAttributes(const Node& node, std::string& out) {
    for (const auto* attribute = node.first_attribute(); attribute; attribute = attribute->next_attribute()) {
        const string_view value = raw_xml::valueOf(*attribute);
        const bool singleQuoted = value.find('"') != string_view::npos;
        const char quote = singleQuoted ? '\'' : '"';
        out.append(1, ' ').append(raw_xml::nameOf(*attribute)).append(1, '=').append(1, quote);
        appendValue(value, singleQuoted ? Context::SingleQuoted : Context::DoubleQuoted, out);
        out += quote;
    }
}

void appendNode(const Node& node, size_t indent, std::string& out);

void appendElement(const Node& element, size_t indent, std::string& out) {
    const string_view name = raw_xml::nameOf(element);
    out.append(indent, '\t').append(1, '<').append(name);
    appendAttributes(element, out);
    if (!element.first_node()) {
        if (element.value_size() == 0) {
            out += "/>";
            return;
        }
        out += '>';
        appendValue(raw_xml::valueOf(element), Context::Text, out);
    } else {
        // The value of an element with children is left out.
        out += ">\n";
        for (const Node* child = element.first_node(); child; child = child->next_sibling()) {
            appendNode(*child, indent + 1, out);
        }
        out.append(indent, '\t');
    }
    out.append("</").append(name).append(1, '>');
}

void appendNode(const Node& node, size_t indent, std::string& out) {
    switch (node.type()) {
    case rapidxml::node_element:
        appendElement(node, indent, out);
        break;
    case rapidxml::node_declaration:
        out.append(indent, '\t').append("<?xml");
        appendAttributes(node, out);
        out += "?>";
        break;
    default:
        // Parsing keeps no other kind of node, and building makes none.
        return;
    }
    out += '\n';
}

} // namespace

void printXml(const Node& node, std::string& out) {
    appendNode(node, 0, out);
}
