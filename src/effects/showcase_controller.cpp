/*
 * Turns button operations into calls on the camera controllers, the screen effects, the engine and
 * the object pool. The shared state is cameraMode: NextCameraMode advances it, ApplyCameraMode
 * brings it into range and makes both camera controllers match it, and RecentreCamera and
 * UpdateStatus act on it. The spawning operations take their place from SpawnPoint, which follows
 * whatever object CameraObject picks. Missing references are tolerated throughout: the step that
 * needs one is skipped.
 */
#include "src/effects/showcase_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "src/framework/scene_objects_pool.h"

namespace {

// Rounded to the 2 decimals shown, without a "-0.00" for a value just below zero.
double Shown(float x) {
    const double r = std::round(static_cast<double>(x) * 100.0) / 100.0;
    // Negative zero compares equal to 0.0, so -0.004, which rounds to -0, comes out as plain 0.
    return r == 0.0 ? 0.0 : r;
}

}  // namespace

ENGINE_DEFINE_COMPONENT(ShowcaseController)
void ShowcaseController::describe(engine::ClassBuilder<ShowcaseController>& c) {
    using Self = ShowcaseController;
    c.field("screenEffects", &Self::screenEffects);
    c.field("moveableCamera", &Self::moveableCamera);
    c.field("zoomCamera", &Self::zoomCamera);
    c.field("zoomLevels", &Self::zoomLevels);
    c.field("templateSpawner", &Self::templateSpawner);
    c.field("templateFadeEffect", &Self::templateFadeEffect);
    c.field("templatePooledEffect", &Self::templatePooledEffect);
    c.field("pooledBurstCount", &Self::pooledBurstCount);
    c.field("pooledBurstRange", &Self::pooledBurstRange);
    c.field("spawnDepth", &Self::spawnDepth);
    c.field("statusText", &Self::statusText);
    c.field("cameraMode", &Self::cameraMode).isPrivate();
    c.field("lastSpawner", &Self::lastSpawner).isPrivate();
    c.field("lastFadeEffect", &Self::lastFadeEffect).isPrivate();
    c.operation("FadeOutIn", &Self::FadeOutIn);
    c.operation("SpawnBurst", &Self::SpawnBurst);
    c.operation("PooledBurst", &Self::PooledBurst);
    c.operation("ShowFadeEffect", &Self::ShowFadeEffect);
    c.operation("NextCameraMode", &Self::NextCameraMode);
}

void ShowcaseController::start() {
    // Must come before UpdateStatus, which uses cameraMode as an index into zoomLevels without
    // checking it; ApplyCameraMode brings it into range.
    ApplyCameraMode();
    UpdateStatus();
}

void ShowcaseController::update() {
    UpdateStatus();
}

// The choice does not depend on cameraMode: the pan controller's object wins while zooming too,
// and the zoom's object serves only when there is no pan controller.
engine::Object* ShowcaseController::CameraObject() const {
    if (moveableCamera != nullptr) return &moveableCamera->object();
    if (zoomCamera != nullptr) return &zoomCamera->object();
    return nullptr;
}

// With the camera at (3, 2, -10) and spawnDepth -1 this gives (3, 2, -1). Without a camera it
// falls back to x and y of 0.
glm::vec3 ShowcaseController::SpawnPoint() const {
    const engine::Object* cam = CameraObject();
    const glm::vec3 p = cam ? cam->transform().position() : glm::vec3(0);
    return {p.x, p.y, spawnDepth};
}

void ShowcaseController::FadeOutIn() {
    if (screenEffects == nullptr) return;
    // The routine belongs to the ScreenEffects component; this callback may outlive this
    // component, so it holds a reference that knows when it has gone.
    engine::Ref<ShowcaseController> self(this);
    screenEffects->StartFadeOutIn([self] {
        if (self != nullptr) self->RecentreCamera();
    });
}

void ShowcaseController::RecentreCamera() {
    if (cameraMode == 0) {
        if (moveableCamera != nullptr) moveableCamera->CenterOnTarget(glm::vec3(0));
        return;
    }
    if (zoomCamera == nullptr) return;
    engine::Transform& t = zoomCamera->transform();
    // Only x and y go to the centre; z is kept, so the camera stays at its distance from the
    // scene.
    t.setPosition({0, 0, t.position().z});
    ApplyCameraMode();  // the zoom level's limits place the camera again
}

