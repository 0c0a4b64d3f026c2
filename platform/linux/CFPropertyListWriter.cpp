// Writing XML property lists.
#include "CFObjects.h"
#include "CFPropertyListFormat.h"
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>

namespace {

using namespace platform::plist;

constexpr std::string_view kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
)";
constexpr std::string_view kTail = "</plist>\n";

/// Nothing when the text has a character that XML lacks.
std::optional<std::string> escaped(std::string_view text) {
    if (!platform::fitsXml(text)) {
        return std::nullopt;
    }
    std::string xml;
    for (const char character : text) {
        if (character == '&') {
            xml += "&amp;";
        } else if (character == '<') {
            xml += "&lt;";
        } else if (character == '>') {
            xml += "&gt;";
        } else if (character == '\r') {
            // A parser would read the bare character as a line feed.
            xml += "&#13;";
        } else {
            xml += character;
        }
    }
    return xml;
}

std::string base64(std::string_view bytes) {
    std::string text;
    unsigned int bits = 0;
    int bitCount = 0;
    for (const unsigned char byte : bytes) {
        bits = bits << CHAR_BIT | byte;
        for (bitCount += CHAR_BIT; bitCount >= kBitsPerDigit; bitCount -= kBitsPerDigit) {
            text += kBase64Digits[(bits >> (bitCount - kBitsPerDigit)) % kBase64Digits.size()];
        }
    }
    if (bitCount > 0) {
        text += kBase64Digits[(bits << (kBitsPerDigit - bitCount)) % kBase64Digits.size()];
    }
    text.append((4 - text.size() % 4) % 4, '=');
    return text;
}

/// The shortest text that reads back as the same number.
std::string numberText(const CFNumberObject::Value& value) {
    char text[32];
    return {text, std::visit([&](auto number) { return std::to_chars(text, std::end(text), number).ptr; }, value)};
}

std::optional<std::string> dateText(CFAbsoluteTime time) {
    if (!platform::hasFourDigitYear(time)) {
        return std::nullopt;
    }
    const auto seconds = static_cast<time_t>(std::floor(time + kCFAbsoluteTimeIntervalSince1970));
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + platform::kTmYearBase,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

/// Builds the text, one element to a line. Its operations are false for what a property list cannot hold.
class Writer {
public:
    bool write(CFTypeRef value) {
        if (!value || m_depth >= kMaxDepth) {
            return false;
        }
        switch (static_cast<const CFObject*>(value)->type) {
        case CFObject::Type::String:
            return writeScalar("string", escaped(static_cast<CFStringRef>(value)->text));
        case CFObject::Type::Number: {
            const CFNumberObject::Value& number = static_cast<CFNumberRef>(value)->value;
            return writeScalar(std::holds_alternative<double>(number) ? "real" : "integer", numberText(number));
        }
        case CFObject::Type::Date:
            return writeScalar("date", dateText(static_cast<CFDateRef>(value)->time));
        case CFObject::Type::Data:
            return writeScalar("data", base64(static_cast<CFDataRef>(value)->bytes));
        case CFObject::Type::TruthValue:
            writeLine(value == kCFBooleanTrue ? "<true/>" : "<false/>");
            return true;
        case CFObject::Type::Array:
            return writeAll("array", static_cast<CFArrayRef>(value)->values,
                            [this](CFTypeRef element) { return write(element); });
        case CFObject::Type::Dictionary:
            return writeAll("dict", static_cast<CFDictionaryRef>(value)->entries, [this](const auto& entry) {
                return writeScalar("key", escaped(entry.first)) && write(entry.second.value.get());
            });
        default:
            return false;
        }
    }

    std::string finish() { return std::move(m_xml.append(kTail)); }

private:
    void writeLine(std::string_view line) { m_xml.append(m_depth, '\t').append(line).append("\n"); }

    bool writeScalar(const std::string& name, const std::optional<std::string>& text) {
        if (text) {
            writeLine('<' + name + '>' + *text + "</" + name + '>');
        }
        return text.has_value();
    }

    template <typename Members, typename WriteMember>
    bool writeAll(const std::string& name, const Members& members, WriteMember writeMember) {
        writeLine('<' + name + '>');
        ++m_depth;
        const bool written = std::ranges::all_of(members, writeMember);
        --m_depth;
        writeLine("</" + name + '>');
        return written;
    }

    std::string m_xml{kHead};
    int m_depth = 0;
};

} // namespace

CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef list) {
    Writer writer;
    return writer.write(list) ? platform::makeData(writer.finish()).release() : nullptr;
}
