// Dates as text through ICU, in the root locale and the local time zone.
#include "CFObjects.h"
#include "Owner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <unicode/ucal.h>
#include <unicode/uchar.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>
#include <utility>
#include <vector>

namespace {

/// What CoreFoundation means by a formatter without locale.
constexpr char kRootLocale[] = "";
constexpr double kMillisPerSecond = 1000;
constexpr long kSecondsPerMinute = 60;
constexpr long kSecondsPerHour = 3600;
constexpr long kSecondsPerDay = 86400;
/// Room for most texts at the first try.
constexpr size_t kFirstCapacity = 64;

using UniqueFormat = Owner<UDateFormat, udat_close>;
using UniqueCalendar = Owner<UCalendar, ucal_close>;

/// The zone that ICU takes, as GMT, for an ID that it cannot read.
constexpr std::u16string_view kUnknownZone = u"Etc/Unknown";

/// What one part of a pattern writes: its own text, a number, or a name (of a day, month, era or zone; or nothing,
/// for a letter that ICU does not know).
struct Piece {
    enum class Kind { Text, Number, Name } kind;
    std::u16string text;
    /// Digits of a number, characters of a name.
    size_t most = 0;
    /// Whether it is the fraction of a second.
    bool isFraction = false;
};

/// ICU pads a number to at most this many digits.
constexpr size_t kWidestPadding = 10;
/// The most digits that ICU writes for a fraction of a second.
constexpr size_t kMostFractionDigits = 13;
/// Longer than any name of the root locale, zone IDs included.
constexpr size_t kLongestName = 64;
/// ICU divides a fraction of n digits by 10^(n-3) in 32 bits, which wraps to 0 from 35 digits on. It reads a
/// fraction on into an exponent, and so into the fields behind it: beside a fraction, no text holds more digits.
constexpr size_t kMostDigitsBesideAFraction = 34;

/// The widest value of each number field in the years 1 to 9999. The week of a last day of 9999 may be in 10000.
constexpr std::pair<char16_t, size_t> kWidestNumbers[] = {
    {u'y', 4}, {u'Y', 5}, {u'u', 4}, {u'U', 4}, {u'r', 4}, {u'M', 2}, {u'L', 2}, {u'Q', 1},
    {u'q', 1}, {u'e', 1}, {u'c', 1}, {u'w', 2}, {u'W', 1}, {u'd', 2}, {u'D', 3}, {u'F', 1},
    {u'g', 7}, {u'h', 2}, {u'H', 2}, {u'k', 2}, {u'K', 2}, {u'm', 2}, {u's', 2}, {u'A', 8}};

/// What `count` times `letter` writes for a day in the years 1 to 9999.
Piece field(char16_t letter, size_t count) {
    // These are names from three letters on.
    constexpr std::u16string_view kNamedFromThree = u"MLQqec";
    if (letter == u'S') {
        return {Piece::Kind::Number, {}, std::min(count, kMostFractionDigits), true};
    }
    if (count == 2 && (letter == u'y' || letter == u'Y' || letter == u'U')) {
        return {Piece::Kind::Number, {}, 2};
    }
    const auto* widest = std::ranges::find(kWidestNumbers, letter, &std::pair<char16_t, size_t>::first);
    if (widest == std::end(kWidestNumbers) ||
        (count > 2 && kNamedFromThree.find(letter) != std::u16string_view::npos)) {
        return {Piece::Kind::Name, {}, kLongestName};
    }
    return {Piece::Kind::Number, {}, std::max(std::min(count, kWidestPadding), widest->second)};
}

bool isPatternLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

/// The parts of a pattern, as ICU reads it: a run of one letter is a field; text in single quotes, and any other
/// character, stands as it is; two single quotes are one.
std::vector<Piece> piecesOf(std::u16string_view pattern) {
    std::vector<Piece> pieces;
    const auto addText = [&](char16_t c) {
        if (pieces.empty() || pieces.back().kind != Piece::Kind::Text) {
            pieces.push_back({Piece::Kind::Text, {}, 0});
        }
        pieces.back().text += c;
    };
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                addText(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (quoted || !isPatternLetter(c)) {
            addText(c);
        } else {
            const size_t end = std::min(pattern.find_first_not_of(c, i), pattern.size());
            pieces.push_back(field(c, end - i));
            i = end - 1;
        }
    }
    return pieces;
}

/// Whether ICU reads `text` safely for `pieces`: where they hold a fraction, the digits of every script in it count.
bool hasDigitsToSpare(const std::vector<Piece>& pieces, std::u16string_view text) {
    if (std::ranges::none_of(pieces, &Piece::isFraction)) {
        return true;
    }
    size_t digits = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
        digits += u_isdigit(c) ? 1 : 0;
    }
    return digits <= kMostDigitsBesideAFraction;
}

