// The 25 buildings of the city, a ladder from a village farm to a golden tower. Each stands on
// its parcel's middle with its front (toward the city camera) at -z, in metres, and keeps
// within the parcel's 6 m plate. Windows, signs and bulbs glow once the building is open
// (an unopened one is drawn in its unbuilt grey, glow and all switched off). A building whose
// animator runs has moving parts: blades, wheels, flags, a radar, a dome.
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "look/Buildings.h"

namespace spinville::look::buildings {

namespace {

// ---- palette ----------------------------------------------------------------------------

constexpr Rgb kWallWarm{0xFFCC80}, kWallPeach{0xFFAB91}, kWallCream{0xFFE0B2};
constexpr Rgb kRoofRed{0xE57373}, kRoofBrown{0x8D6E63}, kRoofBlue{0x5C6BC0};
constexpr Rgb kGlass{0x81D4FA}, kGold{0xFFC107}, kWood{0xA1887F}, kMetal{0xB0BEC5};
constexpr Rgb kLit{0xFFE082}, kBrick{0xB5533C}, kDarkBrick{0x8E3B2A}, kWhite{0xF5F5F5};
constexpr Rgb kGrass{0x7CB342}, kLeaf{0x66BB6A}, kDarkLeaf{0x388E3C}, kSoil{0x8D6E4B};
constexpr Rgb kStone{0xD7CCC8}, kConcrete{0xCFD8DC}, kDark{0x455A64}, kRed{0xE53935};
constexpr Rgb kBarnRed{0xC62828}, kBlue{0x42A5F5}, kGreen{0x43A047}, kCharcoal{0x37474F};

// Glow strength shared by window panes and sign faces; other lit parts pass their own, from 110 to
// 255, the top of a byte. Glow stays set on the kit until it is changed, so the helpers that raise
// it put it back to 0 before they return.
constexpr uint8_t kLitGlow = 190;

// A row-by-column grid of lit window panes on the front (-z) face of a box whose front face
// is centred at `face`; `size` is the face's width and height. A pane is one quad just off
// the wall: its edges are never seen.
void frontWindows(ModelKit& k, glm::vec3 face, glm::vec2 size, int rows, int cols,
                  glm::vec2 pane = {0.35f, 0.4f}) {
    // Paint and glow carry over to later shapes. The glow is cleared at the end, but the paint is
    // left at kLit, so a caller must choose its colour again before its next shape.
    k.paint(kLit).glow(kLitGlow);
    glm::vec2 h = pane / 2.0f;
    // Two centimetres out from the wall, toward the camera: a pane in the wall's own plane would
    // flicker against it.
    float z = face.z - 0.02f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Panes sit at the middles of equal cells. The orchard's cottage, 1.8 wide at x = -1
            // with two columns, gets them at -1 - 0.9 + 0.45 = -1.45 and at -0.55. With 0 rows or
            // columns the loops do not run, so nothing is divided by zero.
            float x = face.x - size.x / 2 + size.x * (c + 0.5f) / cols;
            float y = face.y - size.y / 2 + size.y * (r + 0.5f) / rows;
            // The fifth point lies a metre inside the building and marks the side the pane faces
            // away from.
            k.quad({x - h.x, y - h.y, z}, {x + h.x, y - h.y, z}, {x + h.x, y + h.y, z},
                   {x - h.x, y + h.y, z}, {x, y, z + 1});
        }
    k.glow(0);
}

// The same on a side face (+x when `side` is 1, -x when -1), centred at `face`.
void sideWindows(ModelKit& k, glm::vec3 face, glm::vec2 size, int rows, int cols, float side,
                 glm::vec2 pane = {0.35f, 0.4f}) {
    k.paint(kLit).glow(kLitGlow);
    glm::vec2 h = pane / 2.0f;
    // `side` must be 1 or -1: it moves the pane off the wall here and puts the inner point on the
    // opposite side below.
    float x = face.x + side * 0.02f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The face runs along z, so size.x is a depth here. The hotel's side, 2.2 deep round z
            // = 0.5 with three columns, gets panes at about -0.23, 0.5 and 1.23.
            float z = face.z - size.x / 2 + size.x * (c + 0.5f) / cols;
            float y = face.y - size.y / 2 + size.y * (r + 0.5f) / rows;
            k.quad({x, y - h.y, z - h.x}, {x, y - h.y, z + h.x}, {x, y + h.y, z + h.x},
                   {x, y + h.y, z - h.x}, {x - side, y, z});
        }
    k.glow(0);
}

void door(ModelKit& k, glm::vec3 base, glm::vec2 size = {0.5f, 0.8f}, Rgb colour = kRoofBrown) {
    k.paint(colour);
    // `base` is the middle of the threshold, on the wall's front face. The slab is 0.08 thick and
    // centred 0.03 before the wall, so it stands 0.07 out and sinks 0.01 in, leaving no gap behind
    // it.
    k.box({base.x, base.y + size.y / 2, base.z - 0.03f}, {size.x, size.y, 0.08f});
}

// A house: walls, a gable roof, a door and two windows.
void cottage(ModelKit& k, glm::vec3 base, glm::vec3 size, Rgb wall, Rgb roof) {
    k.paint(wall).block(base, size);
    // The roof starts at the wall tops, overhangs them by 0.15 on each side and rises 0.7 of the
    // wall's height: 1.12 for the bakery's 1.6 m walls.
    k.paint(roof).gable(base + glm::vec3(0, size.y, 0),
                        {size.x + 0.3f, size.y * 0.7f, size.z + 0.3f});
    door(k, {base.x, base.y, base.z - size.z / 2});
    // Two columns put the windows at a quarter of the width either side of the middle, which
    // leaves room for the door between them: 0.75 out on the 3 m bakery, whose door reaches 0.25.
    frontWindows(k, {base.x, base.y + size.y * 0.55f, base.z - size.z / 2}, {size.x, 0.5f}, 1, 2,
                 {0.3f, 0.3f});
}

void tree(ModelKit& k, glm::vec3 base, float height, Rgb leaf = kLeaf) {
    k.paint(kWood).cylinder(base, 0.1f, height * 0.45f, 6);
    // The crown is centred at 0.65 of the height with a half-height of 0.36, so it begins at 0.29,
    // well below the trunk's top at 0.45, and the two overlap.
    k.paint(leaf).sphere(base + glm::vec3(0, height * 0.65f, 0),
                         glm::vec3(height * 0.32f, height * 0.36f, height * 0.32f), 3, 6);
}

// A chimney whose top is where the building's smoke rises.
void chimney(ModelKit& k, glm::vec3 base, float top, Rgb colour = kBrick, float width = 0.45f) {
    // `top` is a height above the ground, not a length, and must exceed base.y. The bakery's
    // chimney starts at 1.6 and ends at 2.45, so its shaft is 0.85 tall.
    k.paint(colour).block(base, {width, top - base.y, width});
    // The cap is set down by its own thickness, so it ends level with `top` instead of raising the
    // chimney.
    k.paint(kDarkBrick).block({base.x, top - 0.12f, base.z}, {width + 0.12f, 0.12f, width + 0.12f});
}

