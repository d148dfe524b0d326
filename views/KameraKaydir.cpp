/*
 * Checks the Delete key, then lends this component's fields to the shared pan, by reference where
 * a value must outlast the frame.
 */
#include "views/KameraKaydir.h"

#include "platform/core/Engine.h"
#include "state/GameData.h"
#include "views/DragPan.h"

namespace spinville {

namespace {
constexpr DragRule kHamsterRoomPan{kHamsterRoomView, Axis::X, false, Axis::X, Axis::X};
}

void KameraKaydir::update() {
    // Sits outside the pan's view check, so it also works in the city view.
    if (engine().input().keyUp(Key::Delete)) GameData::resetStoredSettings(engine().log());
    dragPanFrame(*this, kHamsterRoomPan,
                 {dragSpeed, dragOrigin, cameraDragging, outerLeft, outerRight});
}

}  // namespace spinville
