/*
 * Plays adverts by script: show records the placement and tells the listeners it started, and
 * finish clears it and tells them the result. Both notify from a name-sorted copy of the listener
 * set, so registrations may change during the calls.
 */
#include "platform/headless/ScriptedAdService.h"

#include <algorithm>

namespace spinville {

void ScriptedAdService::initialize(std::string_view, bool) {
    initialized_ = true;
}

void ScriptedAdService::addListener(AdListener* listener) {
    if (listener) listeners_.insert(listener);
}

void ScriptedAdService::removeListener(AdListener* listener) {
    listeners_.erase(listener);
}

bool ScriptedAdService::isReady(std::string_view placement) {
    auto it = ready_.find(placement);
    // A placement no script has mentioned counts as ready.
    return it == ready_.end() || it->second;
}

void ScriptedAdService::show(std::string_view placement) {
    playing_ = std::string(placement);
    for (AdListener* l : listenersByName())
        if (listeners_.count(l)) l->onAdStart(placement);
}

void ScriptedAdService::setReady(std::string_view placement, bool ready) {
    ready_[std::string(placement)] = ready;
}

bool ScriptedAdService::finish(AdResult result) {
    if (!playing_) return false;
    // Copied and cleared before notifying, so that a listener calling show from onAdFinish starts
    // a new advert that stays recorded.
    std::string placement = *playing_;
    playing_.reset();
    // Every listener registered when the advert ends hears of it, even one that another
    // listener unregisters meanwhile.
    for (AdListener* l : listenersByName()) l->onAdFinish(placement, result);
    return true;
}

std::string ScriptedAdService::describe() const {
    std::string line = "ad=" + (playing_ ? *playing_ : std::string("none")) + " listeners=";
    bool first = true;
    for (AdListener* l : listenersByName()) {
        if (!first) line += ',';
        line += l->adListenerName();
        first = false;
    }
    return line;
}

void ScriptedAdService::reset() {
    listeners_.clear();
    playing_.reset();
    initialized_ = false;
}

std::vector<AdListener*> ScriptedAdService::listenersByName() const {
    std::vector<AdListener*> list(listeners_.begin(), listeners_.end());
    // The set iterates in address order, which can differ between runs; sorting by name keeps
    // notifications and describe repeatable.
    std::stable_sort(list.begin(), list.end(), [](AdListener* a, AdListener* b) {
        return a->adListenerName() < b->adListenerName();
    });
    return list;
}

}  // namespace spinville
