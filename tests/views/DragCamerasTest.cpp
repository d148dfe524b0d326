// The three drag cameras on rigs of their own: which view each works in, which pointer travel
// moves which world axis, the per-frame step, the bounds and the edge-band latch.
#include <gtest/gtest.h>

#include <string>

#include "state/GameData.h"
#include "tests/views/ViewsWorld.h"
#include "views/KameraKaydir.h"
#include "views/SehirKamera.h"
#include "views/SehirKameraUst.h"

namespace spinville {
namespace {

const std::string kRigScene = std::string(SPINVILLE_SOURCE_DIR) + "/tests/views/drag-rigs.json";

// The values GameData::Sehirgecis takes here: the room rig pans only under kRoom, the depth and
// sideways rigs only under kCity.
constexpr int32_t kCity = 0;
constexpr int32_t kRoom = 1;

// On the default 1080 x 1920 screen, 108 px is 10 % of the width and 192 px 10 % of the height.
struct Pointer {
    float x, y;
};
constexpr Pointer kMiddle{540, 960};

// Each test gets a newly launched world, but GameData is static and outlives it, so every test
// sets the view itself after the launch.
class DragCameras : public ::testing::Test {
  protected:
    DragCameras() : world(kRigScene) { world.run("launch"); }

    // Presses at `from`, moves to `to` and holds there for `frames` frames, then lets go.
    void drag(Pointer from, Pointer to, int frames) {
        // The press gets a frame of its own, because that is when a camera remembers the point
        // from which travel is measured.
        world.run("pointer " + std::to_string(from.x) + " " + std::to_string(from.y) +
                  "\nmouse down\nframe");
        // No frame runs between this move and the loop, so the first held frame already sees the
        // whole travel and n frames give n steps: three at 0.2 make 0.6. The release frame adds no
        // step.
        world.run("pointer " + std::to_string(to.x) + " " + std::to_string(to.y));
        for (int i = 0; i < frames; ++i) world.run("frame");
        world.run("mouse up\nframe");
    }
    Vec3 at(const char* rig) { return world.object(rig).transform().position(); }
    void place(const char* rig, Vec3 p) { world.object(rig).transform().setPosition(p); }

