#include "hamster/TapTapTap.h"

#include "city/SehirScriptler.h"
#include "hamster/Upgradeler.h"
#include "offline/OfflineDeneme.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"
#include "state/Tutorial.h"

namespace spinville {

namespace {

constexpr float kTutorialHintDelay = 2.3f;
constexpr float kBoostSeconds = 1.0f;
constexpr float kTappedWheelSpeed = 2.0f;
constexpr Color kBoostedColour{0, 1, 0, 1};
constexpr Color kPlainColour{1, 1, 1, 1};

}  // namespace

void TapTapTap::onTap() {
    if (engine().pointerOverUi().pointerOverUiElement()) return;
    if (GameData::Sehirgecis != kHamsterRoomView) return;
    if (GameData::Ogretici == tutorial::kBoostWheels) {
        invoke("ogretici", kTutorialHintDelay);
        GameData::Ogretici = tutorial::kLeaveHamsterRoom;
    }
    upgradeler->taptaptime = 0;
    upgradeler->timeElapsed = 0;
    upgradeler->timeElapsed1 = 0;
    for (ParticleEffect* effect : efekt)
        if (!effect->isPlaying()) effect->play();
    if (!coin->isPlaying()) {
        const int spot = engine().randomRange(0, static_cast<int>(positions.size()));
        coin->owner->transform().setPosition(positions[spot]->position());
        coin->play();
    }
    OfflineDeneme->goldText->text = upgradeler->FormatNumber();
    for (Animator* animator : upgradeler->carkanim) animator->speed = kTappedWheelSpeed;
    if (!tikladiMi) {
        tikladiMi = true;
        coinKatla();
        invoke("coinAzalt", kBoostSeconds);
    }
}

// The running boost is remembered in the store next to the rates it multiplied,
// so that a process that ends within the boost second does not leave the factor
// in the stored rates. The marker is written after the rates at the start and
// cleared before them at the end: if the process is killed between two of these
// writes, the rates keep a factor rather than lose one.
void TapTapTap::coinKatla() {
    if (!tikladiMi) return;
    const float factor = GameData::Tapkatla;
    GameData::Coinartis = factor * GameData::Coinartis;
    GameData::Powerartis = factor * GameData::Powerartis;
    engine().store().setFloat(kBoostKey, factor);
    upgradeler->coinArtisMiktari->color = kBoostedColour;
    upgradeler->powerArtisMiktari->color = kBoostedColour;
}

void TapTapTap::coinAzalt() {
    engine().store().setFloat(kBoostKey, 0.0f);
    GameData::Coinartis = GameData::Coinartis / GameData::Tapkatla;
    GameData::Powerartis = GameData::Powerartis / GameData::Tapkatla;
    tikladiMi = false;
    upgradeler->coinArtisMiktari->color = kPlainColour;
    upgradeler->powerArtisMiktari->color = kPlainColour;
}

void TapTapTap::undoUnfinishedBoost(KeyValueStore& store) {
    const float factor = store.getFloat(kBoostKey, 0.0f);
    if (factor == 0.0f) return;
    store.setFloat(kBoostKey, 0.0f);
    GameData::Coinartis = GameData::Coinartis / factor;
    GameData::Powerartis = GameData::Powerartis / factor;
}

void TapTapTap::ogretici() {
    sehirscriptler->hint(tutorial::kBoostWheels)->setActive(false);
    sehirscriptler->hint(tutorial::kLeaveHamsterRoom)->setActive(true);
}

}  // namespace spinville