/// Whether `pieces` could write `text`: each piece's own text as it stands, each number in no more digits than its
/// letter writes, each name no longer than the longest; so the whole text is bounded too. ICU's time to read a field
/// grows with the square of its length. The work here grows with the length of the text times the pieces.
bool couldWrite(const std::vector<Piece>& pieces, std::u16string_view text) {
    size_t longest = 0;
    for (const Piece& piece : pieces) {
        longest += piece.kind == Piece::Kind::Text ? piece.text.size() : piece.most;
    }
    if (text.size() > longest || !hasDigitsToSpare(pieces, text)) {
        return false;
    }
    // The digits from each place on, and the places where each piece in turn can end.
    std::vector<size_t> digitsFrom(text.size() + 1, 0);
    for (size_t i = text.size(); i-- > 0;) {
        digitsFrom[i] = u_isdigit(text[i]) ? digitsFrom[i + 1] + 1 : 0;
    }
    std::vector<bool> reached(text.size() + 1, false);
    reached[0] = true;
    std::vector<int> opened(text.size() + 2);
    for (const Piece& piece : pieces) {
        std::ranges::fill(opened, 0);
        // Every end from `first` to `last`.
        const auto mark = [&](size_t first, size_t last) {
            ++opened[first];
            --opened[last + 1];
        };
        for (size_t at = 0; at <= text.size(); ++at) {
            if (!reached[at]) {
                continue;
            }
            if (piece.kind == Piece::Kind::Text && text.substr(at).starts_with(piece.text)) {
                mark(at + piece.text.size(), at + piece.text.size());
            } else if (piece.kind == Piece::Kind::Number && digitsFrom[at] > 0) {
                mark(at + 1, at + std::min(piece.most, digitsFrom[at]));
            } else if (piece.kind == Piece::Kind::Name) {
                mark(at, std::min(at + piece.most, text.size()));
            }
        }
        int open = 0;
        for (size_t at = 0; at <= text.size(); ++at) {
            open += opened[at];
            reached[at] = open > 0;
        }
    }
    return reached[text.size()];
}

