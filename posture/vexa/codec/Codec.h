// The codec's operations by the names of their records and types. All are re-entrant.
#pragma once

#include "AgentRecords.h"
#include "OtherRecords.h"
#include "RecordEncoding.h"
#include "RecordText.h"

/// Every record, in the order of the codes.
#define CODEC_RECORDS(X)     \
    X(OsInfoMsg)             \
    X(StateEventMsg)         \
    X(SessionInfoMsg)        \
    X(ServerInfoMsg)         \
    X(UserSessionMsg)        \
    X(SessionStatusMsg)      \
    X(IpConfigMsg)           \
    X(StepStatusMsg)         \
    X(PopupMsg)              \
    X(CertRequestMsg)        \
    X(PostureItem)           \
    X(RemediationRequestMsg) \
    X(AvAsProduct)           \
    X(CheckProgressMsg)      \
    X(AvAsListMsg)           \
    X(PreferenceItem)        \
    X(PreferenceListMsg)     \
    X(ReportMsg)             \
    X(PostureListMsg)        \
    X(ActionMsg)             \
    X(PopupReplyMsg)         \
    X(CertReplyMsg)          \
    X(PreferenceActionMsg)   \
    X(HttpRequestMsg)        \
    X(HttpResponseMsg)       \
    X(DownloaderStatusMsg)   \
    X(ProfileChangedMsg)     \
    X(NewConnectionMsg)      \
    X(FileDataMsg)           \
    X(NotificationDataMsg)   \
    X(IdValueMsg)            \
    X(ProbeControlMsg)       \
    X(HeadEndSyncMsg)        \
    X(CheckItemMsg)          \
    X(PostureStageMsg)       \
    X(CraStatusMsg)

/// For `PopupMsg`, and likewise for every record:
///
///     EncodePopupMsg, DecodePopupMsg, PopupMsgToText      as `codec::encode`, `codec::decode` and `codec::toText`
///     WritePopupMsgFields, PopupMsgFieldsToText           append the fields alone, without code or braces
///     ReadPopupMsgFields                                  reads the fields alone at `pos`, and advances it
// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a type.
#define CODEC_DECLARE_OPERATIONS(Record)                                          \
    int Encode##Record(const Record& record, std::string& out);                   \
    int Decode##Record(Record& record, const std::string& in);                    \
    int Record##ToText(const Record& record, std::string& out);                   \
    int Write##Record##Fields(const Record& record, std::string& out);            \
    int Read##Record##Fields(Record& record, const std::string& in, size_t& pos); \
    int Record##FieldsToText(const Record& record, std::string& out);

// NOLINTEND(bugprone-macro-parentheses)

CODEC_RECORDS(CODEC_DECLARE_OPERATIONS)

// Single values with their tags. Writers append and return 0; readers advance `pos` and return a `CodecStatus`.

int WriteInt32Field(int32_t value, std::string& out);
int WriteStringField(const std::string& value, std::string& out);
int WriteStringVector(const std::vector<std::string>& values, std::string& out);
template <CodecRecord Record>
int WriteRecordVector(const std::vector<Record>& values, std::string& out) {
    return codec::Writer(out).value(values);
}

int ReadInt32Field(int32_t& dst, const std::string& in, size_t& pos);
int ReadStringValue(std::string& dst, const std::string& in, size_t& pos);
int ReadInt32Vector(std::vector<int32_t>& dst, const std::string& in, size_t& pos);
int ReadStringVector(std::vector<std::string>& dst, const std::string& in, size_t& pos);
template <CodecRecord Record>
int ReadRecordVector(std::vector<Record>& dst, const std::string& in, size_t& pos) {
    return codec::Reader(in, pos).value(dst);
}

// Single values and fields as text. They append and return 0.

int Int32ToText(int32_t value, std::string& out);
int Uint32ToText(uint32_t value, std::string& out);
int Uint64ToText(uint64_t value, std::string& out);
int BoolToText(bool value, std::string& out);
int Int32VectorToText(const std::vector<int32_t>& values, std::string& out);
int StringVectorToText(const std::vector<std::string>& values, std::string& out);
template <CodecRecord Record>
int RecordVectorToText(const std::vector<Record>& values, std::string& out) {
    return codec::Renderer(out).value(values);
}

int Int32FieldToText(codec::Renderer& context, int32_t member, std::string_view key);
int StringFieldToText(codec::Renderer& context, const std::string& member, std::string_view key);
template <typename Element>
int VectorFieldToText(codec::Renderer& context, const std::vector<Element>& member, std::string_view key) {
    return context.field(member, key);
}
