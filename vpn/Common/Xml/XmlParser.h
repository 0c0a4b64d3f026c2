// The streaming XML parser of the suite's small files.
#pragma once

#include "XmlMgr.h"

#include <cstdint>

/// What the input of a parse is: the document itself, or the path of its file.
enum class XmlParserInputType : std::uint32_t { Memory, File };

/// Every call is a parse of its own, which never uses the network and loads no external entity. It returns 0 for a
/// well-formed document, else `GLOBAL_ERROR_UNEXPECTED`; the events before a failure are not taken back.
/// The `bool` arguments of the calls have no effect.
/// [any thread]
class VEXA_API XmlParser {
public:
    /// `manager` stays the caller's. With `trim`, attributes and every chunk of text lose their outer white space.
    XmlParser(XmlMgr* manager, bool trim);
    virtual ~XmlParser();

    /// White space before the XML declaration is allowed.
    long parseXml(const std::string& document, bool = false);
    long parseFile(const std::string& path, bool = false);
    long invokeParser(const std::string& input, bool, XmlParserInputType type);

private:
    XmlMgr* const m_pManager;
    const bool m_bTrim;
};
