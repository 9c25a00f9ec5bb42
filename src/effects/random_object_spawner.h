#pragma once
// RandomObjectSpawner: from its first frame, creates numToSpawn copies of a template at random
// places around itself (within maxRangeFromCenter world units along x and y, at its own
// depth, no rotation, no parent), waiting a random time in [minDelaySecBtwSpawns,
// maxDelaySecBtwSpawns] seconds of scaled game time after each, and then destroys its own
// object. The spawned objects are independent of it and stay.
//
// Scene files: { "type": "RandomObjectSpawner",
//                "templateWhatToSpawn": { "template": "Showcase/Templates/Sparkle" },
//                "minDelaySecBtwSpawns": 0.1, "maxDelaySecBtwSpawns": 0.25,
//                "numToSpawn": 8, "maxRangeFromCenter": 0.5 }
#include "engine/core/ref.h"
#include "src/framework/checked_component.h"

class RandomObjectSpawner : public CheckedComponent {
    ENGINE_COMPONENT(RandomObjectSpawner, CheckedComponent)
public:
    engine::Ref<engine::Object> templateWhatToSpawn;
    float minDelaySecBtwSpawns = 0.1f;
    float maxDelaySecBtwSpawns = 0.25f;
    int numToSpawn = 8;
    float maxRangeFromCenter = 0.5f;  // world units

    // Spawns done by the running routine so far.
    int SpawnedCount() const { return spawned; }

protected:
    void start() override;

private:
    engine::Routine RunLifetime();
    void SpawnObjectAtRandomPlace();

    int spawned = 0;
};
