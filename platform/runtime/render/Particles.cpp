/*
 * Simulates the pieces on the CPU for a renderer to read through pieces(). Each update compares
 * every effect with what was recorded for its object in the last step, lets burst add new pieces,
 * then ages and moves all of them and removes the spent and the hidden. Pieces hold a bare pointer
 * to their object and a view of its model's name, so both must outlive them.
 */
#include "platform/runtime/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/runtime/render/SceneMath.h"

namespace spinville::runtime {

namespace {

// Colours of effects whose object gives none: gold, cream and white sparks.
constexpr glm::vec4 kSparkColors[] = {
    {1.0f, 0.84f, 0.25f, 1}, {1.0f, 0.95f, 0.7f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.98f, 0.7f, 0.2f, 1}};
// Confetti colours mixed into a coloured effect.
constexpr glm::vec4 kConfettiColors[] = {{0.35f, 0.75f, 0.95f, 1},
                                         {0.55f, 0.85f, 0.4f, 1},
                                         {1.0f, 0.85f, 0.3f, 1},
                                         {0.75f, 0.5f, 0.95f, 1}};

bool isSmoke(const SceneObject& entry) {
    return entry.shape.kind == "sphere" && entry.shape.color.a < 1.0f;
}

}  // namespace

void Particles::update(const Scene& scene, double gameTime, float dt) {
    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        ParticleEffect* effect = object.particles();
        if (!effect) continue;
        Watch& w = watched_[&object];
        bool active = object.activeInHierarchy();
        // A changed end time counts as a new play only if it is still ahead; one moved into the
        // past starts nothing.
        bool played = effect->playingUntil != w.playingUntil && effect->playingUntil > gameTime;
        // Objects already shown at the very first step do not count as appearing, so a scene does
        // not open with bursts everywhere.
        bool appeared = active && !w.active && !first_;
        float duration = std::max(effect->duration, 0.2f);
        if (active && (played || appeared))
            burst(entry, duration,
                  !entry.shape.model.empty() ? kModelPiecesPerBurst : kPiecesPerBurst);
        if (active && isSmoke(entry)) {
            // The timer starts at 0, so the first puff comes at once; with a duration of 3 seconds
            // two pieces then follow every half second. A long step still gives one puff, as the
            // timer is set anew rather than caught up.
            w.untilPuff -= dt;
            if (w.untilPuff <= 0) {
                burst(entry, duration, 2);
                w.untilPuff = duration / 6;
            }
        }
        // Recorded for hidden objects too, so a play that happened while hidden is not taken for a
        // new one later.
        w.playingUntil = effect->playingUntil;
        w.active = active;
    }
    first_ = false;

    constexpr glm::vec3 kGravity{0, -9.0f, 0};
    for (Particle& p : pieces_) {
        p.age += dt;
        const bool modelled = !p.model.empty();
        // Shares of gravity: a puff's is negative, so it rises (0.45 per second squared), while a
        // flake falls at 2.7 and a model piece at 14.4, before drag.
        float fall = p.round ? -0.05f : modelled ? 1.6f : 0.3f;
        p.velocity += kGravity * fall * dt;
        // Confetti flakes meet more air than coins do, and flutter as they fall.
        p.velocity *= std::exp((modelled ? -0.4f : -1.8f) * dt);
        p.position += p.velocity * dt;
        // The sway moves the position directly, so drag does not damp it.
        if (!p.round && !modelled) p.position.x += 0.6f * std::sin(9.0f * p.age + p.angle) * dt;
        p.angle += (modelled ? 9.0f : 7.0f) * dt;
    }
    // Age is tested first, so the source is followed only for pieces with life left.
    std::erase_if(pieces_, [&](const Particle& p) {
        return p.age >= p.life || !const_cast<GameObject*>(p.source)->activeInHierarchy();
    });
}

void Particles::burst(const SceneObject& entry, float duration, int pieces) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const GameObject& object = *entry.object;
    bool coloured = !entry.shape.kind.empty();
    bool round = isSmoke(entry);
    bool modelled = !entry.shape.model.empty();
    glm::vec3 origin = toGlm(object.transform().position());
    glm::vec4 base{entry.shape.color.r, entry.shape.color.g, entry.shape.color.b, 1};
    for (int i = 0; i < pieces; ++i) {
        Particle p;
        p.source = &object;
        p.position = origin;
        float a = glm::two_pi<float>() * unit(random_);
        float up = round ? 0.5f + 0.5f * unit(random_) : 0.6f + 0.8f * unit(random_);
        float out = round ? 0.6f * unit(random_) : 1.0f + 1.6f * unit(random_);
        float speed = round ? 1.2f : 3.2f + 2.0f * unit(random_);
        p.velocity = glm::vec3(std::cos(a) * out, up * 2.0f, std::sin(a) * out) * speed * 0.6f;
        // The fixed 0.4 keeps the vector from having zero length, which normalize could not
        // handle.
        p.spinAxis = glm::normalize(glm::vec3(unit(random_) - 0.5f, unit(random_) - 0.5f, 0.4f));
        if (round)
            p.color = base;
        else if (coloured)
            p.color = i % 2 == 0 ? base : kConfettiColors[i % 4];
        else
            p.color = kSparkColors[i % 4];
        p.life = duration * (0.7f + 0.3f * unit(random_));
        p.size = round ? 0.7f + 0.5f * unit(random_) : 0.18f + 0.14f * unit(random_);
        p.angle = glm::two_pi<float>() * unit(random_);
        p.round = round;
        // Replaces the velocity, size and life chosen above. The spread runs from -1 to 1 over the
        // burst: of 6 pieces the first gets -1, the third -0.2 and the last 1. The max avoids
        // dividing by zero for a single piece.
        if (modelled) {
            // Up in a fan toward the camera side, for the coins to be seen rising.
            float spread = (static_cast<float>(i) / std::max(pieces - 1, 1) - 0.5f) * 2.0f;
            p.velocity = glm::vec3(spread * 4.0f + (unit(random_) - 0.5f),
                                   11.0f + 3.0f * unit(random_), -1.5f * unit(random_));
            p.size = 2.2f + 0.6f * unit(random_);
            p.life = duration * 1.3f;
            p.model = entry.shape.model;
        }
        pieces_.push_back(p);
    }
}

}  // namespace spinville::runtime
