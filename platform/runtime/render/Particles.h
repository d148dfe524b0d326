#pragma once
// Particle effects as the window draws them: a short burst of small pieces each time an
// effect is played, or when its object is shown (the effect plays as it appears). Pieces fly
// out, fall, tumble and shrink away over the effect's duration; hiding the object ends them.
// A see-through round effect (a grey sphere with alpha below 1: chimney smoke) puffs on
// gently for as long as its object is shown. An effect whose shape names a model pops a few
// pieces of that model (coins) that jump up, spin and drop away.
#include <cstdint>
#include <random>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Scene.h"

namespace spinville::runtime {

struct Particle {
    const GameObject* source;
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec3 spinAxis;
    glm::vec4 color;
    float age = 0;
    float life = 1;
    float size = 0.25f;
    float angle = 0;
    bool round = false;      // drawn as a puff (sphere) rather than a flake (box)
    std::string_view model;  // drawn as a spinning piece of this model rather than a flake
};

class Particles {
  public:
    inline static constexpr int kPiecesPerBurst = 26;
    inline static constexpr int kModelPiecesPerBurst = 6;

    // One step: starts the bursts of effects played or shown since the last step, then moves
    // every piece; `gameTime` is the engine's time in seconds.
    void update(const Scene& scene, double gameTime, float dt);
    const std::vector<Particle>& pieces() const { return pieces_; }

  private:
    struct Watch {
        double playingUntil = -1;
        bool active = false;
        float untilPuff = 0;
    };
    void burst(const SceneObject& entry, float duration, int pieces);

    std::unordered_map<const GameObject*, Watch> watched_;
    std::vector<Particle> pieces_;
    std::mt19937 random_{7};
    bool first_ = true;
};

}  // namespace spinville::runtime
