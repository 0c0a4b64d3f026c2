#include "XmlMap.h"

#include "Sandbox.h"

namespace {

using testing::ElementsAre;

/// The message of what `operation` throws.
std::string complaintOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const XmlMapException& exception) {
        return exception.message();
    }
    return "(nothing thrown)";
}

TEST(XmlMap, AnElementsFirstChildDecidesWhatIsKept) {
    const XmlMap map{R"(<root>loose text
        <text version="3"> a &amp; b <tail>x</tail></text> <cdata><![CDATA[<c>]]></cdata> <empty version="4"/>
        <nested version="5"><inner>i</inner>lost</nested>
        <commented><!-- c -->text</commented> <hollow><first/><second>s</second></hollow>
    </root>)"};
    EXPECT_EQ(map.getValue("text"), " a & b ");
    EXPECT_EQ(map.getValue("cdata"), "<c>");
    EXPECT_EQ(map.getValue("empty"), "");
    EXPECT_EQ(map.getChild("nested").getValue("inner"), "i");
    EXPECT_TRUE(map.hasKey("nested"));
    for (const char* name : {"commented", "hollow", "root", "tail", "Text"}) {
        EXPECT_FALSE(map.hasKey(name)) << name;
        EXPECT_EQ(map.getValueOrDefault(name), "");
    }

    std::string out;
    EXPECT_TRUE(map.getAttribute("text", "version", out));
    EXPECT_FALSE(map.getAttribute("text", "other", out) || map.getAttribute("empty", "version", out) ||
                 map.getAttribute("nested", "version", out));
    EXPECT_EQ(out, "3");

    EXPECT_EQ(complaintOf([&] { map.getValueOrDefault("nested"); }), "missing key 'nested'");
    EXPECT_EQ(complaintOf([&] { map.getValues("nested"); }), "missing key 'nested'");
    EXPECT_EQ(complaintOf([&] { map.getChild("text"); }), "missing key 'text'");
    EXPECT_EQ(complaintOf([&] { map.getChildren("text"); }), "missing key 'text'");
}

TEST(XmlMap, RepeatedNamesKeepTheirOrder) {
    const XmlMap map{"<r><v>c</v><n><i>2</i></n><v>a</v><v>b</v><n><i>1</i></n></r>"};
    EXPECT_EQ(map.getValue("v"), "c");
    EXPECT_THAT(map.getValues("v"), ElementsAre("c", "a", "b"));
    EXPECT_EQ(map.getChild("n").getValue("i"), "2");
    EXPECT_EQ(map.getChildren("n").at(1).getValue("i"), "1");
}

TEST(XmlMap, AFailedParseLeavesNoTree) {
    std::string deep;
    for (int i = 0; i < 200'000; ++i) {
        deep += "<a>";
    }
    for (const char* text : {"", "<r><v></r>", "plain", deep.c_str(), static_cast<const char*>(nullptr)}) {
        XmlMap map{"<r><v>1</v></r>"};
        EXPECT_THAT(complaintOf([&] { map.parse(text); }), testing::StartsWith("parse error "));
        EXPECT_FALSE(map.hasKey("v"));
        EXPECT_EQ(complaintOf([&] { map.getValue("v"); }), "missing key 'v'");
    }
    EXPECT_EQ(complaintOf([] { XmlMap("<!-- alone -->"); }), "parse error Null element");
}

} // namespace
