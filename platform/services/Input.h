#pragma once
#include "platform/core/Math.h"

namespace spinville {

enum class Key { Delete, Space, Escape, Count };

// Input state of the current frame. Pointer position in screen pixels, origin bottom left.
class Input {
  public:
    virtual ~Input() = default;
    virtual Vec3 pointerPosition() const = 0;
    virtual bool primaryButtonDown() const = 0;  // went down in this frame
    virtual bool primaryButtonHeld() const = 0;  // is held in this frame
    virtual bool keyDown(Key key) const = 0;     // went down in this frame
    virtual bool keyUp(Key key) const = 0;       // went up in this frame
};

// The two pointer-over-UI tests.
class PointerOverUi {
  public:
    virtual ~PointerOverUi() = default;
    // The raycast test: the current pointer position hits an element of the on-screen UI.
    virtual bool raycastHitsUi() = 0;
    // The UI layer's own query for the default pointer.
    virtual bool pointerOverUiElement() = 0;
};

}  // namespace spinville
