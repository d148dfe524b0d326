#include "views/SehirKameraUst.h"

#include "state/GameData.h"
#include "views/DragPan.h"

namespace spinville {

namespace {
// The edge bands of this pan test the pointer's x against the screen height.
constexpr DragRule kCitySidewaysPan{kCityView, Axis::X, true, Axis::X, Axis::X};
}  // namespace

void SehirKameraUst::update() {
    dragPanFrame(*this, kCitySidewaysPan,
                 {dragSpeed, dragOrigin, cameraDragging, outerDown, outerUp});
}

}  // namespace spinville
