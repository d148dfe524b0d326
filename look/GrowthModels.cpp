/*
 * Builds simple shapes into a ModelKit for two uses: extras stacked onto an already drawn
 * building, and whole small models for lots and the land around them. For a building, a level
 * becomes a step count and addSteps turns that count into parts, measuring the kit first and
 * placing each part from those bounds. Colour and glow are state held by the kit, so a helper that
 * makes something glow sets the glow back to 0 before it ends.
 */
#include "look/GrowthModels.h"

#include <algorithm>
#include <cmath>

namespace spinville::look::growth {

namespace {

constexpr Rgb kMetal{0xB0BEC5}, kFlagRed{0xE53935}, kGold{0xFFC107}, kLit{0xFFE082};
constexpr Rgb kStoreyWall{0xFFE0B2}, kStoreyBand{0xD7CCC8}, kGlass{0x81D4FA};
constexpr Rgb kWood{0xA1887F}, kPlank{0xC8A27A}, kStone{0xBDBDBD}, kLeaf{0x7CB342};
constexpr Rgb kDarkLeaf{0x558B2F}, kFurrow{0x6D4C41}, kWater{0x4FC3F7}, kSoil{0x8D6E4B};
constexpr Rgb kCrop{0xC0CA33}, kTrunk{0x795548};

constexpr float kStoreyHeight = 0.9f;
constexpr uint8_t kBulbGlow = 230;

// A pennant on a pole at the lot's front left corner, taller than the building's eaves.
void flag(ModelKit& k, float height) {
    // Stands on the ground at y 0, so it has to be added after the storey has lifted the building.
    const glm::vec3 base{-2.45f, 0, -2.45f};
    k.paint(kMetal).cylinder(base, 0.05f, height, 6);
    k.paint(kGold).sphere(base + glm::vec3(0, height + 0.05f, 0), glm::vec3(0.09f), 2, 5);
    k.paint(kFlagRed).box(base + glm::vec3(0.36f, height - 0.25f, 0), {0.7f, 0.42f, 0.04f});
}

// The building set on a new ground floor: walls round its footprint with a band of windows.
void storey(ModelKit& k, glm::vec3 low, glm::vec3 high) {
    // Lifts what the kit already holds, so it comes before the walls are drawn; afterwards the
    // walls would rise too.
    k.liftUp(kStoreyHeight);
    // Half the footprint, with the depth along z kept in half.y; the cap of 1.9 holds the walls to
    // 3.8 m a side even under a wider model.
    const glm::vec2 half =
        glm::min(glm::vec2(high.x - low.x, high.z - low.z) * 0.5f, glm::vec2(1.9f));
    const glm::vec3 centre{(low.x + high.x) * 0.5f, 0, (low.z + high.z) * 0.5f};
    k.paint(kStoreyWall).block(centre, {half.x * 2, kStoreyHeight, half.y * 2});
    k.paint(kStoreyBand)
        .block(centre + glm::vec3(0, kStoreyHeight - 0.1f, 0),
               {half.x * 2 + 0.12f, 0.1f, half.y * 2 + 0.12f});
    k.paint(kGlass).glow(120);
    // About one pane per 0.7 m and at least two: a 3.8 m front gives 5, spaced 0.76 m apart. Only
    // the -z face gets windows.
    const int panes = std::max(2, static_cast<int>(half.x * 2 / 0.7f));
    for (int i = 0; i < panes; ++i) {
        float x = centre.x - half.x + (i + 0.5f) * (half.x * 2 / panes);
        k.box({x, kStoreyHeight * 0.5f, centre.z - half.y - 0.02f}, {0.36f, 0.36f, 0.03f});
    }
    k.glow(0);
}

// Garden lamps at the four corners of the lot, glowing warm.
void lights(ModelKit& k) {
    for (float x : {-2.55f, 2.55f})
        for (float z : {-2.55f, 2.55f}) {
            k.paint(kMetal).cylinder({x, 0, z}, 0.07f, 1.4f, 5);
            k.paint(kLit).glow(kBulbGlow).sphere({x, 1.55f, z}, glm::vec3(0.26f), 2, 6);
            // Reset inside the loop, or the next lamp's post would glow as well.
            k.glow(0);
        }
}

// A golden spire with a glowing star on the building's top.
void crown(ModelKit& k, glm::vec3 low, glm::vec3 high) {
    const glm::vec3 top{(low.x + high.x) * 0.5f, high.y, (low.z + high.z) * 0.5f};
    // The spire starts 0.1 m inside the top, so no gap shows, and ends 0.7 m above it, where the
    // star hides its tip.
    k.paint(kGold).cylinder(top - glm::vec3(0, 0.1f, 0), 0.1f, 0.8f, 6, 0.03f);
    k.paint(kGold).glow(200).sphere(top + glm::vec3(0, 0.95f, 0), {0.28f, 0.28f, 0.1f}, 2, 6);
    k.glow(0);
}

}  // namespace

// Counts the thresholds reached, a level equal to one included: 9 gives 0, 10 gives 1, 60 gives 3
// and anything from 100 gives 4.
int stepAt(int level) {
    int step = 0;
    for (int at : kStepLevels)
        if (level >= at) ++step;
    return step;
}

void addSteps(ModelKit& k, int step) {
    // Measured before anything is added, so the flag and lamps cannot widen the storey or shift
    // the crown off centre.
    auto [low, high] = k.bounds();
    if (step >= 2) {
        storey(k, low, high);
        // Keeps the measured top true after the lift, for the flag's height and the crown's place.
        // A top of 3 m becomes 3.9 m, giving a flag of about 2.9 m.
        high.y += kStoreyHeight;
    }
    if (step >= 1) flag(k, std::clamp(high.y * 0.75f, 2.2f, 4.5f));
    if (step >= 3) lights(k);
    if (step >= 4) crown(k, low, high);
}

void lot(ModelKit& k, int look) {
    // The plate as the parcel's own: grass round a patch of ground inside a kerb.
    constexpr float top = 0.05f, inset = 2.04f, frame = 2.76f, y = top + 0.004f;
    k.slot(0).box({0, 0, 0}, {6, 0.1f, 6});
    k.slot(1).quad({-inset, y, -inset}, {-inset, y, inset}, {inset, y, inset}, {inset, y, -inset},
                   {0, 0, 0});
    k.slot(2);
    // The kerb's four strips meet without overlapping: two run the full width, two fit between
    // them. They lie 0.004 m above the plate's top so that the surfaces don't flicker.
    auto strip = [&](float x0, float z0, float x1, float z1) {
        k.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {0, 0, 0});
    };
    strip(-3, -3, 3, -frame);
    strip(-3, frame, 3, 3);
    strip(-3, -frame, -frame, frame);
    strip(frame, -frame, 3, frame);
    switch (look % kLotLooks) {
        case 0:  // stones and a stack of planks
            k.paint(kStone);
            k.sphere({-1.3f, top, 1.1f}, {0.3f, 0.16f, 0.25f}, 2, 5);
            k.sphere({-0.8f, top, 1.5f}, {0.2f, 0.12f, 0.2f}, 2, 5);
            k.sphere({1.4f, top, -0.6f}, {0.22f, 0.12f, 0.18f}, 2, 5);
            k.paint(kPlank);
            for (int i = 0; i < 3; ++i)
                k.block({0.9f, top + i * 0.09f, 1.2f}, {1.3f, 0.08f, 0.22f + 0.02f * i});
            break;
        case 1:  // furrows ready for sowing
            k.paint(kFurrow);
            for (int i = 0; i < 5; ++i) k.block({0, top, -1.4f + i * 0.7f}, {3.6f, 0.08f, 0.22f});
            break;
        case 2:  // tufts of grass and a bush
            k.paint(kLeaf);
            for (glm::vec2 p :
                 {glm::vec2(-1.4f, -0.8f), glm::vec2(0.6f, 1.3f), glm::vec2(1.5f, 0.2f),
                  glm::vec2(-0.5f, 0.4f), glm::vec2(-1.2f, 1.5f)})
                k.cone({p.x, top, p.y}, 0.18f, 0.3f, 5);
            k.paint(kDarkLeaf).sphere({1.3f, top + 0.3f, 1.4f}, {0.45f, 0.38f, 0.45f}, 3, 6);
            break;
        // Takes remainder 3, and also a negative look, whose remainder is never positive.
        default:  // a fence along the back and a crate
            k.paint(kWood);
            for (int i = 0; i < 7; ++i) k.block({-1.8f + i * 0.6f, top, 1.9f}, {0.1f, 0.6f, 0.1f});
            k.block({0, top + 0.38f, 1.9f}, {3.8f, 0.08f, 0.06f});
            k.block({0, top + 0.18f, 1.9f}, {3.8f, 0.08f, 0.06f});
            k.paint(kPlank).block({-1.2f, top, -0.2f}, {0.55f, 0.5f, 0.55f});
            k.paint(kTrunk).block({-1.2f, top + 0.5f, -0.2f}, {0.6f, 0.05f, 0.6f});
            break;
    }
}

