/*
 * Simulates bursts of particles in the xy plane and turns the living ones into textured quads.
 * start() fires the first burst; update() ages and moves the particles, then either fires further
 * bursts when looping or destroys the object once the effect is over. Particles live in slots that
 * are marked dead and reused instead of erased, and alive_ has to follow those marks because the
 * end of the effect depends on it. worldBounds() and appendQuads() only read the slots, both
 * taking size from the same life fraction.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
    c.field("emissionCount", &ParticleSystem::emissionCount);
    c.field("duration", &ParticleSystem::duration);
    c.field("loop", &ParticleSystem::loop);
    c.field("lifetime", &ParticleSystem::lifetime);
    c.field("speed", &ParticleSystem::speed);
    c.field("speedSpread", &ParticleSystem::speedSpread);
    c.field("gravity", &ParticleSystem::gravity);
    c.field("startSize", &ParticleSystem::startSize);
    c.field("endSize", &ParticleSystem::endSize);
    c.field("startColor", &ParticleSystem::startColor);
    c.field("endColor", &ParticleSystem::endColor);
    c.field("texture", &ParticleSystem::texture);
    c.field("elapsed", &ParticleSystem::elapsed_).isPrivate();
}

namespace {
float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}
Color lerp(const Color& a, const Color& b, float f) {
    return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}
}  // namespace

float ParticleSystem::lifeFraction(const Particle& p) const {
    // Without a positive lifetime a particle counts as fully aged, which avoids a division by
    // zero.
    return lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
}

void ParticleSystem::start() {
    elapsed_ = 0;
    // The first burst happens right here, so the next is due one full cycle later.
    nextBurst_ = duration;
    burst();
}

void ParticleSystem::burst() {
    const int count = std::clamp(emissionCount, 0, kMaxParticles);
    // The negated test also turns away a NaN lifetime.
    if (count == 0 || !(lifetime > 0)) return;
    // Slots for every particle that can be alive at once: the bursts of all cycles that a
    // lifetime spans when looping. Reserved once; later bursts reuse dead slots.
    size_t needed = static_cast<size_t>(count);
    if (loop && duration > 0) {
        // With lifetime 1 and duration 0.4, ceil(2.5) = 3 cycles overlap, and one more makes room
        // for 4 bursts. The cap at 100 bounds the memory when the duration is tiny.
        const float cycles = std::min(std::ceil(lifetime / duration), 100.0f);
        needed *= static_cast<size_t>(cycles) + 1;
    }
    if (particles_.capacity() < needed) particles_.reserve(needed);

    const glm::vec3 origin = transform().position();
    const float spread = std::clamp(speedSpread, 0.0f, 1.0f);
    size_t slot = 0;
    // `slot` carries on from one particle to the next, so filling a burst takes a single pass over
    // the slots. When the reserved room is used up, the rest of the burst is dropped.
    for (int n = 0; n < count; ++n) {
        while (slot < particles_.size() && particles_[slot].alive) ++slot;
        if (slot == particles_.size()) {
            if (particles_.size() == particles_.capacity()) break;  // never grow mid-effect
            particles_.emplace_back();
        }
        Particle& p = particles_[slot];
        const float angle = random::rangeFloat(0.0f, glm::two_pi<float>());
        // The spread only slows particles down: speed 2 with a spread of 0.25 gives speeds between
        // 1.5 and 2.
        const float s = speed * (1.0f - spread * random::value01());
        p.position = origin;
        p.velocity = glm::vec3(std::cos(angle) * s, std::sin(angle) * s, 0.0f);
        p.age = 0;
        p.alive = true;
        ++alive_;
    }
}

void ParticleSystem::update() {
    Engine* e = engine();
    if (!e || finished_) return;
    e->requestFrame();  // the next burst is due even while no particle is alive
    const float dt = e->time().deltaTime;
    elapsed_ += dt;
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        // Ageing comes before moving, so a particle that reaches its lifetime in this frame is
        // gone before it can be drawn again.
        if (p.age >= lifetime) {
            p.alive = false;
            --alive_;
            continue;
        }
        // Velocity changes first and the new velocity moves the particle; swapping the two lines
        // would alter the paths.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    if (loop) {
        if (!(duration > 0)) {
            burst();  // no cycle length: one burst a frame at most
        } else if (elapsed_ >= nextBurst_) {
            // With duration 1, a burst due at 1 and a stall to 3.5, one burst fires now and the
            // next is due at 3.5 instead of 2, so the following update fires again and the rhythm
            // continues from there.
            burst();
            // A long stall does not owe a pile of bursts.
            nextBurst_ = std::max(nextBurst_ + duration, elapsed_);
        }
        return;
    }
    // Both conditions are needed: particles may outlive the duration, and the duration may outlast
    // the particles. finished_ then keeps later updates from asking for the destruction again.
    if (!(elapsed_ < duration) && alive_ == 0) {  // a NaN duration counts as over
        finished_ = true;
        e->destroy(object());
    }
}

Bounds ParticleSystem::worldBounds() const {
    bool any = false;
    Bounds b;
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        // The absolute value keeps the box the right way round if the interpolated size is
        // negative.
        const float half = std::abs(lerp(startSize, endSize, lifeFraction(p))) * 0.5f;
        const glm::vec3 ext(half, half, 0);
        // The first living particle replaces the default box; growing that one instead would pull
        // the world origin into the bounds.
        if (!any) b = Bounds::at(p.position - ext);
        any = true;
        b.encapsulate(p.position - ext);
        b.encapsulate(p.position + ext);
    }
    // With no living particle the result is a box of no size at the object's position.
    return any ? b : Bounds::at(transform().position());
}

void ParticleSystem::appendQuads(std::vector<WorldQuad>& out) const {
    const Color tint = material().color;
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        const float f = lifeFraction(p);
        const float half = lerp(startSize, endSize, f) * 0.5f;
        // Particles shrunk to nothing, or with a negative or NaN size, give no quad.
        if (!(half > 0)) continue;
        WorldQuad q;
        const glm::vec3& c = p.position;
        q.corners = {glm::vec3(c.x - half, c.y - half, c.z), glm::vec3(c.x + half, c.y - half, c.z),
                     glm::vec3(c.x + half, c.y + half, c.z),
                     glm::vec3(c.x - half, c.y + half, c.z)};
        // Corners run from bottom-left anticlockwise, while v grows downwards, so the bottom
        // corners get v = 1.
        q.uv = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
        q.color = multiply(lerp(startColor, endColor, f), tint);
        // The quad holds a plain pointer, so this component's `texture` has to stay set until the
        // quads have been used.
        q.texture = texture.get();
        out.push_back(q);
    }
}

}  // namespace engine
