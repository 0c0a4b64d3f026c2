// The wire form of records, written and read by one set of functions for all of them.
//
// A record is its code followed by its fields, each a tag and a value. Nothing else is on the wire: no names, no count
// of fields, no length. Numbers are little-endian; a string or a vector begins with its size as 32 bits.
#pragma once

#include "CodecFieldList.h"

#include <bit>
#include <concepts>
#include <string>
#include <vector>

enum FieldTag : uint8_t {
    TAG_INT32 = 0x03,
    TAG_BOOL = 0x09,
    TAG_UINT32 = 0x0B,
    TAG_UINT64 = 0x0D,
    /// Of strings or of records, each element with its own tag or code.
    TAG_VECTOR = 0x20,
    TAG_STRING = 0x21,
    /// The elements have no tags.
    TAG_INT32_VECTOR = 0x23,
};

enum CodecStatus : int {
    CODEC_OK = 0,
    /// A tag or a record's code is not the expected one.
    CODEC_BAD_TAG = -1,
    /// The input ends too early.
    CODEC_SHORT = -2,
    /// Bytes remain after the record.
    CODEC_TRAILING = -3,
};

namespace codec {

static_assert(std::endian::native == std::endian::little, "numbers travel as their images in memory");

/// The byte that opens a value of type `T`.
template <typename T>
constexpr uint8_t tagOf() {
    if constexpr (CodecRecord<T>) {
        return T::kCode;
    } else if constexpr (std::same_as<T, int32_t>) {
        return TAG_INT32;
    } else if constexpr (std::same_as<T, bool>) {
        return TAG_BOOL;
    } else if constexpr (std::same_as<T, uint32_t>) {
        return TAG_UINT32;
    } else if constexpr (std::same_as<T, uint64_t>) {
        return TAG_UINT64;
    } else if constexpr (std::same_as<T, std::string>) {
        return TAG_STRING;
    } else if constexpr (std::same_as<T, std::vector<int32_t>>) {
        return TAG_INT32_VECTOR;
    } else {
        static_assert(std::same_as<T, std::vector<typename T::value_type>>);
        return TAG_VECTOR;
    }
}

/// Strings and vectors of numbers, whose elements travel as one block.
template <typename T>
concept Block = std::integral<typename T::value_type>;

/// Appends values to a string. It cannot fail.
class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}

    template <typename T>
    int value(const T& source) {
        untagged(tagOf<T>());
        untagged(source);
        return CODEC_OK;
    }

    template <std::integral Number>
    void untagged(Number number) {
        m_out.append(reinterpret_cast<const char*>(&number), sizeof number);
    }

    template <CodecRecord Record>
    void untagged(const Record& record) {
        record.fields().walk([this](const auto& member) { return this->value(member); });
    }

    template <typename Sequence, typename Element = typename Sequence::value_type>
    void untagged(const Sequence& sequence) {
        untagged(static_cast<uint32_t>(sequence.size()));
        if constexpr (Block<Sequence>) {
            m_out.append(reinterpret_cast<const char*>(sequence.data()), sequence.size() * sizeof(Element));
        } else {
            for (const Element& element : sequence) {
                value(element);
            }
        }
    }

private:
    std::string& m_out;
};

/// Takes values from `in` at `position`, which it advances, and never reads past the end.
/// Each operation returns a `CodecStatus`. After a failure the target is partly filled.
class Reader {
public:
    Reader(std::string_view in, size_t& position) : m_in(in), m_position(position) {}

    template <typename T>
    int value(T& target) {
        uint8_t tag = 0;
        if (untagged(tag) != CODEC_OK) {
            return CODEC_SHORT;
        }
        return tag == tagOf<T>() ? untagged(target) : CODEC_BAD_TAG;
    }

    template <std::integral Number>
    int untagged(Number& number) {
        if (remaining() < sizeof number) {
            return CODEC_SHORT;
        }
        take(&number, sizeof number);
        return CODEC_OK;
    }

    /// Any byte but 0 is true.
    int untagged(bool& flag) {
        uint8_t byte = flag;
        const int status = untagged(byte);
        flag = byte != 0;
        return status;
    }

    template <CodecRecord Record>
    int untagged(Record& record) {
        return record.fields().walk([this](auto& member) { return this->value(member); });
    }

    template <typename Sequence, typename Element = typename Sequence::value_type>
    int untagged(Sequence& sequence) {
        constexpr size_t kLeastElementSize = Block<Sequence> ? sizeof(Element) : 1;
        uint32_t count = 0;
        if (untagged(count) != CODEC_OK || count > remaining() / kLeastElementSize) {
            return CODEC_SHORT;
        }
        int status = CODEC_OK;
        if constexpr (Block<Sequence>) {
            sequence.resize(count);
            take(sequence.data(), count * sizeof(Element));
        } else {
            // An element is far larger in memory than the byte that vouches for it, so the count sizes nothing.
            sequence.clear();
            while (status == CODEC_OK && sequence.size() < count) {
                status = value(sequence.emplace_back());
            }
        }
        return status;
    }

private:
    size_t remaining() const { return m_position < m_in.size() ? m_in.size() - m_position : 0; }

    void take(void* target, size_t size) { m_position += m_in.copy(static_cast<char*>(target), size, m_position); }

    std::string_view m_in;
    size_t& m_position;
};

/// Replaces `out` with the wire form of `record`. Always CODEC_OK.
template <CodecRecord Record>
int encode(const Record& record, std::string& out) {
    out.clear();
    return Writer(out).value(record);
}

/// Fills `record` from `in`, which must hold that one record and nothing else. Returns a `CodecStatus`.
template <CodecRecord Record>
int decode(Record& record, std::string_view in) {
    size_t position = 0;
    const int status = Reader(in, position).value(record);
    return status == CODEC_OK && position != in.size() ? CODEC_TRAILING : status;
}

} // namespace codec
