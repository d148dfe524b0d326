/*
 * Builds the scene tree from objects that own their parts and components but link to parent and
 * children by plain pointers, so deleting one does not delete its children. Each object holds one
 * transform, which stores local values and refers back to the object for the parent chain that
 * world values need. Visibility works along the same chain: a flag per object, combined with those
 * of its ancestors when asked.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Parts.h"

namespace spinville {

class GameObject;

// Position and rotation of a scene object; the world values follow the parent chain.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    Quat rotation() const;  // world
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }  // world, degrees

    // Goes through the world position, so the delta follows world axes even under a turned parent:
    // at world x 12, a delta of 3 asks for world x 15.
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    GameObject& gameObject() const { return owner_; }

  private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    // Ones, because a default Vec3 is all zeros and would shrink the object to nothing.
    Vec3 localScale_{1, 1, 1};
};

class GameObject {
  public:
    explicit GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
    // A copy's transform would still refer to the original object, and pointers held by parents,
    // children and parts rely on a fixed address.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // The object's own active flag (show / hide).
    bool activeSelf() const { return activeSelf_; }
    // Children keep their own flags, so showing a parent again does not reveal a child that was
    // hidden by itself.
    void setActive(bool active) { activeSelf_ = active; }
    // Active when it and every ancestor are active.
    bool activeInHierarchy() const;

    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent);
    const std::vector<GameObject*>& children() const { return children_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Parts; null when the object has none of that kind.
    TextLabel* label() { return label_.get(); }
    Button* button() { return button_.get(); }
    SoundSource* sound() { return sound_.get(); }
    ParticleEffect* particles() { return particles_.get(); }
    Animator* animator() { return animator_.get(); }
    Collider* collider() { return collider_.get(); }
    Renderer* renderer() { return renderer_.get(); }

    TextLabel& addLabel();
    Button& addButton();
    SoundSource& addSound();
    ParticleEffect& addParticles();
    Animator& addAnimator();
    Collider& addCollider();
    Renderer& addRenderer();

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    // The first component of type T on this object, or null.
    template <class T>
    T* getComponent() const {
        // The cast also matches types derived from T, and the order of adding decides which one
        // wins.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

  private:
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::unique_ptr<TextLabel> label_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<SoundSource> sound_;
    std::unique_ptr<ParticleEffect> particles_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<Collider> collider_;
    std::unique_ptr<Renderer> renderer_;
    // Declared last and so destroyed first, while the parts that components may point to still
    // exist.
    std::vector<std::unique_ptr<Component>> components_;
};

// The game's handlers show and hide their objects by these two words.
inline void show(GameObject* object) {
    object->setActive(true);
}
inline void hide(GameObject* object) {
    object->setActive(false);
}

}  // namespace spinville
