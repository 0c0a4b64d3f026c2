// The driver of libxml2's SAX parser.
#include "TQNSaxParser.h"

#include "AppLog.h"
#include "LibXml.h"
#include "Text.h"

#include <climits>
#include <libxml/parserInternals.h>
#include <sys/stat.h>

namespace {

using SecureText = SecureString<std::string>;
using UserData = TQNSaxParser::UserData;
using platform::textOf;

constexpr size_t kErrorTextSize = 2048;

/// Null, and logged for the callback at `site`, when there is no manager to tell.
const UserData* receiverOf(void* context, const LogSite& site) {
    // libxml2 passes the parser context itself to the callbacks, because the contexts are created
    // without user data of their own. `parseDocument` puts the receiver into its private pointer.
    const auto* userData = static_cast<const UserData*>(static_cast<xmlParserCtxt*>(context)->_private);
    if (!userData || !userData->manager) {
        APP_LOG_AT(site, Error, "No XML Manager provided.");
        return nullptr;
    }
    return userData;
}

/// Works on views, because trimming a string in place would leave characters behind its end that are never wiped.
std::string_view trimmedFor(const UserData& receiver, std::string_view text) {
    return receiver.trim ? platform::trimmed(text) : text;
}

/// libxml2 leaves the ampersands of an attribute escaped unless it may substitute entities, external ones included.
void assignUnescaped(std::string& out, std::string_view value) {
    // Copying up to and including the "&" and then skipping all five characters leaves the bare
    // ampersand: "a&#38;b" becomes "a&b". The output is not scanned again, so "&#38;#38;" yields
    // "&#38;" and is unescaped just once.
    constexpr std::string_view kAmpersand = "&#38;";
    // The result is never longer than the input, so appending does not reallocate and leave part
    // of a secret in a freed buffer.
    out.reserve(value.size());
    for (size_t at = 0; (at = value.find(kAmpersand)) != value.npos; value.remove_prefix(at + kAmpersand.size())) {
        out.append(value.substr(0, at + 1));
    }
    out.append(value);
}

void startElementCB(void* context, const xmlChar* name, const xmlChar** attributes) {
    const UserData* receiver = receiverOf(context, __func__);
    if (!receiver) {
        return;
    }
    receiver->manager->addElement(std::string(textOf(name)));
    // The array alternates names and values and ends with a null name; it is itself null for an
    // element without attributes. The element is announced first, so the manager knows where the
    // attributes belong.
    for (; attributes && attributes[0]; attributes += 2) {
        SecureText value;
        assignUnescaped(value, trimmedFor(*receiver, textOf(attributes[1])));
        receiver->manager->addAttribute(std::string(textOf(attributes[0])), value);
    }
}

void endElementCB(void* context, const xmlChar* name) {
    if (const UserData* receiver = receiverOf(context, __func__)) {
        receiver->manager->endElement(std::string(textOf(name)));
    }
}

void charactersCB(void* context, const xmlChar* characters, int length) {
    if (const UserData* receiver = receiverOf(context, __func__)) {
        // The characters have no terminating NUL, so the length alone bounds them. libxml2 may
        // deliver one element's text in several calls, and each of them becomes a
        // `setElementValue` of its own.
        const std::string_view chunk =
            trimmedFor(*receiver, {reinterpret_cast<const char*>(characters), static_cast<size_t>(length)});
        SecureText text{chunk.data(), chunk.size()};
        receiver->manager->setElementValue(text);
    }
}

VEXA_PRINTF(2, 3) void errorCB(void* context, const char* format, ...) {
    if (!receiverOf(context, __func__)) {
        return;
    }
    // Errors are only logged here; the caller learns of a failed parse from the result of
    // `xmlParseDocument`.
    char message[kErrorTextSize];
    va_list arguments;
    va_start(arguments, format);
    CAppLog::getFormattedMessage(format, arguments, message, sizeof message);
    va_end(arguments);
    APP_LOG_ERROR("xml errorCB: %s", message);
}

/// `xmlCreateFileParserCtxt` would take the path for a URL and fetch it, so the file is opened here.
platform::XmlContext createFileContext(const char* path) {
    UniqueFile file{std::fopen(path, "re")};
    struct stat status {};
    // Opening a directory for reading can succeed, so the type is checked too, on the open file
    // rather than on the path.
    if (!file || fstat(fileno(file.get()), &status) != 0 || S_ISDIR(status.st_mode)) {
        return nullptr;
    }
    const auto read = [](void* stream, char* out, int size) {
        // A short count is fine and 0 means the end, so a read error has to be told apart as -1.
        const size_t count = std::fread(out, 1, static_cast<size_t>(size), static_cast<std::FILE*>(stream));
        return std::ferror(static_cast<std::FILE*>(stream)) ? -1 : static_cast<int>(count);
    };
    const auto close = [](void* stream) { return std::fclose(static_cast<std::FILE*>(stream)); };
    // libxml2 takes over the stream and closes it through `close`. The null user data is what lets
    // `receiverOf` treat its argument as the context.
    return platform::XmlContext{
        xmlCreateIOParserCtxt(nullptr, nullptr, read, close, file.release(), XML_CHAR_ENCODING_NONE)};
}

platform::XmlContext createMemoryContext(std::string_view document) {
    // libxml2 takes the size as an int, which a larger document would overflow.
    if (document.size() > INT_MAX) {
        return nullptr;
    }
    return platform::XmlContext{xmlCreateMemoryParserCtxt(document.data(), static_cast<int>(document.size()))};
}

int parseDocument(xmlParserCtxt& context, UserData& userData) {
    platform::confine(context);
    context._private = &userData;

    // With the other members null, no tree is built and CDATA sections arrive through
    // `characters`. As the handler is not marked as SAX2, the element callbacks get names with
    // their prefixes.
    xmlSAXHandler handler{};
    handler.startElement = startElementCB;
    handler.endElement = endElementCB;
    handler.characters = charactersCB;
    handler.error = errorCB;
    // The handler lives on this stack frame, and freeing the context also frees the handler it
    // points to. Its own one must therefore be back in place before the context is destroyed.
    xmlSAXHandler* ownHandler = std::exchange(context.sax, &handler);
    const ScopeExit restore{[&] {
        context.sax = ownHandler;
        // Even without a tree, libxml2 makes a document for the entities that a DTD declares.
        xmlFreeDoc(std::exchange(context.myDoc, nullptr));
    }};
    return xmlParseDocument(&context);
}

} // namespace

