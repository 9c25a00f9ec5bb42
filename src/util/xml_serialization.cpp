/*
 * Backs the templates of XMLSerialization: converts between bytes and well-formed UTF-8, reads and
 * writes the files, and stands guard around the XML parse. On a load by name, the name first
 * becomes a path, LoadXML returns repaired text, and DeserializeObject passes that text to
 * ThrowIfNestedTooDeep before cereal parses it. If the parse throws, ThrowUnreadable builds the
 * message, and for syntax errors it asks SyntaxProblem to parse once more. The functions keep
 * nothing between calls, so this order within a load is the only one that matters.
 */
#include "src/util/xml_serialization.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "src/util/persistence_files.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or of its longest
// well-formed beginning (at least 1) when it is ill-formed; `wellFormed` says which.
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> bytes, bool& wellFormed) {
    // Reads the first byte unchecked, so `bytes` must not be empty; the loop in
    // UTF8ByteArrayToString calls this only while bytes remain.
    const std::uint8_t lead = bytes[0];
    wellFormed = true;
    if (lead < 0x80) return 1;
    std::size_t needed = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead == 0xE0) {
        needed = 2;
        low = 0xA0;  // no overlong forms
    } else if (lead == 0xED) {
        needed = 2;
        high = 0x9F;  // no surrogates
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        needed = 2;
    } else if (lead == 0xF0) {
        needed = 3;
        low = 0x90;  // no overlong forms
    } else if (lead == 0xF4) {
        needed = 3;
        high = 0x8F;  // nothing above U+10FFFF
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        needed = 3;
    } else {
        // Reached by a stray continuation byte (0x80 to 0xBF), by 0xC0 and 0xC1, which could start
        // only overlong forms, and by 0xF5 and above. Returning 1 still moves the caller forward.
        wellFormed = false;
        return 1;
    }
    std::size_t length = 1;
    while (length <= needed && length < bytes.size()) {
        const std::uint8_t next = bytes[length];
        if (next < low || next > high) break;
        // The narrowed range applies to the second byte only; later ones may be anything from 0x80
        // to 0xBF. For E0 9F 80 the 9F lies below A0, so the loop stops with length 1 and the two
        // other bytes are judged afresh, giving three replacement characters.
        low = 0x80;
        high = 0xBF;
        ++length;
    }
    // Also catches input that ends too early: E2 82 at the end needs 2 more bytes but has 1, so
    // length is 2 rather than 3 and the pair counts as one ill-formed sequence.
    wellFormed = length == needed + 1;
    return length;
}

// cereal reports a syntax error without saying what or where: parsing the text again as
// cereal does gives the parser's own reason and the line and column it stopped at. Empty
// when the text parses.
std::string SyntaxProblem(std::string_view text) {
    // The parser works in place on zero-terminated text and may change it, so it gets its own
    // writable copy with a zero added.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    cereal::rapidxml::xml_document<> document;
    try {
        document
            .parse<cereal::rapidxml::parse_trim_whitespace | cereal::rapidxml::parse_no_data_nodes |
                   cereal::rapidxml::parse_declaration_node>(buffer.data());
    } catch (const cereal::rapidxml::parse_error& error) {
        const char* const begin = buffer.data();
        // Keeps the reported position between the start of the text and its closing zero, so the
        // count below never reads outside the buffer.
        const char* const at =
            std::clamp<const char*>(error.where<char>(), begin, begin + text.size());
        int line = 1;
        const char* lineStart = begin;
        for (const char* c = begin; c < at; ++c) {
            if (*c == '\n') {
                ++line;
                lineStart = c + 1;
            }
        }
        return std::string(error.what()) + " at line " + std::to_string(line) + ", column " +
               std::to_string(at - lineStart + 1);
    }
    return {};
}

}  // namespace

std::string XMLSerialization::UTF8ByteArrayToString(std::span<const std::uint8_t> characters) {
    std::string text;
    text.reserve(characters.size());
    while (!characters.empty()) {
        bool wellFormed = true;
        const std::size_t length = Utf8SequenceLength(characters, wellFormed);
        if (wellFormed) {
            text.append(reinterpret_cast<const char*>(characters.data()), length);
        } else {
            text.append(REPLACEMENT_CHARACTER);
        }
        // The length is at least 1, so the loop ends. An ill-formed beginning is skipped whole,
        // which is why it yields a single replacement character.
        characters = characters.subspan(length);
    }
    return text;
}

std::vector<std::uint8_t> XMLSerialization::StringToUTF8ByteArray(std::string_view pXmlString) {
    return std::vector<std::uint8_t>(pXmlString.begin(), pXmlString.end());
}

