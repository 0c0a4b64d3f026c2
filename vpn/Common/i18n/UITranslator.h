// The suite's English user-interface texts, and their translation into the user's language.
#pragma once

#include "Export.h"

#include <string>

/// The texts as constants. The strings of `UITranslator` are destroyed when the process exits, so a thread that may
/// still run then, such as the link's receiver, takes its texts from here: `translate(english::ConnectAnyway)`.
namespace english {
#define UI_TEXT(name, text) constexpr const char* name = text; // NOLINT(bugprone-macro-parentheses)
#include "UITexts.h"
#undef UI_TEXT
} // namespace english

class VEXA_API UITranslator {
public:
    UITranslator();
    virtual ~UITranslator();

    /// The translation of any text, or the text itself (see MsgCatalog.h). Slots such as "%s" stay as they are.
    /// [one thread per object, also while the process exits]
    std::string translate(const std::string& text);
    /// [any thread, also while the process exits]
    static std::string Translate(const std::string& text);

#define UI_TEXT(name, text) static const std::string name;
#include "UITexts.h"
#undef UI_TEXT

private:
    std::string m_strResult;
};
