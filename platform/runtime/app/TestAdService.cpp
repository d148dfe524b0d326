/*
 * Plays out test adverts against a clock that only update() moves. Calls from the game change the
 * state at once but merely queue their notifications; update() first queues an announcement for
 * placements that have become ready, then delivers the queue. One advert shows at a time, and
 * until it ends no placement counts as ready.
 */
#include "platform/runtime/app/TestAdService.h"

#include <algorithm>

namespace spinville::runtime {

void TestAdService::initialize(std::string_view gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    initializedAt_ = now_;
    log_.plain("Test adverts (game " + std::string(gameId) + (testMode ? ", test mode" : "") +
               "): every advert is a test advert" +
               (mode_ == AdMode::NeverReady ? "; no placement will be ready"
                : mode_ == AdMode::Fail     ? "; every advert fails"
                                            : ""));
}

void TestAdService::addListener(AdListener* listener) {
    if (listener) listeners_.insert(listener);
}

void TestAdService::removeListener(AdListener* listener) {
    listeners_.erase(listener);
}

bool TestAdService::readyNow(const std::string& placement) const {
    // Initialised at 10 s, a placement is ready from 11.5 s; if its advert ends at 20 s, it is
    // ready again from 21.5 s, while other placements keep their own times.
    if (!initialized_ || mode_ == AdMode::NeverReady || showing_) return false;
    auto it = readyAfter_.find(placement);
    double from = it == readyAfter_.end() ? initializedAt_ + kReadyDelaySeconds : it->second;
    return now_ >= from;
}

bool TestAdService::isReady(std::string_view placement) {
    std::string name(placement);
    // Asking also registers the name: update() announces only placements that isReady() or show()
    // has been given.
    announcedReady_.try_emplace(name, false);
    return readyNow(name);
}

void TestAdService::show(std::string_view placement) {
    std::string name(placement);
    announcedReady_.try_emplace(name, false);
    if (showing_) {
        // Only the error goes out, with no finish, because the advert on screen still has its own
        // finish to come.
        notify([](AdListener& l) { l.onAdError("An advert is already showing."); });
        return;
    }
    // A refused advert never reaches the screen, yet listeners get the error and then a Failed
    // finish, in that order.
    if (!readyNow(name) || mode_ == AdMode::Fail) {
        std::string why = !initialized_           ? "The ad service is not initialised."
                          : mode_ == AdMode::Fail ? "The test advert failed to play."
                                                  : "The placement " + name + " is not ready.";
        notify([why](AdListener& l) { l.onAdError(why); });
        notify([name](AdListener& l) { l.onAdFinish(name, AdResult::Failed); });
        return;
    }
    showing_ = Advert{name, now_};
    // The player sees what the advert is for; the log keeps its placement.
    log_.plain("Test advert: " + name);
    announcedReady_[name] = false;
    notify([name](AdListener& l) { l.onAdStart(name); });
}

double TestAdService::secondsLeft() const {
    if (!showing_) return 0;
    return std::max(0.0, showing_->startedAt + kAdvertSeconds - now_);
}

void TestAdService::close() {
    if (showing_ && secondsLeft() <= 0) end(AdResult::Finished);
}

void TestAdService::skip() {
    if (showing_) end(AdResult::Skipped);
}

void TestAdService::end(AdResult result) {
    // Copied before the reset destroys it. Callers must have checked that an advert is showing.
    std::string name = showing_->placement;
    showing_.reset();
    readyAfter_[name] = now_ + kReadyDelaySeconds;
    notify([name, result](AdListener& l) { l.onAdFinish(name, result); });
}

void TestAdService::notify(std::function<void(AdListener&)> call) {
    queue_.push_back(std::move(call));
}

void TestAdService::update(double now) {
    now_ = now;
    for (auto& [placement, announced] : announcedReady_) {
        bool ready = readyNow(placement);
        if (ready && !announced) {
            std::string name = placement;
            notify([name](AdListener& l) { l.onAdReady(name); });
        }
        // Falls back to false while an advert shows, so other placements are announced again after
        // it ends.
        announced = ready;
    }
    // Each notification goes to the listeners registered when it goes out; listeners change
    // their registrations inside notifications, so every round works on a copy, in name order.
    std::vector<std::function<void(AdListener&)>> due;
    // Emptied first, so a notification queued by a listener waits for the next update() and cannot
    // disturb this loop.
    due.swap(queue_);
    for (auto& call : due) {
        std::vector<AdListener*> listeners(listeners_.begin(), listeners_.end());
        std::sort(listeners.begin(), listeners.end(), [](AdListener* a, AdListener* b) {
            return a->adListenerName() < b->adListenerName();
        });
        // Checked again before each call, as an earlier listener may have removed this one, whose
        // pointer may no longer be valid.
        for (AdListener* l : listeners)
            if (listeners_.count(l)) call(*l);
    }
}

}  // namespace spinville::runtime
