#pragma once
// What the screen marks of what the player can do now: a badge on each building, sign and
// button the game says they can pay for, a video mark on each button that plays an advert,
// and, while no tutorial hint shows, one line of the next goal under the top bar.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/runtime/app/Presentation.h"
#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/ui/UiLayout.h"

struct ImDrawList;
struct ImFont;

namespace spinville::runtime {

class PromptMarks {
  public:
    // Reads this frame's affordable things and goal from the game.
    void update(const Engine& engine, const Prompts& prompts);
    // Over a UI element once drawn: its badge, its video mark.
    void decorate(ImDrawList* list, const UiBox& box, float scale, double time) const;
    // Under the UI, over the 3D view: the badges of 3D objects and the goal line. `boxes` is
    // this frame's UI (a 3D object hidden under it gets no badge).
    void drawOverScene(ImDrawList* list, ImFont* font, const Scene& scene, const ScreenLens& lens,
                       const std::vector<UiBox>& boxes, const CanvasFit& fit, double time) const;
    // Nothing is marked (under the settings, an advert, the save codes).
    void clear();

  private:
    std::vector<std::string> affordable_;
    std::string goal_;
    const Prompts* prompts_ = nullptr;
};

namespace ui {
// A round green badge with an upward arrow: something to buy here.
void badge(ImDrawList* list, glm::vec2 centre, float radius);
// A small film camera: the button plays an advert.
void videoMark(ImDrawList* list, glm::vec2 centre, float radius);
}  // namespace ui

}  // namespace spinville::runtime
