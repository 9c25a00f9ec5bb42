#pragma once
// ShowcaseController: the buttons of the "Showcase" scene, where every camera controller and
// effect of the toolkit can be seen and tried, and a status line that tells what the camera
// does. Each operation is meant for a button binding:
//   FadeOutIn       ScreenEffects fade; unseen, at full cover, the camera goes back to the
//                   centre of the world
//   SpawnBurst      a RandomObjectSpawner (from templateSpawner) at the camera's centre
//   PooledBurst     pooledBurstCount Effect2D animations taken from the scene-object pool
//   ShowFadeEffect  a FadeInOutEffect (from templateFadeEffect) at the camera's centre
//   NextCameraMode  pan with MoveableCamera, then Zoom at each of zoomLevels, then pan again
// Spawned things are placed at the camera's x and y and at spawnDepth (world units).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/text.h"
#include "src/camera/moveable_camera.h"
#include "src/camera/zoom.h"
#include "src/effects/screen_effects.h"

class ShowcaseController : public engine::Component {
    ENGINE_COMPONENT(ShowcaseController, engine::Component)
public:
    engine::Ref<ScreenEffects> screenEffects;
    engine::Ref<MoveableCamera> moveableCamera;
    engine::Ref<Zoom> zoomCamera;
    std::vector<float> zoomLevels{0.2f, 0.35f};
    engine::Ref<engine::Object> templateSpawner;
    engine::Ref<engine::Object> templateFadeEffect;
    engine::Ref<engine::Object> templatePooledEffect;
    int pooledBurstCount = 6;
    float pooledBurstRange = 1.5f;  // world units around the camera's centre
    float spawnDepth = -1;          // world z of what the buttons spawn
    engine::Ref<engine::Text> statusText;

    void FadeOutIn();
    void SpawnBurst();
    void PooledBurst();
    void ShowFadeEffect();
    void NextCameraMode();

    // 0: panning with MoveableCamera; i > 0: Zoom at zoomLevels[i - 1].
    int CameraMode() const { return cameraMode; }

protected:
    void start() override;
    void update() override;

private:
    void ApplyCameraMode();
    void RecentreCamera();
    glm::vec3 SpawnPoint() const;
    engine::Object* CameraObject() const;
    void UpdateStatus();

    int cameraMode = 0;
    float panSize = 0;  // the orthographic size to return to when panning again
    engine::Ref<engine::Object> lastSpawner;
    engine::Ref<engine::Object> lastFadeEffect;
    std::string status;
};
