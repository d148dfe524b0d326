#pragma once
// Writing on the signs of the 3D view: a sign (a shape whose model is `signModel`) shows the
// price `priceOf` gives it, as a coin mark and the price's amount text; a sign it gives none
// stays blank. Drawn in the UI's background layer, over the scene and under every panel, at
// the sign's place on the screen.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/runtime/render/SceneMath.h"
#include "platform/scene/Scene.h"

struct ImDrawList;
struct ImFont;

namespace spinville::runtime {

using SignPrice = std::function<std::optional<std::string>(const SceneObject&)>;
using SignAffordable = std::function<bool(const SceneObject&)>;

// A sign whose price the player can pay now is written white on green, one out of reach in
// muted brown.
void drawSignLabels(ImDrawList* list, ImFont* font, const Scene& scene, const CameraPose& camera,
                    glm::vec2 viewport, std::string_view signModel, const SignPrice& priceOf,
                    const SignAffordable& affordable);

}  // namespace spinville::runtime
