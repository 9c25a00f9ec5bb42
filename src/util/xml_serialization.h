#pragma once
// XMLSerialization: objects to XML text and back (cereal's XML archive), UTF-8 conversion,
// and object files by name in the persistent data folder or the cache folder.
//
// A type takes part by the usual cereal `serialize` function (or load/save pair) and must
// be default-constructible to be loaded. The text is UTF-8 without indentation:
//   <?xml version="1.0" encoding="utf-8"?><cereal><type>NAME</type><object>...</object></cereal>
// where NAME is the C++ type's name; loading text written for another type gives
// std::nullopt.
//
// Every failure throws PersistenceError naming the operation, the file and the reason:
// a file that cannot be written or read, a name that would leave its folder (see
// PersistenceFiles::CheckFileName), XML that cannot be parsed.
// Files are replaced atomically, so a failed or interrupted save keeps the previous file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <cereal/archives/xml.hpp>
#include <cereal/types/string.hpp>

#include "src/util/persistence_error.h"

class XMLSerialization {
public:
    template <typename T>
    static std::string SerializeObject(const T& pObject) {
        const std::string type = TypeName(typeid(T));
        std::ostringstream stream;
        {
            // The archive writes its text when it is destroyed.
            cereal::XMLOutputArchive archive(stream,
                                             cereal::XMLOutputArchive::Options().indent(false));
            archive(cereal::make_nvp(TYPE_ELEMENT, type),
                    cereal::make_nvp(OBJECT_ELEMENT, pObject));
        }
        const std::string bytes = stream.str();
        return UTF8ByteArrayToString(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }

    // The object, or std::nullopt when the text holds an object of another type.
    template <typename T>
    static std::optional<T> DeserializeObject(std::string_view pXmlizedString) {
        try {
            ThrowIfNestedTooDeep(pXmlizedString);
            const std::vector<std::uint8_t> bytes = StringToUTF8ByteArray(pXmlizedString);
            std::istringstream stream(std::string(bytes.begin(), bytes.end()));
            cereal::XMLInputArchive archive(stream);
            std::string type;
            archive(cereal::make_nvp(TYPE_ELEMENT, type));
            if (type != TypeName(typeid(T))) return std::nullopt;
            T object{};
            archive(cereal::make_nvp(OBJECT_ELEMENT, object));
            return object;
        } catch (const cereal::Exception& error) {
            ThrowUnreadable(error, nullptr, pXmlizedString);
        } catch (const std::invalid_argument& error) {
            ThrowUnreadable(error, "a number field holds text that is not a number",
                            pXmlizedString);
        } catch (const std::out_of_range& error) {
            ThrowUnreadable(error, "a number is too large for its field", pXmlizedString);
        }
    }

    // Decodes UTF-8: every ill-formed sequence becomes one U+FFFD, so the result is always
    // well-formed UTF-8.
    static std::string UTF8ByteArrayToString(std::span<const std::uint8_t> characters);
    static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view pXmlString);

    // Writes `_data` as the whole content of the file at `sPath`, replacing an existing
    // file only once the new one is complete. A missing parent folder is created.
    static void CreateXML(const std::filesystem::path& sPath, std::string_view _data);
    // The whole text of the file at `sPath`; a leading UTF-8 byte-order mark is dropped and
    // ill-formed UTF-8 is replaced as in UTF8ByteArrayToString.
    static std::string LoadXML(const std::filesystem::path& sPath);

    // Object files: folder + "/" + fileName, no extension added. `fileName` must name a
    // file directly inside the folder.
    template <typename T>
    static void SaveObjectToCacheFile(const T& obj, std::string_view fileName) {
        CreateXML(CacheFilePath(fileName, "XMLSerialization::SaveObjectToCacheFile()"),
                  SerializeObject(obj));
    }
    template <typename T>
    static std::optional<T> LoadObjectFromCacheFile(std::string_view fileName) {
        return DeserializeObject<T>(
            LoadXML(CacheFilePath(fileName, "XMLSerialization::LoadObjectFromCacheFile()")));
    }
    // A missing file is no failure.
    static void DeleteFileFromCache(std::string_view fileName);
    static bool FileExistsInCache(std::string_view fileName);

    template <typename T>
    static void SaveObjectToPersistentFile(const T& obj, std::string_view fileName) {
        CreateXML(PersistentFilePath(fileName, "XMLSerialization::SaveObjectToPersistentFile()"),
                  SerializeObject(obj));
    }
    template <typename T>
    static std::optional<T> LoadObjectFromPersistentFile(std::string_view fileName) {
        return DeserializeObject<T>(LoadXML(
            PersistentFilePath(fileName, "XMLSerialization::LoadObjectFromPersistentFile()")));
    }
    // A missing file is no failure.
    static void DeleteFileFromPersistentStorage(std::string_view fileName);
    static bool FileExistsInPersistentStorage(std::string_view fileName);

private:
    static constexpr const char* TYPE_ELEMENT = "type";
    static constexpr const char* OBJECT_ELEMENT = "object";

    // The readable (demangled) name of the type, stable across runs of one build.
    static std::string TypeName(const std::type_info& type);
    // Throws the PersistenceError for a failed load of `text`; `numberProblem` says what
    // was wrong with a number field when that was the trouble.
    [[noreturn]] static void ThrowUnreadable(const std::exception& cause, const char* numberProblem,
                                             std::string_view text);
    // The XML parser descends into nested elements by recursion, so a file nested deep
    // enough (a corrupt or crafted save) would overflow the stack: such text is refused
    // with a PersistenceError before it is parsed.
    static constexpr int MAX_NESTING = 256;
    static void ThrowIfNestedTooDeep(std::string_view text);
    static std::filesystem::path CacheFilePath(std::string_view fileName, std::string_view where);
    static std::filesystem::path PersistentFilePath(std::string_view fileName,
                                                    std::string_view where);
};