// Blades turning round the -z facing hub at `hub`.
void blades(ModelKit& k, glm::vec3 hub, float length, int count, Rgb colour, float turns = 0.6f) {
    // Shapes added from here to still() move together about the hub: a pivot, an axis and a rate.
    // A missing still() would set whatever is built next turning too.
    k.moving({hub, {0, 0, 1}, turns});
    k.paint(colour);
    for (int i = 0; i < count; ++i) {
        float a = glm::two_pi<float>() * i / count;
        // Moves to the hub after turning, so a blade can be built with its root at the origin and
        // its middle half a length out. With the two swapped, the blades would scatter round the
        // model's origin. Four blades stand at 0, 90, 180 and 270 degrees.
        k.push(glm::rotate(glm::translate(glm::mat4(1), hub), a, glm::vec3(0, 0, 1)));
        k.box({0, length / 2, -0.05f}, {length * 0.22f, length, 0.05f});
        k.pop();
    }
    // The hub cap comes after the last pop, hence its model coordinates, but before still(), so it
    // turns with the blades. It reaches from the hub's plane to 0.16 before it and hides the blade
    // roots.
    k.paint(kDark).box(hub + glm::vec3(0, 0, -0.08f), glm::vec3(0.16f));
    k.still();
}

// A wheel with paddles turning round the x axis at `hub`.
void waterWheel(ModelKit& k, glm::vec3 hub, float radius, Rgb colour = kWood) {
    // The pivot and axis are in model space, since they are given before the push; the wheel
    // itself is built in the turned space below.
    k.moving({hub, {1, 0, 0}, 0.35f});
    k.paint(colour);
    // The hoop is built round its local z axis. A quarter turn about y brings that axis onto x,
    // the axle the wheel moves about.
    k.push(
        glm::rotate(glm::translate(glm::mat4(1), hub), glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    k.hoop({0, 0, 0}, radius, 0.1f, 0.35f, 12);
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * i / 8;
        // This push has no translation of its own: it builds on the outer one, which holds the hub
        // and the quarter turn. That is why there are two pops, one per paddle and one for the
        // wheel.
        k.push(glm::rotate(glm::mat4(1), a, glm::vec3(0, 0, 1)));
        // The paddle runs from the axle to 1.1 times the radius, so its end sticks out a tenth
        // past the rim: 0.825 on the brewery's 0.75 wheel.
        k.box({radius * 0.55f, 0, 0}, {radius * 1.1f, 0.07f, 0.3f});
        k.pop();
    }
    k.pop();
    k.still();
}

// A flag on a pole, waving.
void flag(ModelKit& k, glm::vec3 base, float pole, Rgb colour, float offset = 0) {
    k.paint(kMetal).cylinder(base, 0.04f, pole, 5);
    glm::vec3 top = base + glm::vec3(0, pole - 0.05f, 0);
    // The pivot is on the pole, 0.05 below its top. The fourth value, given here and for the
    // refinery's pumpjack, goes with parts that swing to and fro instead of turning right round;
    // the fifth lets the stadium's two flags differ.
    k.moving({top, {0, 1, 0}, 1, 0.45f, offset});
    // Half the cloth's width out and half its height down, so one edge stays on the pole while the
    // rest swings.
    k.paint(colour).box(top + glm::vec3(0.3f, -0.18f, 0), {0.6f, 0.36f, 0.03f});
    k.still();
}

void crops(ModelKit& k, glm::vec3 centre, glm::vec2 size, int rows) {
    k.paint(kSoil).block(centre, {size.x, 0.06f, size.y});
    k.paint(kGrass);
    for (int r = 0; r < rows; ++r) {
        // Rows are spread along z at the middles of equal strips. The farm's 2.6 m plot with five
        // rows has strips of 0.52, the first centred at 0.9 - 1.3 + 0.26 = -0.14.
        float z = centre.z - size.y / 2 + size.y * (r + 0.5f) / rows;
        // The rows start at 0.06, the top of the soil, whatever centre.y is, so a plot has to lie
        // at ground level. A row fills 0.45 of its strip and the soil shows between.
        k.block({centre.x, 0.06f, z}, {size.x * 0.92f, 0.18f, size.y / rows * 0.45f});
    }
}

void columns(ModelKit& k, glm::vec3 base, float width, float height, int count) {
    k.paint(kWhite);
    for (int i = 0; i < count; ++i) {
        // The columns keep half a gap from both ends: the bank's five across 3.2 m stand at -1.28,
        // -0.64, 0, 0.64 and 1.28.
        float x = base.x - width / 2 + width * (i + 0.5f) / count;
        k.cylinder({x, base.y, base.z}, 0.13f, height, 8);
    }
}

// A sign board facing -z with a lit face.
void signBoard(ModelKit& k, glm::vec3 centre, glm::vec2 size, Rgb frame, Rgb face) {
    k.paint(frame).box(centre, {size.x, size.y, 0.12f});
    // The lit face overlaps the board by 0.01 and stands 0.03 before it, and its smaller size
    // leaves the frame showing round it. The board is drawn first, before the glow is raised, so
    // the frame stays unlit.
    k.paint(face).glow(kLitGlow).box(centre + glm::vec3(0, 0, -0.07f),
                                     {size.x * 0.86f, size.y * 0.7f, 0.04f});
    k.glow(0);
}

}  // namespace

// ---- the ladder ---------------------------------------------------------------------------

void farm(ModelKit& k) {
    crops(k, {0.9f, 0, 0.9f}, {2.6f, 2.6f}, 5);
    // The barn's front is at 0.3 - 0.9 = -0.6, the z the door below is given. Moving or resizing
    // the barn means moving the door by hand.
    k.paint(kBarnRed).block({-1.1f, 0, 0.3f}, {2.0f, 1.4f, 1.8f});
    // A dark roof over the red barn: a white one shone flat in the key light.
    k.paint(kRoofBrown).gable({-1.1f, 1.4f, 0.3f}, {2.2f, 0.8f, 2.0f}, false);
    door(k, {-1.1f, 0, -0.6f}, {0.8f, 0.9f}, kWhite);
    k.paint(kMetal).cylinder({-1.5f, 0, 1.8f}, 0.45f, 2.2f, 10);
    k.paint(kRoofRed).dome({-1.5f, 2.2f, 1.8f}, 0.45f);
    // The windmill at the front right.
    k.paint(kStone).cylinder({1.4f, 0, -1.4f}, 0.4f, 2.4f, 8, 0.25f);
    k.paint(kRoofBrown).cone({1.4f, 2.4f, -1.4f}, 0.32f, 0.4f, 8);
    // The hub stands 0.35 before the tower's axis. The cap's radius is 0.32, so the blades pass in
    // front of it; the tips come down to 2.2 - 1.1 = 1.1 above the ground.
    blades(k, {1.4f, 2.2f, -1.75f}, 1.1f, 4, kWhite);
}

