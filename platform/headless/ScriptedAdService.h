#pragma once
// The headless ad service: placements are ready unless a script says otherwise, a shown advert
// plays until the script finishes it, and listeners are kept as a set.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdService.h"

namespace spinville {

class ScriptedAdService final : public AdService {
  public:
    void initialize(std::string_view gameId, bool testMode) override;
    void addListener(AdListener* listener) override;
    void removeListener(AdListener* listener) override;
    bool isReady(std::string_view placement) override;
    void show(std::string_view placement) override;

    void setReady(std::string_view placement, bool ready);
    // Ends the advert now playing; false when none plays.
    bool finish(AdResult result);
    // "ad=PLACEMENT listeners=a,b" (ad=none when none plays).
    std::string describe() const;
    // The process ended: listeners and the playing advert are gone; readiness stays.
    void reset();

    const std::optional<std::string>& playing() const { return playing_; }
    bool initialized() const { return initialized_; }

  private:
    // Listeners sorted by name (then address, should two share one), copied before notifying
    // because listeners change their registrations inside the notifications.
    std::vector<AdListener*> listenersByName() const;

    std::set<AdListener*> listeners_;
    std::map<std::string, bool, std::less<>> ready_;
    std::optional<std::string> playing_;
    bool initialized_ = false;
};

}  // namespace spinville
