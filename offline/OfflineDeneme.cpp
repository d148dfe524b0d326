#include "offline/OfflineDeneme.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "display/AmountFormat.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"

namespace spinville {

void OfflineDeneme::awake() {
    creditTimeAway();
}

// Runs on pause and on resume alike: the next launch counts from the latest of them.
void OfflineDeneme::onPause(bool /*paused*/) {
    engine().store().setString(kLastLoginKey,
                               engine().locale().formatDateTime(engine().clock().now()));
    GameData::Sehirgecis = kCityView;
}

void OfflineDeneme::CollectButton() {
    ses->playOneShot(collect, 0.5f);
    timeText->text = "Collected";
    collectbutonu->setActive(false);
    coinBackground->setActive(true);
}

std::string OfflineDeneme::FormatOffline() const {
    return formatAmount(GameData::Offlinegelir, 0.0f, Ladder::Full, false);
}

void OfflineDeneme::creditTimeAway() {
    KeyValueStore& store = engine().store();
    if (GameData::First != 1 || !store.hasKey(kLastLoginKey)) return;
    // The text may have been written under another locale than the device's current one.
    std::optional<LocalTime> lastLogin =
        engine().locale().parseDateTimeAnyKnownLocale(store.getString(kLastLoginKey, ""));
    if (!lastLogin) return;
    LocalTime now = engine().clock().now();

    collectbutonu->setActive(true);
    coinBackground->setActive(false);

    // Whole seconds, cut toward zero. A stored time later than now (the clock was set back)
    // earns nothing rather than taking coins away.
    int64_t seconds = (now.micros - lastLogin->micros) / 1'000'000;
    seconds = std::clamp<int64_t>(seconds, 0, kMaxOfflineSeconds);

    float rate = GameData::Coinartis;
    float earned = rate * static_cast<float>(seconds) * kOfflineShare;
    GameData::Coins = GameData::Coins + earned;
    GameData::Offlinegelir = earned;
    timeText->text = FormatOffline() + " Coins Earned";
}

}  // namespace spinville
