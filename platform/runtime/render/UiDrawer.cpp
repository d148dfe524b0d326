/*
 * Turns ImGui's draw lists into few OpenGL calls. Each draw compares the lists with the bytes kept
 * from the last upload and sends them again only on a difference, then walks the commands, joining
 * neighbours into a run that is flushed when the texture, clip box or index order breaks. The kept
 * list starts serve both the comparison and the finding of each command's indices, so they must
 * match what the buffers hold. A successful init comes before any drawing, with the GL context
 * current throughout.
 */
#include "platform/runtime/render/UiDrawer.h"

#include <imgui.h>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/runtime/render/GlObjects.h"

namespace spinville::runtime {

namespace {

// ImGui's own shaders for OpenGL ES 3.0, so that the UI looks the same to the pixel.
const char* kVertex = R"(#version 300 es
precision highp float;
layout (location = 0) in vec2 Position;
layout (location = 1) in vec2 UV;
layout (location = 2) in vec4 Color;
uniform mat4 ProjMtx;
out vec2 Frag_UV;
out vec4 Frag_Color;
void main()
{
    Frag_UV = UV;
    Frag_Color = Color;
    gl_Position = ProjMtx * vec4(Position.xy,0,1);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D Texture;
in vec2 Frag_UV;
in vec4 Frag_Color;
layout (location = 0) out vec4 Out_Color;
void main()
{
    Out_Color = Frag_Color * texture(Texture, Frag_UV.st);
}
)";

// Points the vertex layout at the vertices that start `firstVertex` bytes into the buffer.
void pointAttributes(size_t firstVertex) {
    // With a buffer bound, OpenGL takes this pointer as a byte offset into it, not as an address.
    auto at = [firstVertex](size_t field) {
        return reinterpret_cast<const void*>(firstVertex + field);
    };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, uv)));
    // GL_TRUE maps the colour bytes 0 to 255 onto 0 to 1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, col)));
}

// Grows a buffer bound at `target` to hold `bytes`, doubling.
void reserve(GLenum target, size_t bytes, size_t& capacity) {
    if (bytes <= capacity) return;
    // A capacity of 1000 bytes asked for 1200 becomes 2000; asked for 5000 it becomes 5000. The
    // new storage drops the old contents, so the caller has to write the whole buffer afterwards.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
}

}  // namespace

UiDrawer::~UiDrawer() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (program_) glDeleteProgram(program_);
}

bool UiDrawer::init(std::string& error) {
    program_ = linkProgram(kVertex, kFragment, error);
    // The program stays 0 after a failure, which makes draw return before it touches any GL state.
    if (!program_) {
        error = "the UI's " + error;
        return false;
    }
    uProjection_ = glGetUniformLocation(program_, "ProjMtx");
    uTexture_ = glGetUniformLocation(program_, "Texture");
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array records the index buffer binding and, through the attribute pointers, the
    // vertex buffer. Growing a buffer later keeps its name, so this setup is needed only once.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    pointAttributes(0);
    glBindVertexArray(0);
    return true;
}

void UiDrawer::makeFontTexture() {
    // A second call keeps the first texture, so the id given to ImGui stays valid.
    if (fontTexture_) return;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL name travels inside ImGui's texture id; draw casts it back for each command.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
}

// Compares vertices and indices only. Clip boxes and textures may differ, since draw reads the
// commands afresh each frame.
bool UiDrawer::sameAsSent(const ImDrawData& data) const {
    if (static_cast<size_t>(data.CmdListsCount) != listVertexStart_.size()) return false;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const size_t vertexBytes = static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        const size_t indexBytes = static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
        // A list ends where the next one starts, and the last ends with the stored bytes.
        const size_t vertexEnd =
            n + 1 < data.CmdListsCount ? listVertexStart_[n + 1] : sentVertices_.size();
        const size_t indexEnd =
            n + 1 < data.CmdListsCount ? listIndexStart_[n + 1] : sentIndices_.size();
        // Equal lengths are settled first so that memcmp stays inside both arrays. A vertex moved
        // from one list to the next also counts as a change, because it shifts the index bases.
        if (vertexEnd - listVertexStart_[n] != vertexBytes ||
            indexEnd - listIndexStart_[n] != indexBytes)
            return false;
        if (vertexBytes && std::memcmp(sentVertices_.data() + listVertexStart_[n],
                                       list.VtxBuffer.Data, vertexBytes))
            return false;
        if (indexBytes &&
            std::memcmp(sentIndices_.data() + listIndexStart_[n], list.IdxBuffer.Data, indexBytes))
            return false;
    }
    return true;
}

