#include "display/AmountFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include "platform/core/NumberText.h"

namespace spinville {

namespace {

std::string& decimalMark() {
    static std::string mark = ".";
    return mark;
}

// One band of a ladder: from `threshold` (a single, compared between singles) the value is
// divided by `divisor` (a double) and shown with `decimals` decimals (0 or 1) and `letter`.
struct Band {
    float threshold;
    double divisor;
    int decimals;
    const char* letter;
};

// Whole numbers from 100 times the base for K and M, from 10 times the base above; one decimal
// below that.
constexpr std::array<Band, 16> kFullLadder = {{
    {1e25f, 1e24, 0, "S"},
    {1e24f, 1e24, 1, "S"},
    {1e22f, 1e21, 0, "s"},
    {1e21f, 1e21, 1, "s"},
    {1e19f, 1e18, 0, "Q"},
    {1e18f, 1e18, 1, "Q"},
    {1e16f, 1e15, 0, "q"},
    {1e15f, 1e15, 1, "q"},
    {1e13f, 1e12, 0, "T"},
    {1e12f, 1e12, 1, "T"},
    {1e10f, 1e9, 0, "B"},
    {1e9f, 1e9, 1, "B"},
    {1e8f, 1e6, 0, "M"},
    {1e6f, 1e6, 1, "M"},
    {1e5f, 1e3, 0, "K"},
    {1e3f, 1e3, 1, "K"},
}};
constexpr size_t kShortLadderStart = 8;  // whole T with no upper limit, then the rest

std::span<const Band> bands(Ladder ladder) {
    std::span<const Band> all(kFullLadder);
    return ladder == Ladder::Full ? all : all.subspan(kShortLadderStart);
}

// Appends `x` rounded to `significant` digits first, then half away from zero to `decimals`
// (0 or 1) decimals, a zero decimal dropped; no group separators; digits past the significant
// ones read as zeros.
void appendNumber(std::string& out, double x, int significant, int decimals) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::isinf(x)) {
        out += x < 0 ? "-\u221E" : "\u221E";
        return;
    }
    // "d.ddddde+XX": the significant digits and the power of ten of the first one.
    std::string text = scientificText(std::fabs(x), significant - 1);
    char digits[40];
    int count = 0;
    const char* p = text.c_str();
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = std::atoi(p + 1);

    // Keep the digits down to the last decimal, rounding half away from zero on the next one.
    int keep = exponent + 1 + decimals;
    bool zero = keep < 0;
    if (!zero && keep < count) {
        bool up = digits[keep] >= '5';
        count = keep;
        int i = count - 1;
        for (; up && i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                up = false;
            }
        }
        if (up) {  // carried past the first digit: one more digit in front
            for (int j = count; j > 0; --j) digits[j] = digits[j - 1];
            digits[0] = '1';
            ++count;
            ++exponent;
        }
    }
    zero = zero || std::all_of(digits, digits + count, [](char c) { return c == '0'; });
    if (zero) {
        out += '0';
        return;
    }
    auto digitAt = [&](int power) {  // the digit of 10^power
        int index = exponent - power;
        return index >= 0 && index < count ? digits[index] : '0';
    };
    if (x < 0) out += '-';
    if (exponent < 0) {
        out += '0';
    } else {
        for (int power = exponent; power >= 0; --power) out += digitAt(power);
    }
    if (decimals == 1 && digitAt(-1) != '0') {
        out += decimalMark();
        out += digitAt(-1);
    }
}

// The text itself, every time anew.
std::string makeText(float shown, Ladder ladder, bool perSecond) {
    std::string text;
    for (const Band& band : bands(ladder)) {
        if (shown >= band.threshold) {
            appendNumber(text, static_cast<double>(shown) / band.divisor, 15, band.decimals);
            text += band.letter;
            if (perSecond) text += "/s";
            return text;
        }
    }
    appendNumber(text, static_cast<double>(shown), 7, 0);
    if (perSecond) text += "/s";
    return text;
}

// The labels are refreshed by polling in every frame, so nearly every text asked for is one that
// was made a frame before (a rate, a price; the balances change five times a second). The last
// few texts are kept, by the exact bits of the value, and handed out again. The decimal mark is
// part of every text: setting it forgets them.
struct RecentText {
    uint32_t bits = 0;
    uint8_t kind = 0;  // 0: empty slot; otherwise the ladder and the rate flag, see kindOf
    std::string text;
};
constexpr size_t kRecentTexts = 32;

std::array<RecentText, kRecentTexts>& recentTexts() {
    static std::array<RecentText, kRecentTexts> texts;
    return texts;
}

uint8_t kindOf(Ladder ladder, bool perSecond) {
    return static_cast<uint8_t>(1 + (ladder == Ladder::Short ? 2 : 0) + (perSecond ? 1 : 0));
}

}  // namespace

std::string formatShownAmount(float shown, Ladder ladder, bool perSecond) {
    uint32_t bits;
    std::memcpy(&bits, &shown, sizeof bits);
    uint8_t kind = kindOf(ladder, perSecond);
    size_t slot = (((bits * 2654435761u) >> 27) ^ kind) % kRecentTexts;
    RecentText& recent = recentTexts()[slot];
    if (recent.kind == kind && recent.bits == bits) return recent.text;
    std::string text = makeText(shown, ladder, perSecond);
    recent.bits = bits;
    recent.kind = kind;
    recent.text = text;
    return text;
}

std::string formatAmount(float value, float subtracted, Ladder ladder, bool perSecond) {
    float shown = (value - subtracted) * 1e9f;
    return formatShownAmount(shown, ladder, perSecond);
}

void setAmountDecimalMark(std::string mark) {
    decimalMark() = std::move(mark);
    for (RecentText& recent : recentTexts()) recent.kind = 0;
}
const std::string& amountDecimalMark() {
    return decimalMark();
}

}  // namespace spinville
