/*
 * Turns SDL events into a pointer position, held states and edges that last one frame. Call
 * beginFrame() before passing the frame's events to handle(): it clears the edges, so calling it
 * afterwards would lose them. pointerPosition() also relies on the sizes last given to
 * setWindowSize().
 */
#include "platform/runtime/sdl/SdlInput.h"

#include <imgui.h>

namespace spinville::runtime {

// Edges come only from a change of held, so a second press without a release adds none. A press
// and release within one frame leave both edges set and held false, so a quick tap is still seen.
void SdlInput::press(State& s, bool down) {
    if (down && !s.held) s.down = true;
    if (!down && s.held) s.up = true;
    s.held = down;
}

void SdlInput::beginFrame() {
    button_.down = button_.up = false;
    for (State& k : keys_) k.down = k.up = false;
    // SDL's own idea of the pointer also holds where no motion event arrives (the offscreen
    // driver, or a pointer moved by a tool).
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    pointer_ = {static_cast<float>(x), static_cast<float>(y)};
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            press(button_, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A key held down sends repeats, which are not new presses.
            if (e.key.repeat) break;
            Key key;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_DELETE:
                    key = Key::Delete;
                    break;
                case SDL_SCANCODE_SPACE:
                    key = Key::Space;
                    break;
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK:  // a phone's back button
                    key = Key::Escape;
                    break;
                default:
                    // Other keys leave here, before key, which has no value yet, is used.
                    return;
            }
            press(keys_[index(key)], e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

void SdlInput::setWindowSize(int width, int height, int drawableWidth, int drawableHeight) {
    // At least 1, because pointerPosition() divides by both.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

Vec3 SdlInput::pointerPosition() const {
    // Screen pixels with the origin bottom left, as the game's drag cameras expect.
    float sx = static_cast<float>(drawableWidth_) / static_cast<float>(width_);
    float sy = static_cast<float>(drawableHeight_) / static_cast<float>(height_);
    // In a 540 by 960 window with a 1080 by 1920 drawable, the point (100, 200) becomes (200,
    // 1520).
    return {pointer_.x * sx, (static_cast<float>(height_) - pointer_.y) * sy, 0};
}

// ImGui's queries need a current context, so without one both tests answer false.
bool ImGuiPointerOverUi::raycastHitsUi() {
    return ImGui::GetCurrentContext() && ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
}

bool ImGuiPointerOverUi::pointerOverUiElement() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

}  // namespace spinville::runtime
