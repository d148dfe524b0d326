#pragma once
#include <string>
#include <string_view>

namespace spinville {

enum class AdResult { Failed, Skipped, Finished };

// A component that wants the ad service's notifications. Notifications arrive on the main thread.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void onAdReady(std::string_view /*placement*/) {}
    virtual void onAdError(std::string_view /*message*/) {}
    virtual void onAdStart(std::string_view /*placement*/) {}
    virtual void onAdFinish(std::string_view placement, AdResult result) = 0;
    // The listener's name as the headless runner's `ads` command lists it (its type name).
    virtual std::string_view adListenerName() const = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    // A second call with the same settings is harmless.
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    // Listeners form a set: adding one twice keeps it once; removing an absent one is harmless.
    virtual void addListener(AdListener* listener) = 0;
    virtual void removeListener(AdListener* listener) = 0;
    virtual bool isReady(std::string_view placement) = 0;
    // Plays an advert; when it ends every registered listener gets onAdFinish.
    virtual void show(std::string_view placement) = 0;
};

}  // namespace spinville
