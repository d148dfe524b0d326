// The hamster room: the hamster, its wheels of three tiers, the platforms they stand on, the
// coins a boost pops, and the room's furniture. Wheels keep their object's scale (they are
// made in the unit space of the ring they are drawn for); the rest is in metres.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "look/HamsterModels.h"

namespace spinville::look::room {

constexpr float kTau = glm::two_pi<float>();
constexpr Rgb kFur{0xF4A460}, kBelly{0xFFF3E0}, kPink{0xF48FB1}, kEye{0x1A1A1A};
constexpr Rgb kWood{0xA1887F}, kDarkWood{0x795548}, kRope{0xE6CFA0}, kSteel{0xB0BEC5};
constexpr Rgb kDarkSteel{0x78909C}, kGold{0xFFC107}, kDeepGold{0xFFA000}, kLightGold{0xFFE082};

// A hamster about 0.9 m long, its paws cycling and its body bobbing as it runs.
void hamster(ModelKit& k) {
    // Its object's place is on the inside of the rim: the body sits a little above it.
    // Made facing -x, turned to face +x: the wheel turns clockwise on screen, so the rim
    // under the hamster runs to the left and the hamster runs to the right.
    k.push(glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, 0.22f, 0}), glm::pi<float>(),
                                  glm::vec3(0, 1, 0)),
                      glm::vec3(0.95f)));
    k.paint(kFur).sphere({0.05f, 0, 0}, {0.45f, 0.36f, 0.36f}, 4, 8);
    k.paint(kBelly).sphere({0, -0.1f, 0}, {0.36f, 0.24f, 0.3f}, 3, 6);
    k.paint(kFur).sphere({-0.4f, 0.12f, 0}, {0.27f, 0.25f, 0.26f}, 4, 7);
    k.paint(kBelly).sphere({-0.55f, 0.04f, 0}, {0.13f, 0.11f, 0.16f}, 2, 5);
    for (float side : {-1.0f, 1.0f}) {
        k.paint(kFur).sphere({-0.34f, 0.34f, side * 0.16f}, {0.06f, 0.09f, 0.08f}, 2, 5);
        k.paint(kPink).box({-0.37f, 0.34f, side * 0.16f}, {0.03f, 0.08f, 0.07f});
        k.paint(kEye).glow(40).sphere({-0.6f, 0.17f, side * 0.11f}, glm::vec3(0.045f), 2, 4);
        k.paint({0xFFFFFF}).glow(255).box({-0.64f, 0.19f, side * 0.1f}, glm::vec3(0.015f));
        k.glow(0);
    }
    k.paint(kPink).box({-0.67f, 0.06f, 0}, glm::vec3(0.06f));
    k.paint(kPink).box({0.49f, 0.02f, 0}, {0.1f, 0.07f, 0.07f});
    // Four paws, in two pairs that step in turn.
    int pair = 0;
    for (float x : {-0.25f, 0.25f})
        for (float side : {-1.0f, 1.0f}) {
            float offset = ((pair++ + (side > 0 ? 1 : 0)) % 2) * 0.5f;
            k.moving({{x, -0.18f, side * 0.17f}, {0, 0, 1}, 1, 0.8f, offset});
            k.paint(kPink).box({x, -0.33f, side * 0.17f}, {0.13f, 0.1f, 0.1f});
            k.still();
        }
    k.pop();
}

namespace {

// A wheel round z in a unit ring's space: rim at radius 0.45, deeper than the ring taps hit
// so that its hamsters fit inside.
constexpr float kHalfDepth = 0.3f;

void wheelRim(ModelKit& k, Rgb rim, int rungs, Rgb rung, float rungSize) {
    k.paint(rim);
    k.hoop({0, 0, -kHalfDepth}, 0.46f, 0.05f, 0.04f, 16);
    k.hoop({0, 0, kHalfDepth}, 0.46f, 0.05f, 0.04f, 16);
    k.paint(rung);
    for (int i = 0; i < rungs; ++i) {
        float a = kTau * i / rungs;
        k.push(
            glm::rotate(glm::translate(glm::mat4(1), {0.45f * std::cos(a), 0.45f * std::sin(a), 0}),
                        a, glm::vec3(0, 0, 1)));
        k.box({0, 0, 0}, {rungSize, rungSize, 2 * kHalfDepth});
        k.pop();
    }
}

void spokes(ModelKit& k, Rgb colour, int count, float width) {
    k.paint(colour);
    for (int i = 0; i < count; ++i) {
        float a = kTau * i / count;
        k.push(glm::rotate(glm::mat4(1), a, glm::vec3(0, 0, 1)));
        k.box({0.23f, 0, kHalfDepth}, {0.44f, width, 0.02f});
        k.pop();
    }
}

}  // namespace

