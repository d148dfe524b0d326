/*
 * Draws the scene in two steps a frame: prepare works out on the CPU what is seen and where it
 * goes, and draw sends what changed and issues the GL calls. Objects that look the same as in the
 * last frame keep their vertices in a resident part at the front of the buffer, and the others are
 * written again behind it. Whatever moves stays in mesh space and carries a pose number, so a
 * moving object costs a few texels of the pose texture instead of new vertices. Both steps share
 * cache_, the pose numbering and the index list, so prepare must run before draw, and init before
 * either. renderPicture uses the same program with a buffer set of its own.
 */
#include "platform/runtime/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/runtime/render/GlObjects.h"
#include "platform/runtime/render/Meshes.h"

namespace spinville::runtime {

namespace {

// ---- the look ---------------------------------------------------------------------------

constexpr glm::vec3 kSkyTop{0.42f, 0.66f, 0.92f};
// Also the clear colour and the colour of the haze, so distant ground fades into the sky without
// an edge.
constexpr glm::vec3 kSkyHorizon{0.86f, 0.93f, 0.98f};
constexpr glm::vec4 kGroundColor{0.55f, 0.76f, 0.29f, 1};  // the town's grass
// A little under zero, so a face lying at y = 0 does not compete with the ground for the same
// depth.
constexpr float kGroundY = -0.06f;
constexpr float kGroundHalfSize = 400.0f;
// Frames an object out of view keeps its resident vertices.
constexpr uint64_t kKeptFrames = 600;

// Lighting and haze are worked out here per vertex and only interpolated afterwards. Pose 0 means
// that the vertex is in the world already and no texel is fetched. In an instanced draw the pose
// bytes no longer name a pose: the third extra byte then tells whether the face takes the
// instance's colour. The haze starts 60 units from the camera and is full at 260; at 160 it is
// (160 - 60) / 200 = 0.5, which mixes in 0.425 of the horizon colour.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;  // baked ambient light, glow, pose (two bytes)
uniform mat4 uViewProj;
// Seven texels a pose: the rows of a world matrix, the rows of its normal matrix, a colour.
uniform highp sampler2D uPoses;
uniform int uFirstInstance;  // an instanced draw's first pose, or -1
uniform vec3 uCameraPos;
uniform vec3 uSkyHorizon;
out vec4 vColor;
// A warm key light from above and behind the city camera's left, a cool fill light from the
// other side (the hamster room looks the other way), and a sky-and-ground ambient.
const vec3 kKeyDir = normalize(vec3(-0.45, 0.8, -0.4));
const vec3 kKeyColor = vec3(0.44, 0.40, 0.33);
const vec3 kFillDir = normalize(vec3(0.5, 0.35, 0.6));
const vec3 kFillColor = vec3(0.17, 0.19, 0.23);
const vec3 kSkyLight = vec3(0.72, 0.75, 0.82);
const vec3 kGroundLight = vec3(0.52, 0.49, 0.45);
void main() {
    // A posed vertex is in its mesh's space and moves with its pose; the others are in the
    // world already.
    int pose = int(aExtra.z * 255.0 + 0.5) + 256 * int(aExtra.w * 255.0 + 0.5);
    vec4 base = aColor;
    if (uFirstInstance >= 0) {
        // An instance of a shape: its pose, and its colour where the shape takes it.
        pose = uFirstInstance + gl_InstanceID;
        if (aExtra.z > 0.0) base = aColor * texelFetch(uPoses, ivec2(6, pose), 0);
    }
    vec3 position = aPosition;
    vec3 normal = aNormal;
    if (pose > 0) {
        vec4 p = vec4(aPosition, 1.0);
        position = vec3(dot(texelFetch(uPoses, ivec2(0, pose), 0), p),
                        dot(texelFetch(uPoses, ivec2(1, pose), 0), p),
                        dot(texelFetch(uPoses, ivec2(2, pose), 0), p));
        normal = vec3(dot(texelFetch(uPoses, ivec2(3, pose), 0).xyz, aNormal),
                      dot(texelFetch(uPoses, ivec2(4, pose), 0).xyz, aNormal),
                      dot(texelFetch(uPoses, ivec2(5, pose), 0).xyz, aNormal));
    }
    vec3 n = normalize(normal);
    vec3 ambient = mix(kGroundLight, kSkyLight, 0.5 + 0.5 * n.y);
    // Wrapped diffuse: faces turned a little away still get some of the light.
    float key = max((dot(n, kKeyDir) + 0.25) / 1.25, 0.0);
    float fill = max(dot(n, kFillDir), 0.0);
    vec3 lit = base.rgb * (ambient * (0.55 + 0.45 * aExtra.x) + kKeyColor * key +
                             kFillColor * fill);
    // A glowing face (a lit window, a bulb) shows its own colour whatever the light.
    vec3 colour = mix(lit, base.rgb * 1.08, aExtra.y);
    // Distance haze, per vertex: the ground is a grid fine enough for it.
    float fog = clamp((distance(position, uCameraPos) - 60.0) / 200.0, 0.0, 1.0);
    vColor = vec4(mix(colour, uSkyHorizon, fog * 0.85), base.a);
    gl_Position = uViewProj * vec4(position, 1.0);
}
)";

// The colour arrives finished from the vertex shader, which keeps the work per pixel low.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// A triangle that covers the screen at the far plane, drawn after the scene so that only the
// pixels nothing covers are shaded; the gradient runs from the horizon up.
const char* kSkyVertexShader = R"(#version 300 es
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The triangle's corners lie at y = -1 and y = 3, which gives vHeight 0 and 2; the part on the
// screen runs from 0 at the bottom edge to 1 at the top.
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

// Rounds to the nearest byte, so 0.5 gives 128. The clamp keeps a colour above 1 from wrapping
// round to a dark one.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

glm::vec4 toVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The ground: a grid, so that the haze (worked out per vertex) fades it smoothly.
Mesh makeGround() {
    Mesh m;
    // 24 cells over 800 units make squares of about 33 units, and 24 * 24 * 6 = 3456 vertices.
    constexpr int cells = 24;
    constexpr float h = kGroundHalfSize, step = 2 * h / cells;
    glm::vec3 n{0, 1, 0};
    for (int i = 0; i < cells; ++i)
        for (int k = 0; k < cells; ++k) {
            float x0 = -h + step * i, z0 = -h + step * k, x1 = x0 + step, z1 = z0 + step;
            glm::vec3 a{x0, 0, z0}, b{x0, 0, z1}, c{x1, 0, z1}, d{x1, 0, z0};
            // Both triangles run clockwise seen from above, which is the front face in draw; in
            // the other order the ground would be culled.
            for (glm::vec3 p : {a, b, c, a, c, d}) m.vertices.push_back({p, n});
        }
    // The corners are 1.41 half sizes from the middle, so 1.5 encloses them.
    m.radius = h * 1.5f;
    buildIndices(m);
    return m;
}

}  // namespace

