#include "views/HamsteraGec.h"

#include "city/SehirScriptler.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "state/GameData.h"
#include "state/Tutorial.h"

namespace spinville {

namespace {

void show(GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

}  // namespace

void HamsteraGec::start() {
    if (GameData::Ogretici == tutorial::kFinished)
        show(sehirscriptler->hint(tutorial::kLeaveHamsterRoom), false);
    GameData::Sehirgecis = kCityView;
    tepe = gameObject().collider();
    if (tepe)
        tepe->enabled = true;
    else
        engine().log().warning(
            "HamsteraGec: the hamster building has no collider; it cannot be tapped");
}

bool HamsteraGec::IsPointerOverUIObject() const {
    return engine().pointerOverUi().raycastHitsUi();
}

// ---- entering the hamster room ------------------------------------------------------------

void HamsteraGec::onTap() {
    if (GameData::Sehirgecis != kCityView || sehirscriptler->arkaPlan != 0 ||
        GameData::Ogretici < tutorial::kEnterHamsterRoom || IsPointerOverUIObject() ||
        hareketetcekmi)
        return;
    if (GameData::Ogretici == tutorial::kEnterHamsterRoom) {
        show(sehirscriptler->hint(tutorial::kEnterHamsterRoom), false);
        show(sehirscriptler->hint(tutorial::kTapFirstPlatform), true);
        GameData::Ogretici = tutorial::kTapFirstPlatform;
    }
    show(reklamButtonu, false);
    show(sehirButton, false);
    hareketetcekmi = true;
    cityHoldSeconds = 0;
    GameData::Sehirgecis = kHamsterRoomView;
    GameData::First = 1;
    invoke("sehregecbuttonacil", kGlideSeconds);
    if (tepe) tepe->enabled = false;
}

void HamsteraGec::sehregecbuttonacil() {
    show(sehirButton, true);
    hareketetcekmi = false;
}

// ---- leaving it ---------------------------------------------------------------------------

void HamsteraGec::sehiregec() {
    if (GameData::Ogretici < tutorial::kLeaveHamsterRoom ||
        GameData::Sehirgecis != kHamsterRoomView || sehregeccekmi)
        return;
    if (GameData::Ogretici == tutorial::kLeaveHamsterRoom) {
        show(sehirscriptler->hint(tutorial::kLeaveHamsterRoom), false);
        GameData::Ogretici = tutorial::kFinished;
    }
    show(sehirscriptler->hint(tutorial::kLeaveHamsterRoom), false);
    hideRoomPanels();
    sehregeccekmi = true;
    show(sehirButton, false);
    invoke("hamsteragecaktif", kGlideSeconds);
    show(reklamButtonu, true);
    if (tepe) tepe->enabled = true;
}

void HamsteraGec::hamsteragecaktif() {
    sehregeccekmi = false;
    GameData::Sehirgecis = kCityView;
}

void HamsteraGec::hideRoomPanels() {
    show(peynirler, false);
    show(carkSatinAl, false);
    show(hamsterSatinAl, false);
    show(carkUpgrade, false);
}

// ---- the glide ----------------------------------------------------------------------------

void HamsteraGec::update() {
    if (hareketetcekmi) glideToward(*hamstercamerapos);
    if (sehregeccekmi) glideToward(*sehircamerapos);
    // Runs after the hamster room's own per-frame callbacks (scene order), so a sideways glide
    // still running from there cannot pull the camera off the city pose while it is held.
    if (cityHoldSeconds > 0) {
        placeAt(*sehircamerapos);
        cityHoldSeconds -= engine().deltaTime();
    }
}

void HamsteraGec::glideToward(const GameObject& pose) {
    float t = engine().deltaTime() * kGlideRate;
    Transform& camera = kamera->transform();
    camera.setRotation(nlerpClamped(camera.rotation(), pose.transform().rotation(), t));
    Vec3 from = camera.localPosition();
    Vec3 to = pose.transform().localPosition();
    camera.setLocalPosition(
        {lerpClamped(from.x, to.x, t), lerpClamped(from.y, to.y, t), lerpClamped(from.z, to.z, t)});
}

void HamsteraGec::placeAt(const GameObject& pose) {
    Transform& camera = kamera->transform();
    camera.setRotation(pose.transform().rotation());
    camera.setLocalPosition(pose.transform().localPosition());
}

// ---- pause and resume -----------------------------------------------------------------------

// The offline-earnings component clears the view state on every pause and resume without
// moving the camera. Left alone, a pause in the hamster room would leave the room on screen
// with its taps refused, the city button dead and the building untappable. So whenever the
// view is not plainly the city, a pause or resume brings it back to the city at once, as a
// finished return would leave it. What is done here depends only on this component's own
// state, never on Sehirgecis, so the order in which the pause handlers run does not matter.
void HamsteraGec::onPause(bool /*paused*/) {
    bool inCity = (!tepe || tepe->enabled) && !hareketetcekmi && !sehregeccekmi;
    if (!inCity) returnToCityAtOnce();
}

void HamsteraGec::returnToCityAtOnce() {
    cancelInvoke("sehregecbuttonacil");
    cancelInvoke("hamsteragecaktif");
    hareketetcekmi = false;
    sehregeccekmi = false;
    hideRoomPanels();
    show(sehirButton, false);
    show(reklamButtonu, true);
    if (tepe) tepe->enabled = true;
    placeAt(*sehircamerapos);
    GameData::Sehirgecis = kCityView;
    // A wheel or platform tap just before the pause may still be gliding the camera sideways
    // (for 0.55 s from its first glide frame); hold the camera on the city pose for as long as
    // a switch takes, which covers it.
    cityHoldSeconds = kGlideSeconds;
}

}  // namespace spinville
