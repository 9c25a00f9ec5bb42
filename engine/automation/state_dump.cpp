#include "engine/automation/state_dump.h"

#include "engine/automation/dump_statics.h"
#include "engine/automation/selectors.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

DumpJson dumpRoots(const Scene& scene) {
    DumpJson out = DumpJson::array();
    for (const auto& root : scene.roots()) out.push_back(dumpObject(*root));
    return out;
}

}  // namespace

DumpJson dumpComponent(const Component& component) {
    DumpJson out = DumpJson::object();
    out["class"] = component.className();
    out["enabled"] = component.enabled();
    DumpJson fields = DumpJson::object();
    for (const FieldDesc* f : component.classDesc().allFields())
        fields[f->name] = f->get ? valueToJson(f->get(component), f->kind, f) : DumpJson();
    out["fields"] = std::move(fields);
    return out;
}

DumpJson dumpObject(const Object& object) {
    const Transform& t = object.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    DumpJson out = DumpJson::object();
    out["path"] = objectPath(object);
    out["name"] = object.name();
    out["active"] = object.activeSelf();
    out["position"] = vecToJson(&position.x, 3);
    out["rotation"] = {{"x", floatForJson(rotation.x)},
                       {"y", floatForJson(rotation.y)},
                       {"z", floatForJson(rotation.z)},
                       {"w", floatForJson(rotation.w)}};
    out["angleZ"] = degreesForJson(Transform::toEuler(rotation).z);
    out["scale"] = vecToJson(&t.localScale().x, 3);
    DumpJson components = DumpJson::array();
    for (const auto& c : object.components()) components.push_back(dumpComponent(*c));
    out["components"] = std::move(components);
    DumpJson children = DumpJson::array();
    for (const auto& child : object.children()) children.push_back(dumpObject(*child));
    out["children"] = std::move(children);
    return out;
}

DumpJson dumpState(Engine& engine) {
    DumpJson out = DumpJson::object();
    out["frame"] = engine.time().frameCount;
    out["time"] = engine.time().time;
    out["scene"] = engine.sceneName();
    out["objects"] = dumpRoots(engine.scene());
    out["kept"] = dumpRoots(engine.keptScene());
    // The registry hands out plain (key-sorted) JSON; the document keeps insertion order.
    out["statics"] =
        DumpJson::parse(dumpStatics().dump(-1, ' ', false, DumpJson::error_handler_t::replace));
    return out;
}

bool writeStateDump(Engine& engine, const std::filesystem::path& file) {
    // Names and texts that are not valid UTF-8 get U+FFFD instead of stopping the dump.
    const std::string text =
        dumpState(engine).dump(2, ' ', false, DumpJson::error_handler_t::replace);
    return files::writeTextAtomic(file, text + "\n");
}

}  // namespace engine
