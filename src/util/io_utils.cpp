/*
 * Builds the path of a save file from the active scene's name and a suffix, then hands that path
 * to the file or XML helpers. Each operation gets its path from SaveFilePath and passes its own
 * name along, so that an error about the path starts with the operation the caller used. The scene
 * name is read again at each call, so the same suffix leads to another file once the active scene
 * changes.
 */
#include "src/util/io_utils.h"

#include <exception>

#include "engine/core/active_scene.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "src/util/persistence_files.h"
#include "src/util/xml_serialization.h"

std::string IOUtils::SaveFilePath(std::string_view sFileSuffix, std::string_view where) {
    const std::string fileName =
        "save_" + engine::activeSceneName() + std::string(sFileSuffix) + ".xml";
    // FileInFolder repeats this check without an origin. Running it here first is what puts the
    // scene name and the suffix into the message.
    PersistenceFiles::CheckFileName(fileName, where,
                                    "made of the scene \"" + engine::activeSceneName() +
                                        "\" and the suffix \"" + std::string(sFileSuffix) + "\"");
    return PersistenceFiles::FileInFolder(engine::paths::dataDir(), "persistent data folder",
                                          fileName, where)
        .string();
}

std::string IOUtils::FileSuffixToPath(std::string_view sFileSuffix) {
    return SaveFilePath(sFileSuffix, "IOUtils::FileSuffixToPath()");
}

bool IOUtils::SaveFileExists(std::string_view sFileSuffix) {
    return engine::files::exists(SaveFilePath(sFileSuffix, "IOUtils::SaveFileExists()"));
}

void IOUtils::DeleteSaveFile(std::string_view sFileSuffix) {
    constexpr std::string_view where = "IOUtils::DeleteSaveFile()";
    // SaveFilePath throws as well, for a refused suffix or a missing data folder, so it has to be
    // called inside the try for the promise never to throw to hold.
    try {
        PersistenceFiles::Delete(SaveFilePath(sFileSuffix, where), where);
    } catch (const std::exception& error) {
        engine::log::info(error.what());
    }
}

void IOUtils::SaveToFile(std::string_view sData, std::string_view sFileSuffix) {
    XMLSerialization::CreateXML(SaveFilePath(sFileSuffix, "IOUtils::SaveToFile()"), sData);
}

std::string IOUtils::LoadXMLDataFromFile(std::string_view sFileSuffix) {
    return XMLSerialization::LoadXML(SaveFilePath(sFileSuffix, "IOUtils::LoadXMLDataFromFile()"));
}

void IOUtils::RenameSaveFile(std::string_view sOldFileSuffix, std::string_view sNewFileSuffix) {
    constexpr std::string_view where = "IOUtils::RenameSaveFile()";
    const std::string from = SaveFilePath(sOldFileSuffix, where);
    const std::string to = SaveFilePath(sNewFileSuffix, where);
    // Equal paths must return before the next test, which would otherwise take the file itself for
    // a save file in the way.
    if (!engine::files::exists(from) || from == to) return;
    if (engine::files::exists(to)) {
        throw PersistenceError(std::string(where) + ": cannot rename " + from + " to " + to +
                               ": a save file already exists there");
    }
    PersistenceFiles::Move(from, to, where);
}
