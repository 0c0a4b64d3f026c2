// Reading XML property lists.
#include "CFObjects.h"
#include "CFPropertyListFormat.h"
#include "LibXml.h"
#include "Text.h"

#include <charconv>
#include <climits>
#include <ctime>
#include <optional>

namespace {

using namespace platform::plist;
using platform::kWhiteSpace;
using platform::trimmed;
using Value = CFRef<CFTypeRef>;

bool takePrefix(std::string_view& text, std::string_view prefix) {
    const bool found = text.starts_with(prefix);
    text.remove_prefix(found ? prefix.size() : 0);
    return found;
}

template <typename Number, typename... Base>
bool parseWhole(std::string_view text, Number& number, Base... base) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

Value readString(std::string_view text) {
    return platform::makeString(std::string(text));
}

Value readInteger(std::string_view text) {
    text = trimmed(text);
    const bool negative = !takePrefix(text, "+") && takePrefix(text, "-");
    const int base = takePrefix(text, "0x") || takePrefix(text, "0X") ? 16 : 10;
    std::uint64_t magnitude = 0;
    if (!parseWhole(text, magnitude, base) || (negative && magnitude > std::uint64_t{INT64_MAX} + 1)) {
        return nullptr;
    }
    if (!negative && magnitude > INT64_MAX) {
        return platform::makeObject<CFNumberObject>(magnitude);
    }
    return platform::makeObject<CFNumberObject>(static_cast<std::int64_t>(negative ? -magnitude : magnitude));
}

Value readReal(std::string_view text) {
    text = trimmed(text);
    takePrefix(text, "+");
    double number = 0;
    return parseWhole(text, number) ? platform::makeObject<CFNumberObject>(number) : nullptr;
}

Value readDate(std::string_view text) {
    const std::string terminated{trimmed(text)};
    tm fields{};
    const char* end = strptime(terminated.c_str(), "%Y-%m-%dT%H:%M:%SZ", &fields);
    if (!end || *end != '\0' || !platform::isRealTime(fields)) {
        return nullptr;
    }
    return platform::makeObject<CFDateObject>(static_cast<double>(timegm(&fields)) - kCFAbsoluteTimeIntervalSince1970);
}

Value readData(std::string_view text) {
    std::string bytes;
    unsigned int bits = 0;
    int bitCount = 0;
    for (const char character : text.substr(0, text.find_last_not_of("= \t\r\n") + 1)) {
        if (const size_t digit = kBase64Digits.find(character); digit != text.npos) {
            bits = bits << kBitsPerDigit | static_cast<unsigned int>(digit);
            bitCount += kBitsPerDigit;
        } else if (kWhiteSpace.find(character) == text.npos) {
            return nullptr;
        }
        if (bitCount >= CHAR_BIT) {
            bitCount -= CHAR_BIT;
            bytes += static_cast<char>(bits >> bitCount);
        }
    }
    // One digit alone is less than a byte: the text was cut.
    return bitCount == kBitsPerDigit ? nullptr : platform::makeData(std::move(bytes));
}

template <const CFBooleanRef& Truth>
Value readTruth(std::string_view text) {
    return trimmed(text).empty() ? platform::retained(Truth) : nullptr;
}

constexpr std::pair<std::string_view, Value (*)(std::string_view)> kScalars[] = {
    {"string", readString},
    {"integer", readInteger},
    {"real", readReal},
    {"date", readDate},
    {"data", readData},
    {"true", readTruth<kCFBooleanTrue>},
    {"false", readTruth<kCFBooleanFalse>},
};

struct Content {
    std::string text;
    std::vector<const xmlNode*> elements;
};

/// Nothing when the element refers to an entity of the document's own, which no property list has.
std::optional<Content> contentOf(const xmlNode& element) {
    Content content;
    for (const xmlNode* child = element.children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            content.elements.push_back(child);
        } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            content.text += platform::textOf(child->content);
        } else if (child->type == XML_ENTITY_REF_NODE) {
            return std::nullopt;
        }
    }
    return content;
}

/// Turns elements into values, and remembers the innermost one that is no value.
class Reader {
public:
    Value read(const xmlNode& element, int depth) {
        const std::optional<Content> content = depth <= kMaxDepth ? contentOf(element) : std::nullopt;
        Value value = content ? interpret(platform::textOf(element.name), *content, depth) : nullptr;
        if (!value && !m_culprit) {
            m_culprit = &element;
        }
        return value;
    }

    std::string failure() const {
        return "Invalid <" + std::string(platform::textOf(m_culprit->name)) + "> on line " +
               std::to_string(m_culprit->line);
    }

private:
    Value interpret(std::string_view name, const Content& content, int depth) {
        for (const auto& [scalar, readScalar] : kScalars) {
            if (name == scalar) {
                return content.elements.empty() ? readScalar(content.text) : nullptr;
            }
        }
        if (!trimmed(content.text).empty()) {
            return nullptr;
        }
        if (name == "plist" && depth == 0 && content.elements.size() == 1) {
            return read(*content.elements.front(), depth + 1);
        }
        if (name == "array") {
            return readArray(content.elements, depth + 1);
        }
        return name == "dict" ? readDictionary(content.elements, depth + 1) : nullptr;
    }

    Value readArray(const std::vector<const xmlNode*>& elements, int depth) {
        auto array = platform::makeObject<CFArrayObject>();
        for (const xmlNode* element : elements) {
            const Value value = read(*element, depth);
            if (!value) {
                return nullptr;
            }
            CFArrayAppendValue(array.get(), value.get());
        }
        return array;
    }

    Value readDictionary(const std::vector<const xmlNode*>& elements, int depth) {
        auto dictionary = platform::makeObject<CFDictionaryObject>();
        for (size_t i = 0; i < elements.size(); i += 2) {
            std::optional<Content> key = contentOf(*elements[i]);
            if (platform::textOf(elements[i]->name) != "key" || !key || !key->elements.empty() ||
                i + 1 == elements.size()) {
                return nullptr;
            }
            Value value = read(*elements[i + 1], depth);
            if (!value) {
                return nullptr;
            }
            dictionary->set(platform::makeString(std::move(key->text)), std::move(value));
        }
        return dictionary;
    }

    const xmlNode* m_culprit = nullptr;
};

Value readDocument(std::string_view xml, std::string& failure) {
    platform::prepareLibXml();
    const platform::XmlErrorScope errors;
    const platform::XmlContext context{xmlNewParserCtxt()};
    if (!context || xml.empty() || xml.size() > INT_MAX) {
        failure = "No XML document";
        return nullptr;
    }
    platform::confine(*context);
    const Owner<xmlDoc, xmlFreeDoc> document{
        xmlCtxtReadMemory(context.get(), xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, context->options)};
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root) {
        failure = "Malformed XML on line " + std::to_string(context->lastError.line);
        return nullptr;
    }
    Reader reader;
    Value list = reader.read(*root, 0);
    if (!list) {
        failure = reader.failure();
    }
    return list;
}

} // namespace

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xml, CFOptionFlags, CFStringRef* error) {
    std::string failure;
    Value list = readDocument(xml ? xml->bytes : "", failure);
    if (error) {
        *error = list ? nullptr : platform::makeString(std::move(failure)).release();
    }
    return list.release();
}
