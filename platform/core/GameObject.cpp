/*
 * Works out world positions and rotations from local ones by walking up the parent chain on each
 * request. Nothing is cached, so a moved parent shows in its children at once, and the cost grows
 * with depth. The setters undo the parent's transform to find the local value to store. The rest
 * keeps parent and child links in step and creates parts on demand.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace spinville {

namespace {

Vec3 scaled(Vec3 v, Vec3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

// A parent axis scaled to zero maps all local values to the same place, so 0 is stored instead of
// an infinity.
float safeDivide(float v, float s) {
    return s == 0 ? 0 : v / s;
}

Vec3 unscaled(Vec3 v, Vec3 s) {
    return {safeDivide(v.x, s.x), safeDivide(v.y, s.y), safeDivide(v.z, s.z)};
}

// World scale as the product of the chain's local scales (rotation is not taken into account).
Vec3 worldScale(const GameObject* object) {
    Vec3 s{1, 1, 1};
    for (; object; object = object->parent()) s = scaled(s, object->transform().localScale());
    return s;
}

}  // namespace

// ---- Transform ------------------------------------------------------------------------------

Vec3 Transform::position() const {
    const GameObject* parent = owner_.parent();
    if (!parent) return localPosition_;
    const Transform& p = parent->transform();
    return p.position() + rotate(p.rotation(), scaled(localPosition_, worldScale(parent)));
}

void Transform::setPosition(Vec3 world) {
    const GameObject* parent = owner_.parent();
    if (!parent) {
        localPosition_ = world;
        return;
    }
    // Undoes the steps of position() in reverse: offset, rotation, then scale. With an unrotated
    // parent at x = 10 and scale 2, world x = 14 is stored as 2, which reads back as 10 + 2 * 2.
    const Transform& p = parent->transform();
    localPosition_ =
        unscaled(rotate(inverse(p.rotation()), world - p.position()), worldScale(parent));
}

Quat Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    if (!parent) return localRotation_;
    // The parent stands on the left because the local rotation is applied first.
    return parent->transform().rotation() * localRotation_;
}

void Transform::setRotation(Quat world) {
    const GameObject* parent = owner_.parent();
    localRotation_ = parent ? inverse(parent->transform().rotation()) * world : world;
}

// ---- GameObject -----------------------------------------------------------------------------

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setParent(GameObject* parent) {
    // The local values are kept, so the object usually moves in the world when its parent changes.
    // Leaving the old list first keeps it from being listed twice; setting the same parent again
    // moves it to the end. The new parent must not be the object itself or one of its descendants,
    // or the walks up the chain would not end.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

template <class P>
static P& addPart(std::unique_ptr<P>& slot) {
    // Adding a part that is already there returns the existing one with its settings, so earlier
    // pointers to it stay good.
    if (!slot) slot = std::make_unique<P>();
    return *slot;
}

TextLabel& GameObject::addLabel() {
    return addPart(label_);
}
Button& GameObject::addButton() {
    Button& b = addPart(button_);
    b.owner = this;
    return b;
}
SoundSource& GameObject::addSound() {
    SoundSource& s = addPart(sound_);
    s.owner = this;
    return s;
}
ParticleEffect& GameObject::addParticles() {
    ParticleEffect& p = addPart(particles_);
    p.owner = this;
    return p;
}
Animator& GameObject::addAnimator() {
    return addPart(animator_);
}
Collider& GameObject::addCollider() {
    return addPart(collider_);
}
Renderer& GameObject::addRenderer() {
    return addPart(renderer_);
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    // The list takes ownership. The returned reference outlives growth of the list because
    // components sit on the heap; the pointer passed in must not be null.
    components_.push_back(std::move(component));
    return *components_.back();
}

}  // namespace spinville
