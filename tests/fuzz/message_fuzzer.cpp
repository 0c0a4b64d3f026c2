// A text as a catalog may give it, on the first line, and its arguments on the lines after it. The plug-in shows such
// texts in notices.
#include "Fuzzing.h"

#include "MsgCatalog.h"
#include "MsgFormatting.h"
#include "UIWords.h"
#include "XmlUINotice.h"

#include <sstream>

void fuzz::run(std::string_view input) {
    std::istringstream lines{std::string(input)};
    std::string text;
    std::getline(lines, text);

    MsgWithArg source{text.c_str()};
    size_t longest = text.size();
    for (std::string argument; std::getline(lines, argument);) {
        source.addArgument(argument);
        longest = kLongestFormattedMessage;
    }
    std::string message;
    MsgCatalog::getMessage(source, message, /*translate=*/false);
    require(message.size() <= longest, "a filled message is cut, and decoding does not lengthen it");

    std::string again = message;
    decodeCharacterReferences(again);
    require(again == message, "decoding leaves nothing to decode");

    XmlUINotice notice{NoticeType::Update, nullptr, "fuzzer"};
    notice.AddCtrl(ControlType::Label, "message").SetAttribute(attr::Value, message);
    requireWellFormed(notice.ToString());
}
