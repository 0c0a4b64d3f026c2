#include "CFValues.h"
#include "Sandbox.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <initializer_list>

namespace {

using test::cfString;
using test::contents;

TEST(CFString, ConvertsOnlyWhatTheEncodingHas) {
    char out[8];
    EXPECT_TRUE(CFStringGetCString(CFSTR("Ä€ˇ"), out, 4, kCFStringEncodingMacRoman));
    EXPECT_STREQ(out, "\x80\xDB\xFF");
    EXPECT_FALSE(CFStringGetCString(CFSTR("Ä€ˇ"), out, 3, kCFStringEncodingMacRoman));
    EXPECT_FALSE(CFStringGetCString(CFSTR("Ж"), out, sizeof out, kCFStringEncodingMacRoman));
    EXPECT_FALSE(CFStringGetCString(CFSTR("Ä"), out, sizeof out, kCFStringEncodingASCII));
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "Ä", kCFStringEncodingASCII), nullptr);
    EXPECT_EQ(CFStringGetLength(CFSTR("aÄ😀")), 4);

    for (const char* invalid : {"\xC3", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(cfString(invalid), nullptr) << invalid;
    }
}

TEST(CFNumber, GivesAValueOnlyWhenItFitsExactly) {
    const auto asInt = [](CFNumberType type, auto value) -> std::optional<int> {
        const CFRef<CFNumberRef> number{CFNumberCreate(kCFAllocatorDefault, type, &value)};
        int result = 0;
        return CFNumberGetValue(number.get(), kCFNumberIntType, &result) ? std::optional{result} : std::nullopt;
    };
    EXPECT_EQ(asInt(kCFNumberLongType, long{INT_MIN}), INT_MIN);
    EXPECT_EQ(asInt(kCFNumberDoubleType, 3.0), 3);
    EXPECT_EQ(asInt(kCFNumberLongType, long{INT_MAX} + 1), std::nullopt);
    for (const double inexact : {3.5, 1e300, std::nan("")}) {
        EXPECT_EQ(asInt(kCFNumberDoubleType, inexact), std::nullopt) << inexact;
    }
}

TEST(CFArray, RetainsItsElementsOnlyWithCallBacks) {
    const CFRef<CFMutableArrayRef> owning{CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks)};
    CFArrayAppendValue(owning.get(), cfString("second").get());
    CFArrayInsertValueAtIndex(owning.get(), 0, cfString("first").get());
    EXPECT_EQ(contents(CFArrayGetValueAtIndex(owning.get(), 0)), "first");
    EXPECT_EQ(contents(CFArrayGetValueAtIndex(owning.get(), 1)), "second");
    EXPECT_EQ(CFArrayGetValueAtIndex(owning.get(), 2), nullptr);

    const void* noObject = "x";
    const CFRef<CFArrayRef> pointing{CFArrayCreate(kCFAllocatorDefault, &noObject, 1, nullptr)};
    EXPECT_EQ(CFArrayGetValueAtIndex(pointing.get(), 0), noObject);
}

TEST(CFURL, RefusesTextThatNeedsEscaping) {
    const auto isUrl = [](const char* text) {
        return CFRef<CFURLRef>{CFURLCreateWithString(kCFAllocatorDefault, cfString(text).get(), nullptr)} != nullptr;
    };
    EXPECT_TRUE(isUrl("https://[::1]:8443/a%20b?c=d&e#f"));
    for (const char* text : {"", "http://a b", "http://a\n", "http://a/\"", "http://ä", "http://a/%2", "http://%zz"}) {
        EXPECT_FALSE(isUrl(text)) << text;
    }
}