void orchard(ModelKit& k) {
    cottage(k, {-1.0f, 0, 0.6f}, {1.8f, 1.3f, 1.6f}, kWallCream, kRoofBrown);
    for (auto [x, z] : std::array<std::pair<float, float>, 4>{
             {{1.2f, 1.6f}, {2.1f, 1.6f}, {1.2f, 0.6f}, {2.1f, 0.6f}}}) {
        tree(k, {x, 0, z}, 1.5f, kDarkLeaf);
        // One apple per tree, about 0.45 from the trunk's axis against a crown radius of 0.48, so
        // it is half sunk in the front of the leaves. Its height is fixed and suits the 1.5 m
        // trees above.
        k.paint(kRed).sphere({x + 0.2f, 0.95f, z - 0.4f}, glm::vec3(0.08f), 2, 4);
    }
    // The chicken coop and its run.
    k.paint(kWallWarm).block({-1.6f, 0, -1.6f}, {1.0f, 0.6f, 0.8f});
    k.paint(kRoofRed).gable({-1.6f, 0.6f, -1.6f}, {1.15f, 0.4f, 0.95f});
    k.paint(kWhite).sphere({-0.8f, 0.15f, -2.0f}, {0.13f, 0.13f, 0.1f}, 3, 5);
    k.paint(kWhite).sphere({-0.6f, 0.15f, -1.7f}, {0.13f, 0.13f, 0.1f}, 3, 5);
    // The stream and its wheel on the house's right side.
    k.paint(kBlue).block({0.25f, 0, -0.8f}, {0.5f, 0.05f, 4.0f});
    // The axle sits over the middle of the stream, which runs from the house wall's side at x = 0
    // to 0.5, and the wheel's 0.35 width fits between its banks.
    waterWheel(k, {0.25f, 0.55f, -0.9f}, 0.55f);
}

void bakery(ModelKit& k) {
    cottage(k, {0, 0, 0.2f}, {3.0f, 1.6f, 2.4f}, kWallCream, kRoofRed);
    chimney(k, {1.2f, 1.6f, 1.2f}, 2.45f);
    // The bakery's pretzel sign turns on its bracket.
    k.paint(kRoofBrown).box({-1.3f, 1.35f, -1.25f}, {0.06f, 0.06f, 0.4f});
    // The pivot is the hoop's own centre, so the sign spins in place; the bracket is drawn before
    // this and stays fixed.
    k.moving({{-1.3f, 1.05f, -1.4f}, {0, 1, 0}, 0.5f});
    k.paint(kGold).glow(120).hoop({-1.3f, 1.05f, -1.4f}, 0.22f, 0.08f, 0.06f, 10);
    // Glow and motion are separate states of the kit, so both have to be ended.
    k.glow(0);
    k.still();
    // A display window with loaves.
    k.paint(kRoofBrown).block({0.7f, 0, -1.25f}, {1.2f, 0.35f, 0.3f});
    // The loaves are spaced 0.35 apart round the counter's middle at x = 0.7. Their centres at
    // 0.45 less a half-height of 0.09 set them just above its 0.35 top.
    for (int i = 0; i < 3; ++i)
        k.paint(kWallWarm).sphere({0.35f + 0.35f * i, 0.45f, -1.3f}, {0.15f, 0.09f, 0.1f}, 3, 6);
}

void smithy(ModelKit& k) {
    k.paint(kStone).block({0, 0, 0.4f}, {3.2f, 1.8f, 2.4f});
    k.paint(kRoofBrown).gable({0, 1.8f, 0.4f}, {3.5f, 0.9f, 2.7f});
    door(k, {-0.6f, 0, -0.8f}, {1.0f, 1.1f});
    frontWindows(k, {0.9f, 1.0f, -0.8f}, {0.8f, 0.5f}, 1, 1, {0.5f, 0.4f});
    chimney(k, {1.2f, 1.8f, 1.2f}, 2.7f, kDark, 0.5f);
    // The anvil by the door and the grinding wheel that turns.
    k.paint(kCharcoal).block({-1.6f, 0, -1.6f}, {0.25f, 0.35f, 0.25f});
    k.paint(kCharcoal).box({-1.6f, 0.45f, -1.6f}, {0.6f, 0.18f, 0.28f});
    k.paint(kWood).block({1.3f, 0, -1.7f}, {0.12f, 0.5f, 0.12f});
    k.moving({{1.3f, 0.6f, -1.8f}, {0, 0, 1}, 1.0f});
    k.paint(kMetal).cylinder({1.3f, 0.6f, -1.8f}, 0.3f, 0.1f, 10);
    // A cylinder is built upright along y; the quarter turn about x lays it along z, the axis it
    // spins on. Starting it at -0.06 centres its 0.12 thickness on the hub.
    k.push(glm::rotate(glm::translate(glm::mat4(1), {1.3f, 0.6f, -1.8f}), glm::half_pi<float>(),
                       glm::vec3(1, 0, 0)));
    k.paint(kStone).cylinder({0, -0.06f, 0}, 0.32f, 0.12f, 10);
    k.pop();
    k.still();
}

void cornerShop(ModelKit& k) {
    k.paint(kWallPeach).block({0, 0, 0.3f}, {3.4f, 2.0f, 2.6f});
    k.paint(kRoofBrown).block({0, 2.0f, 0.3f}, {3.6f, 0.15f, 2.8f});
    // The striped awning.
    for (int i = 0; i < 8; ++i) {
        // Eight stripes of 0.375 fill the 3 m awning edge to edge, red first. A new count has to
        // replace the 8 in the loop, the offset and the width alike.
        k.paint(i % 2 ? kWhite : kRed);
        k.push(glm::rotate(
            glm::translate(glm::mat4(1), {-1.5f + 3.0f * (i + 0.5f) / 8, 1.45f, -1.25f}), 0.5f,
            glm::vec3(1, 0, 0)));
        k.box({0, 0, 0}, {3.0f / 8, 0.05f, 0.8f});
        k.pop();
    }
    frontWindows(k, {0.6f, 0.75f, -1.0f}, {1.6f, 0.8f}, 1, 2, {0.7f, 0.7f});
    door(k, {-1.0f, 0, -1.0f}, {0.55f, 0.95f}, kGreen);
    // The shop sign turns on the roof.
    k.paint(kMetal).cylinder({0, 2.15f, 0.3f}, 0.05f, 0.5f, 5);
    // With a vertical axis just the pivot's x and z matter, and they match the pole and the sign.
    // The pole ends at 2.65, the sign's lower edge.
    k.moving({{0, 2.9f, 0.3f}, {0, 1, 0}, 0.4f});
    signBoard(k, {0, 2.95f, 0.3f}, {1.6f, 0.6f}, kRoofBlue, kLit);
    k.still();
}

