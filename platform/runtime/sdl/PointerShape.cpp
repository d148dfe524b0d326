/*
 * Turns the pointer shape ImGui asks for into an SDL system cursor, creating each one when first
 * wanted and keeping it until the destructor frees it.
 */
#include "platform/runtime/sdl/PointerShape.h"

namespace spinville::runtime {

namespace {

// SDL's system pointer for each of ImGui's, in ImGui's order.
constexpr std::array<SDL_SystemCursor, ImGuiMouseCursor_COUNT> kSystemCursors = {
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_SIZEALL,
    SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENESW,
    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_NO,
};

}  // namespace

PointerShape::~PointerShape() {
    for (SDL_Cursor* cursor : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
}

void PointerShape::follow(ImGuiMouseCursor wanted) {
    if (wanted == shown_) return;
    // Recorded before the cursor is made, so a shape SDL cannot create is not retried every frame.
    shown_ = wanted;
    // ImGuiMouseCursor_None is -1 and hides the pointer here; the test also keeps the array
    // indices in range.
    if (wanted < 0 || wanted >= ImGuiMouseCursor_COUNT) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor*& cursor = cursors_[static_cast<size_t>(wanted)];
    if (!cursor) cursor = SDL_CreateSystemCursor(kSystemCursors[static_cast<size_t>(wanted)]);
    if (cursor) SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace spinville::runtime
