/*
 * Reads a font's em size relative to its line height straight from the font file's tables, and
 * gives the smallest text size for a screen width. Fonts that are cut short or lack a table give
 * no value instead of a wrong one.
 */
#include "platform/runtime/ui/TextSizes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace spinville::runtime::ui {

namespace {

constexpr float kNarrowestWidth = 300, kNarrowWidth = 320, kWideWidth = 360;
constexpr float kNarrowEm = 12, kWideEm = 14;

// Font files store numbers with the highest byte first. Neither reader checks the range; table()
// does that for its callers.
uint32_t readU32(const std::vector<unsigned char>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}
uint16_t readU16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// Where the table `tag` starts, if the font has it whole.
std::optional<size_t> table(const std::vector<unsigned char>& font, const char* tag,
                            size_t length) {
    if (font.size() < 12) return std::nullopt;
    const size_t count = readU16(font, 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 12 + i * 16;
        // A directory that runs past the end of the data ends the search.
        if (entry + 16 > font.size()) return std::nullopt;
        if (std::memcmp(&font[entry], tag, 4) != 0) continue;
        const size_t offset = readU32(font, entry + 8);
        // `length` is what the caller means to read, not the length the font states.
        if (offset + length > font.size()) return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> emPerLineHeight(const std::vector<unsigned char>& font) {
    const std::optional<size_t> head = table(font, "head", 54);
    const std::optional<size_t> hhea = table(font, "hhea", 36);
    if (!head || !hhea) return std::nullopt;
    const float unitsPerEm = readU16(font, *head + 18);
    const auto ascent = static_cast<int16_t>(readU16(font, *hhea + 4));
    const auto descent = static_cast<int16_t>(readU16(font, *hhea + 6));
    // Descent is signed and usually negative, so subtracting it adds the part below the baseline.
    // With 1000 units per em, ascent 950 and descent -250, the line is 1200 and the result about
    // 0.83.
    const float line = static_cast<float>(ascent - descent);
    if (unitsPerEm <= 0 || line <= 0) return std::nullopt;
    return unitsPerEm / line;
}

std::optional<float> emPerLineHeightOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return emPerLineHeight(bytes);
}

float smallestTextEm(float width) {
    // Below 300 the size shrinks in proportion, so 150 gives 6, and a negative width gives 0. It
    // meets the 12 of the next range at 300 without a jump.
    if (width < kNarrowestWidth) return kNarrowEm * std::max(width, 0.0f) / kNarrowestWidth;
    // Flat at 12 up to 320, then rising evenly to 14 at 360: a width of 340 gives t 0.5 and 13.
    const float t = std::clamp((width - kNarrowWidth) / (kWideWidth - kNarrowWidth), 0.0f, 1.0f);
    return kNarrowEm + (kWideEm - kNarrowEm) * t;
}

}  // namespace spinville::runtime::ui