void factory(ModelKit& k) {
    k.paint(kBrick).block({-0.2f, 0, 0.2f}, {3.6f, 1.6f, 3.0f});
    // The saw-tooth roof: a row of slanted glass-fronted teeth.
    for (int i = 0; i < 4; ++i) {
        // Four teeth at a pitch of 0.75 cover the 3 m depth from -1.3 to 1.7, centred at -0.925,
        // -0.175, 0.575 and 1.325. Each is 0.74 deep, which keeps neighbours from touching.
        float z = -1.3f + 0.75f * i + 0.375f;
        k.paint(kConcrete);
        // The two triangles close the tooth's ends, flush with the side walls at x = -2.0 and 1.6.
        // The quad after them is the slope, rising from 1.6 to 2.3 toward +z.
        k.triangle({-2.0f, 1.6f, z - 0.37f}, {-2.0f, 1.6f, z + 0.37f}, {-2.0f, 2.3f, z + 0.37f},
                   {0, 1.9f, z});
        k.triangle({1.6f, 1.6f, z - 0.37f}, {1.6f, 1.6f, z + 0.37f}, {1.6f, 2.3f, z + 0.37f},
                   {0, 1.9f, z});
        k.quad({-2.0f, 1.6f, z - 0.37f}, {1.6f, 1.6f, z - 0.37f}, {1.6f, 2.3f, z + 0.37f},
               {-2.0f, 2.3f, z + 0.37f}, {0, 1.7f, z + 0.3f});
        k.paint(kLit).glow(kLitGlow);
        // The lit pane fills the tooth's upright side and is set 0.01 in from the slope's edge.
        k.quad({-2.0f, 1.62f, z + 0.36f}, {1.6f, 1.62f, z + 0.36f}, {1.6f, 2.3f, z + 0.36f},
               {-2.0f, 2.3f, z + 0.36f}, {0, 1.9f, z});
        k.glow(0);
    }
    frontWindows(k, {-0.2f, 0.9f, -1.3f}, {3.2f, 0.6f}, 1, 4, {0.5f, 0.45f});
    door(k, {-1.4f, 0, -1.3f}, {0.8f, 0.7f}, kDark);
    chimney(k, {1.2f, 0, 1.2f}, 3.2f, kDarkBrick, 0.55f);
    // A roof fan turns.
    k.paint(kMetal).block({1.0f, 1.6f, -0.7f}, {0.5f, 0.4f, 0.5f});
    // Two crossed bars turn on a vertical axis 0.03 clear of the housing's top, which is at 2.0.
    k.moving({{1.0f, 2.05f, -0.7f}, {0, 1, 0}, 1.2f});
    k.paint(kDark).box({1.0f, 2.05f, -0.7f}, {0.6f, 0.04f, 0.1f});
    k.paint(kDark).box({1.0f, 2.05f, -0.7f}, {0.1f, 0.04f, 0.6f});
    k.still();
}

void cafe(ModelKit& k) {
    cottage(k, {0, 0, 0.9f}, {3.0f, 1.7f, 1.8f}, kWallWarm, kRoofBlue);
    k.paint(kStone).block({0, 0, -1.0f}, {3.8f, 0.06f, 1.8f});
    for (int i = 0; i < 3; ++i) {
        float x = -1.3f + 1.3f * i;
        // The foot of the table, on top of the 0.06 terrace. Leg, table top, pole and umbrella are
        // placed from this point, which is also the umbrella's pivot.
        glm::vec3 c{x, 0.06f, -1.1f};
        k.paint(kWhite).cylinder(c, 0.05f, 0.45f, 5);
        k.paint(kWhite).cylinder(c + glm::vec3(0, 0.45f, 0), 0.3f, 0.05f, 8);
        k.paint(kMetal).cylinder(c, 0.03f, 1.35f, 4);
        k.moving({c, {0, 1, 0}, 0.15f});
        for (int s = 0; s < 6; ++s) {
            // Six wedges alternate white with a colour, so the count must stay even or two alike
            // would meet. The middle umbrella is green, the outer ones red.
            k.paint(s % 2 ? kWhite : (i == 1 ? kGreen : kRed));
            float a0 = glm::two_pi<float>() * s / 6, a1 = glm::two_pi<float>() * (s + 1) / 6;
            glm::vec3 top = c + glm::vec3(0, 1.45f, 0);
            glm::vec3 e0 = c + glm::vec3(0.6f * std::cos(a0), 1.15f, 0.6f * std::sin(a0));
            glm::vec3 e1 = c + glm::vec3(0.6f * std::cos(a1), 1.15f, 0.6f * std::sin(a1));
            // Each wedge is added twice, with its corners in opposite order and the inner point
            // first below and then above the cloth, so the umbrella shows from both sides.
            k.triangle(top, e0, e1, c + glm::vec3(0, 1.0f, 0));
            k.triangle(top, e1, e0, c + glm::vec3(0, 2.0f, 0));
        }
        k.still();
    }
}

void cinema(ModelKit& k) {
    k.paint(kRoofBlue).block({0, 0, 0.4f}, {3.8f, 2.6f, 2.8f});
    k.paint(kRoofRed).block({0, 0, -1.0f}, {3.0f, 0.9f, 0.1f});
    // The marquee with its bulbs.
    k.paint(kDark).box({0, 1.25f, -1.35f}, {3.6f, 0.55f, 0.6f});
    k.paint(kWhite).box({0, 1.25f, -1.66f}, {3.2f, 0.35f, 0.03f});
    k.paint(kLit).glow(230);
    // Dividing by 11 rather than 12 puts a bulb at both ends, -1.7 and 1.7, about 0.31 apart. The
    // two rows run along the marquee's upper and lower edges.
    for (int i = 0; i < 12; ++i) k.box({-1.7f + 3.4f * i / 11, 1.56f, -1.66f}, glm::vec3(0.09f));
    for (int i = 0; i < 12; ++i) k.box({-1.7f + 3.4f * i / 11, 0.94f, -1.66f}, glm::vec3(0.09f));
    k.glow(0);
    // The vertical sign.
    signBoard(k, {1.5f, 2.3f, -1.1f}, {0.5f, 1.6f}, kRoofRed, kLit);
    door(k, {-0.5f, 0, -1.05f}, {0.5f, 0.8f}, kRoofRed);
    door(k, {0.5f, 0, -1.05f}, {0.5f, 0.8f}, kRoofRed);
}

