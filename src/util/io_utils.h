#pragma once
// IOUtils: per-scene save files in the persistent data folder. The file for a suffix is
//   <data folder>/save_<active scene name><suffix>.xml
// so one suffix names a different file in each scene (e.g. "Menu" + "2" -> save_Menu2.xml).
//
// Failures throw PersistenceError (see xml_serialization.h), except DeleteSaveFile, which
// logs them at information level. A suffix that puts a path separator, a NUL or a ".."
// step into the file name is refused.
#include <string>
#include <string_view>

class IOUtils {
public:
    IOUtils() = delete;

    static std::string FileSuffixToPath(std::string_view sFileSuffix);

    static bool SaveFileExists(std::string_view sFileSuffix = {});
    // Never throws: a failure is logged at information level.
    static void DeleteSaveFile(std::string_view sFileSuffix = {});
    // Replaces the save file atomically with `sData`.
    static void SaveToFile(std::string_view sData, std::string_view sFileSuffix = {});
    static std::string LoadXMLDataFromFile(std::string_view sFileSuffix);
    // Moves the old suffix's file to the new suffix's name when the old one exists; refuses
    // to replace an existing save file.
    static void RenameSaveFile(std::string_view sOldFileSuffix, std::string_view sNewFileSuffix);

private:
    static std::string SaveFilePath(std::string_view sFileSuffix, std::string_view where);
};
