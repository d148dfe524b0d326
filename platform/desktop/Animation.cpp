/*
 * Turns elapsed time into drawing poses. update() adds to a phase kept per object address, and
 * pose() later feeds that phase to motionPose(), which computes the matrix afresh. A disabled
 * animator keeps its phase, so its object freezes in mid-motion and resumes from there.
 */
#include "platform/desktop/Animation.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace spinville::desktop {

glm::mat4 motionPose(std::string_view motion, float phase) {
    constexpr float kTau = glm::two_pi<float>();
    if (motion == "spin") {
        // Turning backwards on screen reads as running forwards for a wheel seen from the front.
        return glm::rotate(glm::mat4(1), -kTau * phase, glm::vec3(0, 0, 1));
    }
    if (motion == "bob") {
        float wave = std::sin(kTau * phase);
        float hop = 0.08f * std::abs(wave);
        float stretch = 1.0f + 0.06f * wave;
        // Keeps the volume constant: a stretch of 1.06 gives a squeeze of about 0.971, and 1.06 *
        // 0.971 * 0.971 is about 1.
        float squeeze = 1.0f / std::sqrt(stretch);
        // Scale about the base (y = -0.5), then lift.
        glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(0, -0.5f + hop, 0));
        m = glm::scale(m, glm::vec3(squeeze, stretch, squeeze));
        return glm::translate(m, glm::vec3(0, 0.5f, 0));
    }
    return glm::mat4(1);
}

void Animation::update(const Scene& scene, float dt) {
    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        const Animator* animator = object.animator();
        if (!animator || !animator->enabled || !object.activeInHierarchy()) continue;
        float rate = entry.motion == "spin" ? kSpinTurnsPerSecond : kBobCyclesPerSecond;
        float& phase = phase_[&object];
        // Wrapping at a whole number of cycles causes no visible jump and keeps the float small
        // enough for fine steps.
        phase = std::fmod(phase + dt * animator->speed * rate, 1000.0f);
    }
}

float Animation::phase(const GameObject& object) const {
    auto it = phase_.find(&object);
    return it == phase_.end() ? 0.0f : it->second;
}

glm::mat4 Animation::pose(const SceneObject& entry) const {
    if (!entry.object->animator()) return glm::mat4(1);
    return motionPose(entry.motion, phase(*entry.object));
}

}  // namespace spinville::desktop
