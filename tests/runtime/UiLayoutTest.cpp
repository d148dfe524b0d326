// The scene's UI elements in the window: placement, drawing order and who takes the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/ui/UiLayout.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {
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

TEST(UiLayout, OnATallPhoneTheTopBarKeepsToTheTopPanelsToTheBottomAndBackdropsCoverAll) {
    LoadedScene s("layout.json");
    s.object("backdrop").setActive(true);
    struct Case {
        const char* window;
        glm::vec2 size;
        glm::vec2 topBar, card, okText;
        glm::vec4 insets{0, 0, 0, 0};  // top, right, bottom, left
    };
    // 540 x 1200 is taller than the canvas: a band of 120 px above and below it. With a notch
    // of 60 px and a home bar of 40 px the bands lie within what is left (70 px each).
    const Case cases[] = {
        {"canvas-shaped", {540, 960}, {10, 10}, {50, 500}, {115, 705}},
        {"tall", {540, 1200}, {10, 10}, {50, 740}, {115, 945}},
        {"wide", {1920, 960}, {700, 10}, {740, 500}, {805, 705}},
        {"tall, notched", {540, 1200}, {10, 70}, {50, 700}, {115, 905}, {60, 0, 40, 0}},
        {"wide, notched at the left",
         {1920, 960},
         {750, 10},
         {790, 500},
         {855, 705},
         {0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        auto boxes = layoutUi(s.scene(), fitCanvas(c.size, c.insets));
        EXPECT_EQ(find(boxes, "topBar")->min, c.topBar) << c.window;
        EXPECT_EQ(find(boxes, "card")->min, c.card) << c.window;
        EXPECT_EQ(find(boxes, "okText")->min, c.okText) << c.window;  // it rides on the card
        const UiBox* backdrop = find(boxes, "backdrop");
        EXPECT_EQ(backdrop->min, glm::vec2(0, 0)) << c.window;
        EXPECT_EQ(backdrop->size, c.size) << c.window;
    }
}

TEST(UiLayout, EveryControlOfTheGameIsLargeEnoughToTouchAndEveryTextToReadOnAPhone) {
    // On a 390-px-wide phone a canvas unit is 390/1080 px: a control needs 48 px on each
    // side, a line of text 14 px.
    const float lineHeight = ui::kMinTextCanvas / 0.69f;  // a label's text is 0.69 of it
    const float pixels = 390.0f / kCanvasWidth;
    EXPECT_GE(ui::kMinTouchCanvas * pixels, 48.0f);
    EXPECT_GE(ui::kMinTextCanvas * pixels, 14.0f);
    int checked = 0;
    namespace fs = std::filesystem;
    for (const auto& file :
         fs::directory_iterator(fs::path(SPINVILLE_SOURCE_DIR) / "assets/scene")) {
        std::ifstream in(file.path());
        auto scene = nlohmann::json::parse(in);
        for (const auto& o : scene.value("objects", nlohmann::json::array())) {
            if (!o.contains("ui")) continue;
            const auto& ui = o["ui"];
            std::string name = o["name"], kind = ui["kind"], text = ui.value("text", "");
            float w = ui["rect"][2], h = ui["rect"][3];
            if (kind == "button" && !text.empty()) {
                EXPECT_GE(std::min(w, h), ui::kMinTouchCanvas) << name;
                ++checked;
            }
            if (kind == "label" && !text.empty()) {
                EXPECT_GE(h, lineHeight) << name;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 30);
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
}  // namespace spinville::runtime

namespace spinville::runtime {
namespace {

std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (utf8.at(i + k) & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Amounts carry the locale's decimal mark; the font must draw it in every locale.
TEST(UiFont, DrawsTheDecimalMarkOfEveryLocale) {
    for (const char* tag : {"en-US", "de-DE", "fr-CH", "th-TH", "fa-IR", "ar-SA", "ar-EG", "ps-AF",
                            "ur-PK", "he-IL", "hi-IN", "ja-JP"}) {
        std::string mark = makeIcuLocale(tag)->decimalMark();
        for (char32_t c : codePoints(mark))
            EXPECT_TRUE(ui::fontHolds(c)) << tag << ": U+" << std::hex << unsigned(c);
    }
}

TEST(UiLayout, ButtonsGrownToAFingertipStepApartAndKeepTheirSize) {
    LoadedScene s("corner-buttons.json");
    auto overlaps = [](const UiBox& a, const UiBox& b) {
        glm::vec2 o = glm::min(a.min + a.size, b.min + b.size) - glm::max(a.min, b.min);
        return o.x > 0.01f && o.y > 0.01f;
    };
    // At 320 and 360 wide the X and ">" (touching on the canvas) grow past each other; at 390
    // they grow less, and on a tablet not at all.
    for (float width : {320.0f, 360.0f, 390.0f, 820.0f}) {
        auto boxes = layoutUi(s.scene(), fitCanvas(width, width * 1.9f));
        const UiBox *close = find(boxes, "close"), *next = find(boxes, "next");
        const UiBox* nextText = find(boxes, "nextText");
        ASSERT_TRUE(close && next && nextText);
        EXPECT_FALSE(overlaps(*close, *next)) << width;
        EXPECT_GE(std::min(close->size.x, close->size.y), kMinControlPoints - 0.01f) << width;
        EXPECT_GE(std::min(next->size.x, next->size.y), kMinControlPoints - 0.01f) << width;
        // What lies on a button goes with it.
        const float scale = fitCanvas(width, width * 1.9f).scale;
        const float grownBy = std::max(0.0f, kMinControlPoints - 136 * scale) * 0.5f;
        EXPECT_NEAR(nextText->min.y - next->min.y, 10 * scale + grownBy, 0.01f) << width;
        // A grown button over a backdrop stays where it is (kept to the window's top edge).
        const CanvasFit fit = fitCanvas(width, width * 1.9f);
        const glm::vec2 corner = fit.toWindow({860, 186}) - glm::vec2(0, fit.spareHeight);
        const glm::vec2 cornerSize = glm::vec2(196, 120) * scale;
        EXPECT_NEAR(find(boxes, "corner")->min.y + find(boxes, "corner")->size.y * 0.5f,
                    corner.y + cornerSize.y * 0.5f, 0.01f)
            << width;
        // Side by side, neither grown: they stay where the canvas puts them.
        EXPECT_NEAR(find(boxes, "wideNeighbour")->min.x - find(boxes, "wide")->min.x, 400 * scale,
                    0.01f)
            << width;
    }
}

}  // namespace
}  // namespace spinville::runtime