/// Dates in the local zone that the parameter names. ICU knows a name from its database, but no POSIX rule.
class DatePattern : public testing::TestWithParam<const char*> {
protected:
    std::string format(const char* pattern, double since1970) {
        CFDateFormatterSetFormat(m_formatter.get(), cfString(pattern).get());
        const CFRef<CFDateRef> date{CFDateCreate(kCFAllocatorDefault, since1970 - kCFAbsoluteTimeIntervalSince1970)};
        const CFRef<CFStringRef> text{
            CFDateFormatterCreateStringWithDate(kCFAllocatorDefault, m_formatter.get(), date.get())};
        return contents(text.get());
    }

    std::optional<double> parse(const char* pattern, const char* text) {
        CFDateFormatterSetFormat(m_formatter.get(), cfString(pattern).get());
        const CFRef<CFDateRef> date{
            CFDateFormatterCreateDateFromString(kCFAllocatorDefault, m_formatter.get(), cfString(text).get(), nullptr)};
        if (!date) {
            return std::nullopt;
        }
        return CFDateGetAbsoluteTime(date.get()) + kCFAbsoluteTimeIntervalSince1970;
    }

    /// A time and the text that a pattern writes for it.
    struct RoundTrip {
        const char* pattern;
        const char* text;
        double since1970;
    };

    /// Each time is written as its text, and the text read as the time.
    void expectRoundTrips(std::initializer_list<RoundTrip> cases) {
        for (const auto& c : cases) {
            EXPECT_EQ(format(c.pattern, c.since1970), c.text);
            EXPECT_EQ(parse(c.pattern, c.text), c.since1970) << c.text;
        }
    }

private:
    /// Before the formatter, since ICU reads them once. The host's language must change no name.
    struct InTheZone {
        explicit InTheZone(const char* zone) {
            setenv("TZ", zone, 1);
            setenv("LANG", "de_DE.UTF-8", 1);
            tzset();
        }
    } m_place{GetParam()};
    CFRef<CFDateFormatterRef> m_formatter{
        CFDateFormatterCreate(kCFAllocatorDefault, nullptr, kCFDateFormatterNoStyle, kCFDateFormatterNoStyle)};
};

/// Berlin's time by its name and by the rule that it has followed since 1996, which give the same texts.
using BerlinTime = DatePattern;
INSTANTIATE_TEST_SUITE_P(Named, BerlinTime, testing::Values("Europe/Berlin"));
INSTANTIATE_TEST_SUITE_P(AsARule, BerlinTime, testing::Values("CET-1CEST,M3.5.0,M10.5.0/3"));

/// Zones as libc has them, with the texts that `date` writes.
using LibcTime = DatePattern;
INSTANTIATE_TEST_SUITE_P(Named, LibcTime, testing::Values("Europe/Berlin"));
INSTANTIATE_TEST_SUITE_P(AsARule, LibcTime, testing::Values("CET-1CEST,M3.5.0,M10.5.0/3"));
INSTANTIATE_TEST_SUITE_P(AsAnOffset, LibcTime, testing::Values("<+03>-3"));
// Cairo has had summer time again since 2023, which the rules that ICU carries may not know yet.
INSTANTIATE_TEST_SUITE_P(NewerThanIcu, LibcTime, testing::Values("Africa/Cairo"));

/// Offsets of a whole day, which libc has and ICU cannot represent.
using UnrepresentableTime = DatePattern;
INSTANTIATE_TEST_SUITE_P(AsAnOffset, UnrepresentableTime, testing::Values("<+24>-24", "<-24>+24"));

/// A zone two hours ahead of UTC when the year 9999 ends there.
using CairoTime = DatePattern;
INSTANTIATE_TEST_SUITE_P(Named, CairoTime, testing::Values("Africa/Cairo"));

constexpr char kStamp[] = "MM-dd-yy HH:mm:ss:SSS";

