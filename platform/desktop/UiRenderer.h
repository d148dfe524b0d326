#pragma once
// The scene's on-screen UI drawn with Dear ImGui: panels, images, labels and buttons from the
// scene's UI elements, scaled from the 1080 x 1920 reference canvas to the window. Every
// element that takes the pointer is an ImGui window of its own, stacked in drawing order, so
// ImGui knows which one is under the pointer and both pointer-over-UI tests can ask it.
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/desktop/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace spinville::desktop {

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(SDL_Window* window, SDL_GLContext context, std::string& error);
    void processEvent(const SDL_Event& event);
    // Starts an ImGui frame with the pointer where the game's input says it is.
    void beginFrame(glm::vec2 pointer, bool buttonDown);
    // Lays out and builds the scene's UI; the buttons released over this frame are returned
    // (the caller presses them on the engine once the UI is built).
    std::vector<GameObject*> build(const Scene& scene, const CanvasFit& fit);
    // A message across the top of the screen (the saved game could not be read, say).
    void notice(const std::string& text, float secondsLeft, const CanvasFit& fit);
    void endFrame();
    // Draws the built UI into the bound framebuffer; `factor` scales it beyond the drawable.
    void draw(float factor);

    // The texture an image showing `model` draws (see UiElement::picture).
    void setPicture(const std::string& model, unsigned texture) { pictures_[model] = texture; }

    ImFont* font() const { return font_; }
    const std::vector<UiBox>& boxes() const { return boxes_; }

  private:
    void drawBox(const UiBox& box, ImDrawList* list, const CanvasFit& fit,
                 std::vector<GameObject*>& pressed);

    ImFont* font_ = nullptr;
    bool initialized_ = false;
    float framebufferScale_ = 1;
    std::vector<UiBox> boxes_;
    std::map<std::string, unsigned> pictures_;
};

// Drawing helpers shared with the advert overlay.
namespace ui {
// Draws `text` inside the rect, wrapped and shrunk until it fits, centred or left aligned,
// with a soft shadow; `maxSize` is the largest font size in pixels.
void fittedText(ImDrawList* list, ImFont* font, const std::string& text, glm::vec2 min,
                glm::vec2 size, unsigned color, float maxSize, bool centred);
void coinIcon(ImDrawList* list, glm::vec2 center, float radius);
void boltIcon(ImDrawList* list, glm::vec2 center, float radius, unsigned color);
}  // namespace ui

}  // namespace spinville::desktop
