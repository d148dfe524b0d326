#pragma once
// The sideways camera glide after a tap on a wheel or a platform: while it runs, the camera's
// local x eases toward the tapped object's local x, and each such frame pushes the glide's end
// (the handler "boolkapat") 0.55 s further out.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace spinville {

inline constexpr float kSideGlideRate = 6.8f;
inline constexpr float kSideGlideSeconds = 0.55f;

inline void glideCameraSideways(Component& tapped, GameObject& camera) {
    Transform& transform = camera.transform();
    Vec3 p = transform.localPosition();
    p.x = lerpClamped(p.x, tapped.gameObject().transform().localPosition().x,
                      tapped.engine().deltaTime() * kSideGlideRate);
    transform.setLocalPosition(p);
    tapped.invoke("boolkapat", kSideGlideSeconds);
}

}  // namespace spinville
