// The writer of the suite's small XML files.
#pragma once

#include "SaxWriterIfc.h"

/// Builds the whole text in memory, with every start tag on a new line, and wipes it in the end.
/// [one thread at a time]
class VEXA_API TQNSaxWriter : public SaxWriterIfc {
public:
    /// `directory` is absolute and ends in a slash.
    TQNSaxWriter(const std::string& directory, const std::string& fileName, const std::string& rootElement);
    ~TQNSaxWriter() override;

    long startDocument(const Attributes* attributes) override;
    long startElement(const std::string& name, const Attributes* attributes) override;
    /// Text that holds markup goes in CDATA sections. A carriage return, which a parser would read as a line feed,
    /// is written as a reference.
    long characters(const std::string& text) override;
    long endElement(const std::string& name) override;
    long endDocument() override;
    /// Creates the directory and creates or replaces the file. `GLOBAL_ERROR_UNEXPECTED` leaves the previous file.
    long writeDocument() override;
    SecureString<std::string>& getDocument() override;

    /// The text as a CDATA section, or as several when it holds the end mark of one.
    std::string cdataWrapper(const std::string& text) const;

private:
    SecureString<std::string> m_document;
    std::string m_strRootElement;
    std::string m_strDirectory;
    std::string m_strFileName;
};
