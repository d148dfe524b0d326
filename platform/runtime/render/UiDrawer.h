#pragma once
// Draws Dear ImGui's draw data with OpenGL ES 3.0, the look of ImGui's own GL backend (the same
// shaders, blending and clipping) without its cost in a browser: it asks the driver for no
// state (where WebGL runs in another process, each such question waits for every command
// before it), sets each state and texture only where it changes, draws the commands in a row
// that share a texture and a clip rectangle (of several lists too) as one, and sends the
// vertices again only when the UI's draw data changed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

struct ImDrawData;

namespace spinville::runtime {

class UiDrawer {
  public:
    UiDrawer() = default;
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Compiles the shaders and makes the buffers; false with `error` set when it cannot.
    bool init(std::string& error);
    // Builds ImGui's font atlas into a texture (once, before ImGui's first frame).
    void makeFontTexture();
    // Draws `data` into the bound framebuffer, its coordinates scaled by `scale` to pixels.
    // Leaves blending and the scissor test off.
    void draw(const ImDrawData& data, float scaleX, float scaleY);

    // The draw calls of the last draw, and whether it sent its vertices.
    size_t drawCalls() const { return drawCalls_; }
    bool uploaded() const { return uploaded_; }

  private:
    // Whether this frame's draw data matches the vertices and indices already sent.
    bool sameAsSent(const ImDrawData& data) const;
    void send(const ImDrawData& data);
    // Indices [first, first + count) of the index buffer, drawn with one texture and clip box.
    struct Run {
        std::array<int, 4> box{};
        GLuint texture = 0;
        size_t first = 0, count = 0;
    };
    void flush(Run& run);

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
    GLint uProjection_ = -1, uTexture_ = -1;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    // What the buffers hold: every list's vertices, then every list's indices, back to back.
    std::vector<uint8_t> sentVertices_, sentIndices_;
    std::vector<size_t> listVertexStart_, listIndexStart_;
    float projection_[16] = {};
    std::vector<uint32_t> drawnIndices_;  // every list's, moved past the lists before it
    std::array<int, 4> scissor_{};
    GLuint boundTexture_ = 0;
    bool textureBound_ = false;
    size_t drawCalls_ = 0;
    bool uploaded_ = false;
};

}  // namespace spinville::runtime
