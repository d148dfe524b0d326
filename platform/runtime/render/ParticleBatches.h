#pragma once
// The particles' pieces (smoke puffs, flakes, a model's small pieces) drawn as instances of
// their shape: each shape's vertices are sent once, and a frame sends only each piece's pose
// and colour. Pieces that follow one another with the same shape and blending are one draw
// call, so they are drawn in the particles' own order.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/runtime/render/Meshes.h"
#include "platform/runtime/render/Particles.h"
#include "platform/runtime/render/SceneVertex.h"

namespace spinville::runtime {

class ParticleBatches {
  public:
    ParticleBatches() = default;
    ~ParticleBatches();
    ParticleBatches(const ParticleBatches&) = delete;
    ParticleBatches& operator=(const ParticleBatches&) = delete;

    void init();
    // Lays out this frame's pieces that `sees(centre, radius)`: their poses go into `poses`
    // from pose `firstPose` on. Returns how many poses they took.
    uint32_t prepare(const Particles& particles, const ModelShelf& models,
                     const std::function<bool(glm::vec3, float)>& sees, std::vector<float>& poses,
                     uint32_t firstPose);
    // Draws the solid or the see-through pieces with the scene's program in use; `firstPose`
    // is its uniform that numbers an instance's pose.
    void draw(bool seeThrough, GLint firstPose);

    size_t vertexCount() const { return vertices_; }
    size_t drawCalls() const { return drawCalls_; }

  private:
    struct Shape {
        size_t firstIndex = 0, indexCount = 0, vertices = 0;
    };
    // The shape of a mesh's triangles up to `last`, sent with the first piece that has it.
    const Shape& shapeOf(const Mesh& mesh, size_t last);
    void send();
    void addPiece(const Shape& shape, bool seeThrough, const glm::mat4& model, glm::vec4 colour,
                  std::vector<float>& poses, uint32_t firstPose);

    struct Run {
        const Shape* shape = nullptr;
        bool seeThrough = false;
        uint32_t firstPose = 0, count = 0;
    };
    std::map<std::pair<const Mesh*, size_t>, Shape> shapes_;
    std::vector<SceneVertex> shapeVertices_;
    std::vector<uint32_t> shapeIndices_;
    bool sent_ = true;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::vector<Run> runs_;
    uint32_t pieces_ = 0;
    size_t vertices_ = 0, drawCalls_ = 0;
};

}  // namespace spinville::runtime
