// The driver of libxml2's SAX parser.
#pragma once

#include "SecureString.h"
#include "XmlParser.h"

/// Forwards the events of one document to a manager. `XmlParser` describes the rules.
class TQNSaxParser {
public:
    TQNSaxParser(XmlMgr* manager, bool trim) : m_userData{.manager = manager, .trim = trim} {}

    long startParser(const SecureString<std::string>& input, XmlParserInputType type);

    /// What the callbacks find behind the parser context's private pointer.
    struct UserData {
        XmlMgr* manager;
        bool trim;
    };

private:
    UserData m_userData;
};
