// The text form of records, for people to read: {Style:1,ServerName:"vexa",CertProblems:["expired"]}
#pragma once

#include "CodecFieldList.h"

#include <concepts>
#include <string>
#include <utility>
#include <vector>

namespace codec {

/// Appends values to a string. Nothing is escaped, so the text cannot be read back. Every operation returns 0.
class Renderer {
public:
    explicit Renderer(std::string& out) : m_out(out) {}

    template <std::integral Number>
    int value(Number number) {
        return append(std::to_string(number));
    }

    int value(const std::string& text) {
        append("\"");
        append(text);
        return append("\"");
    }

    template <typename Element>
    int value(const std::vector<Element>& elements) {
        append("[");
        Renderer list{m_out};
        for (const Element& element : elements) {
            list.separate();
            list.value(element);
        }
        return append("]");
    }

    template <CodecRecord Record>
    int value(const Record& record) {
        append("{");
        Renderer(m_out).fields(record);
        return append("}");
    }

    /// The record's fields without the braces.
    template <CodecRecord Record>
    int fields(const Record& record) {
        return record.fields().walkWithKeys(
            [this](const auto& member, std::string_view key) { return this->field(member, key); });
    }

    /// One field, after a comma unless it is this renderer's first.
    template <typename T>
    int field(const T& member, std::string_view key) {
        separate();
        append(key);
        append(":");
        return value(member);
    }

private:
    int append(std::string_view text) {
        m_out += text;
        return 0;
    }

    void separate() {
        if (!std::exchange(m_first, false)) {
            append(",");
        }
    }

    std::string& m_out;
    bool m_first = true;
};

/// Replaces `out` with the text form of `record`. Always 0.
template <CodecRecord Record>
int toText(const Record& record, std::string& out) {
    out.clear();
    return Renderer(out).value(record);
}

} // namespace codec