long TQNSaxParser::startParser(const SecureText& input, XmlParserInputType type) {
    const std::string_view text{input.c_str(), input.length()};
    // An XML declaration is only valid at the very start, so white space before it is skipped: for
    // "\n <a/>" parsing starts at index 2. A path is used unchanged.
    const size_t start = text.find_first_not_of(" \t\n\r");
    const bool isFile = type == XmlParserInputType::File && !text.empty();
    const bool isDocument = type == XmlParserInputType::Memory && start != text.npos;
    if (!isFile && !isDocument) {
        return GLOBAL_ERROR_UNEXPECTED;
    }

    platform::prepareLibXml();
    // Declared before the context, so it is still in force while the context is destroyed.
    const platform::XmlErrorScope errors;
    const platform::XmlContext context =
        isFile ? createFileContext(input.c_str()) : createMemoryContext(text.substr(start));
    // Null also stands for a file that cannot be opened, a directory or an oversized document.
    if (!context) {
        APP_LOG_RETURN_CODE(isFile ? "xmlCreateFileParserCtxt" : "xmlCreateMemoryParserCtxt",
                            GLOBAL_ERROR_NULL_POINTER);
        return GLOBAL_ERROR_UNEXPECTED;
    }
    // Events are forwarded while parsing runs, so on failure the manager may already hold the
    // elements that came before the error.
    if (const int result = parseDocument(*context, m_userData)) {
        APP_LOG_RETURN_CODE("xmlParseDocument", result);
        return GLOBAL_ERROR_UNEXPECTED;
    }
    return 0;
}