    test::ViewsWorld world;
};

// Positions are sums of float steps, so they are compared within a small tolerance and not for
// equality.
void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

struct PanCase {
    const char* what;
    const char* rig;
    int32_t view;
    Pointer to;  // pressed at kMiddle
    int frames;
    Vec3 start;
    Vec3 want;
};

// Bounds in numbers: from -9.9 the first of four frames passes the test and lands on -10.1, and
// the other three add nothing; without a bound the rig would reach -10.7. Only outward steps are
// stopped: from -11, two steps back of 0.2 end at -10.6.
const PanCase kPanCases[] = {
    {"room: 10 % of the width to the right moves -0.2 a frame",
     "roomRig",
     kRoom,
     {648, 960},
     1,
     {},
     {-0.2f, 0, 0}},
    {"room: the step is per frame while held", "roomRig", kRoom, {648, 960}, 3, {}, {-0.6f, 0, 0}},
    {"room: to the left moves the other way", "roomRig", kRoom, {432, 960}, 2, {}, {0.4f, 0, 0}},
    {"room: vertical travel does nothing", "roomRig", kRoom, {540, 1152}, 2, {}, {}},
    {"room: still in the city view", "roomRig", kCity, {648, 960}, 2, {}, {}},
    {"city depth: 10 % of the height up moves -0.2 along z",
     "depthRig",
     kCity,
     {540, 1152},
     1,
     {},
     {0, 0, -0.2f}},
    {"city depth: sideways travel does nothing", "depthRig", kCity, {648, 960}, 2, {}, {}},
    {"city depth: still in the room view", "depthRig", kRoom, {540, 1152}, 2, {}, {}},
    {"city sideways: 10 % of the width to the right moves -0.2 along x",
     "sideRig",
     kCity,
     {648, 960},
     1,
     {},
     {-0.2f, 0, 0}},
    {"city sideways: vertical travel does nothing", "sideRig", kCity, {540, 1152}, 2, {}, {}},
    {"city sideways: still in the room view", "sideRig", kRoom, {648, 960}, 2, {}, {}},
    {"a hold at the press point does not move", "roomRig", kRoom, kMiddle, 5, {}, {}},
    // The bound is tested before the step: the object ends one step past it, then stops.
    {"room: past the left bound by one step",
     "roomRig",
     kRoom,
     {648, 960},
     4,
     {-9.9f, 0, 0},
     {-10.1f, 0, 0}},
    {"room: past the right bound by one step",
     "roomRig",
     kRoom,
     {432, 960},
     4,
     {9.9f, 0, 0},
     {10.1f, 0, 0}},
    {"room: back from beyond the left bound",
     "roomRig",
     kRoom,
     {432, 960},
     2,
     {-11, 0, 0},
     {-10.6f, 0, 0}},
    {"room: back from beyond the right bound",
     "roomRig",
     kRoom,
     {648, 960},
     2,
     {11, 0, 0},
     {10.6f, 0, 0}},
    {"city depth: past its lower bound by one step",
     "depthRig",
     kCity,
     {540, 1152},
     4,
     {0, 0, -9.9f},
     {0, 0, -10.1f}},
    {"city depth: past its upper bound by one step",
     "depthRig",
     kCity,
     {540, 768},
     4,
     {0, 0, 9.9f},
     {0, 0, 10.1f}},
    {"city sideways: past its lower bound by one step",
     "sideRig",
     kCity,
     {648, 960},
     4,
     {-9.9f, 0, 0},
     {-10.1f, 0, 0}},
    {"city sideways: past its upper bound by one step",
     "sideRig",
     kCity,
     {432, 960},
     4,
     {9.9f, 0, 0},
     {10.1f, 0, 0}},
};

TEST_F(DragCameras, PanAlongTheirAxisInTheirViewWithinTheirBounds) {
    for (const PanCase& c : kPanCases) {
        GameData::Sehirgecis = c.view;
        // The world is shared by all rows, so every rig goes back to its start; a row may have
        // moved a rig other than the one it checks.
        for (const char* rig : {"roomRig", "depthRig", "sideRig"}) place(rig, {});
        place(c.rig, c.start);
        drag(kMiddle, c.to, c.frames);
        expectNear(at(c.rig), c.want, c.what);
    }
}

TEST_F(DragCameras, DragSpeedScalesTheStep) {
    GameData::Sehirgecis = kRoom;
    // The step is the share of the screen travelled times the speed: 0.1 x 5 = 0.5 a frame. The
    // 0.2 of the other cases fits a speed of 2.
    world.component<KameraKaydir>("roomRig").dragSpeed = 5;
    drag(kMiddle, {648, 960}, 1);
    expectNear(at("roomRig"), {-0.5f, 0, 0}, "speed 5");
}

TEST_F(DragCameras, ThePressFrameOnlyRemembersWhereThePointerWent) {
    GameData::Sehirgecis = kRoom;
    // The pointer jumps and the button goes down in the same frame, so a camera that measured from
    // the pointer's earlier place would move here.
    world.run("pointer 648 960\nmouse down\nframe");
    expectNear(at("roomRig"), {}, "press frame");
    world.run("frame");  // held at the press point
    expectNear(at("roomRig"), {}, "held still");
    // 756 - 648 = 108 px, 10 % of the width, hence one step of 0.2.
    world.run("pointer 756 960\nframe");
    expectNear(at("roomRig"), {-0.2f, 0, 0}, "travel from the press point");
}

// With the latch off, a drag does nothing until the pointer has once been in an edge band; the
// bands are 20 % wide, measured on the width or the height as each component does.
struct BandCase {
    const char* what;
    const char* rig;
    int32_t view;
    Pointer pointer;
    bool latches;
};

// The width's bands end at 216 and begin at 864, the height's at 384 and 1536. The sideways camera
// holds x against the height's, so its far band lies beyond the 1080 px wide screen. The "middle"
// and "between" rows put the other coordinate inside a band, so a camera that read the wrong axis
// would latch and fail.
const BandCase kBandCases[] = {
    {"room: left band (x < 216)", "roomRig", kRoom, {200, 960}, true},
    {"room: right band (x > 864)", "roomRig", kRoom, {900, 960}, true},
    {"room: middle", "roomRig", kRoom, {540, 100}, false},
    {"room: a band in the city view does not count", "roomRig", kCity, {200, 960}, false},
    {"city depth: y < 216 (the width's band)", "depthRig", kCity, {540, 200}, true},
    {"city depth: y > 864, mid-screen on a tall screen", "depthRig", kCity, {540, 900}, true},
    {"city depth: y between the width's bands", "depthRig", kCity, {100, 540}, false},
    {"city sideways: x < 384 (the height's band)", "sideRig", kCity, {300, 960}, true},
    {"city sideways: x = 1000 is short of the height's far band",
     "sideRig",
     kCity,
     {1000, 960},
     false},
    {"city sideways: x between the bands", "sideRig", kCity, {500, 100}, false},
};

// Each rig carries a different component class, so the name picks the type. The result refers to
// the live component's own field: writing it changes the camera, and reading it after a frame
// shows what the camera did. Any name but the first two is taken as the sideways rig.
bool& latchOf(test::ViewsWorld& world, const std::string& rig) {
    if (rig == "roomRig") return world.component<KameraKaydir>("roomRig").cameraDragging;
    if (rig == "depthRig") return world.component<SehirKamera>("depthRig").cameraDragging;
    return world.component<SehirKameraUst>("sideRig").cameraDragging;
}

TEST_F(DragCameras, EdgeBandsSetTheLatch) {
    for (const BandCase& c : kBandCases) {
        GameData::Sehirgecis = c.view;
        bool& latch = latchOf(world, c.rig);
        // A latch set by an earlier row stays set, so it must be cleared for a row that expects
        // none.
        latch = false;
        // No button is pressed: the pointer merely being in a band during a frame is enough to
        // latch.
        world.run("pointer " + std::to_string(c.pointer.x) + " " + std::to_string(c.pointer.y) +
                  "\nframe");
        EXPECT_EQ(latch, c.latches) << c.what;
    }
}

TEST_F(DragCameras, WithTheLatchOffADragInTheMiddleWaitsForTheBand) {
    GameData::Sehirgecis = kRoom;
    bool& latch = world.component<KameraKaydir>("roomRig").cameraDragging;
    latch = false;
    // Both ends of this drag, 540 and 648, lie between 216 and 864, so no frame of it can set the
    // latch.
    drag(kMiddle, {648, 960}, 3);
    expectNear(at("roomRig"), {}, "latch off");
    // x = 100 is inside the left band, and one frame there without a press turns the latch on.
    world.run("pointer 100 960\nframe");
    ASSERT_TRUE(latch);
    // The same travel as before now counts. The rig had not moved yet, so one step from the origin
    // gives -0.2.
    drag(kMiddle, {648, 960}, 1);
    expectNear(at("roomRig"), {-0.2f, 0, 0}, "latched");
    EXPECT_TRUE(latch) << "nothing sets it back";
}

TEST_F(DragCameras, DeleteKeyUpErasesTheStoreInEitherView) {
    for (int32_t view : {kCity, kRoom}) {
        // Set again on each pass, because the pass before has erased the store. Finding 5 there
        // after the key-down frame shows that the value in memory was written to it once more.
        GameData::Coins = 5.0f;
        GameData::Sehirgecis = view;
        world.run("key down Delete\nframe");
        EXPECT_EQ(world.ask("store Coins"), "Coins=5\n") << "key down does nothing";
        // The erasing happens on release. The store is read after this whole frame, so the check
        // would also fail if something saved the values again later in the same frame.
        world.run("key up Delete\nframe");
        EXPECT_EQ(world.ask("store Coins\nstore Sehirgecis"),
                  "Coins=<absent>\nSehirgecis=<absent>\n")
            << view;
        EXPECT_EQ(world.ask("log"), "log plain All stored settings deleted.\n") << view;
        EXPECT_EQ(world.ask("get Coins"), "Coins=5\n") << "memory keeps its values";
    }
}

}  // namespace
}  // namespace spinville
