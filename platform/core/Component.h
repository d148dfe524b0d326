#pragma once
#include <string>
#include <string_view>

namespace spinville {

class Engine;
class GameObject;
struct ComponentType;

// Base of every game component. The engine calls, in this order over a component's life:
// awake (creation, before any component starts), start, then every frame update; onTap when
// the player taps the object's collider; onPause(true/false) when the app is paused or
// resumed; onDestroy when the scene goes away.
class Component {
  public:
    virtual ~Component() = default;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onTap() {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onDestroy() {}

    GameObject& gameObject() const { return *gameObject_; }
    Engine& engine() const { return *engine_; }
    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const;

    // Per-frame callbacks run only while the component is enabled and its object active.
    bool enabled = true;

    // Deferred calls of this component's registered handlers, by name.
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float firstDelaySeconds, float periodSeconds);
    void cancelInvoke(std::string_view method);

  private:
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    Engine* engine_ = nullptr;
    const ComponentType* type_ = nullptr;
};

}  // namespace spinville
