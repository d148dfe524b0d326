#pragma once
// Draws the 3D scene with OpenGL ES 3.0: a sky, the ground under the city, every active object
// with a shape as a lit low-poly primitive in its materials' colours, and the particle pieces.
// The visible objects share one vertex buffer, drawn with one call for the solid triangles and
// one for the see-through ones: cheap for software renderers and phones alike. An object that
// looks as it did in the frame before keeps its vertices in the buffer (sent once, and again
// only when a look changes): the town, the lots and the trees in the world's space, and what
// moves (walkers, wheels, hamsters, turning parts, a pressed building) in its mesh's space,
// moved by a pose that the vertex shader reads from a small float texture. So a frame sends
// only the poses, and a change shows in the very next frame. The particles are instances of
// their shapes (ParticleBatches).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/runtime/render/Animation.h"
#include "platform/runtime/render/Meshes.h"
#include "platform/runtime/render/ParticleBatches.h"
#include "platform/runtime/render/Particles.h"
#include "platform/runtime/render/SceneMath.h"
#include "platform/runtime/render/SceneVertex.h"
#include "platform/scene/Scene.h"

namespace spinville::runtime {

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The model an object is drawn with where it is not its shape's own (empty: its own).
    void setModelChoice(std::function<std::string_view(const SceneObject&)> choose) {
        modelOf_ = std::move(choose);
    }
    // Models drawn at world places beside the scene's objects (the country round a city).
    struct Scenery {
        std::string model;
        glm::mat4 place{1};
    };
    void setScenery(std::vector<Scenery> scenery) { scenery_ = std::move(scenery); }

    // Compiles the shaders and makes the buffers; false with `error` set when it cannot.
    bool init(std::string& error);
    // Builds this frame's batches as `camera` shows the scene on a view of the given aspect
    // ratio; the shapes' models come off `models`.
    void prepare(const Scene& scene, const CameraPose& camera, const ModelShelf& models,
                 const Animation& animation, const Particles& particles, float aspect);
    // Draws the prepared frame into the bound framebuffer, `width` x `height` pixels.
    void draw(int width, int height);

    // Draws a model alone, seen from the front right and above, into a new square texture of
    // `size` pixels on a clear background (the panel's picture of a building). The renderer
    // owns the texture; 0 when it cannot be made.
    GLuint renderPicture(const Mesh& mesh, int size);

    const CameraPose& camera() const { return camera_; }
    size_t drawnObjects() const { return drawnObjects_; }
    // The draw calls of the last draw.
    size_t drawCalls() const { return drawCalls_; }
    size_t vertexCount() const { return drawnVertices_; }

    using Vertex = SceneVertex;

