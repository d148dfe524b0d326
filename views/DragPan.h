#pragma once
// The pan that the three drag components share: while the view they belong to is the current
// one, holding the primary button moves the component's object along one world axis by the
// pointer's travel since the press, within two bounds. What differs between them is data.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace spinville {

enum class Axis { X, Y, Z };

struct DragRule {
    int32_t viewState;     // the value of Sehirgecis in which this pan works
    Axis bandPointerAxis;  // pointer coordinate tested against the edge bands
    bool bandOnHeight;     // the bands are 0.2 x screen height wide (else width)
    Axis travelAxis;       // component of the pointer travel that drives the pan
    Axis worldAxis;        // world coordinate tested and moved
};

// The per-component values the pan reads and updates.
struct DragState {
    float dragSpeed;
    Vec3& dragOrigin;
    bool& cameraDragging;
    float lower;
    float upper;
};

// One frame of panning `self`'s own object.
void dragPanFrame(Component& self, const DragRule& rule, DragState state);

float axisOf(Vec3 v, Axis axis);

}  // namespace spinville
