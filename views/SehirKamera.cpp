#include "views/SehirKamera.h"

#include "state/GameData.h"
#include "views/DragPan.h"

namespace spinville {

namespace {
// The edge bands of this pan test the pointer's y against the screen width.
constexpr DragRule kCityDepthPan{kCityView, Axis::Y, false, Axis::Y, Axis::Z};
}  // namespace

void SehirKamera::update() {
    dragPanFrame(*this, kCityDepthPan,
                 {dragSpeed, dragOrigin, cameraDragging, outerLeft, outerRight});
}

}  // namespace spinville