void hotel(ModelKit& k) {
    k.paint(kWallPeach).block({0, 0, 0.5f}, {3.4f, 3.4f, 2.6f});
    // The plinth stands 0.1 out from the walls, so its front is at -0.9. The door is placed at
    // -0.85 for that reason: its face ends at -0.92, just clear of the plinth.
    k.paint(kWhite).block({0, 0, 0.5f}, {3.6f, 0.5f, 2.8f});
    k.paint(kRoofBrown).block({0, 3.4f, 0.5f}, {3.6f, 0.2f, 2.8f});
    frontWindows(k, {0, 2.1f, -0.8f}, {3.0f, 2.4f}, 3, 5, {0.35f, 0.45f});
    sideWindows(k, {-1.7f, 2.1f, 0.5f}, {2.2f, 2.4f}, 3, 3, -1, {0.35f, 0.45f});
    sideWindows(k, {1.7f, 2.1f, 0.5f}, {2.2f, 2.4f}, 3, 3, 1, {0.35f, 0.45f});
    // The canopy and the sign on the roof.
    k.paint(kRoofRed).box({0, 0.75f, -1.2f}, {1.4f, 0.08f, 0.9f});
    door(k, {0, 0, -0.85f}, {0.6f, 0.6f}, kGold);
    signBoard(k, {0, 3.95f, 0.0f}, {2.2f, 0.7f}, kRoofRed, kLit);
}

void brewery(ModelKit& k) {
    k.paint(kWood).block({-0.4f, 0, 0.4f}, {2.8f, 2.6f, 2.6f});
    k.paint(kRoofRed).gable({-0.4f, 2.6f, 0.4f}, {3.1f, 1.0f, 2.9f});
    frontWindows(k, {-0.4f, 1.6f, -0.9f}, {2.2f, 1.6f}, 2, 3, {0.4f, 0.4f});
    door(k, {-0.4f, 0, -0.9f}, {0.8f, 0.8f});
    chimney(k, {1.2f, 0, 1.2f}, 4.2f, kBrick, 0.55f);
    // Two copper vats and the mill wheel on the stream.
    k.paint({0xD08A4A}).cylinder({-1.9f, 0, -1.8f}, 0.4f, 1.0f, 10);
    k.paint({0xD08A4A}).dome({-1.9f, 1.0f, -1.8f}, 0.4f);
    // The stream is centred on x = 1.6, as the wheel is; the two have to be moved together.
    k.paint(kBlue).block({1.6f, 0, -0.5f}, {0.6f, 0.05f, 3.6f});
    waterWheel(k, {1.6f, 0.75f, -0.7f}, 0.75f);
}

void school(ModelKit& k) {
    k.paint(kWallWarm).block({0, 0, 0.5f}, {3.8f, 2.0f, 2.4f});
    k.paint(kRoofRed).gable({0, 2.0f, 0.5f}, {4.0f, 0.8f, 2.6f});
    // Six columns give panes at about 0.28, 0.85 and 1.42 either side of the middle. The clock
    // tower, 1 m wide and 0.2 further forward, swallows the inner two columns and leaves two on
    // each side.
    frontWindows(k, {0, 1.1f, -0.7f}, {3.4f, 1.2f}, 2, 6, {0.35f, 0.35f});
    // The clock tower over the door.
    k.paint(kWallCream).block({0, 0, -0.4f}, {1.0f, 3.4f, 1.0f});
    k.paint(kRoofRed).pyramid({0, 3.4f, -0.4f}, {1.2f, 0.9f, 1.2f});
    k.paint(kWhite).glow(140).cylinder({0, 2.75f, -0.92f}, 0.3f, 0.05f, 12);
    k.glow(0);
    k.paint(kDark).box({0, 2.9f, -0.97f}, {0.05f, 0.28f, 0.02f});
    k.paint(kDark).box({0.08f, 2.75f, -0.97f}, {0.2f, 0.05f, 0.02f});
    door(k, {0, 0, -0.9f}, {0.5f, 0.9f}, kRoofBlue);
    flag(k, {-1.8f, 0, -1.8f}, 2.6f, kRoofBlue);
}

void mall(ModelKit& k) {
    k.paint(kConcrete).block({0, 0, 0.3f}, {4.6f, 2.6f, 3.4f});
    // The glass front, lit from inside.
    k.paint(kGlass).glow(120).box({0, 1.2f, -1.42f}, {4.0f, 2.0f, 0.08f});
    k.glow(0);
    k.paint(kWhite);
    // Six bars at a pitch of 0.8 run from edge to edge of the 4 m glass. They reach to -1.51, in
    // front of the glass at -1.46, so they divide it into panes.
    for (int i = 0; i < 6; ++i) k.box({-2.0f + 0.8f * i, 1.2f, -1.48f}, {0.08f, 2.0f, 0.06f});
    k.box({0, 1.25f, -1.48f}, {4.0f, 0.08f, 0.06f});
    k.paint(kRoofBlue).box({0, 2.55f, -1.5f}, {4.6f, 0.25f, 0.25f});
    // The rotating sign on its mast.
    k.paint(kMetal).cylinder({0, 2.6f, 0.4f}, 0.07f, 1.0f, 6);
    // The mast ends at 3.6 and the sign's lower edge is at 3.55, so they stay joined while the
    // sign turns about the mast's axis.
    k.moving({{0, 3.9f, 0.4f}, {0, 1, 0}, 0.3f});
    signBoard(k, {0, 3.9f, 0.4f}, {2.0f, 0.7f}, kRoofRed, kLit);
    k.still();
}

void powerStation(ModelKit& k) {
    k.paint(kConcrete).block({-0.6f, 0, -0.4f}, {2.4f, 1.8f, 2.0f});
    frontWindows(k, {-0.6f, 1.1f, -1.4f}, {2.0f, 0.6f}, 1, 4, {0.35f, 0.35f});
    // The cooling tower and the stack the smoke leaves.
    k.paint(kStone).cylinder({-0.8f, 0, 1.4f}, 1.2f, 1.6f, 14, 0.85f);
    // The upper half starts at the height and radius where the lower one ends, 1.6 and 0.85, and
    // widens again to 1.0. Change one half and the other must follow, or the waist shows a step.
    k.paint(kStone).cylinder({-0.8f, 1.6f, 1.4f}, 0.85f, 1.4f, 14, 1.0f);
    k.paint(kRed).cylinder({1.2f, 0, 1.2f}, 0.3f, 4.9f, 10, 0.25f);
    // The stack has narrowed to about 0.26 at this height, so a band of 0.285 to 0.275 stands
    // roughly 0.02 proud and is not lost inside it.
    k.paint(kWhite).cylinder({1.2f, 3.6f, 1.2f}, 0.285f, 0.4f, 10, 0.275f);
    // Power lines: a pylon with turning turbine blades beside it.
    k.paint(kMetal).cylinder({1.6f, 0, -1.6f}, 0.08f, 2.4f, 6);
    blades(k, {1.6f, 2.4f, -1.7f}, 0.9f, 3, kWhite, 0.8f);
    k.paint(kGold).glow(180).box({-0.6f, 1.95f, -1.0f}, {0.5f, 0.3f, 0.06f});
    k.glow(0);
}