// The six planes of the view volume, for culling by bounding sphere.
struct SceneRenderer::Frustum {
    // Each plane holds a unit normal pointing into the view in xyz and its offset in w.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // GLM stores columns, so the transpose makes t[i] row i. A point is inside when -w <= x <=
        // w in clip space, and the same for y and z; each sum or difference of rows is one of
        // these conditions written as a plane in world space.
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the plane equation gives a distance in world units, which sees can
        // compare with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // A sphere is rejected when it lies wholly behind one plane: with radius 5, a centre 3 units
    // outside is kept and one 6 units outside is not. A sphere near a corner of the view may pass
    // although it is out of sight, which costs some drawing but loses nothing.
    bool sees(glm::vec3 center, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

// The GL context that the objects were made in must be current. The textures that renderPicture
// returned are deleted here too, so their users must not outlive the renderer.
SceneRenderer::~SceneRenderer() {
    if (program_) glDeleteProgram(program_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(2, vao_);
    glDeleteBuffers(2, vbo_);
    glDeleteBuffers(2, ebo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (poseTexture_) glDeleteTextures(1, &poseTexture_);
    if (!pictures_.empty())
        glDeleteTextures(static_cast<GLsizei>(pictures_.size()), pictures_.data());
}

// Needs a current GL context. When a program does not link it returns false at once with `error`
// handed to linkProgram; a first program that did link is left for the destructor.
bool SceneRenderer::init(std::string& error) {
    program_ = linkProgram(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    skyProgram_ = linkProgram(kSkyVertexShader, kSkyFragmentShader, error);
    if (!skyProgram_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uCameraPos_ = glGetUniformLocation(program_, "uCameraPos");
    uFogColour_ = glGetUniformLocation(program_, "uSkyHorizon");
    uSkyTop_ = glGetUniformLocation(skyProgram_, "uSkyTop");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uSkyHorizon");
    glGenVertexArrays(2, vao_);
    glGenBuffers(2, vbo_);
    glGenBuffers(2, ebo_);
    // Set 0 holds the scene and set 1 the pictures. A vertex array records its element buffer and,
    // for each attribute, the array buffer bound at that moment, so both buffers are bound before
    // the attributes are pointed.
    for (int i = 0; i < 2; ++i) {
        glBindVertexArray(vao_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_[i]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_[i]);
        pointSceneVertexAttributes();
    }
    particles_.init();
    glGenVertexArrays(1, &skyVao_);
    // Unbound, so that a later element buffer binding does not change the last vertex array.
    glBindVertexArray(0);
    glGenTextures(1, &poseTexture_);
    glActiveTexture(GL_TEXTURE0 + kPoseUnit);
    glBindTexture(GL_TEXTURE_2D, poseTexture_);
    // Float texels are read whole (texelFetch), never filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // OpenGL ES 3.0 cannot filter 32-bit float textures, and this one has a single level: with
    // linear filters or the default mipmapped one it would count as incomplete and the poses could
    // not be read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    // The colours the look never changes, set once.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uPoses"), kPoseUnit);
    uFirstInstance_ = glGetUniformLocation(program_, "uFirstInstance");
    // The scene's own draws need -1, which makes the shader take the pose from the vertex bytes.
    // With 0 or more it would take gl_InstanceID as the pose.
    glUniform1i(uFirstInstance_, -1);
    glUniform3fv(uFogColour_, 1, glm::value_ptr(kSkyHorizon));
    glUseProgram(skyProgram_);
    glUniform3fv(uSkyTop_, 1, glm::value_ptr(kSkyTop));
    glUniform3fv(uSkyHorizon_, 1, glm::value_ptr(kSkyHorizon));
    glUseProgram(0);
    return true;
}

namespace {

// The unbuilt look of a modelled building: its own colours washed to a grey beige.
void unbuilt(uint8_t* c) {
    // The brightness of the colour, with green weighing most. For 200, 100, 50 it is 124.5, and
    // the mix below gives 174, 168, 158. The result cannot pass 232, so it needs no clamp; alpha
    // is left alone.
    float grey = 0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    constexpr float beige[3] = {214, 204, 186};
    for (int k = 0; k < 3; ++k)
        c[k] = static_cast<uint8_t>(std::lround(0.55f * beige[k] + 0.45f * grey));
}

// The world matrix without its scale: where a model in metres is drawn.
glm::mat4 withoutScale(const glm::mat4& m) {
    glm::mat4 r = m;
    for (int i = 0; i < 3; ++i) {
        float len = glm::length(glm::vec3(m[i]));
        // Dividing by the length keeps the axis direction, a mirrored one included. An axis scaled
        // to nothing stays as it is, since it has no length to divide by. The fourth column, the
        // position, is copied unchanged.
        if (len > 1e-9f) r[i] = m[i] / len;
    }
    return r;
}

}  // namespace

// Moves the vertices [uniqueFirst, uniqueLast) of mesh.unique into the world on the CPU and
// appends them with pose 0. layPiece uses it for the parts that stand still, and append for a
// whole picture, where the moving parts are frozen at look.phase.
void SceneRenderer::appendVertices(std::vector<Vertex>& out, const Mesh& mesh,
                                   const glm::mat4& model, const glm::vec4* slotColors,
                                   const Look& look, size_t uniqueFirst, size_t uniqueLast) {
    if (look.last <= look.first || uniqueLast <= uniqueFirst) return;
    // The inverse transpose keeps normals at right angles to their faces under uneven scales. It
    // does not keep their length; the vertex shader normalizes them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    uint8_t colors[4][4];
    for (int s = 0; s < mesh.slotCount && s < 4; ++s)
        for (int k = 0; k < 4; ++k) colors[s][k] = toByte(slotColors[s][k]);
    // One matrix per moving part, posed at the animator's phase.
    constexpr size_t kMaxParts = 8;
    // Entry 0 is the body and entry i + 1 is part i, so a vertex's part number, which counts from
    // 1, is used directly as the index.
    glm::mat4 partModel[kMaxParts + 1];
    glm::mat3 partNormal[kMaxParts + 1];
    // Only a run with moving vertices needs their poses.
    size_t parts =
        uniqueLast > uniqueRun(mesh, look).moving ? std::min(mesh.parts.size(), kMaxParts) : 0;
    partModel[0] = model;
    partNormal[0] = normalMatrix;
    for (size_t i = 0; i < parts; ++i) {
        // The part's pose stands on the right: it moves the part within the mesh before the model
        // places the whole.
        partModel[i + 1] = model * partPose(mesh.parts[i], look.phase);
        partNormal[i + 1] = glm::transpose(glm::inverse(glm::mat3(partModel[i + 1])));
    }
    size_t base = out.size();
    out.resize(base + (uniqueLast - uniqueFirst));
    // Taken after the resize, which may move the storage.
    Vertex* v = out.data() + base;
    for (size_t i = uniqueFirst; i < uniqueLast; ++i) {
        const MeshVertex& mv = mesh.unique[i];
        // A part without a matrix here follows the body: with eight matrices, a vertex of part 9
        // stands still with it.
        size_t part = mv.part <= parts ? mv.part : 0;
        glm::vec3 p = glm::vec3(partModel[part] * glm::vec4(mv.position, 1));
        glm::vec3 n = partNormal[part] * mv.normal;
        v->position[0] = p.x;
        v->position[1] = p.y;
        v->position[2] = p.z;
        v->normal[0] = n.x;
        v->normal[1] = n.y;
        v->normal[2] = n.z;
        paint(*v++, mv, colors, look.grey, 0);
    }
}

// Copies the vertices as they are in the mesh and gives each the number of the pose that will
// place it. They stay valid while the object moves, because only the pose row changes.
void SceneRenderer::appendPosedVertices(std::vector<Vertex>& out, const Mesh& mesh,
                                        const glm::vec4* slotColors, const Look& look,
                                        size_t uniqueFirst, size_t uniqueLast, uint32_t bodyPose,
                                        uint32_t firstPartPose) {
    if (look.last <= look.first || uniqueLast <= uniqueFirst) return;
    uint8_t colors[4][4];
    for (int s = 0; s < mesh.slotCount && s < 4; ++s)
        for (int k = 0; k < 4; ++k) colors[s][k] = toByte(slotColors[s][k]);
    size_t base = out.size();
    out.resize(base + (uniqueLast - uniqueFirst));
    Vertex* v = out.data() + base;
    for (size_t i = uniqueFirst; i < uniqueLast; ++i) {
        const MeshVertex& mv = mesh.unique[i];
        std::copy(&mv.position.x, &mv.position.x + 3, v->position);
        std::copy(&mv.normal.x, &mv.normal.x + 3, v->normal);
        // Parts count from 1. With firstPartPose 12, a vertex of part 3 gets pose 14, and a vertex
        // of part 0 gets bodyPose.
        const bool moves = mv.part >= 1 && mv.part <= mesh.parts.size();
        paint(*v++, mv, colors, look.grey, moves ? firstPartPose + mv.part - 1 : bodyPose);
    }
}

// Fills in the colour and the four extra bytes of a vertex; position and normal are the caller's
// work.
void SceneRenderer::paint(Vertex& v, const MeshVertex& mv, const uint8_t (*colors)[4], bool grey,
                          uint32_t pose) {
    if (mv.slot == kOwnColour) {
        std::copy(mv.color, mv.color + 4, v.color);
    } else {
        // Four slot colours are held, so a higher slot shares the last one.
        const uint8_t* c = colors[std::min<int>(mv.slot, 3)];
        std::copy(c, c + 4, v.color);
        // The more transparent of the two wins: an opaque slot colour of 255 on a pane of 120
        // leaves 120.
        v.color[3] = std::min(v.color[3], mv.color[3]);
    }
    v.extra[0] = mv.shade;
    v.extra[1] = mv.glow;
    // Low byte first, then the high byte, as the vertex shader puts them together: pose 300 is
    // stored as 44 and 1, and 44 + 256 * 1 is 300 again. Two bytes reach up to pose 65535.
    v.extra[2] = static_cast<uint8_t>(pose & 0xff);
    v.extra[3] = static_cast<uint8_t>(pose >> 8);
    // Done last, so that it washes the colour chosen above; the glow goes too, or the lit windows
    // of an unbuilt house would keep shining.
    if (grey) {
        unbuilt(v.color);
        v.extra[1] = 0;
    }
}

// The range of the triangle list is solid or see-through as a whole, and so is the run of
// unique vertices it uses.
SceneRenderer::Run SceneRenderer::uniqueRun(const Mesh& mesh, const Look& look) {
    // Turns a range of the triangle list into the run of unique vertices it uses, with the moving
    // ones at its end. With 100 unique vertices, a split at 80 and moving ones from 70 and 95, the
    // solid range gives 0, 70, 80 and the see-through one 80, 95, 100. A range over the whole list
    // gives a run over all the vertices.
    const bool solid = look.first == 0;
    size_t first = solid ? 0 : mesh.uniqueSplit;
    size_t last = look.last >= mesh.vertices.size() ? mesh.unique.size() : mesh.uniqueSplit;
    // The clamp keeps first <= moving <= last; the callers subtract these unsigned numbers from
    // each other and would wrap round otherwise.
    size_t moving = std::clamp(mesh.movingFrom[solid ? 0 : 1], first, last);
    return {first, moving, last};
}

// Writes the triangles of one piece as places in the vertex buffer. It must use the same run that
// layPiece laid, or the indices would point at other vertices.
void SceneRenderer::appendIndices(std::vector<uint32_t>& out, const Mesh& mesh, const Look& look,
                                  size_t fixedBase, size_t movingBase) {
    if (look.last <= look.first) return;
    const Run run = uniqueRun(mesh, look);
    size_t first = out.size();
    out.resize(first + (look.last - look.first));
    uint32_t* index = out.data() + first;
    for (size_t i = look.first; i < look.last; ++i) {
        // With the run 80, 95, 100 and bases 1000 and 1015, vertex 82 becomes 1002 and vertex 97
        // becomes 1017.
        const size_t u = mesh.indices[i];
        *index++ = static_cast<uint32_t>(u < run.moving ? fixedBase + (u - run.first)
                                                        : movingBase + (u - run.moving));
    }
}

void SceneRenderer::append(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices,
                           size_t baseOffset, const Mesh& mesh, const glm::mat4& model,
                           const glm::vec4* slotColors, const Look& look) {
    const Run run = uniqueRun(mesh, look);
    // Taken before the vertices are appended, while the size is still the place of the first new
    // one.
    const size_t base = baseOffset + vertices.size();
    appendVertices(vertices, mesh, model, slotColors, look, run.first, run.last);
    appendIndices(indices, mesh, look, base, base + (run.moving - run.first));
}

// Decides whether the vertices made for the other item can serve this one. The animator's phase is
// left out because it reaches the screen through the poses, and the distance because it affects
// just the order of drawing.
bool SceneRenderer::Item::sameLook(const Item& other) const {
    if (mesh != other.mesh || posed != other.posed || look.grey != other.look.grey ||
        seeThrough != other.seeThrough)
        return false;
    // A posed object and the moving parts are posed again every frame, wherever they are.
    if (!posed && model != other.model) return false;
    // The meshes are known to be equal here, so one slot count holds for both.
    for (int s = 0; s < mesh->slotCount && s < 4; ++s)
        if (slotColors[s] != other.slotColors[s]) return false;
    return true;
}

int SceneRenderer::Item::pieces(Look out[2], bool into[2]) const {
    // An object draws its triangles up to the see-through ones (all of a primitive's), into the
    // see-through batch when a colour is see-through; a model's see-through panes after them.
    out[0] = out[1] = look;
    // With 360 triangle vertices and see-through ones from 300, a model gives the ranges 0 to 300
    // and 300 to 360. Either may be empty, which the code that lays and indexes them must allow
    // for.
    out[0].last = mesh->model ? mesh->firstSeeThrough : mesh->vertices.size();
    into[0] = seeThrough;
    if (!mesh->model) return 1;
    out[1].first = mesh->firstSeeThrough;
    out[1].last = mesh->vertices.size();
    into[1] = true;
    return 2;
}

// Fills the frame's lists for draw: it places, culls and colours the objects, sorts them, and then
// lays out vertices, indices and poses. The camera is copied, so draw uses the same view that the
// culling used.
void SceneRenderer::prepare(const Scene& scene, const CameraPose& camera, const ModelShelf& models,
                            const Animation& animation, const Particles& particles, float aspect) {
    camera_ = camera;
    viewProj_ = projectionMatrix(camera_, aspect) * viewMatrix(camera_);
    const Frustum frustum(viewProj_);
    drawnObjects_ = 0;

    items_.clear();

    for (const SceneObject& entry : scene.objects()) {
        GameObject& object = *entry.object;
        // Objects with an effect give the effect its colour; the pieces are drawn below.
        if (object.particles()) continue;
        if (!object.activeInHierarchy()) continue;
        const std::string_view chosen = modelOf_ ? modelOf_(entry) : std::string_view();
        // The model chosen by modelOf_ goes before the shape's own model, and a primitive is used
        // when neither is named. A named model that is not found is not replaced by a primitive;
        // the object is skipped.
        const Mesh* mesh = !chosen.empty()             ? models.find(chosen)
                           : entry.shape.model.empty() ? primitiveMesh(entry.shape.kind)
                                                       : models.find(entry.shape.model);
        if (!mesh) continue;
        glm::mat4 world = worldMatrix(object);
        glm::mat4 model;
        // The point a press squashes toward: the bottom of what is drawn.
        glm::vec3 base{0, -0.5f, 0};
        // A model built in metres would be stretched by the object's scale, so the scale is
        // dropped unless the mesh asks to keep it.
        if (mesh->model && !mesh->keepsScale) {
            model = withoutScale(world);
            // The object's position is the middle of a unit-high shape, while such a model has its
            // origin at its foot. With a world height of 4 the model goes down 2, along the
            // object's own up axis.
            if (mesh->standsOnBase)
                model = glm::translate(model, {0, -0.5f * glm::length(glm::vec3(world[1])), 0});
            base = mesh->standsOnBase ? glm::vec3(0) : glm::vec3(0, -0.5f, 0);
            // With the motion "parts" the body stands still, and writePoses moves the parts by the
            // phase instead.
            if (entry.motion != "parts") model = model * animation.pose(entry);
        } else {
            model = world * animation.pose(entry);
        }
        // A negative value means that no press is running.
        float pressed = animation.pressedFor(object);
        if (pressed >= 0) model = model * pressPose(pressed, base);
        // Whether the whole object moves with its animator or a press, frame after frame.
        const bool posed =
            pressed >= 0 || (object.animator() && !entry.motion.empty() && entry.motion != "parts");
        // The sphere is taken from the final matrix, after motion and press. The longest axis
        // scales it: a radius of 1.5 under scales 2, 1 and 3 reaches 4.5.
        glm::vec3 center = glm::vec3(model[3]);
        float reach = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        if (!frustum.sees(center, mesh->radius * reach)) continue;

        Item item;
        const Renderer* renderer = object.renderer();
        bool seeThrough = false;
        for (int s = 0; s < mesh->slotCount && s < 4; ++s) {
            // When a renderer has fewer materials than the mesh has slots, the last one serves the
            // rest: two materials over four slots are used as 0, 1, 1, 1. Without materials the
            // shape's own colour fills the slots.
            const Material* m = nullptr;
            if (renderer && !renderer->materials.empty())
                m = renderer->materials[std::min<size_t>(s, renderer->materials.size() - 1)];
            item.slotColors[s] = m ? toVec(m->color) : toVec(entry.shape.color);
            // One see-through slot is enough to move the object's whole first piece to the
            // see-through triangles.
            seeThrough = seeThrough || item.slotColors[s].a < 0.999f;
        }
        // The address identifies the object in cache_ from frame to frame; scenery and the ground
        // use theirs in the same way.
        item.key = &object;
        item.mesh = mesh;
        item.model = model;
        item.posed = posed;
        item.seeThrough = seeThrough;
        item.distance = glm::distance(center, camera_.position);
        item.look.phase = animation.phase(object);
        // Grey applies to a paintable mesh whose shape names a paintedWhile object, for as long as
        // that object is inactive.
        item.look.grey = mesh->paintable && entry.shape.paintedWhile &&
                         !entry.shape.paintedWhile->activeInHierarchy();
        items_.push_back(item);
        ++drawnObjects_;
    }
    for (const Scenery& piece : scenery_) {
        const Mesh* mesh = models.find(piece.model);
        if (!mesh) continue;
        glm::vec3 center = glm::vec3(piece.place[3]);
        // The first axis stands for the scale of all three, so a piece of scenery is expected to
        // be scaled evenly.
        if (!frustum.sees(center, mesh->radius * glm::length(glm::vec3(piece.place[0])))) continue;
        Item item;
        item.key = &piece;
        item.mesh = mesh;
        item.model = piece.place;
        std::fill(item.slotColors, item.slotColors + 4, glm::vec4(1));
        item.seeThrough = false;
        item.distance = glm::distance(center, camera_.position);
        items_.push_back(item);
        ++drawnObjects_;
    }
    // Nearest first, so that the depth test spares the software renderer the hidden pixels;
    // the ground, which lies under everything, last.
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    // Made once and kept, so its address stays a steady key and its vertices can become resident
    // like those of other objects.
    static const Mesh ground = makeGround();
    Item groundItem;
    groundItem.key = &ground;
    groundItem.mesh = &ground;
    groundItem.model = glm::translate(glm::mat4(1), {0, kGroundY, 0});
    groundItem.slotColors[0] = kGroundColor;
    // Added after the sort and without a culling test, so its distance is not needed and it is
    // present in each frame.
    items_.push_back(groundItem);

    // settle comes first: it fills itemCache_ and fixes the size of the resident part, and
    // appendItems numbers its vertices and poses from there.
    settle();
    dynamic_.clear();
    drawnVertices_ = 0;
    appendItems();
    // The particles' poses follow the objects' in the same texture, so they can be numbered only
    // when poseCount_ already includes every object.
    poseCount_ += particles_.prepare(
        particles, models,
        [&frustum](glm::vec3 centre, float radius) { return frustum.sees(centre, radius); },
        poseData_, poseCount_);
    drawnVertices_ += particles_.vertexCount();
}

// The objects' vertices that are not resident (all of a changed object's, the moving parts of
// a settled one) go into the frame's dynamic part. Their triangles' indices stay as they were
// while every object keeps the same place in the buffer, which is most frames.
void SceneRenderer::appendItems() {
    // Dynamic vertices lie behind the resident ones in the buffer: with 5000 resident and 120
    // dynamic already laid, the next piece starts at 5120.
    const size_t residentCount = resident_.size();
    layout_.clear();
    poseCount_ = residentPoses_;
    for (size_t n = 0; n < items_.size(); ++n) {
        const Item& item = items_[n];
        const Cached& cached = *itemCache_[n];
        Poses poses = cached.poses;
        // A resident object keeps the pose numbers written into its vertices; the others get new
        // ones after these in each frame.
        if (!cached.resident) poses = takePoses(item, poseCount_);
        Look look[2];
        bool seeThrough[2];
        const int pieces = item.pieces(look, seeThrough);
        for (int k = 0; k < pieces; ++k) {
            if (look[k].last <= look[k].first) continue;
            const Run run = uniqueRun(*item.mesh, look[k]);
            const size_t fixedBase = cached.resident
                                         ? cached.base[k]
                                         : layPiece(dynamic_, residentCount, item, look[k], poses);
            const size_t movingBase = fixedBase + (run.moving - run.first);
            layout_.insert(layout_.end(),
                           {reinterpret_cast<uintptr_t>(item.mesh), fixedBase, movingBase,
                            look[k].first, look[k].last, seeThrough[k] ? 1u : 0u});
            drawnVertices_ += run.last - run.first;
        }
        // Written for resident objects too: their vertices stay, and the matrices are what moves
        // them.
        writePoses(item, poses);
    }
    // The words hold everything that the indices depend on: mesh, bases, range and batch. A new
    // colour or matrix changes none of them, so the old index list still fits.
    if (layout_ == indexedLayout_) return;
    indexedLayout_.swap(layout_);
    std::vector<uint32_t> opaque;
    itemIndices_.clear();
    for (size_t at = 0; at < indexedLayout_.size(); at += kLayoutWords) {
        const uintptr_t* piece = &indexedLayout_[at];
        Look look;
        look.first = piece[3];
        look.last = piece[4];
        // The see-through triangles go straight into the list and the solid ones wait, because
        // they are appended behind them. draw relies on this order, with itemClearCount_ as the
        // border.
        appendIndices(piece[5] ? itemIndices_ : opaque, *reinterpret_cast<const Mesh*>(piece[0]),
                      look, piece[1], piece[2]);
    }
    itemClearCount_ = itemIndices_.size();
    itemIndices_.insert(itemIndices_.end(), opaque.begin(), opaque.end());
    itemIndicesSent_ = false;
}

// An object whose look is the same as in the frame before has settled: its vertices are kept
// in the resident part of the vertex buffer, made and sent once. The resident part is made
// again whenever an object settles that is not in it (a building opened or painted, a press
// over, an object that came into view).
void SceneRenderer::settle() {
    bool remake = false;
    itemCache_.clear();
    for (Item& item : items_) {
        // itemCache_ keeps pointers to these entries until appendItems has used them, so cache_
        // must not move its entries when others are added or erased.
        Cached& cached = cache_[item.key];
        itemCache_.push_back(&cached);
        // Compared before the new item overwrites the old one. An object seen for the first time
        // is not settled, so it is dynamic for one frame and can become resident in the next.
        cached.settled = cached.known && cached.item.sameLook(item);
        // Its old vertices remain in the resident part, unused by any index, until that part is
        // made again.
        if (!cached.settled) cached.resident = false;
        cached.known = true;
        cached.item = item;
        cached.seen = frame_;
        remake = remake || (cached.settled && !cached.resident);
    }
    // From here on, an entry seen in this frame has seen + 1 == frame_, which the loop below
    // tests; such entries are far too recent for the erasing.
    ++frame_;
    if (!remake) return;
    // An object out of view stays resident for a while: walkers stroll out and back in.
    std::erase_if(cache_,
                  [this](const auto& entry) { return entry.second.seen + kKeptFrames < frame_; });
    resident_.clear();
    residentPoses_ = 1;  // pose 0: in the world already
    for (auto& [key, cached] : cache_) {
        const bool visible = cached.seen + 1 == frame_;
        // Objects out of view are laid again if they were resident, so they can return without
        // another remake. A dynamic one joins when it is both visible and settled.
        if (!cached.resident && !(visible && cached.settled)) continue;
        // Poses and bases are given out afresh, because each depends on the objects laid before it
        // in this pass.
        cached.poses = takePoses(cached.item, residentPoses_);
        Look look[2];
        bool seeThrough[2];
        const int pieces = cached.item.pieces(look, seeThrough);
        for (int k = 0; k < pieces; ++k)
            cached.base[k] = layPiece(resident_, 0, cached.item, look[k], cached.poses);
        cached.resident = true;
    }
    residentSent_ = false;
}

// Reserves pose numbers in a row: from 7, a posed object with three parts gets 7 for its body and
// 8 to 10 for its parts, and the next number is 11.
SceneRenderer::Poses SceneRenderer::takePoses(const Item& item, uint32_t& next) {
    Poses poses;
    const uint32_t parts = static_cast<uint32_t>(item.mesh->parts.size());
    if (item.posed) poses.body = next++;
    poses.firstPart = next;
    next += parts;
    return poses;
}

// Lays the fixed run and the moving run one after the other and returns the place of the first, so
// the moving one starts at that place plus run.moving - run.first.
size_t SceneRenderer::layPiece(std::vector<Vertex>& out, size_t baseOffset, const Item& item,
                               const Look& look, const Poses& poses) {
    const Run run = uniqueRun(*item.mesh, look);
    const size_t base = baseOffset + out.size();
    if (poses.body)
        appendPosedVertices(out, *item.mesh, item.slotColors, look, run.first, run.moving,
                            poses.body, poses.firstPart);
    else
        appendVertices(out, *item.mesh, item.model, item.slotColors, look, run.first, run.moving);
    // Moving parts are posed even when the body stands in the world already; this lets an object
    // with turning parts settle.
    appendPosedVertices(out, *item.mesh, item.slotColors, look, run.moving, run.last, poses.body,
                        poses.firstPart);
    return base;
}

void SceneRenderer::writePoses(const Item& item, const Poses& poses) {
    const size_t parts = item.mesh->parts.size();
    if (!poses.body && !parts) return;
    // poseCount_ already includes this object's numbers, so the rows reach far enough for the
    // writes below. The array grows and is not shrunk.
    const size_t rows = std::max<size_t>(poseCount_, 1);
    if (poseData_.size() < rows * kPoseFloats) poseData_.resize(rows * kPoseFloats);
    if (poses.body) writePose(poses.body, item.model);
    for (size_t i = 0; i < parts; ++i)
        writePose(poses.firstPart + i, item.model * partPose(item.mesh->parts[i], item.look.phase));
}

void SceneRenderer::writePose(size_t pose, const glm::mat4& model) {
    // The qualifier picks the free function of the namespace; without it the member would hide it.
    runtime::writePose(&poseData_[pose * kPoseFloats], model);
}

// Draws the solid part of a mesh into a square texture with a transparent background. Returns 0
// when there is nothing solid or the target cannot be made; otherwise the texture belongs to the
// renderer and the caller must not delete it. It needs init first and leaves framebuffer 0 bound.
GLuint SceneRenderer::renderPicture(const Mesh& mesh, int size) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < mesh.firstSeeThrough; ++i) {
        lo = glm::min(lo, mesh.vertices[i].position);
        hi = glm::max(hi, mesh.vertices[i].position);
    }
    // Without vertices lo and hi still hold their inverted start values, so nothing may be
    // computed from them.
    if (mesh.firstSeeThrough == 0) return 0;
    glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = glm::length(hi - lo) * 0.5f;
    CameraPose pose;
    pose.fovYDegrees = 30;
    glm::vec3 toCamera = glm::normalize(glm::vec3(0.55f, 0.5f, -1.0f));
    // A sphere just fits a view of 30 degrees at radius / sin(15), about 3.86 radii. The factor
    // 0.92 brings the camera to about 3.55, since a mesh seldom fills the sphere around its box.
    pose.position = centre + toCamera * (radius / std::sin(glm::radians(15.0f)) * 0.92f);
    pose.rotation = glm::quatLookAtLH(-toCamera, glm::vec3(0, 1, 0));
    pose.nearPlane = 0.1f;
    // The far side of the sphere is about 4.55 radii away, well inside this.
    pose.farPlane = radius * 8 + 10;
    glm::mat4 viewProj = projectionMatrix(pose, 1.0f) * viewMatrix(pose);

    Batch picture;
    glm::vec4 white[4] = {glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)};
    Look look;
    look.last = mesh.firstSeeThrough;
    append(picture.vertices, picture.indices, 0, mesh, glm::mat4(1), white, look);

    RenderTarget target;
    bool complete = makeRenderTarget(size, size, GL_DEPTH_COMPONENT16, target);
    if (complete) {
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(program_);
        glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(uCameraPos_, 1, glm::value_ptr(pose.position));
        // The program is shared with draw, which skips uniforms it believes are set. Recording the
        // picture's camera makes it send the scene's own again.
        sentViewProj_ = viewProj;
        sentCameraPos_ = pose.position;
        // Set 1 leaves the resident vertices of the scene in set 0 untouched.
        upload(1, picture);
        drawBatch(1, picture.indices.size());
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Taking the texture out of the target leaves a zero there, so the release does not delete it.
    const GLuint texture = complete ? std::exchange(target.color, 0) : 0;
    releaseRenderTarget(target);  // the picture's texture stays
    if (texture) pictures_.push_back(texture);
    return texture;
}

// Sends a whole batch from the start of the set's buffers, replacing what was there.
void SceneRenderer::upload(int which, const Batch& batch) {
    glBindVertexArray(vao_[which]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[which]);
    size_t bytes = batch.vertices.size() * sizeof(Vertex);
    if (bytes > capacity_[which]) {
        // Growing at least to double keeps reallocations rare: a buffer of 1000 bytes that needs
        // 1200 becomes 2000.
        capacity_[which] = std::max(bytes, capacity_[which] * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_[which]), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_[which]);
    bytes = batch.indices.size() * sizeof(uint32_t);
    if (bytes > indexCapacity_[which]) {
        indexCapacity_[which] = std::max(bytes, indexCapacity_[which] * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_[which]),
                     nullptr, GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                        batch.indices.data());
}

void SceneRenderer::drawBatch(int which, size_t count) {
    if (!count) return;
    ++drawCalls_;
    glBindVertexArray(vao_[which]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr);
}

// Brings the GPU's copy up to date: resident vertices when they were remade, dynamic ones each
// frame, poses and indices when they differ. It leaves vertex array 0 bound, which the first
// drawRange needs.
void SceneRenderer::sendFrame() {
    glBindVertexArray(vao_[0]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[0]);
    const size_t residentBytes = resident_.size() * sizeof(Vertex);
    const size_t bytes = residentBytes + dynamic_.size() * sizeof(Vertex);
    if (bytes > capacity_[0]) {
        capacity_[0] = std::max(bytes, capacity_[0] * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_[0]), nullptr,
                     GL_DYNAMIC_DRAW);
        // New storage has lost the old contents, so the resident vertices must be sent again even
        // if they did not change.
        residentSent_ = false;
    }
    if (!residentSent_ && residentBytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(residentBytes),
                        resident_.data());
    residentSent_ = true;
    if (bytes > residentBytes)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(residentBytes),
                        static_cast<GLsizeiptr>(bytes - residentBytes), dynamic_.data());
    // Before the early return below: poses may change in a frame whose indices do not.
    sendPoses();
    // The objects' see-through and solid triangles, sent when they changed.
    if (itemIndicesSent_) return;
    const size_t indexBytes = itemIndices_.size() * sizeof(uint32_t);
    if (indexBytes > indexCapacity_[0]) {
        indexCapacity_[0] = std::max(indexBytes, indexCapacity_[0] * 2);
        // The element buffer bound here is the one that vertex array 0 recorded in init. The whole
        // list is sent after growing, so nothing of the old storage is missed.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_[0]), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (indexBytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        itemIndices_.data());
    itemIndicesSent_ = true;
}

void SceneRenderer::sendPoses() {
    const size_t rows = poseCount_;
    glActiveTexture(GL_TEXTURE0 + kPoseUnit);
    glBindTexture(GL_TEXTURE_2D, poseTexture_);
    // Row 0 stands for no pose, so a count of 1 leaves nothing to send.
    if (rows > 1) {
        if (rows > poseRows_) {
            poseRows_ = std::max(rows, poseRows_ * 2);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPoseTexels, static_cast<GLsizei>(poseRows_),
                         0, GL_RGBA, GL_FLOAT, nullptr);
            // The new texture storage is undefined, so the comparison below has to fail and send
            // every row.
            sentPoses_.clear();
        }
        const size_t floats = rows * kPoseFloats;
        // Sizes are compared first, so that std::equal compares ranges of the same length. In a
        // frame where nothing moves the upload is skipped.
        if (sentPoses_.size() != floats ||
            !std::equal(sentPoses_.begin(), sentPoses_.end(), poseData_.begin())) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPoseTexels, static_cast<GLsizei>(rows),
                            GL_RGBA, GL_FLOAT, poseData_.data());
            sentPoses_.assign(poseData_.begin(), poseData_.begin() + static_cast<long>(floats));
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// `first` counts indices and GL wants bytes: 300 becomes an offset of 1200. The caller must have
// bound vertex array 0.
void SceneRenderer::drawRange(size_t first, size_t count) {
    if (!count) return;
    ++drawCalls_;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(uint32_t)));
}

// Draws what the last prepare laid out: solid triangles, then the sky in the gaps, then
// see-through ones blended over both.
void SceneRenderer::draw(int width, int height) {
    drawCalls_ = 1;  // the sky
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask; with it off the old depths would remain.
    glDepthMask(GL_TRUE);
    glClearColor(kSkyHorizon.r, kSkyHorizon.g, kSkyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glDisable(GL_BLEND);
    sendFrame();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view flips z (the scene's axes are left-handed), so outer faces wind clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glUseProgram(program_);
    // The program keeps its uniforms: only a moved camera sets them again.
    if (viewProj_ != sentViewProj_ || camera_.position != sentCameraPos_) {
        glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj_));
        glUniform3fv(uCameraPos_, 1, glm::value_ptr(camera_.position));
        sentViewProj_ = viewProj_;
        sentCameraPos_ = camera_.position;
    }
    // The solid triangles are behind the see-through ones: with 900 of 3000 indices see-through,
    // this draws 900 to 3000.
    drawRange(itemClearCount_, itemIndices_.size() - itemClearCount_);
    particles_.draw(false, uFirstInstance_);

    // The sky's triangle winds counter-clockwise, so the culling set above would drop it. It lies
    // at depth 1, the cleared value, and passes because the test is GL_LEQUAL.
    glDisable(GL_CULL_FACE);
    // Stays off through the see-through triangles as well: solid things still hide them, but they
    // do not hide one another.
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(program_);

    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The sky left its own vertex array bound.
    glBindVertexArray(vao_[0]);
    drawRange(0, itemClearCount_);
    particles_.draw(true, uFirstInstance_);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    drawCalls_ += particles_.drawCalls();
    // Back on, so that code after this can write and clear depth.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace spinville::runtime
