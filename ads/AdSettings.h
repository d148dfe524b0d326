#pragma once
// What the four advert components share: the ad service settings of this build and the
// placements.

namespace spinville {

// The ad service game identifier comes from the build (SPINVILLE_AD_GAME_ID).
#ifndef SPINVILLE_AD_GAME_ID
#error "SPINVILLE_AD_GAME_ID must be defined by the build"
#endif
inline constexpr const char* kAdGameId = SPINVILLE_AD_GAME_ID;
inline constexpr bool kAdTestMode = true;

inline constexpr const char* kRewardedPlacement = "Rewarded_Android";
inline constexpr const char* kKatlaPlacement = "Katla_Android";
inline constexpr const char* kUpgradePlacement = "Upgrade_Android";
inline constexpr const char* kInterstitialPlacement = "Interstitial_Android";

inline constexpr const char* kRewardedNotReady =
    "Rewarded video is not ready at the moment! Please try again later!";
inline constexpr const char* kInterstitialNotReady =
    "Interstitial ad not ready at the moment! Please try again later!";
inline constexpr const char* kAdFailed = "The ad did not finish due to an error.";

}  // namespace spinville
