/*
 * Runs one routine from the first frame that alternates a spawn with a random wait and finally
 * destroys the spawner's object.
 */
#include "src/effects/random_object_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

ENGINE_DEFINE_COMPONENT(RandomObjectSpawner)
void RandomObjectSpawner::describe(engine::ClassBuilder<RandomObjectSpawner>& c) {
    c.field("templateWhatToSpawn", &RandomObjectSpawner::templateWhatToSpawn);
    c.field("minDelaySecBtwSpawns", &RandomObjectSpawner::minDelaySecBtwSpawns);
    c.field("maxDelaySecBtwSpawns", &RandomObjectSpawner::maxDelaySecBtwSpawns);
    c.field("numToSpawn", &RandomObjectSpawner::numToSpawn);
    c.field("maxRangeFromCenter", &RandomObjectSpawner::maxRangeFromCenter);
    c.field("spawned", &RandomObjectSpawner::spawned).isPrivate();
}

void RandomObjectSpawner::start() {
    startRoutine(RunLifetime());
}

engine::Routine RandomObjectSpawner::RunLifetime() {
    // A numToSpawn of 0 or less skips the loop, and the object is destroyed without spawning.
    for (spawned = 0; spawned < numToSpawn;) {
        SpawnObjectAtRandomPlace();
        // Counted before the wait, so SpawnedCount already includes the newest object during the
        // pause.
        ++spawned;
        // The last spawn is followed by a wait too: with the defaults, 8 waits of 0.1 to 0.25
        // seconds add up to roughly 0.8 to 2 seconds.
        co_await engine::WaitSeconds{
            engine::random::rangeFloat(minDelaySecBtwSpawns, maxDelaySecBtwSpawns)};
    }
    engine()->destroy(object());
}

void RandomObjectSpawner::SpawnObjectAtRandomPlace() {
    // Both draws happen whether or not there is something to spawn, so the shared
    // generator's sequence does not depend on the scene's setup.
    const float dx = engine::random::rangeFloat(-maxRangeFromCenter, maxRangeFromCenter);
    const float dy = engine::random::rangeFloat(-maxRangeFromCenter, maxRangeFromCenter);
    engine::Engine* e = engine();
    // RunLifetime counts this attempt as well, so a missing template does not change how long the
    // spawner lives.
    if (!e || templateWhatToSpawn == nullptr) return;
    const glm::vec3 p = transform().position();
    e->instantiate(*templateWhatToSpawn, glm::vec3(p.x + dx, p.y + dy, p.z), glm::quat(1, 0, 0, 0));
}