void hospital(ModelKit& k) {
    k.paint(kWhite).block({0, 0, 0.5f}, {4.0f, 3.6f, 2.8f});
    k.paint(kConcrete).block({0, 3.6f, 0.5f}, {4.2f, 0.2f, 3.0f});
    frontWindows(k, {0, 2.0f, -0.9f}, {3.6f, 2.4f}, 3, 6, {0.35f, 0.4f});
    sideWindows(k, {2.0f, 2.0f, 0.5f}, {2.4f, 2.4f}, 3, 3, 1, {0.35f, 0.4f});
    // The red cross on the roof front and the entrance canopy.
    k.paint(kWhite).box({0, 4.3f, -0.7f}, {1.3f, 1.3f, 0.15f});
    k.paint(kRed).glow(200).box({0, 4.3f, -0.8f}, {1.0f, 0.3f, 0.06f});
    // The cross's upright takes the red and the glow still set by its crossbar.
    k.box({0, 4.3f, -0.8f}, {0.3f, 1.0f, 0.06f});
    k.glow(0);
    k.paint(kBlue).box({0, 0.9f, -1.4f}, {1.6f, 0.1f, 0.9f});
    door(k, {0, 0, -0.93f}, {0.9f, 0.8f}, kGlass);
}

void bank(ModelKit& k) {
    k.paint(kStone).block({0, 0, 0.5f}, {3.6f, 2.6f, 2.6f});
    k.paint(kWhite).block({0, 0, -0.8f}, {3.8f, 0.25f, 1.0f});
    // The columns stand on the 0.25 step and end at 2.35, where the beam above them begins.
    columns(k, {0, 0.25f, -1.05f}, 3.2f, 2.1f, 5);
    k.paint(kWhite).block({0, 2.35f, -0.55f}, {3.8f, 0.3f, 1.5f});
    k.paint(kWhite).gable({0, 2.65f, 0.0f}, {3.8f, 0.8f, 2.6f}, true);
    k.paint(kGold).glow(200).box({0, 2.5f, -1.32f}, {1.4f, 0.18f, 0.04f});
    k.glow(0);
    door(k, {0, 0.25f, -0.32f}, {0.8f, 1.3f}, kGold);
    frontWindows(k, {0, 1.5f, -0.3f}, {2.6f, 0.6f}, 1, 4, {0.3f, 0.5f});
}

void officeBlock(ModelKit& k) {
    k.paint(kRoofBlue).block({0, 0, 0.3f}, {3.4f, 6.0f, 3.0f});
    k.paint(kConcrete).block({0, 6.0f, 0.3f}, {3.5f, 0.2f, 3.1f});
    // Seven rows across 5.2 m centre the lowest at about 0.97. Its panes start near 0.75, above
    // the 0.6 m door.
    frontWindows(k, {0, 3.2f, -1.2f}, {3.0f, 5.2f}, 7, 5, {0.38f, 0.45f});
    sideWindows(k, {1.7f, 3.2f, 0.3f}, {2.6f, 5.2f}, 7, 4, 1, {0.38f, 0.45f});
    sideWindows(k, {-1.7f, 3.2f, 0.3f}, {2.6f, 5.2f}, 7, 4, -1, {0.38f, 0.45f});
    k.paint(kMetal).block({0.8f, 6.2f, 0.8f}, {0.8f, 0.5f, 0.8f});
    door(k, {0, 0, -1.2f}, {0.9f, 0.6f}, kGlass);
}

void refinery(ModelKit& k) {
    k.paint(kWhite).cylinder({-1.4f, 0, 1.2f}, 0.9f, 1.4f, 12);
    k.paint(kMetal).dome({-1.4f, 1.4f, 1.2f}, 0.9f, 2);
    k.paint(kWhite).cylinder({-1.5f, 0, -0.9f}, 0.7f, 1.1f, 12);
    k.paint(kMetal).dome({-1.5f, 1.1f, -0.9f}, 0.7f, 2);
    k.paint(kConcrete).block({0.5f, 0, 0}, {1.4f, 1.6f, 1.6f});
    k.paint(kMetal).cylinder({0.3f, 0, 1.3f}, 0.2f, 4.0f, 8);
    k.paint(kMetal).cylinder({1.2f, 0, 1.2f}, 0.28f, 5.9f, 8, 0.22f);
    // The stack is about 0.23 in radius here, so the band's 0.25 keeps it outside.
    k.paint(kRed).cylinder({1.2f, 5.0f, 1.2f}, 0.25f, 0.4f, 8, 0.23f);
    k.paint(kGold).box({-0.4f, 1.2f, 0}, {1.6f, 0.12f, 0.12f});
    // The pumpjack nods.
    k.paint(kDark).block({1.3f, 0, -1.6f}, {0.2f, 0.9f, 0.3f});
    // The beam rocks about the top of its post by the fourth value, 0.35. The dark head sits under
    // the beam's end and is added before still(), so it rides along.
    k.moving({{1.3f, 0.95f, -1.6f}, {0, 0, 1}, 0.6f, 0.35f});
    k.paint(kGold).box({1.3f, 0.95f, -1.6f}, {1.5f, 0.14f, 0.14f});
    k.paint(kDark).box({0.6f, 0.8f, -1.6f}, {0.2f, 0.4f, 0.25f});
    k.still();
    k.paint(kLit).glow(kLitGlow).box({0.5f, 1.0f, -0.82f}, {0.9f, 0.35f, 0.05f});
    k.glow(0);
}

void stadium(ModelKit& k) {
    // An oval bowl of stands round a green pitch.
    k.paint(kGrass).block({0, 0, 0.2f}, {3.2f, 0.1f, 2.2f});
    k.paint(kWhite).block({0, 0.1f, 0.2f}, {0.05f, 0.02f, 2.0f});
    // An even number of segments keeps the red and blue stands alternating where the ring closes,
    // between the last, blue, and the first, red.
    constexpr int n = 16;
    for (int i = 0; i < n; ++i) {
        float a0 = glm::two_pi<float>() * i / n, a1 = glm::two_pi<float>() * (i + 1) / n;
        // Stretches the circle by 1.25 along x to make the oval and centres it on the pitch at z =
        // 0.2. The rim's 2.3 becomes 2.875 in x, inside the plate's half width of 3, so there is
        // little room to grow.
        auto at = [&](float a, float r, float y) {
            return glm::vec3(r * 1.25f * std::cos(a), y, 0.2f + r * std::sin(a));
        };
        k.paint(i % 2 ? kRoofBlue : kRoofRed);
        // The seats slope up and outward from the pitch, and the inner point lies beneath them and
        // outside the bowl, so they face the pitch. The wall and rim quads below take a point
        // inside the bowl and face outward.
        k.quad(at(a0, 1.75f, 0.1f), at(a1, 1.75f, 0.1f), at(a1, 2.2f, 1.4f), at(a0, 2.2f, 1.4f),
               at((a0 + a1) / 2, 2.5f, 0.0f));
        k.paint(kConcrete);
        k.quad(at(a0, 2.2f, 0), at(a1, 2.2f, 0), at(a1, 2.2f, 1.4f), at(a0, 2.2f, 1.4f),
               at((a0 + a1) / 2, 1.9f, 0.7f));
        k.quad(at(a0, 2.2f, 1.4f), at(a1, 2.2f, 1.4f), at(a1, 2.3f, 1.45f), at(a0, 2.3f, 1.45f),
               at((a0 + a1) / 2, 2.0f, 1.0f));
    }
    // Floodlights, flags and the scoreboard.
    for (float x : {-2.6f, 2.6f}) {
        k.paint(kMetal).cylinder({x, 0, 2.1f}, 0.07f, 3.4f, 5);
        k.paint(kLit).glow(230).box({x, 3.45f, 2.0f}, {0.6f, 0.35f, 0.15f});
        k.glow(0);
    }
    // The flagpoles start at 1.45, on the rim of the stands, instead of on the ground.
    flag(k, {-1.3f, 1.45f, -1.7f}, 1.0f, kRed, 0.0f);
    flag(k, {1.3f, 1.45f, -1.7f}, 1.0f, kBlue, 0.3f);
    k.paint(kDark).block({0, 1.4f, 2.8f}, {1.6f, 1.0f, 0.2f});
    k.paint(kLit).glow(200).box({0, 1.9f, 2.68f}, {1.3f, 0.6f, 0.05f});
    k.glow(0);
}

