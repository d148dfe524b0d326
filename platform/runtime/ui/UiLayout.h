#pragma once
// Where the scene's UI elements go in the window, in what order they are drawn, and which of
// them take the pointer. Rects are given in a 1080 x 1920 reference canvas; the canvas is
// scaled to fit the window and centred in it, so the layout keeps its proportions.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Scene.h"

namespace spinville::runtime {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

struct CanvasFit {
    float scale = 1;
    glm::vec2 offset{0, 0};  // window pixels of the canvas's top left corner
    // The room above (and as much below) the canvas in the part of the window the UI may use,
    // and the whole window, which backdrops cover; in window pixels.
    float spareHeight = 0;
    glm::vec2 window{0, 0};

    glm::vec2 toWindow(glm::vec2 canvas) const { return offset + canvas * scale; }
};

// The least a control measures each way in window points (CSS pixels in a page), whatever the
// screen: a fingertip's size.
inline constexpr float kMinControlPoints = 48.0f;
// Grows a control smaller than that about its centre to that size.
void growToTouchSize(glm::vec2& min, glm::vec2& size);

CanvasFit fitCanvas(float windowWidth, float windowHeight);
// The canvas fitted into the window less its safe-area insets (top, right, bottom, left: a
// phone's notch, rounded corners and home bar), which the UI keeps clear of.
CanvasFit fitCanvas(glm::vec2 window, glm::vec4 insets);

struct UiBox {
    const SceneObject* entry = nullptr;
    GameObject* object = nullptr;
    UiElement::Kind kind = UiElement::Kind::Panel;
    glm::vec2 min{0, 0};  // window pixels, origin top left
    glm::vec2 size{0, 0};
    // Takes the pointer: the 3D view behind it gets no tap, and both pointer-over-UI tests
    // answer true. Buttons and filled panels and images do; labels and unfilled panels let it
    // through, and so does anything inside a button, so that the button gets the press.
    bool blocking = false;
    GameObject* button = nullptr;  // this element if it is a button, else the nearest button
                                   // it lies in, else null
    int depth = 0;                 // UI ancestors above it
    bool grown = false;            // a button grown beyond its canvas size to be touched

    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

// A panel with no colour of its own (the scene's default white) gets the UI's card style.
bool hasDefaultFill(const UiElement& ui);

// The elements active in the hierarchy, in drawing order: the scene's hierarchy depth first,
// parents before their children, so that later ones lie on top. On a window taller than the
// canvas the elements on the canvas in its top third keep to the window's top edge and those
// in its bottom third to its bottom edge (with what lies on them); an element that covers the
// whole canvas (a backdrop) covers the whole window. A button is at least
// kMinControlPoints each way; one grown so over a neighbouring button steps aside.
std::vector<UiBox> layoutUi(const Scene& scene, const CanvasFit& fit);

// The topmost element that takes the pointer at `p`, or null.
const UiBox* topmostAt(const std::vector<UiBox>& boxes, glm::vec2 p);

}  // namespace spinville::runtime
