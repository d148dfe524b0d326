#pragma once
// The GL objects the scene renderer and the scaled view both make: a linked shader program and
// an off-screen picture to draw into (a colour texture with a depth buffer).
#include <string>

#include <GLES3/gl3.h>

namespace spinville::runtime {

// Compiles and links the two shaders; 0 with `error` set when either fails.
GLuint linkProgram(const char* vertex, const char* fragment, std::string& error);

struct RenderTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
};

// Makes a `width` x `height` target (smoothly filtered colour, depth of `depthFormat`) and
// leaves its framebuffer bound; false when the driver calls it incomplete (the objects are
// still made, for the caller to release).
bool makeRenderTarget(int width, int height, GLenum depthFormat, RenderTarget& target);
void releaseRenderTarget(RenderTarget& target);

}  // namespace spinville::runtime