  private:
    // Vertices and the triangles' indices into them, drawn with one call.
    struct Batch {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        void clear() {
            vertices.clear();
            indices.clear();
        }
    };
    // How one object's mesh is drawn this frame: which of its vertices, at which animator
    // phase (its moving parts), and whether in its unbuilt grey.
    struct Look {
        size_t first = 0, last = 0;
        float phase = 0;
        bool grey = false;
    };
    // The run of a mesh's unique vertices that a look draws: fixed ones in [first, moving),
    // those of moving parts in [moving, last).
    struct Run {
        size_t first = 0, moving = 0, last = 0;
    };
    static Run uniqueRun(const Mesh& mesh, const Look& look);
    // Appends the look's vertices and indices; the vertices land `baseOffset` vertices before
    // the start of `vertices` in the buffer that is drawn.
    static void append(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices,
                       size_t baseOffset, const Mesh& mesh, const glm::mat4& model,
                       const glm::vec4* slotColors, const Look& look);
    // Appends the unique vertices [uniqueFirst, uniqueLast) of the look's run, posed.
    static void appendVertices(std::vector<Vertex>& out, const Mesh& mesh, const glm::mat4& model,
                               const glm::vec4* slotColors, const Look& look, size_t uniqueFirst,
                               size_t uniqueLast);
    // Appends them in their mesh's space, to be moved by poses: the fixed ones by `bodyPose`,
    // those of moving part k by `firstPartPose + k`.
    static void appendPosedVertices(std::vector<Vertex>& out, const Mesh& mesh,
                                    const glm::vec4* slotColors, const Look& look,
                                    size_t uniqueFirst, size_t uniqueLast, uint32_t bodyPose,
                                    uint32_t firstPartPose);
    static void paint(Vertex& v, const MeshVertex& mv, const uint8_t (*colors)[4], bool grey,
                      uint32_t pose);
    // Appends the look's triangles for fixed vertices at `fixedBase` and moving ones at
    // `movingBase` (each the place of the first of its kind in the run).
    static void appendIndices(std::vector<uint32_t>& out, const Mesh& mesh, const Look& look,
                              size_t fixedBase, size_t movingBase);
    // One object to draw this frame; `key` names it from frame to frame (its object, its piece
    // of scenery, the ground's mesh).
    struct Item {
        const void* key = nullptr;
        const Mesh* mesh = nullptr;
        glm::mat4 model{1};
        glm::vec4 slotColors[4]{};
        Look look;
        bool posed = false;  // moves whole, frame after frame (an animator's motion, a press)
        bool seeThrough = false;
        float distance = 0;
        // Whether the object is drawn with the very same vertices as `other`.
        bool sameLook(const Item& other) const;
        // The one or two runs of triangles the object draws and whether each is see-through.
        int pieces(Look out[2], bool seeThrough[2]) const;
    };
    // What is kept of an object between frames: its look, and where its vertices lie in the
    // resident part of the vertex buffer while it stays the same.
    // The poses an object's vertices take: its body's (0: its fixed vertices are in the world)
    // and its moving parts', one after another.
    struct Poses {
        uint32_t body = 0, firstPart = 0;
    };
    struct Cached {
        Item item;
        size_t base[2] = {0, 0};
        Poses poses;
        uint64_t seen = 0;
        bool known = false, settled = false, resident = false;
    };
    struct Frustum;
    void settle();
    void appendItems();
    static Poses takePoses(const Item& item, uint32_t& next);
    // Lays out a piece of an object (fixed vertices, then moving ones); returns where it starts
    // in the drawn buffer, `out` starting `baseOffset` vertices into it.
    static size_t layPiece(std::vector<Vertex>& out, size_t baseOffset, const Item& item,
                           const Look& look, const Poses& poses);
    void writePoses(const Item& item, const Poses& poses);
    void writePose(size_t pose, const glm::mat4& model);
    void sendPoses();
    void sendFrame();
    void drawRange(size_t first, size_t count);
    void upload(int which, const Batch& batch);
    void drawBatch(int which, size_t count);

    GLuint program_ = 0, skyProgram_ = 0;
    GLuint vao_[2] = {0, 0}, vbo_[2] = {0, 0}, ebo_[2] = {0, 0}, skyVao_ = 0;
    size_t capacity_[2] = {0, 0}, indexCapacity_[2] = {0, 0};
    GLint uViewProj_ = -1, uCameraPos_ = -1, uFogColour_ = -1, uSkyTop_ = -1, uSkyHorizon_ = -1;
    std::vector<Item> items_;
    std::unordered_map<const void*, Cached> cache_;
    std::vector<Cached*> itemCache_;  // each of items_' entry in cache_
    uint64_t frame_ = 0;
    // The frame's vertex buffer: the settled objects' fixed vertices (sent when they change),
    // then the rest (sent each frame).
    std::vector<Vertex> resident_, dynamic_;
    bool residentSent_ = false;
    // Where each piece of an object lies in the buffer (mesh, the bases of its fixed and moving
    // vertices, its triangles, see-through or not): while it stays the same, so do the
    // objects' indices, see-through ones first.
    static constexpr size_t kLayoutWords = 6;
    std::vector<uintptr_t> layout_, indexedLayout_;
    std::vector<uint32_t> itemIndices_;
    size_t itemClearCount_ = 0;
    bool itemIndicesSent_ = false;
    ParticleBatches particles_;
    // The poses of this frame, six RGBA float texels each, for the vertex shader; the resident
    // objects' come first.
    static constexpr GLint kPoseUnit = 1;
    GLint uFirstInstance_ = -1;
    GLuint poseTexture_ = 0;
    size_t poseRows_ = 0;
    uint32_t residentPoses_ = 1, poseCount_ = 1;
    std::vector<float> poseData_, sentPoses_;
    size_t drawnVertices_ = 0;
    glm::mat4 sentViewProj_{0};
    glm::vec3 sentCameraPos_{0};
    std::function<std::string_view(const SceneObject&)> modelOf_;
    std::vector<Scenery> scenery_;
    CameraPose camera_;
    glm::mat4 viewProj_{1};
    size_t drawnObjects_ = 0, drawCalls_ = 0;
    std::vector<GLuint> pictures_;
};

}  // namespace spinville::runtime
