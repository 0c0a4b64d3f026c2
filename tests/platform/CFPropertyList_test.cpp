/*
 * Checks reading and writing of XML property lists. Two helpers wrap the create calls and own what
 * these return, so most tests go from XML text to a list and back to text. A sample from another
 * writer must survive the round trip, damaged lists must be refused with a reason, and nothing may
 * be loaded from outside. The nesting limit of 128 levels holds for reading and writing alike.
 */
#include "CFValues.h"
#include "CarelessXmlHost.h"
#include "Sandbox.h"

namespace {

using test::contents;
using testing::HasSubstr;

using PropertyList = test::Sandboxed;
using List = CFRef<CFPropertyListRef>;

// Gives null for XML that is refused. A reason stored in error belongs to the caller, who must
// release it.
List read(const std::string& xml, CFStringRef* error = nullptr) {
    return List{
        CFPropertyListCreateFromXMLData(kCFAllocatorDefault, test::cfData(xml).get(), kCFPropertyListImmutable, error)};
}

std::string write(CFPropertyListRef list) {
    return contents(CFRef<CFDataRef>{CFPropertyListCreateXMLData(kCFAllocatorDefault, list)}.get());
}

// All opening tags come before all closing ones: depth 2 gives two arrays, one inside the other.
std::string nestedArrays(int depth) {
    std::string xml = "<plist>";
    for (const char* tag : {"<array>", "</array>"}) {
        for (int i = 0; i < depth; ++i) {
            xml += tag;
        }
    }
    return xml + "</plist>";
}

// Python's plistlib wrote the sample.
TEST_F(PropertyList, ForeignListSurvivesReadingAndWriting) {
    const std::string sample = test::readFile(VEXA_SOURCE_DIR "/tests/platform/sample.plist");
    const List list = read(sample);
    ASSERT_EQ(CFGetTypeID(list.get()), CFDictionaryGetTypeID());
    // The value is borrowed from the dictionary and valid only as long as list is.
    const auto at = [&](CFStringRef key) {
        return CFDictionaryGetValue(static_cast<CFDictionaryRef>(list.get()), key);
    };

    EXPECT_EQ(contents(at(CFSTR("text"))), "Grüße <&> ]]> 😀\n ");
    EXPECT_EQ(at(CFSTR("yes")), kCFBooleanTrue);
    // Counted in seconds from the start of 2001 in UTC: two seconds before 1 March 2024, and so on
    // a leap day.
    EXPECT_EQ(CFDateGetAbsoluteTime(static_cast<CFDateRef>(at(CFSTR("when")))), 730943998);
    EXPECT_THAT(contents(at(CFSTR("blob"))), testing::EndsWith(test::fromHex("FE FF 00 01 02")));
    double ratio = 0;
    EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(at(CFSTR("ratio"))), kCFNumberDoubleType, &ratio));
    EXPECT_EQ(ratio, 0.1);

    test::writeFile("theirs", sample);
    test::writeFile("ours", write(list.get()));
    // Brings both files to one form: no document type, canonical XML, no tabs or line breaks.
    // Elements are not sorted, so the keys must also come in the same order.
    const auto canonical = [](const std::string& file) {
        return test::shell("xmllint --nonet --dropdtd " + file + " | xmllint --c14n - | tr -d '\\t\\n'");
    };
    // 2^64 - 1, which fits no signed 64-bit integer.
    EXPECT_THAT(canonical("ours"), HasSubstr("<integer>18446744073709551615</integer>"));
    EXPECT_EQ(canonical("ours"), canonical("theirs"));
}

TEST_F(PropertyList, OtherSpellingsAreRead) {
    // Hexadecimal, spaces around a number, comments and CDATA sections are understood but not
    // written again. Data may contain white space and lack its final padding, which the output
    // then has.
    const std::pair<std::string, std::string> cases[] = {
        {"<integer> -0x1F </integer>", "<integer>-31</integer>"},
        {"<real>+infinity</real>", "<real>inf</real>"},
        {"<real>2</real>", "<real>2</real>"},
        {"<string>a<!-- b --><![CDATA[<c>]]>&#13;</string>", "<string>a&lt;c&gt;&#13;</string>"},
        {"<data>Zm9v\n YmE</data>", "<data>Zm9vYmE=</data>"},
        {"<date>0001-01-01T00:00:00Z</date>", "<date>0001-01-01T00:00:00Z</date>"},
    };
    for (const auto& [given, written] : cases) {
        EXPECT_THAT(write(read("<plist>" + given + "</plist>").get()), HasSubstr(written));
    }
}

