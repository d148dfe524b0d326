#pragma once
// Draws the 3D view at a fraction of the screen's resolution: into a smaller picture of its
// own, which is then stretched over the whole target (smoothly filtered), so that the UI drawn
// after it keeps the full resolution. At the full scale the view is drawn straight into the
// target and nothing of this is used.
#include <functional>
#include <string>

#include <GLES3/gl3.h>

#include "platform/runtime/GlObjects.h"

namespace spinville::runtime {

class ScaledView {
  public:
    ScaledView() = default;
    ~ScaledView();
    ScaledView(const ScaledView&) = delete;
    ScaledView& operator=(const ScaledView&) = delete;

    // Compiles the stretching shader; false with `error` set when it cannot.
    bool init(std::string& error);
    // Calls `draw(w, h)` to draw the view into a `scale` share of a `width` x `height` target
    // (the framebuffer bound now), then stretches it over the target, which is bound again.
    void draw(int width, int height, double scale, const std::function<void(int, int)>& draw);

    // The pixels the view was drawn at in the last frame.
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }

  private:
    bool fit(int width, int height);
    void release();

    GLuint program_ = 0, vao_ = 0;
    GLint uView_ = -1, uUvScale_ = -1;
    RenderTarget target_;
    // The picture's size: the largest view asked for since the target last changed size, so
    // that a change of scale draws into part of it rather than making a new one.
    int width_ = 0, height_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
};

}  // namespace spinville::runtime
