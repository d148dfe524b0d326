// The scene's UI elements in the window: placement, drawing order and who takes the pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "platform/desktop/UiLayout.h"

namespace spinville::desktop {
namespace {

using testing::LoadedScene;

const UiBox* find(const std::vector<UiBox>& boxes, const std::string& name) {
    for (const UiBox& b : boxes)
        if (b.object->name() == name) return &b;
    return nullptr;
}

TEST(UiLayout, TheReferenceCanvasIsScaledToFitAndCentred) {
    CanvasFit portrait = fitCanvas(540, 960);
    EXPECT_FLOAT_EQ(portrait.scale, 0.5f);
    EXPECT_EQ(portrait.offset, glm::vec2(0, 0));
    CanvasFit wide = fitCanvas(1920, 960);  // height decides; the canvas sits in the middle
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_EQ(wide.offset, glm::vec2(690, 0));
    CanvasFit tall = fitCanvas(540, 1200);
    EXPECT_EQ(tall.offset, glm::vec2(0, 120));
}

TEST(UiLayout, ChildrenArePlacedInTheirParentAndDrawnAfterIt) {
    LoadedScene s("layout.json");
    auto boxes = layoutUi(s.scene(), fitCanvas(540, 960));
    const UiBox* card = find(boxes, "card");
    const UiBox* ok = find(boxes, "ok");
    const UiBox* okText = find(boxes, "okText");
    ASSERT_TRUE(card && ok && okText);
    EXPECT_EQ(card->min, glm::vec2(50, 500));
    EXPECT_EQ(ok->min, glm::vec2(75, 700));
    EXPECT_EQ(ok->size, glm::vec2(150, 75));
    EXPECT_EQ(okText->min, glm::vec2(115, 705));
    EXPECT_LT(card - boxes.data(), ok - boxes.data());
    EXPECT_LT(ok - boxes.data(), okText - boxes.data());
    // Hidden panels take their children with them.
    EXPECT_EQ(find(boxes, "closedPanel"), nullptr);
    EXPECT_EQ(find(boxes, "inClosed"), nullptr);
    s.object("closedPanel").setActive(true);
    boxes = layoutUi(s.scene(), fitCanvas(540, 960));
    EXPECT_NE(find(boxes, "inClosed"), nullptr);
}

TEST(UiLayout, ThePointerGoesToTheTopmostElementAndTextInAButtonPressesIt) {
    LoadedScene s("layout.json");
    auto boxes = layoutUi(s.scene(), fitCanvas(1080, 1920));
    struct Case {
        glm::vec2 at;
        const char* taker;  // nullptr: the 3D view gets it
        const char* button;
    };
    const Case cases[] = {
        {{500, 300}, nullptr, nullptr},    // only the transparent canvas is there
        {{500, 1050}, "card", nullptr},    // the title label lets the pointer through
        {{160, 1460}, "ok", "ok"},         // the button's icon passes the press on
        {{300, 1500}, "ok", "ok"},         // so does its text
        {{1000, 1000}, nullptr, nullptr},  // beside the card
    };
    for (const Case& c : cases) {
        const UiBox* top = topmostAt(boxes, c.at);
        if (!c.taker) {
            EXPECT_EQ(top, nullptr) << c.at.x << "," << c.at.y;
            continue;
        }
        ASSERT_NE(top, nullptr) << c.at.x << "," << c.at.y;
        EXPECT_EQ(top->object->name(), c.taker);
        if (c.button) {
            ASSERT_NE(top->button, nullptr);
            EXPECT_EQ(top->button->name(), c.button);
        } else {
            EXPECT_EQ(top->button, nullptr);
        }
    }
    // An opaque panel shown later covers what lies under it.
    s.object("closedPanel").setActive(true);
    boxes = layoutUi(s.scene(), fitCanvas(1080, 1920));
    EXPECT_EQ(topmostAt(boxes, {500, 300})->object->name(), "closedPanel");
    EXPECT_EQ(topmostAt(boxes, {50, 50})->object->name(), "inClosed");
}

TEST(UiLayout, APanelWithoutAColourOfItsOwnGetsTheCardStyle) {
    LoadedScene s("layout.json");
    EXPECT_TRUE(hasDefaultFill(*s.scene().entry(s.object("card"))->ui));
    EXPECT_FALSE(hasDefaultFill(*s.scene().entry(s.object("closedPanel"))->ui));
}

}  // namespace
}  // namespace spinville::desktop
