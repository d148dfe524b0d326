#pragma once
// Offline earnings: at creation credits a quarter of the coin rate for every whole second the
// game was away (at most 20 minutes' worth) and shows the collect message; every pause and
// every resume records the moment under "LAST_LOGIN". It also holds the balance labels that
// the hamster room fills.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"

namespace spinville {

class OfflineDeneme : public Component {
  public:
    // The stored moment of the last pause or resume, as the locale's date text.
    static constexpr const char* kLastLoginKey = "LAST_LOGIN";
    // At most this many seconds away are credited.
    static constexpr int32_t kMaxOfflineSeconds = 1200;
    // Share of the coin rate earned while away.
    static constexpr float kOfflineShare = 0.25f;

    void awake() override;  // the credit
    void onPause(bool paused) override;

    void CollectButton();
    // The last credited amount, as the message shows it.
    std::string FormatOffline() const;

    // ---- scene fields, in declaration order ----
    TextLabel* goldText = nullptr;
    TextLabel* hamsterSayisitext = nullptr;
    TextLabel* timeText = nullptr;
    TextLabel* powerText = nullptr;
    TextLabel* powerLimitText = nullptr;
    GameObject* collectbutonu = nullptr;
    GameObject* coinBackground = nullptr;
    SoundSource* ses = nullptr;
    SoundClip collect;

  private:
    void creditTimeAway();
};

}  // namespace spinville
