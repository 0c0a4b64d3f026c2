// The table of texts, and the lookup.
#include "UITranslator.h"

#include "MsgCatalog.h"

// NOLINTNEXTLINE(misc-definitions-in-headers): the list is expanded into definitions here alone.
#define UI_TEXT(name, text) const std::string UITranslator::name{text};
#include "UITexts.h"
#undef UI_TEXT

UITranslator::UITranslator() = default;

UITranslator::~UITranslator() = default;

std::string UITranslator::translate(const std::string& text) {
    MsgCatalog::getMessage(text.c_str(), m_strResult);
    return m_strResult;
}

std::string UITranslator::Translate(const std::string& text) {
    std::string translation;
    MsgCatalog::getMessage(text.c_str(), translation);
    return translation;
}
