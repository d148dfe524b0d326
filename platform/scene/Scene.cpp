/*
 * Looks up a loaded scene's objects, materials and clips in the indexes SceneLoader fills,
 * answering null when nothing matches.
 */
#include "platform/scene/Scene.h"

namespace spinville {

GameObject* Scene::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : objects_[it->second].object.get();
}

const SceneObject* Scene::entry(const GameObject& object) const {
    auto it = objectIndex_.find(&object);
    // The pointer leads into the `objects_` vector, so it holds only while no object is added; the
    // GameObject itself has an address of its own.
    return it == objectIndex_.end() ? nullptr : &objects_[it->second];
}

const Material* Scene::findMaterial(std::string_view name) const {
    auto it = materialIndex_.find(name);
    return it == materialIndex_.end() ? nullptr : it->second;
}

const SoundClip* Scene::findClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

GameObject* Scene::mainCamera() const {
    for (const SceneObject& o : objects_)
        if (o.shape.kind == "camera") return o.object.get();
    return nullptr;
}

}  // namespace spinville
