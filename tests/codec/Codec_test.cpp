#include "Codec.h"

#include "Sandbox.h"
#include "Wire.h"

namespace {

using namespace test::wire;
using test::fromHex;

/// Decodes `in` and, when that succeeds, encodes the record again into `out`.
template <typename Record, auto Decode, auto Encode>
int recode(const std::string& in, std::string& out) {
    Record record;
    const int status = Decode(record, in);
    return status == CODEC_OK ? Encode(record, out) : status;
}

struct Layout {
    const char* name;
    int code;
    /// A letter for each field, as `sample` reads them.
    std::string_view fields;
    int (*recode)(const std::string& in, std::string& out);
};

#define LAYOUT(Record, code, fields) \
    { #Record, code, fields, recode < Record, Decode##Record, Encode##Record> }

constexpr Layout kLayouts[] = {
    LAYOUT(OsInfoMsg, 0x41, "ssssusss"),
    LAYOUT(StateEventMsg, 0x42, "iisu"),
    LAYOUT(SessionInfoMsg, 0x43, "usssssssssssii"),
    LAYOUT(ServerInfoMsg, 0x44, "ssssssssssii"),
    LAYOUT(UserSessionMsg, 0x45, "iiisssss"),
    LAYOUT(SessionStatusMsg, 0x46, "susssiii"),
    LAYOUT(IpConfigMsg, 0x47, "iiss"),
    LAYOUT(StepStatusMsg, 0x48, "iiiiiiiiiiss"),
    LAYOUT(PopupMsg, 0x49, "iiuusIS"),
    LAYOUT(CertRequestMsg, 0x4A, "iissS"),
    LAYOUT(PostureItem, 0x4B, "iiiiisssi"),
    LAYOUT(RemediationRequestMsg, 0x4C, "isiibiR"),
    LAYOUT(AvAsProduct, 0x4D, "ssssssss"),
    LAYOUT(CheckProgressMsg, 0x4E, "iiiiibssRA"),
    LAYOUT(AvAsListMsg, 0x4F, "sA"),
    LAYOUT(PreferenceItem, 0x50, "issii"),
    LAYOUT(PreferenceListMsg, 0x51, "P"),
    LAYOUT(ReportMsg, 0x52, "iisss"),
    LAYOUT(PostureListMsg, 0x53, "iisR"),
    LAYOUT(ActionMsg, 0x54, "ii"),
    LAYOUT(PopupReplyMsg, 0x55, "iis"),
    LAYOUT(CertReplyMsg, 0x56, "iiii"),
    LAYOUT(PreferenceActionMsg, 0x57, "si"),
    LAYOUT(HttpRequestMsg, 0x58, "ssssi"),
    LAYOUT(HttpResponseMsg, 0x59, "isi"),
    LAYOUT(DownloaderStatusMsg, 0x5A, "sssssii"),
    LAYOUT(ProfileChangedMsg, 0x5B, "I"),
    LAYOUT(NewConnectionMsg, 0x5C, "s"),
    LAYOUT(FileDataMsg, 0x5D, "ss"),
    LAYOUT(NotificationDataMsg, 0x5E, "sssssb"),
    LAYOUT(IdValueMsg, 0x5F, "isq"),
    LAYOUT(ProbeControlMsg, 0x60, "ii"),
    LAYOUT(HeadEndSyncMsg, 0x61, "ssssss"),
    LAYOUT(CheckItemMsg, 0x62, "iiiiissss"),
    LAYOUT(PostureStageMsg, 0x63, "RIi"),
    LAYOUT(CraStatusMsg, 0x64, "sb"),
};

/// A payload of the record with that code, in which no two values are the same.
std::string sample(int code, int& serial) {
    const auto two = [&](int element) { return list({sample(element, serial), sample(element, serial)}); };
    std::string bytes(1, static_cast<char>(code));
    for (const char field : kLayouts[code - 0x41].fields) {
        const std::string word = std::to_string(++serial) + fromHex("00 ff");
        // clang-format off
        switch (field) {
        case 'i': bytes += int32(-serial); break;
        case 'u': bytes += uint32(0xf0000000 + serial); break;
        case 'q': bytes += '\x0d' + raw32(serial) + raw32(0xfedcba98); break;
        case 'b': bytes += flag(true); break;
        case 's': bytes += text(word); break;
        case 'I': bytes += int32List({serial, -serial}); break;
        case 'S': bytes += list({text(word), text("")}); break;
        case 'R': bytes += two(0x4B); break;
        case 'A': bytes += two(0x4D); break;
        case 'P': bytes += two(0x50); break;
        }
        // clang-format on
    }
    return bytes;
}

TEST(Codec, EveryRecordTakesItsOwnLayoutWholeAndNothingElse) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        int serial = 0;
        const std::string payload = sample(layout.code, serial);
        std::string out = "stale";
        EXPECT_EQ(layout.recode(payload, out), 0);
        EXPECT_EQ(out, payload);

        EXPECT_EQ(layout.recode(payload + '\0', out), -3);
        EXPECT_EQ(layout.recode(char(layout.code + 1) + payload.substr(1), out), -1);
        for (size_t size = 0; size < payload.size(); ++size) {
            ASSERT_EQ(layout.recode(payload.substr(0, size), out), -2) << "cut to " << size;
        }
    }
}