/// The text that `fill(buffer, capacity, status)` writes, which returns the length that it needs. Nothing on a failure.
template <typename Char, typename Fill>
std::optional<std::basic_string<Char>> filled(Fill fill) {
    std::basic_string<Char> text(kFirstCapacity, Char{});
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = fill(text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
        text.resize(static_cast<size_t>(length));
        status = U_ZERO_ERROR;
        length = fill(text.data(), length, &status);
    }
    if (U_FAILURE(status) || length < 0) {
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::u16string> toUtf16(std::string_view utf8) {
    if (utf8.size() > INT32_MAX) {
        return std::nullopt;
    }
    return filled<char16_t>([&](UChar* out, int32_t capacity, UErrorCode* status) {
        int32_t length = 0;
        u_strFromUTF8(out, capacity, &length, utf8.data(), static_cast<int32_t>(utf8.size()), status);
        return length;
    });
}

std::optional<std::string> toUtf8(std::u16string_view utf16) {
    return filled<char>([&](char* out, int32_t capacity, UErrorCode* status) {
        int32_t length = 0;
        u_strToUTF8(out, capacity, &length, utf16.data(), static_cast<int32_t>(utf16.size()), status);
        return length;
    });
}

/// The zone's ID as ICU's database writes it ("UTC" is "Etc/UTC"). Nothing for a zone that the database lacks.
std::optional<std::u16string> canonicalZone(std::u16string_view id) {
    UBool known = false;
    const auto canonical = filled<char16_t>([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return ucal_getCanonicalTimeZoneID(id.data(), static_cast<int32_t>(id.size()), out, capacity, &known, status);
    });
    return known ? canonical : std::nullopt;
}

/// Whether ICU's default zone is the one that libc's local time uses. ICU knows no POSIX rule in `TZ`
/// ("CET-1CEST,M3.5.0,M10.5.0/3", "<+03>-3") and no path, and takes another zone for them without a word. ICU reads
/// the zone once, when the first formatter is made, so this is decided once too, just before.
bool icuHasTheLocalZone() {
    static const bool same = [] {
        const auto icuZone = filled<char16_t>([](UChar* out, int32_t capacity, UErrorCode* status) {
            return ucal_getDefaultTimeZone(out, capacity, status);
        });
        const auto icuCanonical = icuZone ? canonicalZone(*icuZone) : std::nullopt;
        const char* variable = std::getenv("TZ");
        if (!icuCanonical || !variable) {
            return icuCanonical.has_value();
        }
        std::string_view named = variable;
        if (named.starts_with(':')) {
            named.remove_prefix(1);
        }
        const auto utf16 = toUtf16(named);
        return utf16 && canonicalZone(*utf16) == icuCanonical;
    }();
    return same;
}

/// The offset from UTC, in seconds, that libc's local time has at `milliseconds`.
std::optional<long> localOffsetAt(UDate milliseconds) {
    const auto seconds = static_cast<time_t>(std::floor(milliseconds / kMillisPerSecond));
    tm local{};
    if (!localtime_r(&seconds, &local)) {
        return std::nullopt;
    }
    return local.tm_gmtoff;
}

/// ICU's ID of a zone of a fixed offset: "GMT+01:00", "GMT-00:25:21".
std::u16string offsetZone(long offset) {
    const long magnitude = std::labs(offset);
    const long hours = magnitude / kSecondsPerHour;
    const long minutes = magnitude % kSecondsPerHour / kSecondsPerMinute;
    const long seconds = magnitude % kSecondsPerMinute;
    char text[sizeof "GMT+hh:mm:ss"];
    const int length =
        seconds == 0 ? std::snprintf(text, sizeof text, "GMT%c%02ld:%02ld", offset < 0 ? '-' : '+', hours, minutes)
                     : std::snprintf(text, sizeof text, "GMT%c%02ld:%02ld:%02ld", offset < 0 ? '-' : '+', hours,
                                     minutes, seconds);
    return {text, text + length};
}

/// A calendar of `format`'s kind, with no field set, in the zone `zone` or, without one, in the default zone.
UniqueCalendar blankCalendar(const UDateFormat* format, const std::optional<std::u16string>& zone) {
    UErrorCode status = U_ZERO_ERROR;
    UniqueCalendar calendar{ucal_clone(udat_getCalendar(format), &status)};
    if (zone) {
        ucal_setTimeZone(calendar.get(), zone->data(), static_cast<int32_t>(zone->size()), &status);
        // ICU represents no offset of a whole day, as "<+24>-24" has, and takes GMT for it without a word.
        const auto taken = filled<char16_t>([&](UChar* out, int32_t capacity, UErrorCode* idStatus) {
            return ucal_getTimeZoneID(calendar.get(), out, capacity, idStatus);
        });
        if (!taken || *taken == kUnknownZone) {
            return nullptr;
        }
    }
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ucal_clear(calendar.get());
    return calendar;
}

/// Whether the calendar's offset from UTC at its time is the one that libc's local time has then. ICU's own rules may
/// be older than the system's, and it takes a zone that it cannot read for GMT without a word.
bool hasTheLocalOffset(UCalendar* calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = ucal_getMillis(calendar, &status);
    const int32_t offset = ucal_get(calendar, UCAL_ZONE_OFFSET, &status) + ucal_get(calendar, UCAL_DST_OFFSET, &status);
    const auto local = localOffsetAt(milliseconds);
    return U_SUCCESS(status) && local && offset == *local * static_cast<long>(kMillisPerSecond);
}

/// `milliseconds` in `zone`, or in the default zone without one.
UniqueCalendar calendarAt(const UDateFormat* format, UDate milliseconds, const std::optional<std::u16string>& zone) {
    UniqueCalendar calendar = blankCalendar(format, zone);
    UErrorCode status = U_ZERO_ERROR;
    if (calendar) {
        ucal_setMillis(calendar.get(), milliseconds, &status);
    }
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

/// `milliseconds` in local time: in ICU's zone, which has the zone's names, where its offset is libc's.
UniqueCalendar localCalendarAt(const UDateFormat* format, UDate milliseconds) {
    if (icuHasTheLocalZone()) {
        if (UniqueCalendar calendar = calendarAt(format, milliseconds, std::nullopt);
            calendar && hasTheLocalOffset(calendar.get())) {
            return calendar;
        }
    }
    const auto offset = localOffsetAt(milliseconds);
    UniqueCalendar calendar = offset ? calendarAt(format, milliseconds, offsetZone(*offset)) : nullptr;
    return calendar && hasTheLocalOffset(calendar.get()) ? std::move(calendar) : nullptr;
}

/// Whether the calendar's local date lies in the years 1 to 9999, as ICU writes them.
bool hasFourDigitLocalYear(const UCalendar* calendar) {
    constexpr int32_t kLastYear = 9999;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t year = ucal_get(calendar, UCAL_EXTENDED_YEAR, &status);
    return U_SUCCESS(status) && year >= 1 && year <= kLastYear;
}

/// The calendar's time as `format` writes it, in the calendar's zone.
std::optional<std::u16string> formatted(const UDateFormat* format, UCalendar* calendar) {
    return filled<char16_t>([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return udat_formatCalendar(format, calendar, out, capacity, nullptr, status);
    });
}

/// The whole of `text` read in `zone`, or in the default zone without one; the time and zone that it names.
UniqueCalendar parsedIn(const UDateFormat* format, std::u16string_view text,
                        const std::optional<std::u16string>& zone) {
    UniqueCalendar calendar = blankCalendar(format, zone);
    if (!calendar) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t end = 0;
    udat_parseCalendar(format, calendar.get(), text.data(), static_cast<int32_t>(text.size()), &end, &status);
    // A strict calendar refuses a day or time that does not exist only when it computes the time.
    ucal_getMillis(calendar.get(), &status);
    return U_SUCCESS(status) && end == static_cast<int32_t>(text.size()) ? std::move(calendar) : nullptr;
}

/// The time of a calendar that `parsedIn` gave, which has computed it already.
UDate millisecondsOf(const UniqueCalendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    return ucal_getMillis(calendar.get(), &status);
}

/// `text` read in local time. In libc's zone, as mktime does: read at a guessed offset, then again at the offset that
/// libc gives for the result, when that differs. A text that names its own zone reads the same at every offset.
UniqueCalendar parsedInLocalTime(const UDateFormat* format, std::u16string_view text) {
    if (icuHasTheLocalZone()) {
        if (UniqueCalendar calendar = parsedIn(format, text, std::nullopt);
            calendar && hasTheLocalOffset(calendar.get())) {
            return calendar;
        }
    }
    // Read in UTC first, for a time near the one meant. The guess is the smaller offset near it, so that a time that
    // the clock shows twice is the later, as ICU takes it.
    UniqueCalendar calendar = parsedIn(format, text, offsetZone(0));
    if (!calendar) {
        return nullptr;
    }
    constexpr UDate kMillisPerDay = kSecondsPerDay * kMillisPerSecond;
    const auto before = localOffsetAt(millisecondsOf(calendar) - kMillisPerDay);
    const auto after = localOffsetAt(millisecondsOf(calendar) + kMillisPerDay);
    if (!before || !after) {
        return nullptr;
    }
    const long guess = std::min(*before, *after);
    if (guess != 0) {
        calendar = parsedIn(format, text, offsetZone(guess));
    }
    const auto offset = calendar ? localOffsetAt(millisecondsOf(calendar)) : std::nullopt;
    if (!offset || *offset == guess) {
        return offset ? std::move(calendar) : nullptr;
    }
    // The larger offset holds there. Where it does not hold either, the clock skips the time.
    calendar = parsedIn(format, text, offsetZone(*offset));
    return calendar && localOffsetAt(millisecondsOf(calendar)) == offset ? std::move(calendar) : nullptr;
}

} // namespace

struct CFDateFormatterObject : CFObject {
    explicit CFDateFormatterObject(UniqueFormat icuFormat)
        : CFObject(Type::DateFormatter), format(std::move(icuFormat)) {}

    UniqueFormat format;
    /// The pattern's parts, which bound what a text may be before ICU reads it.
    std::vector<Piece> pieces;
};

CFDateFormatterRef CFDateFormatterCreate(CFAllocatorRef, CFLocaleRef, CFDateFormatterStyle, CFDateFormatterStyle) {
    icuHasTheLocalZone(); // Decided before ICU reads the zone, at its first formatter.
    UErrorCode status = U_ZERO_ERROR;
    UniqueFormat format{udat_open(UDAT_PATTERN, UDAT_PATTERN, kRootLocale, nullptr, -1, u"", 0, &status)};
    if (U_FAILURE(status) || !format) {
        return nullptr;
    }
    // As CoreFoundation's: a text that names no real day or time is refused.
    udat_setLenient(format.get(), false);
    udat_setBooleanAttribute(format.get(), UDAT_PARSE_ALLOW_WHITESPACE, false, &status);
    udat_setBooleanAttribute(format.get(), UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return platform::makeObject<CFDateFormatterObject>(std::move(format)).release();
}

void CFDateFormatterSetFormat(CFDateFormatterRef formatter, CFStringRef pattern) {
    if (!formatter || !pattern) {
        return;
    }
    if (const auto utf16 = toUtf16(pattern->text)) {
        udat_applyPattern(formatter->format.get(), false, utf16->data(), static_cast<int32_t>(utf16->size()));
        formatter->pieces = piecesOf(*utf16);
    }
}

CFStringRef CFDateFormatterCreateStringWithDate(CFAllocatorRef, CFDateFormatterRef formatter, CFDateRef date) {
    // ICU writes nothing, and reports nothing, for a time beyond its calendar. Its local year decides, which is less
    // than a day from UTC's, and which is Julian before 1582: two days behind at the year 1.
    constexpr CFTimeInterval kNearEnough = 7 * kSecondsPerDay;
    if (!formatter || !date ||
        !(platform::hasFourDigitYear(date->time - kNearEnough) ||
          platform::hasFourDigitYear(date->time + kNearEnough))) {
        return nullptr;
    }
    const UDate milliseconds = std::round((date->time + kCFAbsoluteTimeIntervalSince1970) * kMillisPerSecond);
    const UniqueCalendar calendar = localCalendarAt(formatter->format.get(), milliseconds);
    const auto text = calendar && hasFourDigitLocalYear(calendar.get())
                          ? formatted(formatter->format.get(), calendar.get())
                          : std::nullopt;
    auto utf8 = text ? toUtf8(*text) : std::nullopt;
    return utf8 ? platform::makeString(std::move(*utf8)).release() : nullptr;
}

CFDateRef CFDateFormatterCreateDateFromString(CFAllocatorRef allocator, CFDateFormatterRef formatter, CFStringRef text,
                                              CFRange* range) {
    if (!formatter || !text || range) {
        return nullptr;
    }
    const auto utf16 = toUtf16(text->text);
    const UniqueCalendar calendar =
        utf16 && couldWrite(formatter->pieces, *utf16) ? parsedInLocalTime(formatter->format.get(), *utf16) : nullptr;
    // Even strict, ICU takes a four-digit year for "yy", more digits for "SSS" than it writes, and two blanks for one.
    // The text must be what the pattern writes for the time that it names, in a year that it writes.
    if (!calendar || !hasFourDigitLocalYear(calendar.get()) ||
        formatted(formatter->format.get(), calendar.get()) != utf16) {
        return nullptr;
    }
    return CFDateCreate(allocator, millisecondsOf(calendar) / kMillisPerSecond - kCFAbsoluteTimeIntervalSince1970);
}