TEST_P(BerlinTime, WritesAndReadsLocalTime) {
    expectRoundTrips({
        {kStamp, "09-17-24 08:35:12:125", 1726554912.125},
        {kStamp, "01-01-24 00:00:00:000", 1704063600},
        // The clock shows it twice; the later is taken.
        {kStamp, "10-27-24 02:30:00:000", 1729992600},
        {kStamp, "12-31-69 23:59:59:500", -3600.5},
        {"d.M.y H 'o''clock' s.S", "5.11.2031 7 o'clock 0.5", 1951624800.5},
        {"yyyyMMdd'T'HHmmss", "20240229T010000", 1709164800},
    });
    EXPECT_EQ(format(kStamp, 1704063599.9999), "01-01-24 00:00:00:000");
}

TEST_P(LibcTime, HasTheOffsetOfEachInstant) {
    // Winter, summer, and the last second before and the first after each change of the clock.
    for (const long since1970 : {1704063600L, 1726554912L, 1711846799L, 1711846800L, 1729987199L, 1729990800L}) {
        std::string text = test::shell("date -d @" + std::to_string(since1970) + " +'%m-%d-%y %H:%M:%S:125'");
        text.pop_back();
        EXPECT_EQ(format(kStamp, since1970 + 0.125), text) << since1970;
        EXPECT_EQ(parse(kStamp, text.c_str()), since1970 + 0.125) << text;
    }
}

TEST_P(BerlinTime, RefusesWhatItCannotRepresent) {
    for (const char* text :
         {"", "02-30-24 00:00:00:000", "13-01-24 00:00:00:000", "01-01-24 24:00:00:000", "01-01-24 00:00:00",
          "01-01-24 00:00:00:000x", "2024-01-01 00:00:00:000", "01-01-2024 00:00:00:000", "01-01-24  00:00:00:000",
          "01-01-24 00:00:00:1", "01-01-24 00:00:00:1234", "03-31-24 02:30:00:000", "001-01-24 00:00:00:000",
          "01-01-24 00:00:00:000000000000000000000000000000000000"}) {
        EXPECT_EQ(parse(kStamp, text), std::nullopt) << text;
    }
    EXPECT_EQ(parse("y-M", "2024-257"), std::nullopt);
    EXPECT_EQ(parse("y", "99999999999"), std::nullopt);
    // ICU reads a fraction on into an exponent, and the digits behind it with it, of any script. Counted as such, 35
    // digits would divide by zero there; a digit outside the basic plane is two UTF-16 units and four bytes.
    const auto times = [](int count, const std::string& digit) {
        std::string digits;
        for (int i = 0; i < count; ++i) {
            digits += digit;
        }
        return digits;
    };
    const std::string exponent = "E" + times(32, "0");
    for (const auto& [pattern, text] : {
             std::pair<const char*, std::string>{"yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2024-01-01T00:00:00.000" + exponent},
             {"SSSa", "000" + exponent},
             {"SSSa", "000" + times(32, "\U0001D7CE")},
             {"SSSa", "000" + times(32, "\u0660")},
             {"SSSa", times(35, "\u0660")},
             {"SSSa", "000E" + times(32, "\u06F0")},
         }) {
        EXPECT_EQ(parse(pattern, text.c_str()), std::nullopt) << pattern << " " << text;
    }
    EXPECT_EQ(format(kStamp, 1e300), "(none)");
}

TEST_P(BerlinTime, KnowsEveryFieldWithTheNamesOfTheRootLocale) {
    // A Tuesday morning in summer, its evening, and a Monday at midnight in winter.
    for (const double since1970 : {1726554912.0, 1726590912.0, 1704063600.0}) {
        const auto date = [&](const char* form) {
            return test::shell("LC_ALL=C date -d @" + std::to_string(static_cast<long>(since1970)) + " +'" + form +
                               "'");
        };
        EXPECT_EQ(format("EEE h a D\n", since1970), date("%a %-I %p %-j")) << since1970;
    }
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"EEEE, d MMMM y G", "Tue, 17 M09 2024 CE"},
        {"QQQ w", "Q3 38"},
        {"z", "GMT+2"},
        {"zzzz", "GMT+02:00"},
        {"Z xxx", "+0200 +02:00"},
        {"hh:mm a K k", "08:35 AM 8 8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.pattern, 1726554912), c.text) << c.pattern;
    }
    EXPECT_EQ(parse("EEE, d MMM yyyy h:mm:ss a z", "Tue, 17 M09 2024 8:35:12 AM GMT+2"), 1726554912);
    EXPECT_EQ(parse("MMM d, y", "Sep 17, 2024"), std::nullopt);
}

