#pragma once
// The scene and template file format (JSON): a top-level object with one key, "objects", an
// array of root objects. Each object may have "name", "position" [x, y, z], "rotation" (Euler
// degrees [x, y, z]), "scale" [x, y, z], "active", "components" and "children"; each component
// has "type" (a registered class's simple name), optionally "enabled", and the values of the
// class's stored fields by field name. See field_reader.h for how values are written.
//
// Building runs in two passes: first every object and component of the file, then every
// field, so references may point forward and across the hierarchy.
//
// Errors: a file that is not JSON or whose top level is wrong fails as a whole and nothing is
// built. Everything below that is reported on its own line, naming the file, the object path
// and the field, and then passed over: an object or component entry that is wrong is left
// out, a key that is wrong keeps its default (the constructor's value for fields), and the
// rest of the file is built. A file with such errors still builds.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class ResourceStore;
class Scene;

// Builds the objects of the file `fileName` (its path under the assets folder, as messages
// name it) from `bytes` as roots of `into`, a scene that is not live. `store` resolves asset
// and template references; without one those fields are reported. Returns false, with
// `error` saying why (prefixed by the file name), when the file fails as a whole.
bool buildSceneFile(std::span<const std::uint8_t> bytes, const std::string& fileName, Scene& into,
                    ResourceStore* store, std::string& error);

}  // namespace engine
