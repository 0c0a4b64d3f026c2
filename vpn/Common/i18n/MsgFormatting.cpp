// Argument slots and character references. The slots look like those of printf, but no text is ever handed to it.
#include "MsgFormatting.h"

#include "SecureString.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using std::string_view;
constexpr size_t kNowhere = string_view::npos;

constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;

struct Slot {
    /// Counts from 1; 0 is no argument.
    size_t argument = 0;
    size_t width = 0;
};

/// Stops growing at a value that is too large for any argument number and any width.
size_t slotNumber(string_view digits) {
    size_t number = 0;
    for (const char digit : digits) {
        number = std::min(number * kDecimal + static_cast<size_t>(digit - '0'), kLongestFormattedMessage);
    }
    return number;
}

/// Reads the slots of one text, in order.
class SlotReader {
public:
    /// `modifiers` is what stands between the slot's "%" and its last character.
    Slot next(string_view modifiers) {
        const Slot slot = read(modifiers);
        m_previousArgument = slot.argument;
        return slot;
    }

private:
    Slot read(string_view modifiers) {
        if (modifiers.empty()) {
            return {.argument = ++m_plainSlots};
        }
        const size_t dollar = modifiers.find('$');
        if (dollar == kNowhere) {
            return {.argument = m_previousArgument + 1, .width = slotNumber(modifiers)};
        }
        if (dollar != modifiers.rfind('$')) {
            return {};
        }
        return {.argument = slotNumber(modifiers.substr(0, dollar)), .width = slotNumber(modifiers.substr(dollar + 1))};
    }

    size_t m_plainSlots = 0;
    size_t m_previousArgument = 0;
};

void appendWhatFits(std::string& message, string_view text) {
    message += text.substr(0, kLongestFormattedMessage - message.size());
}

void appendSlot(std::string& message, const Slot& slot, std::span<const string_view> arguments) {
    if (slot.argument == 0 || slot.argument > kMostMessageArguments) {
        return;
    }
    const string_view value = slot.argument <= arguments.size() ? arguments[slot.argument - 1] : "";
    if (slot.width > value.size()) {
        message.resize(std::min(message.size() + slot.width - value.size(), kLongestFormattedMessage), ' ');
    }
    appendWhatFits(message, value);
}

/// The number that starts at `digits`, provided that it ends at `end`.
std::optional<long> referencedNumber(const char* digits, const char* end) {
    const bool isHexadecimal = *digits == 'x' || *digits == 'X';
    char* stop = nullptr;
    const long number =
        isHexadecimal ? std::strtol(digits + 1, &stop, kHexadecimal) : std::strtol(digits, &stop, kDecimal);
    return stop == end ? std::optional{number} : std::nullopt;
}

std::string characterBytes(long number) {
    constexpr long kReplacementCharacter = 0xFFFD;
    if (number <= 0xFF) {
        return {static_cast<char>(number)};
    }
    const bool isSurrogate = number >= 0xD800 && number <= 0xDFFF;
    const long character = isSurrogate || number > 0x10FFFF ? kReplacementCharacter : number;
    const auto lead = [character](int marker, int shift) { return static_cast<char>(marker | character >> shift); };
    const auto tail = [character](int shift) { return static_cast<char>(0x80 | (character >> shift & 0x3F)); };
    if (character < 0x800) {
        return {lead(0xC0, 6), tail(0)};
    }
    if (character < 0x10000) {
        return {lead(0xE0, 12), tail(6), tail(0)};
    }
    return {lead(0xF0, 18), tail(12), tail(6), tail(0)};
}

} // namespace

std::string fillArgumentSlots(string_view text, std::span<const string_view> arguments) {
    std::string message;
    message.reserve(kLongestFormattedMessage); // Growing would leave copies of the arguments in freed memory.
    SlotReader slots;
    for (size_t percent = text.find('%'); percent != kNowhere && percent + 1 < text.size(); percent = text.find('%')) {
        appendWhatFits(message, text.substr(0, percent));
        text.remove_prefix(percent + 1);
        const size_t last = std::min(text.find_first_not_of("$0123456789"), text.size() - 1);
        appendSlot(message, slots.next(text.substr(0, last)), arguments);
        text.remove_prefix(last + 1);
    }
    appendWhatFits(message, text);
    return message;
}

void decodeCharacterReferences(std::string& text) {
    constexpr string_view kOpening = "&#";
    SecureString<std::string> wipedInput{text.data(), text.size()};
    SecureString<std::string> wipedOutput;
    std::string& input = wipedInput;
    std::string& output = wipedOutput;
    output.reserve(input.size());

    size_t unread = 0;
    while (true) {
        const size_t start = input.find(kOpening, unread);
        const size_t end = input.find(';', start);
        if (end == kNowhere) {
            break;
        }
        const auto number = referencedNumber(&input[start + kOpening.size()], &input[end]);
        if (!number) {
            return;
        }
        output.append(input, unread, start - unread);

        // The character may open another reference, alone or with an "&" before it, so both go back to be read again.
        // They are always shorter than the reference, whose end they overwrite.
        std::string again = characterBytes(*number);
        if (output.ends_with('&')) {
            output.pop_back();
            again.insert(again.begin(), '&');
        }
        unread = end + 1 - again.size();
        input.replace(unread, again.size(), again);
    }
    output.append(input, unread);
    SecureString<std::string>::Reset(text);
    text = output;
}
