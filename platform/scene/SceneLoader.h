#pragma once
// Reads a scene file (and the files it joins) into a fresh Scene. A bad file is refused with one
// SceneError whose message names the file, the object and the field; nothing of it is kept.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace spinville {

class Engine;

class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Loads `file`; components are created through `engine` and bound, buttons bound to their
// handlers. Throws SceneError.
std::unique_ptr<Scene> loadScene(const std::string& file, const ComponentRegistry& registry,
                                 Engine& engine);

}  // namespace spinville
