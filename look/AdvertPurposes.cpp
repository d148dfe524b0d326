/*
 * Looks up the player's wording for an advert placement by walking a small table and comparing
 * names exactly, falling back to a neutral phrase so an unlisted placement still has text to show.
 */
#include "look/AdvertPurposes.h"

#include <string_view>

#include "ads/AdSettings.h"

namespace spinville::look {

namespace {

struct Purpose {
    std::string_view placement;
    const char* shown;
};
constexpr Purpose kPurposes[] = {
    {kRewardedPlacement, "For your bonus"},
    {kKatlaPlacement, "For double coin income"},
    {kUpgradePlacement, "For a free upgrade"},
    {kInterstitialPlacement, "A short break"},
};

}  // namespace

std::string advertPurpose(const std::string& placement) {
    for (const Purpose& p : kPurposes)
        if (p.placement == placement) return p.shown;
    return "An advert";
}

}  // namespace spinville::look
