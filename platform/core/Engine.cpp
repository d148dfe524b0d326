/*
 * Drives a loaded scene: load() installs it, launch() wakes its components, each frame() moves
 * game time on, updates them and then runs the deferred calls that have come due, and destroy()
 * ends it. Buttons and deferred calls both reach components by handler name, looked up in the
 * component's type. The deferred list holds plain pointers to components of the scene, so it is
 * emptied whenever the scene is replaced or dropped.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace spinville {

Engine::Engine(const ComponentRegistry& registry, Services services, uint32_t seed)
    : registry_(registry), services_(services), random_(seed) {}

Engine::~Engine() = default;

// ---- services -------------------------------------------------------------------------------

int Engine::randomRange(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the lower bound and uses up no random number; it also keeps
    // the modulo below from dividing by zero.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling over the generator's raw 32-bit output: the same numbers on every
    // platform, unlike the standard distributions.
    uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws at or above the largest multiple of range are thrown away, or the low results would
    // come up more often. For range 10 the limit is 4294967290, so the last six raw values are
    // drawn again.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
    uint64_t draw;
    do {
        draw = random_();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % range));
}

void Engine::setScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

Vec3 Engine::screenToViewport(Vec3 pixels) const {
    // A size of zero or less counts as one pixel, so the division stays defined. At width 1080, x
    // = 540 becomes 0.5.
    float w = screenWidth_ > 0 ? static_cast<float>(screenWidth_) : 1.0f;
    float h = screenHeight_ > 0 ? static_cast<float>(screenHeight_) : 1.0f;
    return {pixels.x / w, pixels.y / h, pixels.z};
}

// ---- lifecycle ------------------------------------------------------------------------------

void Engine::load(const std::string& sceneFile) {
    // Loading comes first because it may throw: until it succeeds, the old scene and its deferred
    // calls stay as they were. The calls are then dropped before the components they point to.
    std::unique_ptr<Scene> fresh = loadScene(sceneFile, registry_, *this);
    deferred_.clear();
    scene_ = std::move(fresh);
}

void Engine::launch() {
    if (!scene_) return;
    // Two passes, so that in start() a component can count on awake() having run on the others.
    for (Component* c : scene_->components()) c->awake();
    for (Component* c : scene_->components()) c->start();
}

void Engine::frame(float dt) {
    deltaTime_ = dt;
    // Time moves before the updates, so time() read in update() already includes this frame.
    timeMicros_ += microsFromSeconds(dt);
    if (!scene_) return;
    // The flags are read when a component's turn comes, so one switched off earlier in the same
    // frame is skipped. Deferred calls do not look at these flags.
    for (Component* c : scene_->components())
        if (c->enabled && c->gameObject().activeInHierarchy()) c->update();
    runDueCalls();
}

void Engine::tap(GameObject& object) {
    Collider* collider = object.collider();
    if (!collider || !collider->enabled || !object.activeInHierarchy()) return;
    // By index: a tap handler may not add components, but stay safe if the list moves.
    for (size_t i = 0; i < object.components().size(); ++i) object.components()[i]->onTap();
}

void Engine::press(GameObject& buttonObject) {
    Button* button = buttonObject.button();
    if (!button || !button->interactable || !buttonObject.activeInHierarchy()) return;
    if (!button->target) return;
    std::string_view handler = button->handler;
    // The part after the last dot is the handler's name: "Shop.open" calls "open", and a name
    // without a dot is used whole.
    size_t dot = handler.rfind('.');
    callHandler(*button->target, dot == std::string_view::npos ? handler : handler.substr(dot + 1));
}

void Engine::pause(bool paused) {
    if (!scene_) return;
    for (Component* c : scene_->components()) c->onPause(paused);
    // What the pause handlers wrote goes to the disk now: the app may not come back.
    if (paused && services_.store) services_.store->flush();
}

void Engine::destroy() {
    if (!scene_) return;
    // The callbacks still see the whole scene. Calls they schedule are dropped with the rest of
    // the list before the components go.
    for (Component* c : scene_->components()) c->onDestroy();
    deferred_.clear();
    scene_.reset();
}

GameObject* Engine::find(std::string_view name) const {
    return scene_ ? scene_->find(name) : nullptr;
}

Component& Engine::addComponent(GameObject& object, const ComponentType& type) {
    // The component's constructor runs before these links are set, so it cannot use its object or
    // engine yet.
    std::unique_ptr<Component> c = type.create();
    c->gameObject_ = &object;
    c->engine_ = this;
    c->type_ = &type;
    return object.addComponent(std::move(c));
}

void Engine::adoptParts(GameObject& object) {
    // Call this after the parts are added: GameObject sets a part's owner but not its engine.
    if (SoundSource* s = object.sound()) {
        s->owner = &object;
        s->engine = this;
    }
    if (ParticleEffect* p = object.particles()) {
        p->owner = &object;
        p->engine = this;
    }
}

// ---- handlers and deferred calls ------------------------------------------------------------

void Engine::warnOnce(const std::string& text) {
    if (warned_.insert(text).second && services_.log) services_.log->warning(text);
}

void Engine::callHandler(Component& component, std::string_view method) {
    const auto* handler = component.type().findHandler(method);
    if (!handler) {
        warnOnce(component.typeName() + " has no handler " + std::string(method));
        return;
    }
    (*handler)(component);
}

void Engine::schedule(Component& component, std::string_view method, double delay, double period) {
    // The handler is looked up now, so an unknown name is reported when it is scheduled and
    // nothing is queued. Scheduling the same method twice makes two separate entries.
    const auto* handler = component.type().findHandler(method);
    if (!handler) {
        warnOnce(component.typeName() + " has no handler " + std::string(method));
        return;
    }
    // A period too small for a microsecond is raised to 1, because 0 marks a call that runs once.
    int64_t periodMicros = period > 0 ? std::max<int64_t>(microsFromSeconds(period), 1) : 0;
    deferred_.push_back({&component, std::string(method), handler,
                         timeMicros_ + std::max<int64_t>(microsFromSeconds(delay), 0), periodMicros,
                         nextOrder_++});
}

void Engine::cancel(Component& component, std::string_view method) {
    // Removes all pending entries for this method of this component. A handler may do this while
    // due calls run, as runDueCalls() keeps no iterator across a call.
    std::erase_if(deferred_, [&](const Deferred& d) {
        return d.component == &component && d.method == method;
    });
}

void Engine::runDueCalls() {
    // Calls scheduled while this runs wait for a later frame; a repeating call that falls due
    // again within this frame (a long frame) runs again, so no period is ever skipped.
    const uint64_t scheduledBefore = nextOrder_;
    // Each round searches the list afresh for the earliest due call, since the handler just run
    // may have added or removed entries. With a period of 0.2 s and a first frame of 0.5 s, the
    // call runs for 0.2 and 0.4 and stays queued for 0.6; a single call due at 0.3 runs between
    // them.
    for (;;) {
        auto next = deferred_.end();
        for (auto it = deferred_.begin(); it != deferred_.end(); ++it) {
            if (it->order >= scheduledBefore || it->due > timeMicros_) continue;
            if (next == deferred_.end() || it->due < next->due ||
                (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == deferred_.end()) return;
        // Copied out because the entry may be erased, or the list reallocated by the handler,
        // before the call is over.
        Component* component = next->component;
        const auto* handler = next->handler;
        // The entry is updated before the handler runs, so a repeating handler can cancel itself.
        // Adding the period to the old due time, not to the current time, keeps late frames from
        // shifting the rhythm.
        if (next->period > 0)
            next->due += next->period;
        else
            deferred_.erase(next);
        (*handler)(*component);
    }
}

}  // namespace spinville
