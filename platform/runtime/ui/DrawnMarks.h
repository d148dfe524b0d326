#pragma once
// What the screen drew in the current frame beyond the scene's own UI, for the test interface:
// the badges on what the player can afford, the video marks, the goal line, the coin counter's
// count, the gains rising, the bursts under the finger, the boost's tags.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace spinville::runtime::ui {

struct DrawnMark {
    std::string kind;  // "badge", "video", "goal", "counter", "gain", "burst", "boost", "advert"
    std::string name;  // the object it marks, if any
    std::string text;  // the text it shows, if any
    glm::vec2 min{0, 0}, size{0, 0};  // window points
};

void clearMarks();
void noteMark(DrawnMark mark);
const std::vector<DrawnMark>& drawnMarks();

}  // namespace spinville::runtime::ui
