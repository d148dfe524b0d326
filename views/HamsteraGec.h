#pragma once
// The view switcher on the hamster building: a tap on the building glides the shared camera
// into the hamster room, the city button glides it back. The current view lives in
// GameData::Sehirgecis (1 while the hamster room is the current view), which the room's
// handlers and the drag cameras read. Two tutorial steps happen here.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"

namespace spinville {

class SehirScriptler;

class HamsteraGec : public Component {
  public:
    // Seconds a switch takes: the city button shows, or the view state clears, after it.
    static constexpr float kGlideSeconds = 1.1f;
    // Per-second rate of the camera glide (factor = frame time x this).
    static constexpr float kGlideRate = 6.8f;

    void start() override;
    void onTap() override;
    void update() override;
    void onPause(bool paused) override;

    void sehiregec();
    void sehregecbuttonacil();
    void hamsteragecaktif();
    bool IsPointerOverUIObject() const;

    // ---- scene fields, in declaration order ----
    GameObject* kamera = nullptr;
    GameObject* hamstercamerapos = nullptr;
    GameObject* sehircamerapos = nullptr;
    GameObject* sehirButton = nullptr;
    GameObject* carkUpgrade = nullptr;
    GameObject* hamsterSatinAl = nullptr;
    GameObject* carkSatinAl = nullptr;
    GameObject* peynirler = nullptr;
    GameObject* reklamButtonu = nullptr;

  private:
    bool hareketetcekmi = false;
    bool sehregeccekmi = false;

  public:
    SehirScriptler* sehirscriptler = nullptr;

  private:
    Collider* tepe = nullptr;

    // Seconds the camera is still held on the city pose after a pause brought the view back.
    float cityHoldSeconds = 0;

    void glideToward(const GameObject& pose);
    void placeAt(const GameObject& pose);
    void hideRoomPanels();
    void returnToCityAtOnce();
};

}  // namespace spinville
