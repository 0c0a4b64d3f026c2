#include "XmlDoc.h"

#include "Owner.h"
#include "Text.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <optional>
#include <random>

namespace {

/// The attribute "v" and the text of the root, as a parser that accepts nothing but well-formed XML reads them.
struct StrictReading {
    std::string attribute;
    std::string text;

    bool operator==(const StrictReading&) const = default;
};

/// Gives the parser's copy back.
std::string taken(xmlChar* text) {
    std::string copy = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return copy;
}

std::optional<StrictReading> readStrictly(const std::string& xml) {
    const Owner<xmlDoc, xmlFreeDoc> document{xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)};
    if (!document) {
        return std::nullopt;
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    return StrictReading{taken(xmlGetProp(root, BAD_CAST "v")), taken(xmlNodeGetContent(root))};
}

/// A document whose root holds `text` both as its attribute "v" and as its text.
std::string printed(const std::string& text) {
    XmlDoc document;
    document.AddElement("a").SetAttribute("v", text).SetValue(text);
    return document.ToString();
}

std::string repeated(std::string_view text, size_t times) {
    std::string all;
    while (times-- > 0) {
        all += text;
    }
    return all;
}

TEST(XmlDoc, PrintsOneElementALineWithEntities) {
    XmlDoc document;
    EXPECT_EQ(document.ToString(), "");
    EXPECT_TRUE(document.AddElement(nullptr).IsNull());
    XmlNode root = document.AddElement("root");
    root.SetAttribute("a", "1").SetAttribute("b", "<&>'").SetAttribute("a", "say \"it's\"").SetAttribute("c", nullptr);
    root.AddChild("row").AddChild("empty").SetAttribute("cut", std::string("at\0zero", 7));
    root.AddChild("text").SetValue("\"1\" < 2");
    document.AddElement("second");

    EXPECT_EQ(document.ToString(), "<root a='say \"it&apos;s\"' b=\"&lt;&amp;&gt;'\">\n"
                                   "\t<row>\n"
                                   "\t\t<empty cut=\"at\"/>\n"
                                   "\t</row>\n"
                                   "\t<text>&quot;1&quot; &lt; 2</text>\n"
                                   "</root>\n");
}

TEST(XmlDoc, PrintsTextsThatAreNothingButEntities) {
    XmlDoc document;
    const std::string quotes = repeated("'", 100'000);
    document.AddElement("a").SetAttribute("b", '"' + quotes).SetValue(quotes);
    const std::string entities = repeated("&apos;", 100'000);
    EXPECT_TRUE(document.ToString() == "<a b='\"" + entities + "'>" + entities + "</a>\n");
}

TEST(XmlDoc, PrintsAnyTextSoThatAStrictParserReadsWhatXmlCanHold) {
    const struct {
        std::string given;
        std::string attribute;
        std::string text;
        std::string read;
    } cases[] = {
        {"A \u00e9\u20ac\U0001F600 \x7f\u0080", "A \u00e9\u20ac\U0001F600 \x7f\u0080", "", ""},
        {"1\t2\r\n3\r4\n", "1&#9;2&#13;&#10;3&#13;4&#10;", "1\t2&#13;\n3&#13;4\n", "1\t2\r\n3\r4\n"},
        {"\x01"
         "b\x08\x0b\x0c\x0e\x1b[0m\x1f",
         "b[0m", "b[0m", "b[0m"},
        {"\xff\xfe\x80|\xc3(|\xc0\xaf", "\uFFFD\uFFFD\uFFFD|\uFFFD(|\uFFFD\uFFFD", "", ""},
        {"x\xe2\x82|\xf0\x9f\x98!|\xed\xa0\x80|\xf4\x90\x80\x80",
         "x\uFFFD|\uFFFD!|\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD\uFFFD", "", ""},
        {"\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbd\xf4\x8f\xbf\xbd", "\uFFFD\uFFFD\uFFFD\U0010FFFD", "", ""},
    };
    for (const auto& [given, attribute, text, read] : cases) {
        // Empty where the attribute shows what is written in the text, or what is read.
        const std::string& inText = text.empty() ? attribute : text;
        const std::string& readBack = read.empty() ? attribute : read;
        const std::string xml = printed(given);
        EXPECT_EQ(xml, "<a v=\"" + attribute + "\">" + inText + "</a>\n");
        EXPECT_EQ(readStrictly(xml), (StrictReading{readBack, readBack})) << xml;
    }
}

TEST(XmlDoc, PrintsRandomBytesAsWellFormedXml) {
    std::mt19937 random;
    for (int i = 0; i < 20'000; ++i) {
        std::string text(random() % 12, '\0');
        for (char& byte : text) {
            // Half of them controls, markup, and bytes that start or continue a sequence.
            byte = static_cast<char>(
                random() % 2 ? random() % 256 : "\x01\t\n\r\x1f<&'\"\x80\xbf\xc3\xe0\xed\xef\xf0\xf4"[random() % 17]);
        }
        text = platform::upToNul(text);
        const std::string xml = printed(text);
        const std::optional<StrictReading> reading = readStrictly(xml);
        ASSERT_TRUE(reading) << xml;
        if (platform::fitsXml(text)) {
            ASSERT_EQ(reading, (StrictReading{text, text})) << xml;
        }
    }
}

TEST(XmlDoc, ParsesLeniently) {
    const char* const values[][2] = {
        {"<a> x <b/>y</a>", " x "},
        {"<a><![CDATA[x]]></a>", ""},
        {"<a>&#65;&amp;&#xe9;&other;</a>", "A&\xc3\xa9&other;"},
        {"\xef\xbb\xbf<!-- c --><!DOCTYPE a [<!ENTITY e 'f'>]><?pi?><z/><a>x</mismatch>", "x"},
    };
    XmlDoc document;
    for (const auto& [text, value] : values) {
        ASSERT_TRUE(document.Parse(text)) << text;
        ASSERT_FALSE(document.FindRootElement("a").IsNull()) << text;
        EXPECT_EQ(document.FindRootElement("a").GetValue(), value);
    }

    ASSERT_TRUE(document.Parse("<?xml version='1.0'?><a/>"));
    EXPECT_EQ(document.FindRootElement(nullptr).NextSibling().GetName(), "a");
    EXPECT_FALSE(document.FindRootElement("").IsNull());
    EXPECT_TRUE(document.FindRootElement("A").IsNull());
    EXPECT_EQ(document.ToString(), "<?xml version=\"1.0\"?>\n");

    EXPECT_TRUE(document.Parse(" "));
    EXPECT_TRUE(document.FindRootElement(nullptr).IsNull());
}

TEST(XmlDoc, ABadTextEmptiesTheDocumentAndANullOneDoesNot) {
    XmlDoc document;
    for (const char* text : {"<a/><b>", "<a/>text", "<a b=c/>", "<"}) {
        ASSERT_TRUE(document.Parse("<kept/>"));
        EXPECT_FALSE(document.Parse(nullptr));
        EXPECT_EQ(document.ToString(), "<kept/>\n");
        EXPECT_FALSE(document.Parse(text)) << text;
        EXPECT_EQ(document.ToString(), "");
    }
}

/// Markup that leaves the depth as it is, although it seems to hold start tags or end tags.
constexpr const char* kDisguises[] = {
    "",
    "<e/><e></e >text>",
    "<!-- > </a> --><!--><a>-->",
    "<![CDATA[> </a>]]><![CDATA[><a>]]>",
    "<?pi > </a> ?><?pi x='?><?xmlx ='?>",
    "<?XmL v='?></a>'?><?xml v=\"?><a>\"?>",
    "<!DOCTYPE d ] [[]> </a>]><!DOCTYPE [><a>]>",
    "<!other </a><!other <a><!DOCTYPEx [><!- >",
    "<e v='></a>' w = \"'><a>\"/>",
    "<e='></e><e v'=\"/>\"></e<a>",
};

TEST(XmlDoc, RefusesNestingBeyond256LevelsHoweverItIsWritten) {
    XmlDoc document;
    for (const std::string disguise : kDisguises) {
        const auto nested = [&](size_t depth) {
            return repeated("<a v='/>'>" + disguise, depth - 1) + "<a/>" + repeated("</a>", depth - 1);
        };
        EXPECT_TRUE(document.Parse((nested(256) + nested(256)).c_str())) << disguise;
        EXPECT_FALSE(document.Parse(nested(257).c_str())) << disguise;
    }
    EXPECT_FALSE(document.Parse(repeated("<a>", 200'000).c_str()));
}

size_t depthOf(const XmlNode& node) {
    size_t below = 0;
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        below = std::max(below, depthOf(child));
    }
    return below + (node.GetName().empty() ? 0 : 1);
}

TEST(XmlDoc, MeasuresTheDepthOfOddMarkupAsTheParserFindsIt) {
    const std::string pieces[] = {"<a>",    "</a>", "<a",         " v=",  "'",   "\"",        ">",
                                  "/>",     "<",    "/",          "<!--", "-->", "<?x",       "?>",
                                  "<?xml ", "<!",   "<!DOCTYPE ", "[",    "]",   "<![CDATA[", "]]>"};
    std::mt19937 random;
    XmlDoc document;
    for (int parsed = 0; parsed < 1000;) {
        std::string text = "<top>";
        for (int i = 0; i < 8; ++i) {
            text += pieces[random() % std::size(pieces)];
        }
        text += "<a><a/></a></top>";
        if (!document.Parse(text.c_str()) || !document.FindRootElement("top").NextSibling().IsNull()) {
            continue;
        }
        ++parsed;
        const size_t room = 256 - depthOf(document.FindRootElement("top"));
        const std::string deepest = repeated("<w>", room) + text + repeated("</w>", room);
        ASSERT_TRUE(document.Parse(deepest.c_str())) << text;
        ASSERT_FALSE(document.Parse(("<w>" + deepest + "</w>").c_str())) << text;
    }
}

TEST(XmlNode, OnlyTheFirstOfTwoEqualAttributesIsMeant) {
    XmlDoc document;
    ASSERT_TRUE(document.Parse("<a x='1' empty='' x='2'/>"));
    XmlNode node = document.FindRootElement("a");
    bool found = false;
    EXPECT_EQ(node.GetAttribute("empty", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(node.GetAttribute("X", &found), "");
    EXPECT_FALSE(found);

    node.SetAttribute("x", "3");
    EXPECT_EQ(document.ToString(), "<a x=\"3\" empty=\"\" x=\"2\"/>\n");
    EXPECT_TRUE(node.RemoveAttribute("x"));
    EXPECT_FALSE(node.RemoveAttribute("y"));
    EXPECT_EQ(document.ToString(), "<a empty=\"\" x=\"2\"/>\n");
}

TEST(XmlNode, WalksEndInNullHandlesThatDoNothing) {
    XmlDoc document;
    ASSERT_TRUE(document.Parse("<a><b n='1'/><c/><b n='2'/></a>"));
    const XmlNode second = document.FindRootElement("a").FirstChild("b").NextSibling("b");
    EXPECT_EQ(second.GetAttribute("n"), "2");
    const XmlNode top = second.Parent().Parent();
    EXPECT_FALSE(top.IsNull());

    for (XmlNode null : {second.NextSibling(), top.Parent(), top.NextSibling(), XmlNode()}) {
        null.SetAttribute("x", "y").SetName("x");
        null.SetValue("x");
        null.CopyFrom(second);
        EXPECT_TRUE(null.IsNull() && null.AddChild("x").IsNull() && null.FirstChild().IsNull());
        EXPECT_EQ(null.GetName() + null.GetValue() + null.GetAttribute("x"), "");
        EXPECT_FALSE(null.RemoveAttribute("x") || document.SetAttribute("x", "y", null));
    }
}

TEST(XmlNode, CopiesOutliveTheirSource) {
    XmlDoc document;
    XmlNode root = document.AddElement("root");
    XmlNode replaced = root.AddChild("old").SetAttribute("gone", "1");
    {
        XmlDoc source;
        ASSERT_TRUE(source.Parse("<s k='v'><skipped/><b x='1' y='2' x='3'><c>text</c></b><d/></s>"));
        XmlNode::CopyContent(replaced, source.FindRootElement("s"));
        root.CopyFrom(source.FindRootElement("s").FirstChild("b"));
    }
    EXPECT_EQ(document.ToString(),
              "<root>\n\t<s k=\"v\"/>\n\t<b x=\"3\" y=\"2\">\n\t\t<c>text</c>\n\t</b>\n\t<d/>\n</root>\n");
}

TEST(XmlNode, ANodeCanBeCopiedIntoItself) {
    XmlDoc document;
    ASSERT_TRUE(document.Parse("<a x='1'><b/></a>"));
    XmlNode root = document.FindRootElement("a");
    XmlNode::CopyContent(root, root);
    root.FirstChild().CopyFrom(root);
    EXPECT_EQ(document.ToString(), "<a x=\"1\">\n\t<b>\n\t\t<a x=\"1\">\n\t\t\t<b/>\n\t\t</a>\n\t</b>\n</a>\n");
}

} // namespace
