#pragma once
// The scene's on-screen UI drawn with Dear ImGui: panels, images, labels and buttons from the
// scene's UI elements, scaled from the 1080 x 1920 reference canvas to the window. Every
// element that takes the pointer is an ImGui window of its own, stacked in drawing order, so
// ImGui knows which one is under the pointer and both pointer-over-UI tests can ask it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/runtime/render/UiDrawer.h"
#include "platform/runtime/sdl/PointerShape.h"
#include "platform/runtime/ui/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace spinville::runtime {

namespace ui {
// A control drawn in a frame, where it takes a press (for the test interface).
struct DrawnControl {
    std::string name;
    glm::vec2 min{0, 0}, size{0, 0};  // window points
};
// A text drawn in a frame with its size as a reader sees it: the em in window points (CSS
// pixels in a page), for the test interface.
struct DrawnText {
    std::string text;
    glm::vec2 at{0, 0};  // window points of its first line's top left
    float em = 0;
};
// What a frame notes of itself in an ImGui context: its controls and texts, and the sizes its
// texts are drawn at.
struct FrameNotes {
    std::vector<DrawnControl> controls;
    std::vector<DrawnText> texts;
    float emPerLine = 1;  // the font's em over its line height
    float textFloor = 0;  // the smallest line height of this frame
};
}  // namespace ui

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(SDL_Window* window, SDL_GLContext context, std::string& error);
    void processEvent(const SDL_Event& event);
    // Starts an ImGui frame with the pointer where the game's input says it is; the button
    // as the events handed to processEvent left it, one change a frame.
    void beginFrame(glm::vec2 pointer);
    // Lays out and builds the scene's UI; the buttons released over this frame are returned
    // (the caller presses them on the engine once the UI is built).
    std::vector<GameObject*> build(const Scene& scene, const CanvasFit& fit);
    // A message across the top of the screen (the saved game could not be read, say).
    void notice(const std::string& text, float secondsLeft, const CanvasFit& fit);
    void endFrame();
    // Draws the built UI into the bound framebuffer; `factor` scales it beyond the drawable.
    void draw(float factor);
    // The draw calls of the last draw.
    size_t drawCalls() const { return drawer_.drawCalls(); }

    // Buttons that this asks about are drawn disabled and take no press while it says so,
    // though the game has them interactable (a rule keeps them from acting just now).
    void setHeldButtons(std::function<bool(const GameObject&)> held) { held_ = std::move(held); }

    // A smaller line the screen adds to a button under its text, or to a label after its text
    // (what a reward gives, the time it has left); empty for none.
    void setCaptions(std::function<std::string(const GameObject&)> caption) {
        caption_ = std::move(caption);
    }

    // The scene's UI lies under one of the runtime's panels (settings, save codes), which
    // takes every touch.
    void setDimmed(bool dimmed) { dimmed_ = dimmed; }

    // A smaller line the screen adds beneath a label (what the building is); empty for none.
    void setSubtitles(std::function<std::string(const GameObject&)> subtitle) {
        subtitle_ = std::move(subtitle);
    }

    // The line drawn where a hidden UI element would be while its parent shows; empty for none.
    void setAbsentLines(std::function<std::string(const GameObject&)> line) {
        absentLine_ = std::move(line);
    }
    // The text a label shows where the screen shows other than the game's text (the coin
    // counter while it counts up); none: the label's own.
    void setShownTexts(std::function<std::optional<std::string>(const GameObject&)> shown) {
        shownText_ = std::move(shown);
    }
    // Draws over each element once it is drawn (a badge, a mark), in the element's own layer.
    void setDecorator(std::function<void(ImDrawList*, const UiBox&, float scale)> decorate) {
        decorate_ = std::move(decorate);
    }

    // The texture an image showing `model` draws (see UiElement::picture).
    void setPicture(const std::string& model, unsigned texture) { pictures_[model] = texture; }

    ImFont* font() const { return font_; }
    // A panel is still sliding in: the frame rate stays up.
    bool animating() const { return animating_; }
    const std::vector<UiBox>& boxes() const { return boxes_; }
    // The controls of the last frame built, the panels' and the advert's too.
    const std::vector<ui::DrawnControl>& drawnControls() const { return notes_.controls; }
    // The texts of the last frame built, the panels' and the advert's too.
    const std::vector<ui::DrawnText>& drawnTexts() const { return notes_.texts; }

  private:
    void drawBox(const UiBox& box, ImDrawList* list, const CanvasFit& fit,
                 std::vector<GameObject*>& pressed);

    void processButton(const SDL_Event& event);
    void drawAbsentLines(const Scene& scene, const CanvasFit& fit);
    void slidePanels(double now, float scale);
    // Labels of its own are shown on this button.
    bool holdsLabels(const UiBox& button) const;
    // The object's box if it is shown this frame; null when it is not (or is null).
    const UiBox* shown(const GameObject* object) const;
    // The pill element a label's own pill stands in for while it is hidden, on the same parent.
    const UiElement* hiddenPill(const UiElement& label, const UiBox& box) const;

    ImFont* font_ = nullptr;
    bool animating_ = false;
    // The keys that changed since the frame started, and key events held back for later frames.
    std::vector<SDL_Scancode> keysChanged_;
    std::vector<SDL_Event> keysWaiting_;
    // The pointer's button as ImGui sees it, and its changes held back for later frames.
    struct ButtonChange {
        bool down;
        glm::vec2 at;
    };
    bool buttonDown_ = false;
    bool buttonChanged_ = false;
    glm::vec2 buttonAt_{0, 0};
    std::vector<ButtonChange> buttonWaiting_;
    // When each panel on the canvas was first seen in its current showing.
    std::vector<std::pair<const GameObject*, double>> shownSince_;
    bool initialized_ = false;
    std::vector<UiBox> boxes_;
    const Scene* scene_ = nullptr;
    ui::FrameNotes notes_;
    std::map<std::string, unsigned> pictures_;
    std::function<bool(const GameObject&)> held_;
    std::function<std::string(const GameObject&)> caption_;
    std::function<std::string(const GameObject&)> subtitle_;
    std::function<std::string(const GameObject&)> absentLine_;
    std::function<std::optional<std::string>(const GameObject&)> shownText_;
    std::function<void(ImDrawList*, const UiBox&, float)> decorate_;
    bool dimmed_ = false;
    UiDrawer drawer_;
    PointerShape pointer_;
};