// Expects vao_ to be bound: the index buffer is reached through the vertex array's own binding.
void UiDrawer::send(const ImDrawData& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);  // the scene binds its own
    sentVertices_.clear();
    sentIndices_.clear();
    listVertexStart_.clear();
    listIndexStart_.clear();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        listVertexStart_.push_back(sentVertices_.size());
        listIndexStart_.push_back(sentIndices_.size());
        const auto* v = reinterpret_cast<const uint8_t*>(list.VtxBuffer.Data);
        const auto* i = reinterpret_cast<const uint8_t*>(list.IdxBuffer.Data);
        sentVertices_.insert(sentVertices_.end(), v,
                             v + static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        sentIndices_.insert(sentIndices_.end(), i,
                            i + static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    }
    reserve(GL_ARRAY_BUFFER, sentVertices_.size(), vertexCapacity_);
    if (!sentVertices_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sentVertices_.size()),
                        sentVertices_.data());
    // One index list for all the lists, each list's indices moved past the vertices before it,
    // so that commands of several lists in a row draw as one.
    drawnIndices_.clear();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Starts are kept in bytes, so dividing gives vertices: after a first list of 4 vertices,
        // index 0 of the second becomes 4. The sums are 32 bits wide because all lists together
        // can pass the range of a 16-bit ImDrawIdx.
        const auto base = static_cast<uint32_t>(listVertexStart_[n] / sizeof(ImDrawVert));
        for (int i = 0; i < list.IdxBuffer.Size; ++i)
            drawnIndices_.push_back(base + static_cast<uint32_t>(list.IdxBuffer[i]));
    }
    const size_t indexBytes = drawnIndices_.size() * sizeof(uint32_t);
    reserve(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indexCapacity_);
    if (indexBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        drawnIndices_.data());
}

void UiDrawer::flush(Run& run) {
    // An empty run costs nothing, and the count is zeroed after drawing, so callers may flush at
    // any break without drawing twice.
    if (!run.count) return;
    if (run.box != scissor_) {
        scissor_ = run.box;
        glScissor(run.box[0], run.box[1], run.box[2], run.box[3]);
    }
    // The flag is separate from the name so that the first run of a frame binds its texture even
    // if the name equals last frame's.
    if (!textureBound_ || run.texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        boundTexture_ = run.texture;
        textureBound_ = true;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.first * sizeof(uint32_t)));
    ++drawCalls_;
    run.count = 0;
}

void UiDrawer::draw(const ImDrawData& data, float scaleX, float scaleY) {
    drawCalls_ = 0;
    uploaded_ = false;
    // No run has a negative width, so this box differs from the first one and forces glScissor to
    // be called.
    scissor_ = {-1, -1, -1, -1};
    textureBound_ = false;
    const int width = static_cast<int>(data.DisplaySize.x * scaleX);
    const int height = static_cast<int>(data.DisplaySize.y * scaleY);
    if (width <= 0 || height <= 0 || !program_) return;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    // The projection is a uniform of the program, kept between frames: set when it changes.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column, it maps the display's left and right to -1 and 1, and its top and
    // bottom to 1 and -1. For 800 x 600 at the origin, point (400, 300) gives 400 * 2 / 800 - 1 =
    // 0 and 300 * -2 / 600 + 1 = 0, the centre.
    const float projection[16] = {
        2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1};
    // projection_ starts as zeros, which no real projection equals, so the first frame sets the
    // uniform.
    if (std::memcmp(projection, projection_, sizeof projection)) {
        std::memcpy(projection_, projection, sizeof projection);
        glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection_);
    }
    // Bound before send, whose index upload would otherwise go to another vertex array's buffer.
    glBindVertexArray(vao_);
    if (!sameAsSent(data)) {
        send(data);
        uploaded_ = true;
    }
    glActiveTexture(GL_TEXTURE0);

    // Commands in a row (across lists too) with the same texture and clip rectangle are one
    // draw: their indices follow one another in the index buffer.
    const ImVec2 offset = data.DisplayPos;
    Run run;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // The byte start divided by the source index size is also the position in the widened
        // list, which has one entry per source index.
        const size_t firstIndex = listIndexStart_[n] / sizeof(ImDrawIdx);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // What came before the callback must be on screen before it runs.
                // ImDrawCallback_ResetRenderState is a marker value and must not be called.
                flush(run);
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            const ImVec2 clipMin((cmd.ClipRect.x - offset.x) * scaleX,
                                 (cmd.ClipRect.y - offset.y) * scaleY);
            const ImVec2 clipMax((cmd.ClipRect.z - offset.x) * scaleX,
                                 (cmd.ClipRect.w - offset.y) * scaleY);
            // A clip box without area shows nothing, and glScissor rejects negative sizes.
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) {
                flush(run);
                continue;
            }
            Run next;
            // OpenGL counts scissor rows from the bottom: with a height of 600, a clip ending at y
            // = 100 starts at row 500.
            next.box = {static_cast<int>(clipMin.x), static_cast<int>(height - clipMax.y),
                        static_cast<int>(clipMax.x - clipMin.x),
                        static_cast<int>(clipMax.y - clipMin.y)};
            next.texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            next.first = firstIndex + cmd.IdxOffset;
            next.count = cmd.ElemCount;
            // Indices 0 to 5 followed by a command with first 6 and count 12 become one run of 18;
            // a gap would draw triangles that belong to a skipped command.
            if (run.count && run.box == next.box && run.texture == next.texture &&
                run.first + run.count == next.first) {
                run.count += next.count;
                continue;
            }
            flush(run);
            run = next;
        }
    }
    // The last run is still waiting when the loop ends.
    flush(run);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace spinville::runtime
