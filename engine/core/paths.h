#pragma once
// Per-user folders: persistent data (preferences, save files, screenshots) and a cache
// folder for temporary files. Defaults follow XDG:
//   data:  $XDG_DATA_HOME/picture-tiles, else $HOME/.local/share/picture-tiles
//   cache: $XDG_CACHE_HOME/picture-tiles, else $HOME/.cache/picture-tiles
// --data-dir and --cache-dir override them. Folders are created on first use.
// An environment value that is unset, empty or relative is unusable (an empty HOME would
// put the folder at the filesystem root).
#include <filesystem>

namespace engine::paths {

// An empty path goes back to the default.
void setDataDir(const std::filesystem::path& dir);
void setCacheDir(const std::filesystem::path& dir);
// Returns the folder (created if missing); empty when no folder can be found or made,
// which is reported once on the log (again only after the folder has worked or been set).
std::filesystem::path dataDir();
std::filesystem::path cacheDir();

}  // namespace engine::paths
