#pragma once
// ParticleSystem: a burst of particles for victory effects. At its first frame it emits
// emissionCount particles at its object's world position, each flying off in a random
// direction of the XY plane, pulled down (world -y) by gravity, growing from startSize to
// endSize and fading from startColor to endColor over its lifetime (then tinted by the
// material colour). They are drawn as squares facing the camera, with `texture` or flat.
// A looping system bursts again every `duration` seconds; any other destroys its own object
// once `duration` has passed and its last particle has died.
//
// Times are scaled game seconds; distances world units. The particle slots are allocated
// once, at the first burst: frames after it allocate nothing.
//
// Scene files: { "type": "ParticleSystem", "emissionCount": 40, "lifetime": 1.2,
//                "speed": 3, "gravity": 4, "startSize": 0.3, "endSize": 0.05,
//                "startColor": [1, 0.9, 0.2, 1], "endColor": [1, 0.3, 0, 0],
//                "texture": { "asset": "Effects/Spark" }, "duration": 1.5, "loop": false }
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
    ENGINE_COMPONENT(ParticleSystem, Renderer)

public:
    int emissionCount = 30;  // particles per burst (0..kMaxParticles)
    float duration = 1.0f;   // seconds of one cycle
    bool loop = false;
    float lifetime = 1.0f;  // seconds each particle lives
    float speed = 2.0f;     // world units per second
    float speedSpread =
        0.5f;                // 0..1: a particle's speed is speed x (1 - speedSpread x r), r in 0..1
    float gravity = 0.0f;    // world units per second squared, towards world -y
    float startSize = 0.2f;  // side of the square at birth, world units
    float endSize = 0.0f;    // side at the end of its life
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    std::shared_ptr<Texture> texture;  // nullptr = flat squares

    static constexpr int kMaxParticles = 10000;  // per burst; larger counts are cut to this

    int aliveCount() const { return alive_; }
    // Seconds since the first burst.
    float elapsed() const { return elapsed_; }

    Bounds worldBounds() const override;
    void appendQuads(std::vector<WorldQuad>& out) const override;

protected:
    void start() override;
    void update() override;

private:
    struct Particle {
        glm::vec3 position{0, 0, 0};  // world units
        glm::vec3 velocity{0, 0, 0};  // world units per second
        float age = 0;                // seconds
        bool alive = false;
    };

    void burst();
    // Fraction 0..1 of the particle's life that has passed.
    float lifeFraction(const Particle& p) const;

    std::vector<Particle> particles_;
    int alive_ = 0;
    float elapsed_ = 0;
    float nextBurst_ = 0;
    bool finished_ = false;
};

}  // namespace engine