void XMLSerialization::CreateXML(const std::filesystem::path& sPath, std::string_view _data) {
    PersistenceFiles::WriteText(sPath, _data, "XMLSerialization::CreateXML()");
}

std::string XMLSerialization::LoadXML(const std::filesystem::path& sPath) {
    std::string bytes = PersistenceFiles::ReadText(sPath, "XMLSerialization::LoadXML()");
    std::string_view text = bytes;
    // The mark is itself well-formed UTF-8, so decoding would keep it; it has to go before the
    // text is converted.
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    return UTF8ByteArrayToString(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void XMLSerialization::DeleteFileFromCache(std::string_view fileName) {
    constexpr std::string_view where = "XMLSerialization::DeleteFileFromCache()";
    PersistenceFiles::Delete(CacheFilePath(fileName, where), where);
}

bool XMLSerialization::FileExistsInCache(std::string_view fileName) {
    return engine::files::exists(CacheFilePath(fileName, "XMLSerialization::FileExistsInCache()"));
}

void XMLSerialization::DeleteFileFromPersistentStorage(std::string_view fileName) {
    constexpr std::string_view where = "XMLSerialization::DeleteFileFromPersistentStorage()";
    PersistenceFiles::Delete(PersistentFilePath(fileName, where), where);
}

bool XMLSerialization::FileExistsInPersistentStorage(std::string_view fileName) {
    return engine::files::exists(
        PersistentFilePath(fileName, "XMLSerialization::FileExistsInPersistentStorage()"));
}

std::string XMLSerialization::TypeName(const std::type_info& type) {
    int status = 0;
    // Without an output buffer __cxa_demangle allocates the name with malloc, so the pointer must
    // be released with free, not delete.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails the raw name is used. Saving and loading both come through here, so
    // the type comparison in DeserializeObject still matches.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void XMLSerialization::ThrowUnreadable(const std::exception& cause, const char* numberProblem,
                                       std::string_view text) {
    std::string message = "XMLSerialization::DeserializeObject(): the XML cannot be read: ";
    // A number problem arises in XML that has already parsed, so a second parse would find
    // nothing; only cereal's own errors are looked up in the text.
    if (numberProblem != nullptr) {
        message += std::string(numberProblem) + " (" + cause.what() + ")";
    } else {
        message += cause.what();
        const std::string syntax = SyntaxProblem(text);
        if (!syntax.empty()) message += " (" + syntax + ")";
    }
    throw PersistenceError(message);
}

void XMLSerialization::ThrowIfNestedTooDeep(std::string_view text) {
    // The markup as the parser sees it: comments, CDATA sections, processing instructions
    // and declarations open no level (and what they hold is no markup), an end tag closes
    // one, a start tag opens one unless it is an empty-element tag ("<a/>"). Quoted
    // attribute values may hold '>' and '/'.
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t at = text.find(end, from);
        // An unterminated construct swallows the rest of the text, which ends the scan and leaves
        // the error to the parser.
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        // Comments and CDATA sections also begin with "<!", so they must be tested first;
        // otherwise a '>' inside one would end it and its content would be counted as markup.
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skipPast(i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            i = skipPast(i + 2, ">");
        } else if (rest.starts_with("</")) {
            // Stays at zero for surplus end tags. A negative depth would let later elements nest
            // deeper than the limit.
            if (depth > 0) --depth;
            i = skipPast(i + 2, ">");
        } else {
            std::size_t j = i + 1;
            char quote = 0;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // For "<a/>" the '>' is at index 3 and the '/' at index 2, so no level opens. A tag
            // that never closes has no '>' and counts as a level.
            const bool empty = j < text.size() && text[j - 1] == '/';
            // The depth rises before the comparison: 256 open levels pass and the 257th throws.
            if (!empty && ++depth > MAX_NESTING)
                throw PersistenceError(
                    "XMLSerialization::DeserializeObject(): the XML cannot be read: elements "
                    "nested deeper than " +
                    std::to_string(MAX_NESTING) + " levels");
            i = j + 1;
        }
    }
}

std::filesystem::path XMLSerialization::CacheFilePath(std::string_view fileName,
                                                      std::string_view where) {
    return PersistenceFiles::FileInFolder(engine::paths::cacheDir(), "cache folder", fileName,
                                          where);
}

std::filesystem::path XMLSerialization::PersistentFilePath(std::string_view fileName,
                                                           std::string_view where) {
    return PersistenceFiles::FileInFolder(engine::paths::dataDir(), "persistent data folder",
                                          fileName, where);
}
