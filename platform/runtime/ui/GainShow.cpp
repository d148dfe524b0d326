/*
 * Animates coin gains, tap bursts and the boost's highlight over the UI. gain() and burst() only
 * store an entry with its start time; draw() drops the entries that have run out and works out the
 * rest from their age, so all times must come from the same clock. drawBoost() stores nothing and
 * depends only on its arguments. Gain amounts, bursts and boost tags are also noted as marks as
 * they are drawn.
 */
#include "platform/runtime/ui/GainShow.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/ui/DrawnMarks.h"
#include "platform/runtime/ui/UiRenderer.h"

namespace spinville::runtime {

namespace {

ImVec2 im(glm::vec2 v) {
    return {v.x, v.y};
}

// A flight: its coins leave one after another and each takes kFlySeconds; the amount rises
// for kRiseSeconds from when the first coin lands.
constexpr int kFlyingCoins = 7;
constexpr double kCoinGap = 0.05, kFlySeconds = 0.6, kRiseSeconds = 1.4;
// Two seconds in all. The last coin leaves at 6 * 0.05 = 0.3 s and lands at 0.9 s, well inside
// that.
constexpr double kFlightSeconds = kFlySeconds + kRiseSeconds;
// A burst: its coins spread out from the finger and fall.
constexpr int kBurstCoins = 9;
constexpr double kBurstSeconds = 0.7;

// Fast at first, then slowing: halfway through the time gives 0.75 of the way. Clamping holds the
// ends at 0 and 1.
float ease(double t) {
    const float u = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return 1 - (1 - u) * (1 - u);
}

// Where the counter's coin mark stands (its label keeps the mark at its left).
glm::vec2 counterCoin(const UiBox& counter) {
    const float r = std::min(counter.size.y * 0.3f, counter.size.y);
    // For a counter 100 high, r is 30, so the mark stands 37.5 in from the left edge and 50 down.
    return counter.min + glm::vec2(r * 1.25f, counter.size.y * 0.5f);
}

}  // namespace

void GainShow::gain(std::string text, glm::vec2 from, double time) {
    flights_.push_back({std::move(text), from, time});
}

void GainShow::burst(glm::vec2 at, double time) {
    bursts_.push_back({at, time});
}

// Uses the same limits as draw(), so false means that draw() would have nothing left to show at
// this time.
bool GainShow::animating(double time) const {
    return std::any_of(flights_.begin(), flights_.end(),
                       [&](const Flight& f) { return time - f.began < kFlightSeconds; }) ||
           std::any_of(bursts_.begin(), bursts_.end(),
                       [&](const Burst& b) { return time - b.began < kBurstSeconds; });
}

void GainShow::draw(ImDrawList* list, ImFont* font, const CanvasFit& fit, const UiBox* counter,
                    double time) {
    const float s = fit.scale;
    // Done before the return for a missing counter, so flights run out even while there is none to
    // fly to.
    std::erase_if(flights_, [&](const Flight& f) { return time - f.began >= kFlightSeconds; });
    std::erase_if(bursts_, [&](const Burst& b) { return time - b.began >= kBurstSeconds; });
    for (const Burst& b : bursts_) {
        const double age = time - b.began;
        const float t = static_cast<float>(age / kBurstSeconds);
        for (int i = 0; i < kBurstCoins; ++i) {
            // Spread over the upper half circle, a little different for each tap.
            const float a = 3.14159f * (1.05f + 0.9f * static_cast<float>(i) / (kBurstCoins - 1)) +
                            std::sin(static_cast<float>(b.began) * 7.0f + static_cast<float>(i));
            // Window y grows downwards, so angles from pi to 2 pi point up. The sine shifts each
            // by at most one radian and depends only on the start time and coin number, so a coin
            // keeps its direction for the whole burst.
            const glm::vec2 out{std::cos(a), std::sin(a)};
            // At half time and scale 1 a coin is 142.5 out from the finger and has dropped 75.
            const glm::vec2 p = b.at + out * (190.0f * s * ease(age / kBurstSeconds)) +
                                glm::vec2(0, 300.0f * s * t * t);
            const float r = 32.0f * s * (1.0f - 0.4f * t);
            ui::coinIcon(list, p, r);
        }
        ui::noteMark({"burst", "", "", b.at - 190.0f * s, glm::vec2(380.0f * s)});
    }
    // Bursts need only the finger's position, but flights need the counter as their target.
    if (!counter) return;
    const glm::vec2 target = counterCoin(*counter);
    for (const Flight& f : flights_) {
        const double age = time - f.began;
        // Control point of the quadratic curve: the midpoint moved left and up.
        const glm::vec2 lift = f.from + (target - f.from) * 0.5f + glm::vec2(-180.0f * s, -60 * s);
        for (int i = 0; i < kFlyingCoins; ++i) {
            // Each coin runs on its own clock: at age 0.5 coin 4 left 0.3 s ago, so t is 0.5.
            // Below 0 it has not left yet, and from 1 it has landed.
            const double t = (age - i * kCoinGap) / kFlySeconds;
            if (t < 0 || t >= 1) continue;
            const float u = ease(t);
            // Along a curve bowed away from the straight line.
            const glm::vec2 p =
                (1 - u) * (1 - u) * f.from + 2 * (1 - u) * u * lift + u * u * target;
            ui::coinIcon(list, p, 26.0f * s * (1.0f - 0.3f * u));
        }
        // The amount appears at 0.36 s, while coins are still flying, and is gone by 1.76 s,
        // before the flight is dropped.
        const double rise = (age - kFlySeconds * 0.6) / kRiseSeconds;
        if (rise < 0 || rise >= 1) continue;
        // Opaque for the first 60% of the rise, then fading: at 0.8 alpha is one half.
        const float alpha = rise < 0.6 ? 1.0f : static_cast<float>(1 - (rise - 0.6) / 0.4);
        const float size = std::max(58.0f * s, ui::textFloor());
        // Measured at the final size, after the minimum is applied, so the centring and the pill
        // fit the text as drawn.
        const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, f.text.c_str());
        // Centred on the counter, starting 30 canvas units below its bottom edge and climbing 80.
        const glm::vec2 at{
            counter->min.x + counter->size.x * 0.5f - extent.x * 0.5f,
            counter->min.y + counter->size.y - static_cast<float>(rise) * 80.0f * s + 30.0f * s};
        const int a = static_cast<int>(alpha * 255);
        // On a dark pill, so that it reads over the rates and the city alike.
        const glm::vec2 pad{extent.y * 0.35f, extent.y * 0.08f};
        // The pill's and shadow's alphas derive from a, so they fade with the text: 255 gives 204
        // here.
        list->AddRectFilled(im(at - pad), im(at + glm::vec2(extent.x, extent.y) + pad),
                            IM_COL32(26, 28, 41, a * 4 / 5), extent.y * 0.5f);
        list->AddText(font, size, im(at + glm::vec2(2, 3) * s), IM_COL32(0, 0, 0, a / 2),
                      f.text.c_str());
        list->AddText(font, size, im(at), IM_COL32(255, 214, 64, a), f.text.c_str());
        ui::noteText(f.text, at, size);
        ui::noteMark({"gain", "", f.text, at, {extent.x, extent.y}});
    }
}

