// The named operations, each a call of the generic writer, reader or renderer.
#include "Codec.h"

using codec::Reader;
using codec::Renderer;
using codec::Writer;

// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a type.
#define CODEC_DEFINE_OPERATIONS(Record)                                            \
    int Encode##Record(const Record& record, std::string& out) {                   \
        return codec::encode(record, out);                                         \
    }                                                                              \
    int Decode##Record(Record& record, const std::string& in) {                    \
        return codec::decode(record, in);                                          \
    }                                                                              \
    int Record##ToText(const Record& record, std::string& out) {                   \
        return codec::toText(record, out);                                         \
    }                                                                              \
    int Write##Record##Fields(const Record& record, std::string& out) {            \
        Writer(out).untagged(record);                                              \
        return CODEC_OK;                                                           \
    }                                                                              \
    int Read##Record##Fields(Record& record, const std::string& in, size_t& pos) { \
        return Reader(in, pos).untagged(record);                                   \
    }                                                                              \
    int Record##FieldsToText(const Record& record, std::string& out) {             \
        return Renderer(out).fields(record);                                       \
    }

// NOLINTEND(bugprone-macro-parentheses)

CODEC_RECORDS(CODEC_DEFINE_OPERATIONS)

int WriteInt32Field(int32_t value, std::string& out) {
    return Writer(out).value(value);
}

int WriteStringField(const std::string& value, std::string& out) {
    return Writer(out).value(value);
}

int WriteStringVector(const std::vector<std::string>& values, std::string& out) {
    return Writer(out).value(values);
}

int ReadInt32Field(int32_t& dst, const std::string& in, size_t& pos) {
    return Reader(in, pos).value(dst);
}

int ReadStringValue(std::string& dst, const std::string& in, size_t& pos) {
    return Reader(in, pos).value(dst);
}

int ReadInt32Vector(std::vector<int32_t>& dst, const std::string& in, size_t& pos) {
    return Reader(in, pos).value(dst);
}

int ReadStringVector(std::vector<std::string>& dst, const std::string& in, size_t& pos) {
    return Reader(in, pos).value(dst);
}

int Int32ToText(int32_t value, std::string& out) {
    return Renderer(out).value(value);
}

int Uint32ToText(uint32_t value, std::string& out) {
    return Renderer(out).value(value);
}

int Uint64ToText(uint64_t value, std::string& out) {
    return Renderer(out).value(value);
}

int BoolToText(bool value, std::string& out) {
    return Renderer(out).value(value);
}

int Int32VectorToText(const std::vector<int32_t>& values, std::string& out) {
    return Renderer(out).value(values);
}

int StringVectorToText(const std::vector<std::string>& values, std::string& out) {
    return Renderer(out).value(values);
}

int Int32FieldToText(codec::Renderer& context, int32_t member, std::string_view key) {
    return context.field(member, key);
}

int StringFieldToText(codec::Renderer& context, const std::string& member, std::string_view key) {
    return context.field(member, key);
}
