/*
 * Turns elapsed time into the matrices that animated and tapped objects are drawn with.
 * Animation::update advances one phase per animated object, at a rate set by its motion's name,
 * and pose feeds that phase to motionPose. Taps take a separate path: press stamps the current
 * time, pressedFor reports the age of the stamp, and pressPose turns such an age into a squash.
 * Both paths depend on update being called to move time on.
 */
#include "platform/runtime/render/Animation.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace spinville::runtime {

namespace {

constexpr float kTau = glm::two_pi<float>();
// Strides in one loop of a walk, and the loop's half sizes in metres.
constexpr float kStridesPerLoop = 14.0f;
constexpr float kLoopHalfX = 1.3f, kLoopHalfZ = 0.55f;

float rateOf(std::string_view motion) {
    if (motion == "spin") return kSpinTurnsPerSecond;
    if (motion == "parts") return kPartsCyclesPerSecond;
    if (motion == "walk") return kWalkStepsPerSecond;
    if (motion == "run") return kRunStepsPerSecond;
    // Serves `bob` and any name not listed above; the latter's phase advances too, though
    // motionPose leaves it unmoved.
    return kBobCyclesPerSecond;
}

// Places the model on an ellipse, 14 phase units to a lap. At phase 3.5, a quarter lap, it stands
// at (0, 0, 0.55) heading towards -x.
glm::mat4 walkPose(float phase) {
    float a = kTau * phase / kStridesPerLoop;
    glm::vec3 at{kLoopHalfX * std::cos(a), 0.03f * std::abs(std::sin(kTau * phase)),
                 kLoopHalfZ * std::sin(a)};
    // The derivative of the position by `a`, without the bounce, so the model looks along its path
    // and stays upright.
    glm::vec3 heading{-kLoopHalfX * std::sin(a), 0, kLoopHalfZ * std::cos(a)};
    // The model faces -z; turn it to face its heading.
    float yaw = std::atan2(-heading.x, -heading.z);
    return glm::rotate(glm::translate(glm::mat4(1), at), yaw, glm::vec3(0, 1, 0));
}

}  // namespace

glm::mat4 motionPose(std::string_view motion, float phase) {
    if (motion == "spin") {
        // Turning backwards on screen reads as running forwards for a wheel seen from the front.
        return glm::rotate(glm::mat4(1), -kTau * phase, glm::vec3(0, 0, 1));
    }
    if (motion == "bob") {
        float wave = std::sin(kTau * phase);
        float hop = 0.08f * std::abs(wave);
        float stretch = 1.0f + 0.06f * wave;
        // Width and depth shrink by the root of the stretch, which keeps the volume: at phase 0.25
        // the height is 1.06 and the sides about 0.97.
        float squeeze = 1.0f / std::sqrt(stretch);
        // Scale about the base (y = -0.5), then lift.
        glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(0, -0.5f + hop, 0));
        m = glm::scale(m, glm::vec3(squeeze, stretch, squeeze));
        return glm::translate(m, glm::vec3(0, 0.5f, 0));
    }
    if (motion == "walk") return walkPose(phase);
    if (motion == "run") {
        float bob = 0.05f * std::abs(std::sin(kTau * phase));
        return glm::rotate(glm::translate(glm::mat4(1), {0, bob, 0}),
                           0.06f * std::sin(kTau * phase), glm::vec3(0, 0, 1));
    }
    // `parts` lands here as well: its body rests while partPose moves the single pieces.
    return glm::mat4(1);
}

glm::mat4 pressPose(float since, glm::vec3 base) {
    // The negative age that pressedFor gives for an untapped object ends here as identity.
    if (since < 0 || since > kPressSeconds) return glm::mat4(1);
    // Down to the squash at once, held a moment, then a damped spring back.
    constexpr float kHold = 0.08f;
    float dip = 1.0f - kPressSquash;
    // The spring starts at 0.92, where the hold ends, so there is no jump. It overshoots to about
    // 1.02 near 0.22 s and is within 0.001 of rest at 0.45 s.
    float y = since < kHold ? 1.0f - dip
                            : 1.0f - dip * std::exp(-(since - kHold) * 9.0f) *
                                         std::cos((since - kHold) * 22.0f);
    float xz = 1.0f / std::sqrt(y);
    glm::mat4 m = glm::translate(glm::mat4(1), base);
    m = glm::scale(m, glm::vec3(xz, y, xz));
    return glm::translate(m, -base);
}

void Animation::update(const Scene& scene, float dt) {
    time_ += dt;
    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        const Animator* animator = object.animator();
        if (!animator || !animator->enabled || !object.activeInHierarchy()) continue;
        float speed = animator->speed;
        if (entry.pace && entry.pace->animator()) speed = entry.pace->animator()->speed;
        float& phase = phase_[&object];
        // Wrapping at 14000, a whole number of cycles and of walk loops, keeps the float precise
        // without a visible jump in the pose.
        phase = std::fmod(phase + dt * speed * rateOf(entry.motion), 1000.0f * kStridesPerLoop);
    }
    std::erase_if(pressedAt_, [&](const auto& p) { return time_ - p.second > kPressSeconds; });
}

void Animation::press(const GameObject& object) {
    pressedAt_[&object] = time_;
}

float Animation::pressedFor(const GameObject& object) const {
    auto it = pressedAt_.find(&object);
    return it == pressedAt_.end() ? -1.0f : static_cast<float>(time_ - it->second);
}

float Animation::phase(const GameObject& object) const {
    auto it = phase_.find(&object);
    return it == phase_.end() ? 0.0f : it->second;
}

glm::mat4 Animation::pose(const SceneObject& entry) const {
    // Only a missing animator gives identity; a disabled one holds the pose of the phase it
    // stopped at.
    if (!entry.object->animator()) return glm::mat4(1);
    return motionPose(entry.motion, phase(*entry.object));
}

}  // namespace spinville::runtime
