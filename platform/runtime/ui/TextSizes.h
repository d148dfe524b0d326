#pragma once
// How big the UI's texts are as a reader sees them. ImGui sizes a font by its line height (from
// the font's ascent to its descent); a page or a phone sizes it by its em, which is smaller: a
// text drawn 14 px high in ImGui reads as a 12 px font. The floor for texts is in ems, in window
// points (CSS pixels in a page).
#include <optional>
#include <string>
#include <vector>

namespace spinville::runtime::ui {

// The em of a TrueType font over its line height (unitsPerEm over hhea's ascent minus descent,
// the height stb_truetype and ImGui size a font by); none for bytes that are no TrueType font.
std::optional<float> emPerLineHeight(const std::vector<unsigned char>& font);
std::optional<float> emPerLineHeightOfFile(const std::string& path);

// The smallest em a text may have in a UI `width` points wide: 14 from 360 up, 12 at 320, in
// proportion between. A UI narrower than any phone (the canvas fitted to a window lying on its
// side) keeps its proportions: below 300 the smallest em shrinks with it.
float smallestTextEm(float width);

}  // namespace spinville::runtime::ui