void ShowcaseController::SpawnBurst() {
    engine::Engine* e = engine();
    if (!e || templateSpawner == nullptr) return;
    // Refers to the newest spawner only. A further press replaces the reference and does nothing
    // to the earlier object.
    lastSpawner = &e->instantiate(*templateSpawner, SpawnPoint(), glm::quat(1, 0, 0, 0));
}

void ShowcaseController::ShowFadeEffect() {
    engine::Engine* e = engine();
    if (!e || templateFadeEffect == nullptr) return;
    lastFadeEffect = &e->instantiate(*templateFadeEffect, SpawnPoint(), glm::quat(1, 0, 0, 0));
}

void ShowcaseController::PooledBurst() {
    if (templatePooledEffect == nullptr) return;
    const glm::vec3 centre = SpawnPoint();
    // A count of zero or less spawns nothing.
    for (int i = 0; i < pooledBurstCount; ++i) {
        // The two axes are drawn independently, so the instances spread over a square: with a
        // range of 1.5, up to 1.5 units from the centre on x and on y.
        const float dx = engine::random::rangeFloat(-pooledBurstRange, pooledBurstRange);
        const float dy = engine::random::rangeFloat(-pooledBurstRange, pooledBurstRange);
        SceneObjectsPool::GetObjectInstance(*templatePooledEffect, centre + glm::vec3(dx, dy, 0),
                                            glm::quat(1, 0, 0, 0));
    }
}

void ShowcaseController::NextCameraMode() {
    // Panning counts as one mode besides the levels. Two levels give 3 modes and the cycle 0, 1,
    // 2, 0; with no levels the mode stays 0.
    const int modes = 1 + static_cast<int>(zoomLevels.size());
    const engine::Object* cam = CameraObject();
    // Must be read while still panning, before ApplyCameraMode hands over to the zoom controller;
    // later the size would no longer be the one to return to.
    if (cameraMode == 0 && cam)
        if (const auto* c = cam->getComponent<engine::Camera>()) panSize = c->orthographicSize;
    cameraMode = (cameraMode + 1) % modes;
    ApplyCameraMode();
}

void ShowcaseController::ApplyCameraMode() {
    const int modes = 1 + static_cast<int>(zoomLevels.size());
    // zoomLevels is public and can shrink after a mode was chosen. Falling back to panning keeps
    // the index cameraMode - 1 below within the vector.
    if (cameraMode < 0 || cameraMode >= modes) cameraMode = 0;
    const bool pan = cameraMode == 0;
    if (zoomCamera != nullptr) {
        // The two controllers get opposite states, so they are not both left enabled to drive the
        // camera.
        zoomCamera->setEnabled(!pan);
        if (!pan) zoomCamera->SetZoomLevel(zoomLevels[static_cast<size_t>(cameraMode - 1)]);
    }
    if (moveableCamera != nullptr) {
        moveableCamera->setEnabled(pan);
        // A panSize of 0 means that no size was saved yet, so the first call from start leaves the
        // camera's own size alone.
        if (pan && panSize > 0)
            if (auto* c = moveableCamera->object().getComponent<engine::Camera>())
                c->orthographicSize = panSize;
    }
}

void ShowcaseController::UpdateStatus() {
    if (statusText == nullptr) return;
    const engine::Object* cam = CameraObject();
    const engine::Camera* c = cam ? cam->getComponent<engine::Camera>() : nullptr;
    // Without a camera the label keeps its last text. Past this test cam is not null either, since
    // c was obtained from it.
    if (!c) return;
    const glm::vec3 p = cam->transform().position();
    char buf[96];
    // Mode 0 has no zoom level, so it needs its own format. Mode 2 shows zoomLevels[1], which is
    // 0.35 with the default levels.
    if (cameraMode == 0)
        std::snprintf(buf, sizeof buf, "pan  x %.2f  y %.2f  size %.2f", Shown(p.x), Shown(p.y),
                      Shown(c->orthographicSize));
    else
        std::snprintf(buf, sizeof buf, "zoom %.2f  x %.2f  y %.2f  size %.2f",
                      Shown(zoomLevels[static_cast<size_t>(cameraMode - 1)]), Shown(p.x),
                      Shown(p.y), Shown(c->orthographicSize));
    // Written only when it changes: the label is rendered again only then.
    if (status != buf) {
        status = buf;
        statusText->text = status;
    }
}
