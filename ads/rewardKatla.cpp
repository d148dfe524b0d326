#include "ads/rewardKatla.h"

#include "ads/RewardedAdvert.h"
#include "ads/rewardAd.h"
#include "ads/rewardUpgrade.h"
#include "city/SehirScriptler.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"

namespace spinville {

void rewardKatla::start() {
    AddListenerKatla();
    engine().ads().initialize(gameId, testMode);
}

void rewardKatla::onDestroy() {
    RemoveListenerKatla();
}

void rewardKatla::ShowRewardedVideo() {
    if (!rewardedPlacementReady(engine(), mySurfacingId)) return;
    if (GameData::Katlandimi != 0) return;  // a doubling runs already
    rewardAd->RemoveListenerAd();
    rewardUpgrade->RemoveListenerUpgrade();
    AddListenerKatla();
    engine().ads().show(mySurfacingId);
}

void rewardKatla::AddListenerKatla() {
    engine().ads().addListener(this);
}
void rewardKatla::RemoveListenerKatla() {
    engine().ads().removeListener(this);
}

void rewardKatla::onAdFinish(std::string_view /*placement*/, AdResult result) {
    if (!rewardEarned(engine(), result)) return;
    engine().store().setString(kKatlandiKey,
                               engine().locale().formatDateTime(engine().clock().now()));
    GameData::Coinartis = GameData::Coinartis + GameData::Coinartis;
    GameData::Katlandimi = 1;
    // Katlandihazir follows in the next frame's check.
    rewardAd->AddListenerAd();
    rewardUpgrade->AddListenerUpgrade();
}

void rewardKatla::update() {
    KeyValueStore& store = engine().store();
    if (!store.hasKey(kKatlandiKey)) return;
    std::optional<LocalTime> start = storedStart(store.getString(kKatlandiKey, ""));
    if (!start) {
        // A start that no locale reads back can never run out: end the doubling now rather
        // than leave the rate doubled and the button disabled for good.
        endDoubling();
        return;
    }
    katlandigiZaman = *start;
    int64_t elapsedMicros = engine().clock().now().micros - start->micros;
    tss = static_cast<double>(elapsedMicros) / 1e6;
    int64_t seconds = elapsedMicros / 1'000'000;  // cut toward zero

    if (seconds < kDoublingSeconds) {
        text2x->setActive(true);
        GameData::Katlandimi = 1;
        GameData::Katlandihazir = 2;
        sehirscriptler->reklamKatlaButton->interactable = false;
    } else {
        endDoubling();
    }
}

// Halves the rate once per doubling; later calls only keep the button usable.
void rewardKatla::endDoubling() {
    if (GameData::Katlandimi == 1) {
        text2x->setActive(false);
        GameData::Coinartis = GameData::Coinartis * 0.5f;
        GameData::Katlandimi = 0;
        GameData::Katlandihazir = 1;
    }
    sehirscriptler->reklamKatlaButton->interactable = true;
}

std::optional<LocalTime> rewardKatla::storedStart(const std::string& text) {
    if (!haveParsed_ || text != parsedText_) {
        parsedStart_ = engine().locale().parseDateTimeAnyKnownLocale(text);
        parsedText_ = text;
        haveParsed_ = true;
    }
    return parsedStart_;
}

}  // namespace spinville
