// A scan for start and end tags. It must end each kind of markup exactly where rapidxml does, also where rapidxml is
// laxer than XML: otherwise a text could hide start tags from it, or show it end tags that are none.
#include "XmlNesting.h"

#include <algorithm>

namespace {

using std::string_view;

// Counts open elements without building anything. `nestsDeeperThan` goes from one "<" to the next,
// tells the kind of markup by the characters after it, and has the skip functions consume it.
// These shorten one shared view from the front, so what is left of the text is the whole reading
// position.
constexpr string_view kBlanks = " \t\r\n";
constexpr string_view kNameEnds = " \t\r\n/>?";

// A failed search passes `npos`, which is cut down to the size: the text becomes empty and the
// scan ends.
void skipTo(string_view& text, size_t position) {
    text.remove_prefix(std::min(position, text.size()));
}

bool skip(string_view& text, string_view start) {
    const bool found = text.starts_with(start);
    skipTo(text, found ? start.size() : 0);
    return found;
}

void skipPast(string_view& text, string_view end) {
    skipTo(text, text.find(end));
    skip(text, end);
}

bool isBlankAt(string_view text, size_t position) {
    return position < text.size() && kBlanks.find(text[position]) != string_view::npos;
}

bool isDeclaration(string_view text) {
    constexpr string_view kLower = "?xml";
    constexpr string_view kUpper = "?XML";
    for (size_t i = 0; i < kLower.size() && i < text.size(); ++i) {
        if (text[i] != kLower[i] && text[i] != kUpper[i]) {
            return false;
        }
    }
    // Rules out "?xml-stylesheet", which has a "-" where the blank must be and is skipped as an
    // ordinary instruction.
    return isBlankAt(text, kLower.size());
}

bool isDoctype(string_view text) {
    constexpr string_view kStart = "!DOCTYPE";
    return text.starts_with(kStart) && isBlankAt(text, kStart.size());
}

void skipDoctype(string_view& text) {
    // A ">" inside brackets does not count: in `[<!ENTITY a "b">]>` only the last one ends the
    // loop.
    for (size_t brackets = 0; !text.empty() && (brackets > 0 || text.front() != '>'); text.remove_prefix(1)) {
        if (text.front() == '[') {
            ++brackets;
        } else if (text.front() == ']' && brackets > 0) {
            --brackets;
        }
    }
}

/// Stops at the "/" or ">" after the last attribute.
void skipAttributes(string_view& text) {
    for (skipTo(text, text.find_first_of("=/>")); skip(text, "="); skipTo(text, text.find_first_of("=/>"))) {
        skipTo(text, text.find_first_not_of(kBlanks));
        // The first character after the blanks serves as the quote, so in `a="x>y">` the search
        // resumes behind `x>y"` and the inner ">" is not taken for the end of the tag.
        const string_view quote = text.substr(0, 1);
        skip(text, quote);
        skipPast(text, quote);
    }
}

} // namespace

bool nestsDeeperThan(string_view text, size_t limit) {
    size_t depth = 0;
    for (skipPast(text, "<"); !text.empty(); skipPast(text, "<")) {
        if (skip(text, "!--")) {
            skipPast(text, "-->");
        } else if (skip(text, "![CDATA[")) {
            skipPast(text, "]]>");
        } else if (isDoctype(text)) {
            // Comments, CDATA and this must be tried before the plain "!", which would stop at the
            // first ">".
            skipDoctype(text);
        } else if (skip(text, "!")) {
            skipPast(text, ">");
        } else if (isDeclaration(text)) {
            skipAttributes(text);
        } else if (skip(text, "?")) {
            skipPast(text, "?>");
        } else if (skip(text, "/")) {
            skipPast(text, ">");
            // A stray end tag at depth 0 must not wrap the unsigned count.
            depth -= depth > 0 ? 1 : 0;
        } else if (depth == limit) {
            return true;
        } else {
            skipTo(text, text.find_first_of(kNameEnds));
            skipAttributes(text);
            // `<a>` leaves the text at ">" and opens a level; `<a/>` leaves it at "/" and does
            // not.
            depth += text.starts_with('>') ? 1 : 0;
        }
    }
    return false;
}
