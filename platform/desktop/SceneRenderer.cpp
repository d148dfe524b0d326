/*
 * Turns the scene, its animation poses and its particles into two lists of world-space triangles,
 * one opaque and one see-through, and draws them over a sky gradient with OpenGL ES 3. A frame
 * runs in two steps: prepare() fixes the camera and fills the lists on the CPU, then draw()
 * uploads them and issues the draw calls with that same camera. init() must succeed first, and the
 * GL context must be current for it, for draw() and for the destructor. Since vertices are already
 * transformed and coloured, one shader program and one matrix serve the whole batch.
 */
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/Meshes.h"

namespace spinville::desktop {

namespace {

// ---- the look ---------------------------------------------------------------------------

constexpr glm::vec3 kSkyTop{0.42f, 0.66f, 0.92f};
// Shared by the clear colour, the lower end of the sky gradient and the distance haze, so that far
// ground fades into the sky without a visible edge.
constexpr glm::vec3 kSkyHorizon{0.86f, 0.93f, 0.98f};
constexpr glm::vec4 kGroundColor{0.80f, 0.76f, 0.66f, 1};  // the streets between the parcels
// A little below zero, so that surfaces lying at height 0 do not share a depth with the ground and
// flicker.
constexpr float kGroundY = -0.06f;
constexpr float kGroundHalfSize = 400.0f;

// Positions and normals arrive in world space, and the light is worked out per vertex. The normal
// is normalized here because append() leaves its length as the matrix made it. With the wrapped
// key light a face at a right angle to the light still gets 0.25 / 1.25 = 0.2 of it, and the light
// reaches zero at a dot product of -0.25.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
// A warm key light from above and behind the city camera's left, a cool fill light from the
// other side (the hamster room looks the other way), and a sky-and-ground ambient.
const vec3 kKeyDir = normalize(vec3(-0.45, 0.8, -0.4));
const vec3 kKeyColor = vec3(0.44, 0.40, 0.33);
const vec3 kFillDir = normalize(vec3(0.5, 0.35, 0.6));
const vec3 kFillColor = vec3(0.17, 0.19, 0.23);
const vec3 kSkyLight = vec3(0.72, 0.75, 0.82);
const vec3 kGroundLight = vec3(0.52, 0.49, 0.45);
void main() {
    vec3 n = normalize(aNormal);
    vec3 ambient = mix(kGroundLight, kSkyLight, 0.5 + 0.5 * n.y);
    // Wrapped diffuse: faces turned a little away still get some of the light.
    float key = max((dot(n, kKeyDir) + 0.25) / 1.25, 0.0);
    float fill = max(dot(n, kFillDir), 0.0);
    vColor = vec4(aColor.rgb * (ambient + kKeyColor * key + kFillColor * fill), aColor.a);
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Haze starts 60 units from the camera and is full at 260, where the colour is 85% horizon. At 160
// units fog is 0.5, which mixes in 42.5%.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    // Distance haze, per fragment: the ground's few triangles span hundreds of metres.
    float fog = clamp((distance(vWorld, uCameraPos) - 60.0) / 200.0, 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uSkyHorizon, fog * 0.85), vColor.a);
}
)";

// A triangle that covers the screen; the gradient runs from the horizon up.
const char* kSkyVertexShader = R"(#version 300 es
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// vHeight is 0 at the bottom edge of the screen and 1 at the top, so the gradient stays fixed to
// the screen however the camera turns.
const char* kSkyFragmentShader = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted;
// otherwise the caller owns the shader.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources, or returns 0 with `error` set and nothing left allocated.
GLuint link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Clamps first, since a colour outside 0 to 1 would not fit the byte; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