void wheel(ModelKit& k, int tier) {
    // Everything but the stand turns, half a turn a second at the animator's speed 1.
    k.moving({{0, 0, 0}, {0, 0, 1}, 0.5f});
    if (tier == 1) {
        wheelRim(k, kWood, 12, kDarkWood, 0.035f);
        spokes(k, kRope, 6, 0.018f);
        k.paint(kDarkWood).box({0, 0, kHalfDepth}, {0.12f, 0.12f, 0.08f});
    } else if (tier == 2) {
        wheelRim(k, kSteel, 14, kDarkSteel, 0.025f);
        spokes(k, kDarkSteel, 8, 0.03f);
        k.paint(kDarkSteel);
        for (int i = 0; i < 8; ++i) {
            float a = kTau * i / 8;
            k.box({0.46f * std::cos(a), 0.46f * std::sin(a), -kHalfDepth - 0.025f},
                  glm::vec3(0.025f));
            k.box({0.46f * std::cos(a), 0.46f * std::sin(a), kHalfDepth + 0.025f},
                  glm::vec3(0.025f));
        }
    } else {
        wheelRim(k, kGold, 16, kDeepGold, 0.03f);
        spokes(k, kGold, 10, 0.03f);
        // A soft glow round the rim.
        k.paint(kLightGold, 70).glow(255).hoop({0, 0, kHalfDepth + 0.03f}, 0.47f, 0.12f, 0.01f, 16);
        k.paint(kLightGold).glow(200);
        for (int i = 0; i < 8; ++i) {
            float a = kTau * i / 8 + 0.2f;
            k.box({0.5f * std::cos(a), 0.5f * std::sin(a), kHalfDepth + 0.03f}, glm::vec3(0.035f));
        }
        k.glow(0);
    }
    k.paint(tier == 3 ? kDeepGold : kDarkSteel)
        .box({0, 0, kHalfDepth + 0.03f}, {0.1f, 0.1f, 0.06f});
    k.still();
    // The stand behind it, down to the platform.
    Rgb stand = tier == 1 ? kDarkWood : tier == 2 ? kDarkSteel : kDeepGold;
    k.paint(stand);
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 top{0, 0, kHalfDepth + 0.09f}, foot{side * 0.36f, -0.98f, kHalfDepth + 0.09f};
        glm::vec3 mid = (top + foot) * 0.5f;
        glm::vec3 along = foot - top;
        float angle = std::atan2(along.x, -along.y);
        k.push(glm::rotate(glm::translate(glm::mat4(1), mid), angle, glm::vec3(0, 0, 1)));
        k.box({0, 0, 0}, {0.05f, glm::length(along), 0.05f});
        k.pop();
    }
    k.box({0, -0.98f, kHalfDepth + 0.09f}, {0.9f, 0.05f, 0.16f});
}

// A round wooden stand, 5 m across (the platform object's size), its top at +0.2 m.
void platform(ModelKit& k) {
    k.paint(kDarkWood).cylinder({0, -0.2f, 0}, 2.4f, 0.25f, 18, 2.5f);
    k.paint(kWood).cylinder({0, 0.05f, 0}, 2.5f, 0.15f, 18, 2.45f);
    k.paint({0xBCAAA4});
    for (int i = 0; i < 6; ++i) {
        float a = kTau * i / 6;
        k.box({2.2f * std::cos(a), 0.21f, 2.2f * std::sin(a)}, {0.12f, 0.02f, 0.12f});
    }
    k.paint({0xC7A17A}).disc({0, 0.205f, 0}, 1.9f, 18);
}

