/*
 * Checks Space on each update; the count lives in the component, so a new one starts at 0 again.
 */
#include "tools/Screenshot.h"

#include <string>

#include "platform/core/Engine.h"

namespace spinville {

void Screenshot::update() {
    if (!engine().input().keyDown(Key::Space)) return;
    engine().capture().capture("screenshot" + std::to_string(shotindex) + ".png", supersize);
    ++shotindex;
}

}  // namespace spinville
