#pragma once
// A loaded scene: its objects in scene order, with what only drawing needs kept beside them.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"

namespace spinville {

// How an object is drawn; no game rule reads it.
struct Shape {
    std::string kind;  // box, cylinder, ring, sphere, plane, camera; empty: nothing drawn
    Color color;
    // A modelled look drawn in place of the kind (which still gives the shape taps hit), and
    // the object whose being shown turns the model from its unbuilt grey to its own colours.
    std::string model;
    GameObject* paintedWhile = nullptr;
};

// An on-screen UI element. The rect is [x, y, width, height] in the 1080 x 1920 reference
// canvas, origin top left, relative to the nearest ancestor that is a UI element.
struct UiElement {
    enum class Kind { Panel, Label, Button, Image };
    Kind kind = Kind::Panel;
    std::array<float, 4> rect{};
    Color color;  // a panel's or image's fill; labels and buttons keep theirs in the TextLabel
    std::string picture;  // an image showing a model (its name), drawn once at start

    // How an amount is marked: a label's mark in front of its text, or an image drawn as the
    // mark. No mark while `iconUnlessShown` is shown (it is the mark then).
    enum class Icon { None, Coin, Bolt, Hamster };
    Icon icon = Icon::None;
    const GameObject* iconUnlessShown = nullptr;
    // A pill of its own behind it over the 3D view, also behind `pillCovers`; none while
    // `pillUnlessShown` is shown (it is the pill then).
    bool pill = false;
    const GameObject* pillCovers = nullptr;
    const GameObject* pillUnlessShown = nullptr;
    // A label's text starts at its left edge (like the marked amounts beside it) rather than
    // in its middle.
    bool alignLeft = false;
    // A label's texts that are no amount ("MAX"): no mark while it shows one of them.
    std::vector<std::string> iconUnlessText;
    // What an image shows in its picture's place while there is no picture of the model.
    enum class StandIn { None, House };
    StandIn standIn = StandIn::None;
    // A button that closes the panel it is on: drawn as a close button (red, or quiet while one
    // of the runtime's own panels lies over the scene's UI).
    bool close = false;
};

struct SceneObject {
    std::unique_ptr<GameObject> object;
    std::string file;  // the scene file that declares it
    Shape shape;
    std::string motion;          // the animator's motion when drawn (bob, spin, ...)
    GameObject* pace = nullptr;  // the object whose animator's speed the motion follows
    std::optional<UiElement> ui;
};

class Scene {
  public:
    // All objects in scene order.
    const std::vector<SceneObject>& objects() const { return objects_; }
    // Every component in scene order (objects in order, each object's components in order).
    const std::vector<Component*>& components() const { return components_; }

    GameObject* find(std::string_view name) const;
    const SceneObject* entry(const GameObject& object) const;
    const Material* findMaterial(std::string_view name) const;
    const SoundClip* findClip(std::string_view name) const;
    // The main camera: the first object whose shape is "camera", or null.
    GameObject* mainCamera() const;

  private:
    friend class SceneLoader;
    std::vector<SceneObject> objects_;
    std::vector<Component*> components_;
    std::map<std::string, size_t, std::less<>> index_;
    std::unordered_map<const GameObject*, size_t> objectIndex_;  // each object's entry
    std::deque<Material> materials_;  // stable addresses: renderers point into it
    std::map<std::string, const Material*, std::less<>> materialIndex_;
    std::map<std::string, SoundClip, std::less<>> clips_;
};

}  // namespace spinville
