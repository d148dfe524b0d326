/*
 * Passes deferred calls on to the engine, naming this component as their target. The engine and
 * type pointers start null and only Engine can set them, so a constructor must not call these.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace spinville {

const std::string& Component::typeName() const {
    return type_->name;
}

void Component::invoke(std::string_view method, float delaySeconds) {
    // Period 0 marks a single call.
    engine_->schedule(*this, method, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view method, float firstDelaySeconds,
                                float periodSeconds) {
    engine_->schedule(*this, method, firstDelaySeconds, periodSeconds);
}

void Component::cancelInvoke(std::string_view method) {
    engine_->cancel(*this, method);
}

}  // namespace spinville
