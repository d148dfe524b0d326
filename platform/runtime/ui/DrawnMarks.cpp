/*
 * Keeps the noted marks in one shared list, in drawing order, which grows until clearMarks()
 * empties it.
 */
#include "platform/runtime/ui/DrawnMarks.h"

namespace spinville::runtime::ui {

namespace {
std::vector<DrawnMark> marksThisFrame;
}  // namespace

void clearMarks() {
    marksThisFrame.clear();
}

void noteMark(DrawnMark mark) {
    marksThisFrame.push_back(std::move(mark));
}

const std::vector<DrawnMark>& drawnMarks() {
    return marksThisFrame;
}

}  // namespace spinville::runtime::ui
