// The writer of the suite's small XML files.
#include "TQNSaxWriter.h"

#include "AppLog.h"
#include "CStoragePath.h"
#include "ReplaceFile.h"

namespace {

using SecureText = SecureString<std::string>;

constexpr char kCdataStart[] = "<![CDATA[";
constexpr char kCdataEnd[] = "]]>";

/// Piece by piece, so that no joined copy is left unwiped.
template <typename... Pieces>
void append(SecureText& text, const Pieces&... pieces) {
    ((text += pieces), ...);
}

/// Through a copy that is wiped, as the part may be secret.
void appendPart(SecureText& text, std::string_view part) {
    SecureText copy{part.data(), part.size()};
    text += static_cast<std::string&>(copy);
}

void appendCdataSections(SecureText& sections, std::string_view text) {
    for (std::string_view rest = text.substr(0, text.find('\0'));;) {
        // An end mark in the text is split between two sections, before its ">".
        const size_t mark = rest.find(kCdataEnd);
        const std::string_view piece = rest.substr(0, mark == rest.npos ? mark : rest.find('>', mark));
        append(sections, kCdataStart);
        appendPart(sections, piece);
        append(sections, kCdataEnd);
        if (mark == rest.npos) {
            return;
        }
        rest.remove_prefix(piece.size());
    }
}

/// A part without carriage returns: as it is, or in CDATA sections when it holds markup.
void appendCharacters(SecureText& document, std::string_view text) {
    if (text.find_first_of("&<") == text.npos && text.find(kCdataEnd) == text.npos) {
        appendPart(document, text);
    } else {
        appendCdataSections(document, text);
    }
}

} // namespace

TQNSaxWriter::TQNSaxWriter(const std::string& directory, const std::string& fileName, const std::string& rootElement)
    : m_strRootElement(rootElement), m_strDirectory(directory), m_strFileName(fileName) {}

TQNSaxWriter::~TQNSaxWriter() = default;

long TQNSaxWriter::startDocument(const Attributes* attributes) {
    m_document = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    return startElement(m_strRootElement, attributes);
}

long TQNSaxWriter::startElement(const std::string& name, const Attributes* attributes) {
    append(m_document, "\n<", name);
    if (attributes) {
        for (const auto& [attribute, value] : *attributes) {
            append(m_document, " ", attribute, "=\"", value, "\"");
        }
    }
    append(m_document, ">");
    return 0;
}

long TQNSaxWriter::characters(const std::string& text) {
    // A parser reads a carriage return as a line feed, unless it comes as a reference, which no CDATA section holds.
    std::string_view rest = text;
    for (size_t end = rest.find('\r'); end != rest.npos; end = rest.find('\r')) {
        appendCharacters(m_document, rest.substr(0, end));
        append(m_document, "&#13;");
        rest.remove_prefix(end + 1);
    }
    appendCharacters(m_document, rest);
    return 0;
}

long TQNSaxWriter::endElement(const std::string& name) {
    append(m_document, "</", name, ">");
    return 0;
}

long TQNSaxWriter::endDocument() {
    append(m_document, "\n</", m_strRootElement, ">\n");
    return 0;
}

long TQNSaxWriter::writeDocument() {
    if (!MakeSureDirectoryPathExists(m_strDirectory.c_str())) {
        APP_LOG_RETURN_CODE_WITH("TQNSaxWriter::writeDocument", GLOBAL_ERROR_UNEXPECTED, nullptr,
                                 "Error creating needed directory");
        return GLOBAL_ERROR_UNEXPECTED;
    }
    const std::string path = m_strDirectory + m_strFileName;
    const platform::ReplaceResult result = platform::replaceFile(path, m_document.c_str());
    if (result != platform::ReplaceResult::Done) {
        const bool opened = result != platform::ReplaceResult::OpenFailed;
        APP_LOG_RETURN_CODE(opened ? "std::ofstream::operator<<" : "std::ofstream::open", errno);
        return GLOBAL_ERROR_UNEXPECTED;
    }
    return 0;
}

SecureText& TQNSaxWriter::getDocument() {
    return m_document;
}

std::string TQNSaxWriter::cdataWrapper(const std::string& text) const {
    SecureText sections;
    appendCdataSections(sections, text);
    return sections.c_str();
}