// The UI's look, shared by the scene's UI, the settings panel and the advert overlay.
namespace ui {

// Text never smaller than this on the 1080-wide canvas: 14 px on a 390-px-wide phone.
inline constexpr float kMinTextCanvas = 39.0f;
// The smallest control: 48 px on a 390-px-wide phone.
inline constexpr float kMinTouchCanvas = 133.0f;
// How long a panel takes to slide in.
inline constexpr double kPanelInSeconds = 0.15;

enum class ButtonLook { Action, Disabled, Close, Chosen, Choice };

// Whether the UI's font draws `c` (rather than "?").
bool fontHolds(char32_t c);

// A rounded card with a soft drop shadow; `fill` is its colour.
void card(ImDrawList* list, glm::vec2 min, glm::vec2 max, unsigned fill, float scale);
// A button's face in its look: a raised face over a darker lip that sinks while held.
void buttonFace(ImDrawList* list, glm::vec2 min, glm::vec2 max, ButtonLook look, bool hovered,
                bool held, float scale);
// Notes a control drawn in the current frame of the current ImGui context, where it takes a
// press, in the notes that the context's maker keeps (see keepNotesIn); none without them.
void noteControl(std::string name, glm::vec2 min, glm::vec2 size);
// Notes a text drawn in the current frame of the current ImGui context, `lineHeight` pixels
// high (ImGui's font size), in the notes that the context's maker keeps; none without them.
void noteText(const std::string& text, glm::vec2 at, float lineHeight);
// The em of the UI's font for a line `lineHeight` pixels high.
float emOf(float lineHeight);
// The smallest line height any text of this frame is drawn at, set as the frame's UI is laid
// out (from the UI's width: see smallestTextEm); 0 without notes.
float textFloor();
// The current ImGui context's notes of the frame (the UI renderer's for the game's context,
// which it clears as each frame begins); null: nothing is noted.
void keepNotesIn(FrameNotes* notes);
// A whole button with a centred text; true when released over it. A button smaller than a
// fingertip grows about its centre (growToTouchSize).
bool button(ImDrawList* list, ImFont* font, const char* id, const std::string& text, glm::vec2 min,
            glm::vec2 size, ButtonLook look, float scale);
// How far a panel shown `age` seconds ago still sits below its place (1 = a full slide, 0 =
// in place), easing out.
float slideIn(double age);

// Draws `text` inside the rect, wrapped and shrunk until it fits, centred or left aligned,
// with a soft shadow; `maxSize` is the largest font size in pixels.
// Never below `minSize`: a text that does not fit then runs over rather than turning unreadable.
void fittedText(ImDrawList* list, ImFont* font, const std::string& text, glm::vec2 min,
                glm::vec2 size, unsigned color, float maxSize, bool centred, float minSize = 0);
// The width a one-line text of `size` pixels takes with the room fittedText leaves around it.
float textWidth(ImFont* font, const std::string& text, float size);
void coinIcon(ImDrawList* list, glm::vec2 center, float radius);
void boltIcon(ImDrawList* list, glm::vec2 center, float radius, unsigned color);
void gearIcon(ImDrawList* list, glm::vec2 center, float radius, unsigned color);
void hamsterIcon(ImDrawList* list, glm::vec2 center, float radius);
}  // namespace ui

}  // namespace spinville::runtime
