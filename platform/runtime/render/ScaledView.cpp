#include "platform/runtime/render/ScaledView.h"

#include "platform/runtime/render/GlObjects.h"

#include <algorithm>
#include <cmath>

namespace spinville::runtime {

namespace {

// One triangle over the whole target; the texture coordinates run 0..1 across it.
const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uView;
out vec4 colour;
void main() { colour = vec4(texture(uView, vUv).rgb, 1.0); }
)";

}  // namespace

ScaledView::~ScaledView() {
    release();
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ScaledView::init(std::string& error) {
    program_ = linkProgram(kVertex, kFragment, error);
    if (!program_) {
        error = "the scaled view's " + error;
        return false;
    }
    uView_ = glGetUniformLocation(program_, "uView");
    glGenVertexArrays(1, &vao_);
    return true;
}

void ScaledView::release() {
    releaseRenderTarget(target_);
    width_ = height_ = 0;
}

bool ScaledView::fit(int width, int height) {
    if (target_.framebuffer && width == width_ && height == height_) return true;
    release();
    bool complete = makeRenderTarget(width, height, GL_DEPTH_COMPONENT24, target_);
    width_ = width;
    height_ = height;
    if (!complete) release();
    return complete;
}

void ScaledView::draw(int width, int height, double scale,
                      const std::function<void(int, int)>& drawView) {
    int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    targetWidth_ = width;
    targetHeight_ = height;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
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
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    drawView(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // A textured triangle stretches the picture: under a software renderer it costs less than
    // a filtered copy (glBlitFramebuffer), and it also draws into a multisampled target.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glUniform1i(uView_, 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace spinville::runtime