TEST_F(PropertyList, DamageIsRefusedWithAReasonAndInSilence) {
    // The integers lie one beyond each end of the range, 2^64 and -2^63 - 1. 2023 had no 29
    // February. Five Base64 characters leave one over, whose 6 bits make no byte. The arrays are
    // one level too deep, then so deep that unbounded recursion could exhaust the stack.
    const std::string cases[] = {
        "",
        "<plist><dict>",
        "<?xml version='1.0' encoding='EUC-JP'?><plist><string>\xFF\xFF\xFF\xFF</string></plist>",
        "<plist/>",
        "<plist><true/><true/></plist>",
        "<plist><set/></plist>",
        "<plist><array>text</array></plist>",
        "<plist><string><true/></string></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string><true/></dict></plist>",
        "<plist><integer>1x</integer></plist>",
        "<plist><integer>18446744073709551616</integer></plist>",
        "<plist><integer>-9223372036854775809</integer></plist>",
        "<plist><real/></plist>",
        "<plist><date>2023-02-29T00:00:00Z</date></plist>",
        "<plist><data>Zm9v!</data></plist>",
        "<plist><data>Zm9vY</data></plist>",
        nestedArrays(129),
        nestedArrays(100'000),
    };
    testing::internal::CaptureStderr();
    for (const std::string& xml : cases) {
        CFStringRef reason = nullptr;
        EXPECT_EQ(read(xml, &reason), nullptr) << xml.substr(0, 100);
        // Takes ownership of the reason, so that it is released after the check.
        EXPECT_NE(CFRef<CFStringRef>{reason}, nullptr) << xml.substr(0, 100);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PropertyList, LoadsNothingExternalWhateverTheHostSet) {
    test::CarelessXmlHost host;
    EXPECT_EQ(read("<!DOCTYPE plist [<!ENTITY e SYSTEM '/etc/passwd'>]><plist><string>&e;</string></plist>"), nullptr);
    // Accepted or not, this list must not cause a load, so only the counter below matters.
    read("<!DOCTYPE plist [<!ENTITY % p SYSTEM '/etc/passwd'>%p;]><plist><true/></plist>");
    // A document type that names an external file is no reason to refuse the list; the file is
    // just not fetched.
    EXPECT_NE(read("<!DOCTYPE plist SYSTEM 'http://127.0.0.1/list.dtd'><plist><true/></plist>"), nullptr);
    EXPECT_EQ(host.loads, 0);
    EXPECT_TRUE(host.keptItsSettings());
}

TEST_F(PropertyList, WritesOnlyWhatCanBeReadBack) {
    // The deepest list that can be read. Inside the dictionary below it would be at 129 levels,
    // which the reader refuses.
    const List deepest = read(nestedArrays(128));
    const CFRef<CFDataRef> xml{CFPropertyListCreateXMLData(kCFAllocatorDefault, deepest.get())};
    EXPECT_NE(read(contents(xml.get())), nullptr);

    const CFRef<CFLocaleRef> locale{CFLocaleCopyCurrent()};
    // More than 31,000 years after 2001, beyond a year of four digits.
    const CFRef<CFDateRef> farAway{CFDateCreate(kCFAllocatorDefault, 1e12)};
    // A locale is no property list type, and neither the bell nor U+FFFF is a character that XML
    // 1.0 allows.
    for (const CFTypeRef value : std::initializer_list<CFTypeRef>{deepest.get(), locale.get(), farAway.get(),
                                                                  CFSTR("bell\a"), CFSTR("\uFFFF")}) {
        EXPECT_EQ(write(test::cfDictionary(CFSTR("key"), value).get()), "(none)");
    }
}

} // namespace
