#pragma once
// The test-mode ad service of the runtime. Each placement becomes ready a moment after
// initialise and again a moment after each of its adverts; `show` puts a full-screen test
// advert on the screen (AdOverlay draws it) that the player closes when its countdown has run
// out (finished) or skips (skipped). Notifications are queued and go out from the frame loop,
// on the main thread, never from inside a call of the game.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdService.h"
#include "platform/services/Log.h"

namespace spinville::runtime {

// How the test-mode ad service behaves, so that every advert path can be tried by hand.
enum class AdMode { Normal, NeverReady, Fail };

class TestAdService final : public AdService {
  public:
    inline static constexpr double kReadyDelaySeconds = 1.5;
    inline static constexpr double kAdvertSeconds = 5.0;

    TestAdService(AdMode mode, Log& log) : mode_(mode), log_(log) {}

    void initialize(std::string_view gameId, bool testMode) override;
    void addListener(AdListener* listener) override;
    void removeListener(AdListener* listener) override;
    bool isReady(std::string_view placement) override;
    void show(std::string_view placement) override;

    // The frame loop's call: sets the service's clock (seconds) and sends what is due.
    void update(double now);

    struct Advert {
        std::string placement;
        double startedAt = 0;
    };
    // The advert on screen, if any.
    const std::optional<Advert>& showing() const { return showing_; }
    // Seconds of countdown left (0 once it may be closed).
    double secondsLeft() const;
    // The player closes the advert: finished when the countdown has run out, else nothing.
    void close();
    // The player skips the advert: skipped.
    void skip();

    bool initialized() const { return initialized_; }
    size_t listenerCount() const { return listeners_.size(); }

  private:
    void end(AdResult result);
    // Queues a notification for every listener registered when it goes out.
    void notify(std::function<void(AdListener&)> call);
    bool readyNow(const std::string& placement) const;

    AdMode mode_;
    Log& log_;
    bool initialized_ = false;
    double now_ = 0;
    double initializedAt_ = 0;
    std::set<AdListener*> listeners_;
    std::map<std::string, double, std::less<>> readyAfter_;  // after an advert of it
    std::map<std::string, bool, std::less<>> announcedReady_;
    std::optional<Advert> showing_;
    std::vector<std::function<void(AdListener&)>> queue_;
};

}  // namespace spinville::runtime