glm::vec4 toVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The six planes of the view volume, for culling by bounding sphere.
struct Frustum {
    glm::vec4 planes[6];
    // Takes the planes straight from the view-projection matrix: a point is inside when -w <= x,
    // y, z <= w in clip space, and each of these conditions is a sum or difference of two matrix
    // rows. The transpose is there because glm indexes columns, so t[3] is the fourth row.
    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the plane equation gives a distance in world units, which sees() can
        // compare with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // False only when the sphere lies wholly behind one plane. A sphere near a corner of the
    // volume may pass although it is outside; that costs some drawing but never drops a visible
    // object.
    bool sees(glm::vec3 center, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

Mesh makeGround() {
    Mesh m;
    constexpr float h = kGroundHalfSize;
    glm::vec3 n{0, 1, 0};
    glm::vec3 a{-h, 0, -h}, b{-h, 0, h}, c{h, 0, h}, d{h, 0, -h};
    // Two triangles wound so that their geometric normal points up like `n`; the reverse order
    // would be removed by the face culling in draw().
    for (glm::vec3 p : {a, b, c, a, c, d}) m.vertices.push_back({p, n, 0});
    // Covers the corners, which lie about 1.41 * h from the centre.
    m.radius = h * 1.5f;
    return m;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (program_) glDeleteProgram(program_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(2, vao_);
    glDeleteBuffers(2, vbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Links both programs, looks up their uniforms and sets up the vertex layouts. On a false return,
// whatever was already linked stays in the members for the destructor to delete.
bool SceneRenderer::init(std::string& error) {
    program_ = link(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    skyProgram_ = link(kSkyVertexShader, kSkyFragmentShader, error);
    if (!skyProgram_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uCameraPos_ = glGetUniformLocation(program_, "uCameraPos");
    uSkyTop_ = glGetUniformLocation(skyProgram_, "uSkyTop");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uSkyHorizon");
    glGenVertexArrays(2, vao_);
    glGenBuffers(2, vbo_);
    for (int i = 0; i < 2; ++i) {
        glBindVertexArray(vao_[i]);
        // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so
        // the buffer has to be bound before the pointers are set. Index 0 is the opaque batch and
        // 1 the see-through one.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_[i]);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        // Four bytes per colour, normalized, so that 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    // Stays without attributes: the sky shader computes its corners from gl_VertexID, but a vertex
    // array is bound for the draw all the same.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::append(std::vector<Vertex>& out, const Mesh& mesh, const glm::mat4& model,
                           const glm::vec4* slotColors) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // such as that of the flattened particle flakes.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // Converted once per mesh, then copied to the vertices by slot number.
    uint8_t colors[4][4];
    for (int s = 0; s < mesh.slotCount && s < 4; ++s)
        for (int k = 0; k < 4; ++k) colors[s][k] = toByte(slotColors[s][k]);
    size_t first = out.size();
    out.resize(first + mesh.vertices.size());
    // Taken after the resize, which may move the vector's storage.
    Vertex* v = out.data() + first;
    for (const MeshVertex& mv : mesh.vertices) {
        glm::vec3 p = glm::vec3(model * glm::vec4(mv.position, 1));
        glm::vec3 n = normalMatrix * mv.normal;
        v->position[0] = p.x;
        v->position[1] = p.y;
        v->position[2] = p.z;
        v->normal[0] = n.x;
        v->normal[1] = n.y;
        v->normal[2] = n.z;
        std::copy(colors[mv.slot], colors[mv.slot] + 4, v->color);
        ++v;
    }
}

// Rebuilds both triangle lists from scratch for the current camera; `aspect` is the width to
// height ratio the projection needs. Objects outside the view are left out before their vertices
// are transformed.
void SceneRenderer::prepare(const Scene& scene, const Animation& animation,
                            const Particles& particles, float aspect) {
    camera_ = cameraPose(scene.mainCamera());
    viewProj_ = projectionMatrix(camera_, aspect) * viewMatrix(camera_);
    Frustum frustum(viewProj_);
    // clear() keeps the vectors' memory, so frames of similar size need no new allocation.
    opaque_.clear();
    clear_.clear();
    drawnObjects_ = 0;

    // Built on the first call and reused; the ground is added without a visibility test.
    static const Mesh ground = makeGround();
    glm::vec4 groundColor[1] = {kGroundColor};
    append(opaque_, ground, glm::translate(glm::mat4(1), {0, kGroundY, 0}), groundColor);

    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        // Objects with an effect give the effect its colour; the pieces are drawn below.
        if (object.particles()) continue;
        const Mesh* mesh = primitiveMesh(entry.shape.kind);
        if (!mesh || !object.activeInHierarchy()) continue;
        // The pose is applied first, in the object's own space, and the world matrix then places
        // the result.
        glm::mat4 model = worldMatrix(object) * animation.pose(entry);
        glm::vec3 center = glm::vec3(model[3]);
        // The largest of the three axis scales, so that the sphere still encloses an unevenly
        // scaled mesh: scales of 1, 3 and 2 with a mesh radius of 0.5 give a radius of 1.5.
        float reach = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        if (!frustum.sees(center, mesh->radius * reach)) continue;

        glm::vec4 slotColors[4];
        const Renderer* renderer = object.renderer();
        bool seeThrough = false;
        // When there are fewer materials than slots the last one is repeated: with two materials,
        // slots 0, 1 and 2 use materials 0, 1 and 1. A missing material falls back to the shape's
        // own colour.
        for (int s = 0; s < mesh->slotCount; ++s) {
            const Material* m = nullptr;
            if (renderer && !renderer->materials.empty())
                m = renderer->materials[std::min<size_t>(s, renderer->materials.size() - 1)];
            slotColors[s] = m ? toVec(m->color) : toVec(entry.shape.color);
            // One see-through slot sends the whole mesh to the blended list. Alphas from 0.999 up
            // round to a full byte, so they count as opaque.
            seeThrough = seeThrough || slotColors[s].a < 0.999f;
        }
        append(seeThrough ? clear_ : opaque_, *mesh, model, slotColors);
        // Counts scene objects that passed the culling, without the ground and the particles.
        ++drawnObjects_;
    }

    const Mesh* flake = primitiveMesh("box");
    const Mesh* puff = primitiveMesh("sphere");
    for (const Particle& p : particles.pieces()) {
        // Share of the life that has passed; a piece with no lifetime counts as finished, which
        // also avoids dividing by zero.
        float t = p.life > 0 ? p.age / p.life : 1.0f;
        // Cubed so that a flake keeps its size for long and shrinks late: 0.875 of it is left at
        // half its life, about 0.27 at nine tenths.
        float shrink = 1.0f - t * t * t;
        glm::mat4 model = glm::translate(glm::mat4(1), p.position);
        glm::vec4 color = p.color;
        if (p.round) {
            // Round pieces grow from 0.6 to 1.4 times their size over their life while their alpha
            // falls to zero.
            model = glm::scale(model, glm::vec3(p.size * (0.6f + 0.8f * t)));
            color.a *= 1.0f - t;
        } else {
            model = glm::rotate(model, p.angle, p.spinAxis);
            // Applied to the vertices before the rotation, so the flake is flattened along its own
            // axes and then tumbles as a thin plate.
            model = glm::scale(model, glm::vec3(1.0f, 0.2f, 0.7f) * (p.size * shrink));
        }
        if (!frustum.sees(p.position, p.size * 2)) continue;
        append(color.a < 0.999f ? clear_ : opaque_, p.round ? *puff : *flake, model, &color);
    }
}

// `capacity` is the size of the buffer's storage in bytes and must stay paired with that buffer.
// Storage grows to at least double and never shrinks: from 1000 bytes, a need of 1100 allocates
// 2000 and a need of 5000 allocates 5000. The buffer keeps its name, so the vertex arrays stay
// valid.
void SceneRenderer::upload(GLuint buffer, const std::vector<Vertex>& vertices, size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    size_t bytes = vertices.size() * sizeof(Vertex);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

void SceneRenderer::drawBatch(GLuint vao, size_t count) {
    if (!count) return;
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// Draws what the last prepare() collected, in a fixed order: sky, opaque triangles, see-through
// triangles. The size is in pixels of the target.
void SceneRenderer::draw(int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so both are reset before it; otherwise
    // parts of the last frame could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(kSkyHorizon.r, kSkyHorizon.g, kSkyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Without the depth test the sky also writes no depth, so the scene drawn after it covers it
    // everywhere.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    glUniform3fv(uSkyTop_, 1, glm::value_ptr(kSkyTop));
    glUniform3fv(uSkyHorizon_, 1, glm::value_ptr(kSkyHorizon));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    upload(vbo_[0], opaque_, capacity_[0]);
    upload(vbo_[1], clear_, capacity_[1]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view flips z (the scene's axes are left-handed), so outer faces wind clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3fv(uCameraPos_, 1, glm::value_ptr(camera_.position));
    // Uniform locations belong to one program; uSkyHorizon_ is the sky program's and cannot be
    // used here.
    glUniform3fv(glGetUniformLocation(program_, "uSkyHorizon"), 1, glm::value_ptr(kSkyHorizon));
    // Opaque surfaces go first, so that their depth hides the see-through ones behind them.
    drawBatch(vao_[0], opaque_.size());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the depth buffer but do not write to it, so
    // one of them does not cut out another drawn later.
    glDepthMask(GL_FALSE);
    drawBatch(vao_[1], clear_.size());
    // Put back so that drawing after this starts with depth writes on, and without blending or
    // culling.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace spinville::desktop
