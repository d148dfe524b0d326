#pragma once
// Writing on the signs of the 3D view: the parcel for sale shows its price (a coin mark and
// the price's amount text) on its sign. Drawn in the UI's background layer, over the scene
// and under every panel, at the sign's place on the screen.
#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/SceneMath.h"
#include "platform/scene/Scene.h"

struct ImDrawList;
struct ImFont;

namespace spinville::desktop {

void drawSignLabels(ImDrawList* list, ImFont* font, const Scene& scene, const CameraPose& camera,
                    glm::vec2 viewport, const std::string& price);

}  // namespace spinville::desktop