TEST_P(BerlinTime, ReadsBackWhatEveryFieldWrites) {
    expectRoundTrips({
        {"yyyyMMddHHmmssSSS", "20240917083512125", 1726554912.125},
        {"y-M-d H:m:s.S", "2024-9-7 8:5:2.5", 1725689102.5},
        {"yyyyy-MM-dd HH:mm:ss.SSSS", "02024-09-17 08:35:12.1250", 1726554912.125},
        {"MM/dd/yy hh:mm:ss a", "09/17/24 08:35:12 PM", 1726598112},
        {"EEEE, d MMMM y G, h:mm:ss.SSS a zzzz", "Tue, 17 M09 2024 CE, 8:35:12.125 AM GMT+02:00", 1726554912.125},
        {"y-MM-dd A", "2024-09-17 30912125", 1726554912.125},
        {"D y kk:mm:ss", "261 2024 24:00:00", 1726524000},
        {"yyyy-MM-dd'T'HH:mm:ssxxx", "9999-12-31T23:59:59+01:00", 253402297199},
        {"yyyyyyyyyyMMddHHHHHHHHHHmmmmmmmmmmss", "000000202409170000000008000000003512", 1726554912},
    });
    // Each field at most as long as its letter writes it, for any text.
    const std::string ones(1'000'000, '1');
    for (const char* pattern : {"MM", "M", "y", "SSS", "EEE"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(parse(pattern, ones.c_str()), std::nullopt) << pattern;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << pattern;
    }
    for (const auto& [pattern, text] : {std::pair{"yy-MM", "024-09"},
                                        {"y-MM", "02024-09"},
                                        {"y-MM", "2024-009"},
                                        {"y-MM-dd H", "2024-09-17 008"},
                                        {"YYYY-'W'ww", "002024-W38"}}) {
        EXPECT_EQ(parse(pattern, text), std::nullopt) << pattern << " " << text;
    }
}

TEST_P(UnrepresentableTime, NeitherWritesNorReadsAnotherTime) {
    EXPECT_EQ(format(kStamp, 1726554912), "(none)");
    for (const auto& [pattern, text] : {std::pair{kStamp, "09-18-24 06:35:12:000"},
                                        {kStamp, "09-17-24 06:35:12:000"},
                                        {"MM-dd-yy HH:mm:ss Z", "09-17-24 06:35:12 +0000"}}) {
        EXPECT_EQ(parse(pattern, text), std::nullopt) << text;
    }
}

TEST_P(CairoTime, WritesNoYearBeyond9999OfItsLocalDate) {
    const auto local = [](long since1970) {
        return test::shell("date -d @" + std::to_string(since1970) + " +'%Y-%m-%d %H:%M:%S'");
    };
    constexpr long kLastLocalSecond = 253402293599;
    EXPECT_EQ(format("yyyy-MM-dd HH:mm:ss\n", kLastLocalSecond), local(kLastLocalSecond));
    EXPECT_EQ(parse("yyyy-MM-dd HH:mm:ss\n", local(kLastLocalSecond).c_str()), kLastLocalSecond);
    // The last second of the year 9999 in UTC is already in the year 10000 here.
    for (const long since1970 : {kLastLocalSecond + 1, 253402300799L}) {
        EXPECT_EQ(format("yyyy-MM-dd HH:mm:ss\n", since1970), "(none)") << local(since1970);
    }
}

} // namespace
