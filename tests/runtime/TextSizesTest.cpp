// How big a text reads: the UI font's em against the line height ImGui sizes it by, and the
// smallest em a text may have on a screen of a given width.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/runtime/ui/TextSizes.h"

namespace spinville::runtime::ui {
namespace {

TEST(TextSizes, TheSmallestTextIs14PxFrom360WideUpAnd12At320) {
    struct Case {
        float width, em;
    };
    // 219: the canvas in a window of 844 x 390, lying on its side.
    for (const Case c : {Case{219, 8.76f},
                         {300, 12},
                         {319.5f, 12},
                         {320, 12},
                         {340, 13},
                         {360, 14},
                         {390, 14},
                         {820, 14}})
        EXPECT_FLOAT_EQ(smallestTextEm(c.width), c.em) << c.width;
}

TEST(TextSizes, TheUiFontsEmIsReadFromItsTables) {
    // DejaVu Sans Bold: 2048 units to the em, a line from 1901 above to 483 below.
    std::optional<std::string> font = findFontFile("DejaVuSans-Bold.ttf");
    if (!font) GTEST_SKIP() << "the font package fonts-dejavu-core is not installed";
    std::optional<float> em = emPerLineHeightOfFile(*font);
    ASSERT_TRUE(em);
    EXPECT_NEAR(*em, 2048.0f / (1901 + 483), 1e-4f);
}

TEST(TextSizes, BytesThatAreNoFontGiveNoEm) {
    const std::vector<std::vector<unsigned char>> cases = {
        {},
        {0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0},  // nine tables announced, none there
        std::vector<unsigned char>(64, 0xFF),
    };
    for (const auto& bytes : cases) EXPECT_FALSE(emPerLineHeight(bytes));
    EXPECT_FALSE(emPerLineHeightOfFile("/nonexistent/font.ttf"));
}

}  // namespace
}  // namespace spinville::runtime::ui
