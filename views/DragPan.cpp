/*
 * Moves a component's object along one world axis while the primary button is held. A frame must
 * pass the view check, then the edge band or drag flag check, before the button counts. A press
 * only records the origin; later held frames turn the distance from it into a step. The origin and
 * the flag are references into the component, so they last between frames although the state
 * struct is passed by value.
 */
#include "views/DragPan.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/GameData.h"

namespace spinville {

float axisOf(Vec3 v, Axis axis) {
    switch (axis) {
        case Axis::X:
            return v.x;
        case Axis::Y:
            return v.y;
        case Axis::Z:
            return v.z;
    }
    return 0;
}

namespace {

Vec3 along(Axis axis, float amount) {
    switch (axis) {
        case Axis::X:
            return {amount, 0, 0};
        case Axis::Y:
            return {0, amount, 0};
        case Axis::Z:
            return {0, 0, amount};
    }
    return {};
}

// True while the pointer is in one of the two edge bands.
bool inEdgeBand(const Engine& engine, const DragRule& rule, Vec3 pointer) {
    float extent =
        static_cast<float>(rule.bandOnHeight ? engine.screenHeight() : engine.screenWidth());
    float band = 0.2f * extent;
    float p = axisOf(pointer, rule.bandPointerAxis);
    return p < band || p > extent - band;
}

}  // namespace

void dragPanFrame(Component& self, const DragRule& rule, DragState state) {
    if (GameData::Sehirgecis != rule.viewState) return;
    Engine& engine = self.engine();
    const Input& input = engine.input();
    Vec3 pointer = input.pointerPosition();
    if (inEdgeBand(engine, rule, pointer))
        state.cameraDragging = true;
    else if (!state.cameraDragging)
        return;

    if (input.primaryButtonDown()) {
        state.dragOrigin = pointer;
        return;
    }
    if (!input.primaryButtonHeld()) return;

    // Travel is measured from the press, not from the last frame, so a pointer held still away
    // from the origin keeps moving the object until a bound stops it: travel 0.1 at dragSpeed 2
    // gives a step of -0.2 each frame.
    Vec3 travel = engine.screenToViewport(pointer - state.dragOrigin);
    float step = -(axisOf(travel, rule.travelAxis) * state.dragSpeed);
    Transform& transform = self.gameObject().transform();
    float at = axisOf(transform.position(), rule.worldAxis);
    // The bound is tested before the step, so the object may end up one step past it.
    bool allowed = step > 0 ? at < state.upper : at > state.lower;
    if (allowed) transform.translate(along(rule.worldAxis, step));
}

}  // namespace spinville
