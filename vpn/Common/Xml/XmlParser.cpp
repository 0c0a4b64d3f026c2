// The streaming XML parser of the suite's small files.
#include "XmlParser.h"

#include "AppLog.h"
#include "TQNSaxParser.h"

XmlParser::XmlParser(XmlMgr* manager, bool trim) : m_pManager(manager), m_bTrim(trim) {}

XmlParser::~XmlParser() = default;

long XmlParser::parseXml(const std::string& document, bool) {
    return invokeParser(document, {}, XmlParserInputType::Memory);
}

long XmlParser::parseFile(const std::string& path, bool) {
    return invokeParser(path, {}, XmlParserInputType::File);
}

long XmlParser::invokeParser(const std::string& input, bool, XmlParserInputType type) {
    if (!m_pManager) {
        APP_LOG_ERROR("XML Manager not provided");
        return GLOBAL_ERROR_UNEXPECTED;
    }
    return TQNSaxParser{m_pManager, m_bTrim}.startParser(input, type);
}
