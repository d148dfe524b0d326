#pragma once
// Draws the 3D view at a fraction of the screen's resolution: into a smaller picture of its
// own, which is then stretched over the whole target (smoothly filtered), so that the UI drawn
// after it keeps the full resolution. At the full scale the view is drawn straight into the
// target and nothing of this is used.
#include <functional>
#include <string>

#include <GLES3/gl3.h>

#include "platform/runtime/render/GlObjects.h"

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
    // Whether the last frame's view was stretched (one draw call more).
    bool stretched() const { return viewWidth_ != targetWidth_ || viewHeight_ != targetHeight_; }

  private:
    bool fit(int width, int height);
    void release();

    GLuint program_ = 0, vao_ = 0;
    GLint uView_ = -1;
    RenderTarget target_;
    // The picture is exactly the view's size. A larger one drawn into in part would cost its
    // whole area each frame: the view's clear covers every pixel of it, whatever the viewport
    // (at a phone's pixel ratio that made the scaled view slower than the full one). The scale
    // settles after a few changes, so a new picture now and then costs little.
    int width_ = 0, height_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace spinville::runtime