void field(ModelKit& k) {
    k.paint(kSoil).block({0, 0, 0}, {8, 0.06f, 6});
    k.paint(kCrop);
    for (int i = 0; i < 7; ++i) k.block({0, 0.06f, -2.6f + i * 0.86f}, {7.4f, 0.3f, 0.4f});
}

void pond(ModelKit& k) {
    k.paint(kStone).disc({0, 0.02f, 0}, 3.0f, 14);
    // Lies 0.03 m above the stone and 0.4 m inside its edge, which leaves a stone rim showing.
    k.paint(kWater).glow(40).disc({0, 0.05f, 0}, 2.6f, 14);
    k.glow(0);
    k.paint(kLeaf);
    for (float a : {0.3f, 1.9f, 3.6f, 5.0f})
        k.cone({3.0f * std::cos(a), 0, 3.0f * std::sin(a)}, 0.25f, 0.7f, 5);
}

void hedge(ModelKit& k) {
    k.contactShadow({0, 0, 0}, 2.4f);
    k.paint(kDarkLeaf).box({0, 0.45f, 0}, {5.0f, 0.9f, 0.9f});
    k.paint(kLeaf).box({0, 0.95f, 0}, {4.6f, 0.2f, 0.7f});
}

void copse(ModelKit& k) {
    const glm::vec3 trees[] = {{0, 0, 0}, {1.8f, 0, 0.9f}, {-1.6f, 0, 1.1f}, {0.4f, 0, 2.0f}};
    for (glm::vec3 t : trees) {
        k.contactShadow(t, 0.9f);
        k.paint(kTrunk).cylinder(t, 0.14f, 1.1f, 5, 0.1f);
        k.paint(kLeaf).sphere(t + glm::vec3(0, 1.7f, 0), {0.8f, 0.85f, 0.8f}, 3, 7);
        k.paint(kDarkLeaf).sphere(t + glm::vec3(0.3f, 1.3f, 0.25f), glm::vec3(0.5f), 3, 5);
    }
}

}  // namespace spinville::look::growth
