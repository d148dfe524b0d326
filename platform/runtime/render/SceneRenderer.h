#pragma once
// Draws the 3D scene with OpenGL ES 3.0: a sky, the ground under the city, every active object
// with a shape as a lit low-poly primitive in its materials' colours, and the particle pieces.
// Each frame the visible objects are transformed on the CPU into one vertex batch (two with
// the see-through ones), which is drawn with one call each: cheap for software renderers and
// phones alike, and a material or transform change shows in the very next frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/runtime/render/Animation.h"
#include "platform/runtime/render/Meshes.h"
#include "platform/runtime/render/Particles.h"
#include "platform/runtime/render/SceneMath.h"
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
    size_t vertexCount() const { return opaque_.vertices.size() + clear_.vertices.size(); }

    struct Vertex {
        float position[3];
        float normal[3];
        uint8_t color[4];
        uint8_t extra[4];  // baked ambient light, glow
    };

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
    void append(Batch& out, const Mesh& mesh, const glm::mat4& model, const glm::vec4* slotColors,
                const Look& look);
    // One object to draw this frame.
    struct Item {
        const Mesh* mesh;
        glm::mat4 model;
        glm::vec4 slotColors[4];
        Look look;
        bool seeThrough;
        float distance;
    };
    void upload(int which, const Batch& batch);
    void drawBatch(int which, size_t count);

    GLuint program_ = 0, skyProgram_ = 0;
    GLuint vao_[2] = {0, 0}, vbo_[2] = {0, 0}, ebo_[2] = {0, 0}, skyVao_ = 0;
    size_t capacity_[2] = {0, 0}, indexCapacity_[2] = {0, 0};
    GLint uViewProj_ = -1, uCameraPos_ = -1, uFogColour_ = -1, uSkyTop_ = -1, uSkyHorizon_ = -1;
    Batch opaque_, clear_;
    std::vector<Item> items_;
    std::function<std::string_view(const SceneObject&)> modelOf_;
    std::vector<Scenery> scenery_;
    CameraPose camera_;
    glm::mat4 viewProj_{1};
    size_t drawnObjects_ = 0;
    std::vector<GLuint> pictures_;
};

}  // namespace spinville::runtime
