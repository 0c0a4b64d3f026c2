#include "TQNSaxWriter.h"

#include "AppLogCapture.h"
#include "Sandbox.h"

namespace {

using testing::ElementsAre;

constexpr long kUnexpected = 0xFE000009;

using Writer = test::Sandboxed;
using WriterAsRoot = test::Sandboxed;

/// The scratch folder, as the writer takes a folder: absolute, with a slash at its end.
std::string here() {
    return test::scratchFolder().string() + "/";
}

long writeText(const std::string& directory, const std::string& text) {
    TQNSaxWriter writer{directory, "doc.xml", "R"};
    writer.startDocument(nullptr);
    writer.characters(text);
    writer.endDocument();
    return writer.writeDocument();
}

TEST_F(Writer, PutsEveryStartTagOnANewLine) {
    TQNSaxWriter writer{here() + "new/folder/", "doc.xml", "R"};
    const SaxWriterIfc::Attributes attributes{{"z", "1"}, {"a", "&amp;"}};
    writer.startDocument(nullptr);
    writer.characters("forgotten");
    writer.startDocument(&attributes);
    writer.startElement("A", nullptr);
    writer.characters("\"t\" > u");
    writer.endElement("A");
    writer.startElement("B", nullptr);
    writer.startElement("C", nullptr);
    writer.characters("a&b]]>c");
    writer.endElement("C");
    writer.endElement("B");
    writer.endDocument();

    constexpr char kExpected[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<R z="1" a="&amp;">
<A>"t" > u</A>
<B>
<C><![CDATA[a&b]]]]><![CDATA[>c]]></C></B>
</R>
)";
    EXPECT_STREQ(writer.getDocument().c_str(), kExpected);
    EXPECT_EQ(writer.writeDocument(), 0);
    EXPECT_EQ(test::readFile("new/folder/doc.xml"), kExpected);
}

TEST_F(Writer, AnotherParserReadsBackAnyText) {
    for (const std::string text :
         {"", "x<y", "&amp;", "]]>", "a]]]>]]>b]]", "<![CDATA[ä]]>", "\r", "a\r\nb\n", "\r<\r&\r", "]]\r>\r]]>"}) {
        ASSERT_EQ(writeText(here(), text), 0);
        EXPECT_EQ(test::shell("xmllint --xpath 'string(/R)' doc.xml"), text + "\n\n");
    }
}

TEST_F(WriterAsRoot, FailureIsReportedAndLeavesThePreviousFile) {
    test::AppLogCapture log;
    test::mountSmallDisk("disk", 64);
    test::writeFile("disk/doc.xml", "previous");
    EXPECT_EQ(writeText(here() + "disk/", std::string(100'000, 'x')), kUnexpected);
    EXPECT_EQ(writeText("disk/", "relative"), kUnexpected);
    EXPECT_EQ(test::readFile("disk/doc.xml"), "previous");

    std::filesystem::create_directory("doc.xml");
    EXPECT_EQ(writeText(here(), "text"), kUnexpected);
    EXPECT_THAT(log.records(),
                ElementsAre("error writeDocument: std::ofstream::operator<< gave 0x0000001C (No space left on device)",
                            "error writeDocument: TQNSaxWriter::writeDocument gave 0xFE000009 "
                            "(GLOBAL_ERROR_UNEXPECTED) Error creating needed directory",
                            "error writeDocument: std::ofstream::open gave 0x00000015 (Is a directory)"));
}

} // namespace