void GainShow::drawBoost(ImDrawList* list, ImFont* font, const CanvasFit& fit,
                         const std::vector<const UiBox*>& rates, const std::string& factor,
                         double time) const {
    const float s = fit.scale;
    // Swings between 0 and 1 nearly twice a second, taking the outline's alpha from 120 to 240.
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(time * 12.0));
    const UiBox* last = nullptr;
    for (const UiBox* rate : rates) {
        if (!rate) continue;
        // Ends as the last rate that is not null, which the factor's tag is placed beside.
        last = rate;
        const glm::vec2 min = rate->min - glm::vec2(4 * s), max = rate->min + rate->size + 4 * s;
        list->AddRect(im(min), im(max), IM_COL32(118, 255, 3, static_cast<int>(120 + 120 * pulse)),
                      std::min(30.0f * s, (max.y - min.y) * 0.5f), 0, 6.0f * s);
        ui::noteMark({"boost", rate->object->name(), factor, min, max - min});
    }
    // An empty factor still leaves the outlines drawn, just without a tag.
    if (!last || factor.empty()) return;
    // The factor in a green tag just after the last rate, with an arrow up.
    const float h = last->size.y * 0.9f, size = std::max(h * 0.62f, ui::textFloor());
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, factor.c_str());
    const glm::vec2 min{last->min.x + last->size.x + 10 * s, last->min.y + (last->size.y - h) / 2};
    // The text starts 0.72 h in, after the arrow, which leaves 0.23 h free at its right.
    const glm::vec2 max = min + glm::vec2(extent.x + h * 0.95f, h);
    list->AddRectFilled(im(min), im(max), IM_COL32(46, 125, 50, 240), h * 0.5f);
    // The arrow bobs with the pulse, from the tag's middle up by 0.08 h.
    const glm::vec2 arrow = min + glm::vec2(h * 0.42f, h * (0.5f - 0.08f * pulse));
    list->AddTriangleFilled(im(arrow + glm::vec2(0, -h * 0.26f)),
                            im(arrow + glm::vec2(h * 0.2f, h * 0.12f)),
                            im(arrow + glm::vec2(-h * 0.2f, h * 0.12f)), IM_COL32_WHITE);
    const glm::vec2 at = min + glm::vec2(h * 0.72f, (h - extent.y) / 2);
    list->AddText(font, size, im(at), IM_COL32_WHITE, factor.c_str());
    ui::noteText(factor, at, size);
    ui::noteMark({"boost", "factor", factor, min, max - min});
}

}  // namespace spinville::runtime
