// Where the test interface says an object is drawn: a UI element's centre, a 3D object's
// centre as the camera shows it (a tap there taps it), nothing for what is not on the screen.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/runtime/input/Picking.h"
#include "platform/runtime/input/ScreenPoint.h"

namespace spinville::runtime {
namespace {

using testing::LoadedScene;

constexpr glm::vec2 kWindow{540, 960};

std::optional<glm::vec2> pointOf(LoadedScene& s, const std::string& name) {
    return screenPointOf(s.scene(), ScreenLens{}, s.object(name),
                         layoutUi(s.scene(), fitCanvas(540, 960)), kWindow);
}

TEST(ScreenPoint, AUiElementIsAtTheCentreOfItsBox) {
    LoadedScene s("layout.json");
    // The button's canvas rect is 150,1400 300x150; the canvas is drawn at half size.
    auto ok = pointOf(s, "ok");
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(ok->x, 150);
    EXPECT_FLOAT_EQ(ok->y, 737.5f);
    EXPECT_FALSE(pointOf(s, "inClosed")) << "inside a closed panel";
    s.object("closedPanel").setActive(true);
    EXPECT_TRUE(pointOf(s, "inClosed"));
}

TEST(ScreenPoint, ATapWhereA3dObjectIsShownTapsIt) {
    LoadedScene s("layout.json");
    // The near box, and then the far one once the near box is moved out of its way.
    for (const char* name : {"near", "far"}) {
        auto p = pointOf(s, name);
        ASSERT_TRUE(p) << name;
        Ray ray = screenRay(cameraPose(s.scene().mainCamera()), *p, kWindow);
        EXPECT_EQ(pickCollider(s.scene(), ray), &s.object(name)) << name;
        s.object("near").transform().setPosition({-4, 0, 0});
    }
}

TEST(ScreenPoint, HiddenAndOffScreenObjectsHaveNoPoint) {
    LoadedScene s("layout.json");
    EXPECT_FALSE(pointOf(s, "hiddenChild")) << "its parent is inactive";
    s.object("near").transform().setPosition({200, 0, 0});  // far to the right
    EXPECT_FALSE(pointOf(s, "near"));
    s.object("near").transform().setPosition({0, 20, -20});  // behind the camera
    EXPECT_FALSE(pointOf(s, "near"));
}

}  // namespace
}  // namespace spinville::runtime
