#include "XmlParser.h"

#include "AppLogCapture.h"
#include "CarelessXmlHost.h"
#include "Sandbox.h"

#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr long kUnexpected = 0xFE000009;
constexpr bool kTrim = true;
constexpr bool kVerbatim = false;

/// Notes the events as "<a @x=1 'text' a>".
struct Recorder : XmlMgr {
    void addElement(const std::string& name) override { note('<' + name); }
    void endElement(const std::string& name) override { note(name + '>'); }
    void setElementValue(const std::string& text) override { note('\'' + text + '\''); }
    void addAttribute(const std::string& name, const std::string& value) override { note('@' + name + '=' + value); }
    void note(const std::string& event) { events += (events.empty() ? "" : " ") + event; }

    std::string events;
};

std::string eventsOf(const std::string& document, bool trim) {
    Recorder recorder;
    const long result = XmlParser(&recorder, trim).parseXml(document);
    return recorder.events + (result == 0 ? "" : " failed");
}

class Parser : public test::Sandboxed {
protected:
    test::AppLogCapture log;
    Recorder recorder;
    XmlParser parser{&recorder, kTrim};
};

TEST_F(Parser, DeliversEventsInOrder) {
    const std::tuple<std::string, bool, const char*> cases[] = {
        {"<a x=' 1 ' y='  '> v </a>", kTrim, "<a @x=1 @y= 'v' a>"},
        {"<a x=' 1 '> v </a>", kVerbatim, "<a @x= 1  ' v ' a>"},
        {"<a>\n <b>t</b><c/></a>", kTrim, "<a '' <b 't' b> <c c> a>"},
        {"<a>\n <b/></a>", kVerbatim, "<a '\n ' <b b> a>"},
        {"\r\n\t <?xml version='1.0'?><?pi?><n:a xmlns:n='u'><!-- c --></n:a>", kTrim, "<n:a @xmlns:n=u n:a>"},
        {"<a>x &amp; y<![CDATA[&amp;<]]></a>", kTrim, "<a 'x' '&' 'y' '&amp;<' a>"},
        {"<a x='a&amp;b&#38;&lt;' y='&amp;#38;'/>", kTrim, "<a @x=a&b&< @y=&#38; a>"},
        {"<!DOCTYPE a [<!ENTITY e 'ö'>]><a>&e;</a>", kTrim, "<a 'ö' a>"},
        {std::string("<a/>\0<b", 7), kTrim, "<a a>"},
    };
    for (const auto& [document, trim, events] : cases) {
        EXPECT_EQ(eventsOf(document, trim), events);
    }
    EXPECT_THAT(log.records(), IsEmpty());
}

TEST_F(Parser, ReadsAFileOfAnyNameSizeAndEncoding) {
    const size_t descriptors = test::openDescriptors();
    test::writeFile("-",
                    "<?xml version='1.0' encoding='ISO-8859-1'?><a><!--" + std::string(100'000, ' ') + "-->\xE4</a>");
    EXPECT_EQ(parser.parseFile("-"), 0);
    EXPECT_EQ(recorder.events, "<a 'ä' a>");
    EXPECT_EQ(test::openDescriptors(), descriptors);
}

TEST_F(Parser, MalformedDocumentFailsAfterItsEarlierEvents) {
    EXPECT_EQ(parser.parseXml("<a><b>100%s</c></a>"), kUnexpected);
    EXPECT_EQ(recorder.events, "<a <b '100%s'");
    EXPECT_THAT(log.records(),
                ElementsAre(testing::StartsWith("error errorCB: xml errorCB: Opening and ending tag mismatch: b "),
                            testing::StartsWith("error startParser: xmlParseDocument gave 0xFFFFFFFF")));
}

TEST_F(Parser, UnusableInputGivesNoEvent) {
    EXPECT_EQ(parser.parseXml(" \t\r\n"), kUnexpected);
    EXPECT_EQ(parser.parseFile(""), kUnexpected);
    EXPECT_EQ(parser.invokeParser("<a/>", {}, XmlParserInputType{2}), kUnexpected);
    EXPECT_THAT(log.take(), IsEmpty());

    test::writeFile("a.xml", "<a/>");
    const std::string here = test::scratchFolder();
    const std::string paths[] = {"missing", here, "file://" + here + "/a.xml", "http://127.0.0.1/a.xml"};
    for (const std::string& path : paths) {
        EXPECT_EQ(parser.parseFile(path), kUnexpected);
        EXPECT_THAT(log.take(), ElementsAre("error startParser: xmlCreateFileParserCtxt gave 0xFE000005 "
                                            "(GLOBAL_ERROR_NULL_POINTER)"));
    }
    EXPECT_EQ(recorder.events, "");
    EXPECT_EQ(XmlParser(nullptr, kTrim).parseXml("<a/>"), kUnexpected);
    EXPECT_THAT(log.take(), ElementsAre("error invokeParser: XML Manager not provided"));
}

TEST_F(Parser, LoadsNothingExternalWhateverTheHostSet) {
    test::CarelessXmlHost host;
    eventsOf("<!DOCTYPE a [<!ENTITY e SYSTEM '/etc/passwd'>]><a>&e;</a>", kTrim);
    eventsOf("<!DOCTYPE a [<!ENTITY % p SYSTEM '/etc/passwd'>%p;]><a/>", kTrim);
    EXPECT_EQ(eventsOf("<!DOCTYPE a SYSTEM 'http://127.0.0.1/a.dtd'><a/>", kTrim), "<a a>");
    EXPECT_EQ(host.loads, 0);
    EXPECT_TRUE(host.keptItsSettings());
}

TEST_F(Parser, ErrorsGoToOurLogAndNotToTheHost) {
    const std::string undecodable = "<?xml version='1.0' encoding='EUC-JP'?><a>\xFF\xFF\xFF\xFF</a>";
    testing::internal::CaptureStderr();
    EXPECT_EQ(parser.parseXml(undecodable), kUnexpected);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    test::CarelessXmlHost host;
    EXPECT_EQ(parser.parseXml(undecodable), kUnexpected);
    EXPECT_EQ(parser.parseXml("<a></b>"), kUnexpected);
    EXPECT_THAT(log.take(), testing::Contains(testing::HasSubstr("xml errorCB: Opening and ending tag mismatch")));
    EXPECT_EQ(host.errors, 0);
}

TEST_F(Parser, EntityBombIsRefused) {
    std::string document = "<!DOCTYPE a [<!ENTITY e0 'boom'>";
    for (int level = 1; level <= 30; ++level) {
        const std::string inner = "&e" + std::to_string(level - 1) + ';';
        document += "<!ENTITY e" + std::to_string(level) + " '" + inner + inner + inner + "'>";
    }
    EXPECT_EQ(parser.parseXml(document + "]><a>&e30;</a>"), kUnexpected);
}

TEST_F(Parser, ThreadsParseAtTheSameTime) {
    std::vector<std::jthread> threads;
    for (const std::string name : {"a", "b", "c", "d"}) {
        threads.emplace_back([name] {
            for (int i = 0; i < 200; ++i) {
                EXPECT_EQ(eventsOf('<' + name + "/>", kTrim), '<' + name + ' ' + name + '>');
            }
        });
    }
}

} // namespace
