#pragma once
// The mouse pointer's shape as the UI asks for it (an arrow, a text bar over the save-code box,
// a hand). It is set only when it changes: setting it every frame, as ImGui's own backend does,
// costs a browser a style change of the page every frame.
#include <SDL.h>
#include <imgui.h>

#include <array>

namespace spinville::runtime {

class PointerShape {
  public:
    PointerShape() = default;
    ~PointerShape();
    PointerShape(const PointerShape&) = delete;
    PointerShape& operator=(const PointerShape&) = delete;

    // Shows the shape ImGui asks for this frame, if it is not the one shown.
    void follow(ImGuiMouseCursor wanted);

  private:
    std::array<SDL_Cursor*, ImGuiMouseCursor_COUNT> cursors_{};
    ImGuiMouseCursor shown_ = ImGuiMouseCursor_Arrow;
};

}  // namespace spinville::runtime
