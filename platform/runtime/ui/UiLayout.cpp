#include "platform/runtime/ui/UiLayout.h"

#include <algorithm>

namespace spinville::runtime {

void growToTouchSize(glm::vec2& min, glm::vec2& size) {
    glm::vec2 grown = glm::max(size, glm::vec2(kMinControlPoints));
    min -= (grown - size) * 0.5f;
    size = grown;
}

CanvasFit fitCanvas(float windowWidth, float windowHeight) {
    return fitCanvas({windowWidth, windowHeight}, glm::vec4(0));
}

CanvasFit fitCanvas(glm::vec2 window, glm::vec4 insets) {
    insets = glm::max(insets, glm::vec4(0));
    glm::vec2 topLeft(insets.w, insets.x);
    glm::vec2 clear = glm::max(window - topLeft - glm::vec2(insets.y, insets.z), glm::vec2(1));
    CanvasFit fit;
    fit.scale = std::min(clear.x / kCanvasWidth, clear.y / kCanvasHeight);
    if (!(fit.scale > 0)) fit.scale = 1;
    glm::vec2 spare = (clear - glm::vec2(kCanvasWidth, kCanvasHeight) * fit.scale) * 0.5f;
    fit.offset = topLeft + spare;
    fit.spareHeight = spare.y;
    fit.window = window;
    return fit;
}

bool hasDefaultFill(const UiElement& ui) {
    return ui.color.r == 1 && ui.color.g == 1 && ui.color.b == 1 && ui.color.a == 1;
}

namespace {

struct Walker {
    const Scene& scene;
    const CanvasFit& fit;
    std::vector<UiBox> boxes;

    glm::vec2 windowSize() const { return fit.window; }
    static bool coversCanvas(const UiElement& ui) {
        return ui.rect[0] <= 0 && ui.rect[1] <= 0 && ui.rect[0] + ui.rect[2] >= kCanvasWidth &&
               ui.rect[1] + ui.rect[3] >= kCanvasHeight;
    }
    // On a window taller than the canvas (most phones), what sits in the canvas's top third
    // moves up to the window's top and what sits in its bottom third down to its bottom (to
    // the edges of its safe area), in canvas units; the middle stays centred.
    float anchorShift(const UiElement& ui) const {
        if (fit.spareHeight <= 0 || coversCanvas(ui)) return 0;
        float centre = ui.rect[1] + ui.rect[3] * 0.5f;
        float band = fit.spareHeight / fit.scale;
        if (centre < kCanvasHeight / 3) return -band;
        if (centre > kCanvasHeight * 2 / 3) return band;
        return 0;
    }

    // `origin` is the canvas position of the nearest UI ancestor's corner.
    void visit(GameObject& object, glm::vec2 origin, int depth, GameObject* button) {
        if (!object.activeSelf()) return;
        const SceneObject* entry = scene.entry(object);
        if (entry && entry->ui) {
            const UiElement& ui = *entry->ui;
            glm::vec2 corner = origin + glm::vec2(ui.rect[0], ui.rect[1]);
            UiBox box;
            box.entry = entry;
            box.object = &object;
            box.kind = ui.kind;
            if (depth <= 1) corner.y += anchorShift(ui);
            box.min = fit.toWindow(corner);
            box.size = glm::vec2(ui.rect[2], ui.rect[3]) * fit.scale;
            if (coversCanvas(ui)) {
                // Backdrops cover the whole window, beyond the canvas.
                box.min = {0, 0};
                box.size = windowSize();
            }
            box.depth = depth;
            if (ui.kind == UiElement::Kind::Button) button = &object;
            box.button = button;
            bool filled = ui.color.a > 0;
            switch (ui.kind) {
                case UiElement::Kind::Button:
                    box.blocking = true;
                    growToTouchSize(box.min, box.size);
                    box.grown = box.size.x * box.size.y >
                                ui.rect[2] * ui.rect[3] * fit.scale * fit.scale * 1.001f;
                    break;
                case UiElement::Kind::Label:
                    box.blocking = false;
                    break;
                case UiElement::Kind::Panel:
                case UiElement::Kind::Image:
                    box.blocking = filled && !button;
                    break;
            }
            boxes.push_back(box);
            origin = corner;
            ++depth;
        }
        for (GameObject* child : object.children()) visit(*child, origin, depth, button);
    }
};

// How far `a` reaches into `b` each way (both positive when they overlap).
glm::vec2 overlapOf(const UiBox& a, const UiBox& b) {
    return glm::min(a.min + a.size, b.min + b.size) - glm::max(a.min, b.min);
}

// A button with a face: one with a text of its own, not a backdrop (a button with no text that
// lies under a panel and closes it).
bool isFacedButton(const UiBox& box) {
    return box.kind == UiElement::Kind::Button && box.object->label() &&
           !box.object->label()->text.empty();
}

// Moves the box at `i`, and what lies in it, by `offset`.
void moveWithContents(std::vector<UiBox>& boxes, size_t i, glm::vec2 offset) {
    const int depth = boxes[i].depth;
    for (size_t j = i; j < boxes.size() && (j == i || boxes[j].depth > depth); ++j)
        boxes[j].min += offset;
}

// A button grown to a fingertip's size may reach over a neighbour (a panel's X over the arrow
// beneath it on a narrow phone): they step apart along the shorter way out, keeping their
// sizes; where both grew, each goes half the way.
void keepGrownButtonsApart(std::vector<UiBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const UiBox &a = boxes[i], &b = boxes[j];
            if (!isFacedButton(a) || !isFacedButton(b) || !(a.grown || b.grown) ||
                a.object->parent() != b.object->parent())
                continue;
            const glm::vec2 overlap = overlapOf(a, b);
            if (overlap.x <= 0 || overlap.y <= 0) continue;
            const glm::vec2 away = (b.min + b.size * 0.5f) - (a.min + a.size * 0.5f);
            glm::vec2 apart{0, 0};  // how far b goes from a
            if (overlap.y <= overlap.x)
                apart.y = away.y < 0 ? -overlap.y : overlap.y;
            else
                apart.x = away.x < 0 ? -overlap.x : overlap.x;
            const float aShare = !a.grown ? 0.0f : !b.grown ? 1.0f : 0.5f;
            moveWithContents(boxes, i, -apart * aShare);
            moveWithContents(boxes, j, apart * (1 - aShare));
        }
    }
}

}  // namespace

std::vector<UiBox> layoutUi(const Scene& scene, const CanvasFit& fit) {
    Walker w{scene, fit, {}};
    for (const SceneObject& entry : scene.objects())
        if (!entry.object->parent()) w.visit(*entry.object, {0, 0}, 0, nullptr);
    keepGrownButtonsApart(w.boxes);
    return std::move(w.boxes);
}

const UiBox* topmostAt(const std::vector<UiBox>& boxes, glm::vec2 p) {
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (it->blocking && it->contains(p)) return &*it;
    return nullptr;
}

}  // namespace spinville::runtime
