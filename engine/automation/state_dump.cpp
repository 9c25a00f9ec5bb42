/*
 * Gathers the state of the running engine into one JSON document and writes it out as text.
 * dumpState collects the clock, the scenes and the statics; each root goes through dumpObject,
 * which calls dumpComponent for its components and itself for its children, so the nesting follows
 * the hierarchy. Screen rects are worked out with y up and turned to a top-left origin by
 * topLeftRect as they enter the document, so a new rect should take the same way.
 */
#include "engine/automation/state_dump.h"

#include "engine/automation/dump_statics.h"
#include "engine/automation/selectors.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// [x, y, w, h] in pixels, origin top-left, of a rect in pixels y up on a screen
// `height` pixels tall.
DumpJson topLeftRect(const UIRect& r, float height) {
    // The top edge in y-up pixels is max().y, so its distance from the top is height minus that: a
    // rect from y 100 to 150 on a screen 600 tall starts at 450.
    const float xs[4] = {r.min.x, height - r.max().y, r.size.x, r.size.y};
    return vecToJson(xs, 4);
}

float screenHeightOf(const Engine& engine) {
    const UISystem* ui = engine.subsystem<UISystem>();
    return ui ? ui->screenSize().y : 0.0f;
}

// The on-screen box of a renderer's world bounds through the main camera, pixels y up.
bool rendererScreenRect(Engine& engine, const Renderer& renderer, UIRect& out) {
    const Camera* camera = Camera::main(engine);
    if (!camera) return false;
    const Bounds b = renderer.worldBounds();
    // Two opposite corners are projected, both at b.min.z, so the extent of the bounds in z plays
    // no part.
    const glm::vec3 p0 = camera->worldToScreenPoint({b.min.x, b.min.y, b.min.z});
    const glm::vec3 p1 = camera->worldToScreenPoint({b.max.x, b.max.y, b.min.z});
    // The view may swap the corners, for instance when the camera is turned half round, so they
    // are sorted again; otherwise the size could come out negative.
    const glm::vec2 lo = glm::min(glm::vec2(p0), glm::vec2(p1));
    const glm::vec2 hi = glm::max(glm::vec2(p0), glm::vec2(p1));
    out = {lo, hi - lo};
    return true;
}

float cameraHeightOf(Engine& engine) {
    const Camera* camera = Camera::main(engine);
    return camera ? static_cast<float>(camera->pixelHeight()) : 0.0f;
}

DumpJson screenStatics(Engine& engine) {
    DumpJson out = DumpJson::object();
    const UISystem* ui = engine.subsystem<UISystem>();
    // Without a UISystem the result is an empty object, and dumpState then adds nothing to the
    // statics.
    if (!ui) return out;
    const float h = ui->screenSize().y;
    const ScreenInsets in = ui->safeAreaInsets();
    const float insets[4] = {in.left, in.top, in.right, in.bottom};
    const glm::vec2 size = ui->screenSize();
    out["Screen"] = {{"size", vecToJson(&size.x, 2)}};
    out["SafeArea"] = {{"insets", vecToJson(insets, 4)},
                       {"rect", topLeftRect(ui->safeAreaRect(), h)}};
    out["Banner"] = {{"rect", topLeftRect(ui->bannerRect(), h)}};
    return out;
}

DumpJson dumpRoots(const Scene& scene) {
    // Starts as an array so that a scene without roots is written as [] and not as null.
    DumpJson out = DumpJson::array();
    for (const auto& root : scene.roots()) out.push_back(dumpObject(*root));
    return out;
}

}  // namespace

DumpJson dumpComponent(const Component& component) {
    DumpJson out = DumpJson::object();
    out["class"] = component.className();
    out["enabled"] = component.enabled();
    // Disabled renderers get a rect here as well, whereas dumpObject uses only enabled ones for
    // the object's own rect.
    if (const auto* renderer = dynamic_cast<const SpriteRenderer*>(&component))
        if (Engine* e = component.engine()) {
            UIRect r;
            if (rendererScreenRect(*e, *renderer, r))
                out["screenRect"] = topLeftRect(r, cameraHeightOf(*e));
        }
    DumpJson fields = DumpJson::object();
    // A field without a getter stays in the list with the value null.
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
    if (Engine* e = object.engine()) {
        UIRect r;
        const UISystem* ui = e->subsystem<UISystem>();
        // The UI rect comes first. When visibleScreenRect gives none, even an object under a
        // canvas falls through to its sprite renderers.
        if (ui && canvasOf(object) && ui->visibleScreenRect(object, r)) {
            out["screenRect"] = topLeftRect(r, screenHeightOf(*e));
        } else {
            // The first enabled renderer that yields a rect decides. Without a main camera none
            // does, and the key is left out.
            for (const auto& c : object.components())
                if (const auto* sr = Object::as<SpriteRenderer>(*c);
                    sr && sr->enabled() && rendererScreenRect(*e, *sr, r)) {
                    // Flipped with the camera's pixel height, since this rect was projected
                    // through that camera; the UI rect above uses the UISystem's screen height.
                    out["screenRect"] = topLeftRect(r, cameraHeightOf(*e));
                    break;
                }
        }
    }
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
    // The screen's shape, what the layout keeps clear of and where the banner goes.
    DumpJson screen = screenStatics(engine);
    // Runs after the registered statics are in place, so an entry of theirs with the same name,
    // such as "Screen", is replaced.
    for (auto& [name, value] : screen.items()) out["statics"][name] = value;
    return out;
}

bool writeStateDump(Engine& engine, const std::filesystem::path& file) {
    // Names and texts that are not valid UTF-8 get U+FFFD instead of stopping the dump.
    const std::string text =
        dumpState(engine).dump(2, ' ', false, DumpJson::error_handler_t::replace);
    // The whole text is in memory before the file is touched, so an exception while building it
    // leaves an existing file as it was.
    return files::writeTextAtomic(file, text + "\n");
}

}  // namespace engine