TEST(Codec, TheWireFormIsFixed) {
    const auto expectBytes = [](const auto& record, std::string_view hex) {
        std::string out;
        EXPECT_EQ(codec::encode(record, out), 0);
        EXPECT_EQ(out, fromHex(hex)) << hex;
    };
    expectBytes(ActionMsg{.Action = 1, .StepNumber = 2}, "54 0301000000 0302000000");
    expectBytes(PopupMsg{.Style = 4,
                         .StepNumber = -1,
                         .DefaultButton = 1,
                         .ButtonCount = 258,
                         .Text = "Hi",
                         .ButtonValues = {7, -2},
                         .ButtonLabels = {"A", ""}},
                "49 0304000000 03ffffffff 0b01000000 0b02010000 21020000004869"
                "2302000000 07000000 feffffff 2002000000 210100000041 2100000000");
    expectBytes(IdValueMsg{.m_id = 1, .m_nValue = 0x0102030405060708}, "5f 0301000000 2100000000 0d0807060504030201");
    expectBytes(CraStatusMsg{.m_bIsCRAInProg = true}, "64 2100000000 0901");
    expectBytes(PreferenceListMsg{{{.Type = 1, .ID = "a", .Text = "b", .Checked = 2, .Disabled = 3}}},
                "51 2001000000 50 0301000000 210100000061 210100000062 0302000000 0303000000");
    expectBytes(PostureStageMsg{}, "63 2000000000 2300000000 0300000000");
}

TEST(Codec, WrongTagsAndImpossibleCountsAreToldApart) {
    const struct {
        const char* hex;
        int status;
    } cases[] = {
        {"63 23", -1},
        {"63 2000000000 2300000000 0b", -1},
        {"63 2001000000 4d", -1},
        {"63 2002000000 4d", -2},
        {"63 20ffffffff 4b", -2},
        {"63 2000000000 2301000040 00000000 0300000000", -2},
    };
    for (const auto& [hex, status] : cases) {
        PostureStageMsg record;
        EXPECT_EQ(DecodePostureStageMsg(record, fromHex(hex)), status) << hex;
    }

    CraStatusMsg record;
    EXPECT_EQ(DecodeCraStatusMsg(record, fromHex("64 21ffffffff 0901")), -2);
    EXPECT_EQ(DecodeCraStatusMsg(record, fromHex("64 2100000000 0980")), 0);
    EXPECT_EQ(int{record.m_bIsCRAInProg}, 1);
}

TEST(Codec, AVectorHoldsWhatWasDecodedAndNotWhatWasClaimed) {
    constexpr size_t kClaimed = 5'000'000;
    AvAsListMsg products;
    EXPECT_EQ(DecodeAvAsListMsg(products, '\x4f' + text("") + '\x20' + raw32(kClaimed) + std::string(kClaimed, 'x')),
              -1);
    EXPECT_LE(products.products.capacity(), 1U);

    std::vector<std::string> labels = {"a", "b", "c"};
    size_t position = 1;
    EXPECT_EQ(ReadStringVector(labels, '?' + list({text("d")}) + '?', position), 0);
    EXPECT_THAT(labels, testing::ElementsAre("d"));
    EXPECT_EQ(position, 12U);

    std::vector<int32_t> values = {1, 2};
    EXPECT_EQ(ReadInt32Vector(values, fromHex("23 01000000 000000"), position = 0), -2);
    EXPECT_EQ(ReadInt32Vector(values, "", position = SIZE_MAX), -2);
    EXPECT_THAT(values, testing::ElementsAre(1, 2));
}

TEST(Codec, FieldsAloneHaveNoCodeAndNoBraces) {
    std::string out = "?";
    WriteActionMsgFields({.Action = 1, .StepNumber = 2}, out);
    EXPECT_EQ(out, fromHex("3f 0301000000 0302000000"));

    ActionMsg action;
    size_t position = 1;
    EXPECT_EQ(ReadActionMsgFields(action, out + "more", position), 0);
    EXPECT_EQ(position, out.size());

    ActionMsgFieldsToText(action, out = "?");
    EXPECT_EQ(out, "?Action:1,StepNumber:2");
}

TEST(Codec, RendersText) {
    std::string out = "stale";
    EXPECT_EQ(ProfileChangedMsgToText({{9, 11}}, out), 0);
    EXPECT_EQ(out, "{profileStatus:[9,11]}");

    PopupMsgToText({.StepNumber = -1, .ButtonCount = UINT32_MAX, .Text = "a\"b", .ButtonLabels = {"x", ""}}, out);
    EXPECT_EQ(out, R"({Style:0,StepNumber:-1,DefaultButton:0,ButtonCount:4294967295,Text:"a"b",ButtonValues:[],)"
                   R"(ButtonLabels:["x",""]})");

    PreferenceListMsgToText({{{.Type = 1}, {.ID = "b"}}}, out);
    EXPECT_EQ(out, R"({PreferenceVector:[{Type:1,ID:"",Text:"",Checked:0,Disabled:0},)"
                   R"({Type:0,ID:"b",Text:"",Checked:0,Disabled:0}]})");

    IdValueMsgToText({.m_nValue = UINT64_MAX}, out);
    EXPECT_EQ(out, R"({m_id:0,m_strVal:"",m_nValue:18446744073709551615})");

    // Its list of fields spans two lines of source.
    NotificationDataMsgToText({.m_bServertrusted = true}, out);
    EXPECT_EQ(out, R"({m_strTitle:"",m_strDescription:"",m_strDescriptionDetails:"",m_strButtonText:"",)"
                   R"(m_strButtonLink:"",m_bServertrusted:1})");
}

} // namespace