void tvTower(ModelKit& k) {
    k.paint(kConcrete).block({0, 0, 0}, {1.6f, 0.5f, 1.6f});
    k.paint(kWhite).cylinder({0, 0, 0}, 0.45f, 7.5f, 10, 0.25f);
    // The pod's ring turns; the antenna tops it.
    k.moving({{0, 0, 0}, {0, 1, 0}, 0.2f});
    // The pod is two rings sharing a radius of 1.2 at 6.35, the upper one ending at 6.75 where the
    // fixed roof begins. Round parts hardly show that they turn; the eight lamps on the edge make
    // it visible.
    k.paint(kRoofRed).cylinder({0, 6.0f, 0}, 1.1f, 0.35f, 14, 1.2f);
    k.paint(kGlass).glow(140).cylinder({0, 6.35f, 0}, 1.2f, 0.4f, 14, 1.0f);
    k.glow(0);
    k.paint(kLit).glow(230);
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * i / 8;
        k.box({1.2f * std::cos(a), 6.15f, 1.2f * std::sin(a)}, glm::vec3(0.14f));
    }
    k.glow(0);
    k.still();
    k.paint(kRoofRed).cylinder({0, 6.75f, 0}, 0.9f, 0.2f, 12, 0.4f);
    k.paint(kMetal).cylinder({0, 7.5f, 0}, 0.08f, 1.6f, 5, 0.02f);
    k.paint(kRed).glow(255).sphere({0, 9.1f, 0}, glm::vec3(0.12f), 3, 5);
    k.glow(0);
}

void skyscraper(ModelKit& k) {
    k.paint(kGlass).block({0, 0, 0.3f}, {3.0f, 8.6f, 3.0f});
    k.paint(kMetal);
    // Eleven bands, from 0.7 to 7.7. They stand 0.03 out from the glass and the panes 0.02, so a
    // band covers a pane where they cross.
    for (int i = 1; i < 12; ++i) k.block({0, 0.7f * i, 0.3f}, {3.06f, 0.07f, 3.06f});
    frontWindows(k, {0, 4.3f, -1.2f}, {2.6f, 8.0f}, 11, 4, {0.42f, 0.4f});
    sideWindows(k, {1.5f, 4.3f, 0.3f}, {2.6f, 8.0f}, 11, 4, 1, {0.42f, 0.4f});
    sideWindows(k, {-1.5f, 4.3f, 0.3f}, {2.6f, 8.0f}, 11, 4, -1, {0.42f, 0.4f});
    // The lit crown.
    k.paint(kMetal).block({0, 8.6f, 0.3f}, {2.4f, 0.6f, 2.4f});
    // Crown, pyramid and mast are stacked by hand: 8.6 + 0.6 = 9.2, then 9.2 + 1.4 = 10.6. A new
    // tower height has to be carried through to all three.
    k.paint(kLit).glow(230).pyramid({0, 9.2f, 0.3f}, {2.4f, 1.4f, 2.4f}, 0.15f);
    k.glow(0);
    k.paint(kMetal).cylinder({0, 10.6f, 0.3f}, 0.06f, 1.0f, 4, 0.02f);
}

void casino(ModelKit& k) {
    k.paint({0x7E57C2}).block({0, 0, 0.6f}, {4.4f, 2.6f, 2.6f});
    k.paint(kGold).block({0, 2.6f, 0.6f}, {4.6f, 0.2f, 2.8f});
    k.paint(kGold).dome({0, 2.8f, 0.6f}, 1.1f, 3, 12);
    frontWindows(k, {0, 1.6f, -0.7f}, {3.8f, 0.8f}, 1, 6, {0.4f, 0.5f});
    k.paint(kRoofRed).box({0, 0.8f, -1.3f}, {2.2f, 0.08f, 1.0f});
    door(k, {0, 0, -0.72f}, {1.2f, 0.75f}, kGold);
    // The big sign on two legs, ringed with bulbs.
    k.paint(kMetal).block({-1.5f, 0, -1.9f}, {0.15f, 2.6f, 0.15f});
    k.paint(kMetal).block({1.5f, 0, -1.9f}, {0.15f, 2.6f, 0.15f});
    signBoard(k, {0, 3.1f, -1.9f}, {3.4f, 1.2f}, kRoofRed, kGold);
    k.paint(kLit).glow(240);
    // Ten bulbs from -1.6 to 1.6, divided by 9 so that both ends get one. The rows straddle the
    // sign's edges at 3.7 and 2.5.
    for (int i = 0; i < 10; ++i) {
        float x = -1.6f + 3.2f * i / 9;
        k.box({x, 3.72f, -1.97f}, glm::vec3(0.1f));
        k.box({x, 2.48f, -1.97f}, glm::vec3(0.1f));
    }
    k.glow(0);
}