// A gold coin standing up, 0.5 m across.
void coin(ModelKit& k) {
    k.push(glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    k.paint(kGold).glow(90).cylinder({0, -0.04f, 0}, 0.25f, 0.08f, 12);
    k.paint(kDeepGold).cylinder({0, -0.05f, 0}, 0.16f, 0.1f, 10);
    k.glow(0);
    k.pop();
}

// The marker over the chosen wheel: a glowing gold arrow pointing down at it, 1.4 m tall. Its
// object lies on its side (a turn of -90 degrees about x first), so it is made lying along z,
// the way that turn stands it up.
void selectionMarker(ModelKit& k) {
    k.push(glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    k.paint(kGold).glow(120);
    k.cylinder({0, -0.7f, 0}, 0.01f, 0.7f, 14, 0.6f);               // the head: a cone, tip down
    k.cylinder({0, -0.02f, 0}, 0.62f, 0.1f, 14, 0.62f);             // its rim
    k.paint(kLightGold).cylinder({0, 0.05f, 0}, 0.24f, 0.65f, 10);  // the shaft
    k.paint(kDeepGold).cylinder({0, 0.68f, 0}, 0.3f, 0.08f, 10);
    k.glow(0);
    k.pop();
}

// A food bowl full of seeds, 1.6 m across.
void bowl(ModelKit& k) {
    k.contactShadow({0, 0, 0}, 1.0f);
    k.paint({0x42A5F5}).cylinder({0, 0, 0}, 0.65f, 0.45f, 12, 0.85f);
    k.paint({0x1E88E5}).cylinder({0, 0.45f, 0}, 0.86f, 0.08f, 12, 0.8f);
    k.paint({0xD7B27A}).dome({0, 0.38f, 0}, 0.7f, 2, 10);
    k.paint({0x6D4C41});
    for (int i = 0; i < 7; ++i) {
        float a = kTau * i / 7;
        k.box({0.35f * std::cos(a), 0.62f, 0.35f * std::sin(a)}, {0.12f, 0.06f, 0.07f});
    }
    k.paint({0xFF8A65}).box({0.1f, 0.72f, -0.1f}, {0.3f, 0.08f, 0.09f});
}

// A bendy tunnel of two coloured tubes lying on the floor.
void tunnel(ModelKit& k) {
    for (int i = 0; i < 3; ++i) {
        k.paint(i % 2 ? Rgb{0x66BB6A} : Rgb{0xFFCA28});
        k.push(glm::rotate(glm::translate(glm::mat4(1), {1.1f * i, 0.55f, 0.25f * i}),
                           glm::half_pi<float>() + 0.2f * i, glm::vec3(0, 1, 0)));
        k.hoop({0, 0, 0}, 0.5f, 0.14f, 1.1f, 10);
        k.pop();
    }
}

// A shelf with jars and a ball on the back wall.
void shelf(ModelKit& k) {
    k.paint(kDarkWood).box({0, 0, 0}, {6.0f, 0.25f, 1.2f});
    k.paint({0x90CAF9}).cylinder({-2.0f, 0.12f, 0}, 0.45f, 1.1f, 8);
    k.paint({0xFFCC80}).cylinder({-1.0f, 0.12f, 0}, 0.4f, 0.8f, 8);
    k.paint({0xEF9A9A}).sphere({1.3f, 0.72f, 0}, glm::vec3(0.6f), 4, 8);
    k.paint({0xA5D6A7}).block({2.4f, 0.12f, 0}, {0.9f, 0.6f, 0.8f});
}

// A water bottle hanging on the wall: a clear tube and a metal spout.
void bottle(ModelKit& k) {
    k.paint({0x4FC3F7}, 150).cylinder({0, 0, 0}, 0.7f, 3.2f, 10);
    k.paint({0x0288D1}).cylinder({0, 3.2f, 0}, 0.72f, 0.4f, 10);
    k.paint(kSteel).cylinder({0, -1.2f, 0}, 0.12f, 1.2f, 6, 0.06f);
    k.paint(kSteel).box({0, 1.5f, 0.75f}, {1.8f, 0.25f, 0.1f});
}

// A heap of wood shavings on the floor.
void shavings(ModelKit& k) {
    k.push(glm::scale(glm::mat4(1), {1, 0.45f, 1}));
    k.paint({0xFFE0B2}).dome({0, 0, 0}, 2.0f, 2, 9);
    k.paint({0xFFD180}).dome({1.4f, 0, 0.6f}, 1.2f, 2, 8);
    k.paint({0xFFECB3}).dome({-1.2f, 0, -0.4f}, 1.0f, 2, 7);
    k.pop();
}

}  // namespace spinville::look::room
