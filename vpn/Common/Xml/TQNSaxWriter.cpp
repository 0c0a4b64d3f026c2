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
    if (text.find_first_of("&<") == text.npos && text.find(kCdataEnd) == text.npos) {
        append(m_document, text);
        return 0;
    }
    std::string wrapped = cdataWrapper(text);
    append(m_document, wrapped);
    SecureText::Reset(wrapped);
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
    for (std::string_view rest = text.c_str();;) {
        // An end mark in the text is split between two sections, before its ">".
        const size_t mark = rest.find(kCdataEnd);
        const std::string_view piece = rest.substr(0, mark == rest.npos ? mark : rest.find('>', mark));
        SecureText content{piece.data(), piece.size()};
        append(sections, kCdataStart, static_cast<std::string&>(content), kCdataEnd);
        if (mark == rest.npos) {
            return sections.c_str();
        }
        rest.remove_prefix(piece.size());
    }
}
