/*
 * Draws the view into an offscreen framebuffer and stretches that over the target, by a blit when
 * the target is single-sampled and by a textured triangle otherwise. init must succeed once before
 * draw can use the offscreen path; without a program, draw calls the callback straight on the
 * target. fit keeps a framebuffer at least as large as the view, and release drops it when the
 * target's size changes. All of it, the destructor included, needs the GL context current.
 */
#include "platform/runtime/ScaledView.h"

#include <algorithm>
#include <cmath>

namespace spinville::runtime {

namespace {

// One triangle over the whole target; the texture coordinates run 0..1 across it.
const char* kVertex = R"(#version 300 es
uniform vec2 uUvScale;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner * uUvScale;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The alpha is forced to 1, so whatever alpha the view left in its picture does not reach the
// target.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uView;
out vec4 colour;
void main() { colour = vec4(texture(uView, vUv).rgb, 1.0); }
)";

// Returns 0 on failure, which GL never gives to a real shader, with the driver's log (cut to 511
// characters) in `error`.
GLuint compileShader(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("the scaled view's shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
}

}  // namespace

ScaledView::~ScaledView() {
    release();
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ScaledView::init(std::string& error) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertex, error);
    GLuint fs = vs ? compileShader(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Shaders still attached are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the scaled view's shaders do not link";
        return false;
    }
    uView_ = glGetUniformLocation(program_, "uView");
    uUvScale_ = glGetUniformLocation(program_, "uUvScale");
    // The vertex array stays empty: the vertex shader makes its corners from gl_VertexID, so there
    // are no buffers to bind.
    glGenVertexArrays(1, &vao_);
    return true;
}

// Zeroing the names and the size makes a second call harmless and tells fit that it has to build a
// new picture.
void ScaledView::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

// Makes sure the picture holds width x height pixels. When it has to build one it leaves fbo_
// bound, even on failure, so the caller must bind its own target again.
bool ScaledView::fit(int width, int height) {
    if (fbo_ && width <= width_ && height <= height_) return true;
    // Each side only grows: a 540 x 960 picture asked for 648 x 900 becomes 648 x 960, and going
    // back to the earlier scale needs no new one.
    width = std::max(width, width_);
    height = std::max(height, height_);
    release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width_ = width;
    height_ = height;
    // release also clears the size just stored, so the next call tries again.
    if (!complete) release();
    return complete;
}

void ScaledView::draw(int width, int height, double scale,
                      const std::function<void(int, int)>& drawView) {
    // Rounded to whole pixels and never below 1: a 1080 x 1920 target at 0.7 gives a 756 x 1344
    // view.
    int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    GLint target = 0;
    // Read before fit can bind another framebuffer. The target need not be 0, so its name is kept
    // and bound again on every path.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Without this, the picture would keep the largest size needed by the former target, since fit
    // never shrinks it.
    if (width != targetWidth_ || height != targetHeight_) {
        release();
        targetWidth_ = width;
        targetHeight_ = height;
    }
    // Full size, or no picture of its own to be had: straight into the target.
    if ((w >= width && h >= height) || !program_ || !fit(w, h)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        viewWidth_ = width;
        viewHeight_ = height;
        drawView(width, height);
        return;
    }
    viewWidth_ = w;
    viewHeight_ = h;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    drawView(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // GL_SAMPLES describes the framebuffer bound for drawing, so the target has to be bound again
    // before this query.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples <= 1) {
        // A plain target takes a filtered copy, the cheapest stretch for a software renderer.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        // Only the read side was switched to fbo_, so this writes to the target. Colour alone is
        // copied; the view's depth stays behind in the offscreen picture.
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return;
    }
    // A multisampled one (the window's) cannot be blitted into: a textured triangle stretches.
    glViewport(0, 0, width, height);
    // The view's drawing may have left any of these on, and each could hide or blend the triangle.
    // They stay off afterwards, so later drawing must set what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(uView_, 0);
    // The view fills only the corner of the picture from 0,0. A 540 x 960 view in a 756 x 1344
    // picture samples up to about 0.714 on both axes, leaving out stale pixels beyond.
    glUniform2f(uUvScale_, static_cast<float>(w) / static_cast<float>(width_),
                static_cast<float>(h) / static_cast<float>(height_));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace spinville::runtime