void airport(ModelKit& k) {
    k.paint(kWhite).block({-0.6f, 0, 0.6f}, {3.8f, 1.4f, 2.2f});
    k.paint(kGlass).glow(110).box({-0.6f, 0.75f, -0.53f}, {3.6f, 0.9f, 0.06f});
    k.glow(0);
    k.paint(kRoofBlue).block({-0.6f, 1.4f, 0.6f}, {4.2f, 0.18f, 2.6f});
    // The control tower and its radar.
    k.paint(kConcrete).cylinder({1.6f, 0, -1.1f}, 0.35f, 4.6f, 10);
    k.paint(kGlass).glow(150).cylinder({1.6f, 4.6f, -1.1f}, 0.6f, 0.6f, 10, 0.7f);
    k.glow(0);
    k.paint(kRoofBlue).cylinder({1.6f, 5.2f, -1.1f}, 0.75f, 0.15f, 10, 0.4f);
    k.paint(kMetal).cylinder({1.6f, 5.35f, -1.1f}, 0.05f, 0.4f, 4);
    // The pivot is the top of the mast, 5.35 + 0.4, so the dish and its red feed circle the mast's
    // axis together.
    k.moving({{1.6f, 5.75f, -1.1f}, {0, 1, 0}, 0.5f});
    k.paint(kWhite).box({1.6f, 5.8f, -1.1f}, {0.9f, 0.3f, 0.06f});
    k.paint(kRed).box({1.6f, 5.8f, -1.17f}, {0.2f, 0.2f, 0.1f});
    k.still();
    // A little plane by the gate.
    k.push(glm::rotate(glm::translate(glm::mat4(1), {-1.0f, 0.35f, -1.7f}), glm::half_pi<float>(),
                       glm::vec3(0, 0, 1)));
    // Laid along x by the quarter turn, the fuselage runs from x = 0 back to -2 and narrows toward
    // the tail, where the fin is placed. Wings and fin follow the pop, so they use model
    // coordinates.
    k.paint(kWhite).cylinder({0, -1.0f, 0}, 0.2f, 2.0f, 8, 0.12f);
    k.pop();
    k.paint(kWhite).box({-1.0f, 0.35f, -1.7f}, {0.5f, 0.05f, 1.8f});
    k.paint(kRoofBlue).box({-1.9f, 0.6f, -1.7f}, {0.3f, 0.5f, 0.05f});
}

void observatory(ModelKit& k) {
    k.paint(kWhite).cylinder({0, 0, 0.3f}, 1.8f, 1.6f, 16);
    k.paint(kConcrete).cylinder({0, 1.6f, 0.3f}, 1.85f, 0.2f, 16);
    // The panes are flat and share one plane while the wall curves away from them, so the row is
    // kept to the middle 1.6 m. Spread wider, the outer panes would stand visibly clear of the
    // wall.
    frontWindows(k, {0, 0.9f, -1.52f}, {1.6f, 0.5f}, 1, 3, {0.3f, 0.35f});
    // The dome turns with its telescope slot.
    k.moving({{0, 0, 0.3f}, {0, 1, 0}, 0.1f});
    // The dome shares its centre with the pivot, so it turns without wobbling, and the dark slot
    // box is what shows the motion.
    k.paint(kMetal).dome({0, 1.8f, 0.3f}, 1.6f, 4, 16);
    k.paint(kDark).box({0, 2.9f, -0.7f}, {0.5f, 1.4f, 1.2f});
    k.paint(kGlass).glow(140).cylinder({0, 3.1f, -0.9f}, 0.15f, 0.8f, 6);
    k.glow(0);
    k.still();
    k.paint(kMetal).cylinder({-2.0f, 0, -1.8f}, 0.05f, 1.5f, 4);
    k.paint(kWhite).dome({-2.0f, 1.5f, -1.8f}, 0.4f, 2, 8);
}

void rocketTower(ModelKit& k) {
    k.paint(kConcrete).block({0, 0, 0.2f}, {4.0f, 0.4f, 3.6f});
    // The gantry of girders with its lights.
    k.paint(kRed);
    for (float x : {-1.5f, -0.7f})
        for (float z : {-0.4f, 0.8f}) k.block({x, 0.4f, z}, {0.14f, 9.0f, 0.14f});
    // Rungs from 1.5 to 9.2 join the posts, which end at 9.4. Their 0.95 length spans the 0.8
    // between post centres and buries both ends.
    for (int i = 1; i <= 8; ++i) {
        k.block({-1.1f, 0.4f + 1.1f * i, -0.4f}, {0.95f, 0.1f, 0.1f});
        k.block({-1.1f, 0.4f + 1.1f * i, 0.8f}, {0.95f, 0.1f, 0.1f});
    }
    k.paint(kLit).glow(240);
    for (int i = 0; i < 5; ++i) k.box({-0.65f, 1.6f + 1.8f * i, -0.5f}, glm::vec3(0.14f));
    k.glow(0);
    // The rocket on the pad.
    k.paint(kWhite).cylinder({0.7f, 0.4f, 0.2f}, 0.55f, 6.6f, 12);
    k.paint(kRed).cone({0.7f, 7.0f, 0.2f}, 0.55f, 1.6f, 12);
    k.paint(kRoofBlue).block({0.7f, 3.0f, -0.36f}, {0.5f, 0.5f, 0.04f});
    for (int i = 0; i < 4; ++i) {
        // Four fins a quarter turn apart, offset by 0.3 radians so that none points straight at
        // the camera. Their inner edge is 0.5 from the axis, within the hull's 0.55, so no gap
        // shows.
        float a = glm::half_pi<float>() * i + 0.3f;
        k.push(glm::rotate(glm::translate(glm::mat4(1), {0.7f, 0.4f, 0.2f}), a, {0, 1, 0}));
        k.paint(kRed).block({0.75f, 0, 0}, {0.5f, 1.1f, 0.08f});
        k.pop();
    }
    // A beacon on the gantry top sweeps round.
    k.moving({{-1.1f, 9.4f, 0.2f}, {0, 1, 0}, 0.7f});
    k.paint(kLit).glow(255).box({-0.8f, 9.6f, 0.2f}, {0.5f, 0.25f, 0.25f});
    k.paint(kDark).box({-1.1f, 9.6f, 0.2f}, {0.2f, 0.35f, 0.2f});
    k.still();
}

void goldenTower(ModelKit& k) {
    k.paint(kStone).block({0, 0, 0.3f}, {4.0f, 0.6f, 4.0f});
    // `y` is the height reached so far and `w` the current tier's width; both carry from tier to
    // tier and then place the spire.
    float y = 0.6f, w = 3.2f;
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers are 2.6, 2.2, 1.8 and 1.4 tall. With a 0.15 ledge on each, they bring y from 0.6
        // to 9.2.
        float h = 2.6f - 0.4f * tier;
        k.paint(tier % 2 ? kGold : kWallCream).block({0, y, 0.3f}, {w, h, w});
        // The window area and panes scale with the tier, so the 2 by 3 grid fits the narrow top as
        // well as the base.
        frontWindows(k, {0, y + h / 2, 0.3f - w / 2}, {w * 0.8f, h * 0.8f}, 2, 3,
                     {w * 0.16f, h * 0.25f});
        k.paint(kGold).block({0, y + h, 0.3f}, {w + 0.2f, 0.15f, w + 0.2f});
        y += h + 0.15f;
        // Narrows after the ledge is drawn. The widths are 3.2, about 2.5, 1.95 and 1.52, and the
        // spire gets the next step, about 1.18.
        w *= 0.78f;
    }
    // The slow-turning golden spire.
    k.moving({{0, 0, 0.3f}, {0, 1, 0}, 0.08f});
    k.paint(kGold).glow(120).pyramid({0, y, 0.3f}, {w, 2.6f, w});
    // The ball's centre is 0.2 above the spire's tip and its radius is 0.25, so the two touch.
    k.paint(kLit).glow(255).sphere({0, y + 2.8f, 0.3f}, glm::vec3(0.25f), 3, 6);
    k.glow(0);
    k.still();
}

}  // namespace spinville::look::buildings
