/*
 * Reduces the XML of notices to indented lines and answers questions about them. The methods
 * control, subtree and attribute search the finished outline and not the XML, so they depend on
 * the way describe writes an attribute. The filters look at the raw text, and kinds parses it
 * again. outlineOf brings a test's expected text into the same form, so that a comparison is one
 * of plain strings.
 */
#include "Notices.h"

#include "Owner.h"
#include "Sandbox.h"

#include <libxml/parser.h>

namespace e2e {
namespace {

constexpr std::string_view kModuleId = "com.orvent.pontivo.presentation.nac";
constexpr size_t kNowhere = std::string::npos;

using Document = Owner<xmlDoc, xmlFreeDoc>;

// libxml2 has null where there is no text, which a std::string must not be built from.
std::string textOf(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string valueOf(const xmlAttr* attribute) {
    return attribute && attribute->children ? textOf(attribute->children->content) : "";
}

std::string valueOf(const xmlNode* element, const char* name) {
    return valueOf(xmlHasProp(element, BAD_CAST name));
}

Document parse(const std::string& xml) {
    // XML_PARSE_NOENT replaces entities while parsing. Otherwise a value could be split into
    // several nodes, of which valueOf reads only the first.
    Document document{xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "notice", "UTF-8", XML_PARSE_NOENT)};
    EXPECT_TRUE(document) << "not well-formed:\n" << xml;
    return document;
}

// A handler shows its value only if it departs from the usual form: on id=x, OnPress="x_OnPress"
// becomes a bare OnPress. An empty time stamp is written as timestamp=''.
bool goesWithoutSaying(const xmlNode* element, const std::string& name, const std::string& value) {
    return (name == "timestamp" && !value.empty()) || (name == "module" && value == kModuleId) ||
           (name.starts_with("On") && value == valueOf(element, "id") + '_' + name);
}

// Walks the siblings in a loop and the children by recursion, two blanks further in. Text between
// elements leaves no trace. A null element ends it at once, so a notice that did not parse adds no
// lines.
void describe(xmlNode* element, size_t indent, std::string& out) {
    for (; element; element = xmlNextElementSibling(element)) {
        out.append(indent, ' ').append(textOf(element->name));
        for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            const std::string name = textOf(attribute->name);
            const std::string value = valueOf(attribute);
            out += ' ' + name;
            if (!goesWithoutSaying(element, name, value)) {
                out += value.empty() || value.find(' ') != kNowhere ? "='" + value + "'" : '=' + value;
            }
        }
        out += '\n';
        describe(xmlFirstElementChild(element), indent + 2, out);
    }
}

// A line that is empty or all blanks gives kNowhere.
size_t indentOf(const std::string& line) {
    return line.find_first_not_of(' ');
}

} // namespace

std::string Notices::outline() const {
    std::string out;
    for (const std::string& text : xml) {
        describe(xmlDocGetRootElement(parse(text).get()), 0, out);
    }
    return out;
}

Notices Notices::with(std::string_view part) const {
    Notices chosen = *this;
    std::erase_if(chosen.xml, [part](const std::string& text) { return text.find(part) == kNowhere; });
    return chosen;
}

Notices Notices::first() const {
    return xml.empty() ? Notices{} : Notices{{xml.front()}};
}

Notices Notices::last() const {
    return xml.empty() ? Notices{} : Notices{{xml.back()}};
}

std::string Notices::control(std::string_view id) const {
    const std::string lines = subtree(id);
    // The subtree begins with the line of the id itself. If it is empty, so is the result.
    return lines.substr(0, lines.find('\n'));
}

std::string Notices::subtree(std::string_view id) const {
    // The blanks at both ends keep simple_status from matching a longer id. The line gets one too,
    // because the id may come last in it.
    const std::string mark = " id=" + std::string(id) + ' ';
    std::string found;
    size_t indent = kNowhere;
    // While indent is set, deeper lines belong to the match: after one at 4, a line at 6 is added
    // with 2 blanks left, and a line at 4 ends it. Each further match starts over, so the last one
    // wins.
    for (const std::string& line : test::lines(outline())) {
        if ((line + ' ').find(mark) != kNowhere) {
            indent = indentOf(line);
            found = line.substr(indent) + '\n';
        } else if (indent != kNowhere && indentOf(line) > indent) {
            found += line.substr(indent) + '\n';
        } else {
            indent = kNowhere;
        }
    }
    return found;
}

std::string Notices::attribute(std::string_view id, std::string_view name) const {
    const std::string line = control(id);
    const std::string mark = ' ' + std::string(name) + '=';
    const size_t at = line.find(mark);
    // An attribute that the outline writes without a value has no equals sign and ends up here
    // too.
    if (at == kNowhere) {
        return "(none)";
    }
    const std::string rest = line.substr(at + mark.size());
    // For value='All is well' the closing quote is at 12, so 11 characters are taken from 1.
    // Without quotes the value runs to the next blank or the end of the line.
    return rest.starts_with('\'') ? rest.substr(1, rest.find('\'', 1) - 1) : rest.substr(0, rest.find(' '));
}

std::vector<std::string> Notices::kinds() const {
    std::vector<std::string> kinds;
    for (const std::string& text : xml) {
        const Document document = parse(text);
        xmlNode* root = xmlDocGetRootElement(document.get());
        std::string& kind = kinds.emplace_back(valueOf(root, "type"));
        if (const xmlNode* element = xmlFirstElementChild(root)) {
            // The id in an apilog notice is an event's code, so the element's name is used:
            // "apilog eventnotification".
            const std::string id = kind == "apilog" ? "" : valueOf(element, "id");
            kind += ' ' + (id.empty() ? textOf(element->name) : id);
        }
    }
    return kinds;
}

std::string outlineOf(std::initializer_list<std::string_view> blocks) {
    std::string out;
    for (const std::string_view block : blocks) {
        size_t margin = kNowhere;
        for (const std::string& line : test::lines(block)) {
            if (indentOf(line) != kNowhere) {
                // The first line that is not blank sets the margin: lines at 8 and 10 come out at
                // 0 and 2. Blank lines are dropped, so an empty block adds nothing.
                margin = std::min(margin, indentOf(line));
                out += line.substr(margin) + '\n';
            }
        }
    }
    return out;
}

} // namespace e2e
