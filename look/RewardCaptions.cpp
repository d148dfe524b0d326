/*
 * Matches an element's name against the two reward buttons and the badge, and builds the caption
 * afresh on each call from GameData and the doubling component. Both doubling captions go through
 * doublingLeft, whose negative result selects the idle text, then through minutesAndSeconds.
 */
#include "look/RewardCaptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "ads/rewardAd.h"
#include "ads/rewardKatla.h"
#include "display/AmountFormat.h"
#include "look/SceneNames.h"
#include "state/GameData.h"

namespace spinville::look {

namespace {

using names::kBonusButton;
using names::kDoublingAdvert;
using names::kDoublingBadge;
using names::kDoublingButton;

std::string amount(float value) {
    return formatAmount(value, 0.0f, Ladder::Full, false);
}

// The seconds the running doubling has left, or a negative number when none runs.
double doublingLeft(const Engine& engine) {
    if (GameData::Katlandimi != 1) return -1;
    const GameObject* advert = engine.find(kDoublingAdvert);
    const rewardKatla* doubling = advert ? advert->getComponent<rewardKatla>() : nullptr;
    if (!doubling) return -1;
    // Not clamped: once tss passes kDoublingSeconds the result turns negative, which callers read
    // as no doubling running, just like the -1 above.
    return static_cast<double>(rewardKatla::kDoublingSeconds) - doubling->tss;
}

}  // namespace

std::string minutesAndSeconds(double seconds) {
    // Rounds up, so "0:00" appears only when no time is left: 844.3 becomes 845 and gives "14:05",
    // while 0.2 still shows "0:01".
    const long whole = static_cast<long>(std::ceil(std::max(seconds, 0.0)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string rewardCaption(const Engine& engine, const GameObject& element) {
    const std::string_view name = element.name();
    if (name == kBonusButton)
        return "+" + amount(GameData::Coinartis * rewardAd::kBonusSeconds) + " coins  +" +
               amount(GameData::Powerartis * rewardAd::kBonusSeconds) + " power";
    if (name == kDoublingButton) {
        const double left = doublingLeft(engine);
        if (left >= 0) return "x2 for " + minutesAndSeconds(left);
        return "Coins x2 for " + std::to_string(rewardKatla::kDoublingSeconds / 60) + " min";
    }
    if (name == kDoublingBadge) {
        const double left = doublingLeft(engine);
        return left >= 0 ? minutesAndSeconds(left) : "";
    }
    return "";
}

}  // namespace spinville::look
