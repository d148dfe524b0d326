/*
 * Turns the live particles into instanced draw calls. Each frame prepare walks the particles,
 * finds or builds the geometry of their shape, writes pose and colour into the caller's array and
 * groups neighbours into runs; draw then issues one call per run of the wanted pass. Shape
 * geometry gathers in two arrays shared by the shapes, and the next draw that has a run to show
 * uploads them whole after a shape was added. draw hands the shader only pose numbers, so init
 * comes first and the poses must have reached the GPU before it.
 */
#include "platform/runtime/render/ParticleBatches.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace spinville::runtime {

namespace {

// Clamping first keeps the cast in range; rounding makes 0.5 (127.5) into 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The pieces' looks, from the particle's age.
glm::mat4 modelPiecePose(const Particle& p, float t) {
    glm::mat4 model = glm::translate(glm::mat4(1), p.position);
    model = glm::rotate(model, p.angle, glm::vec3(0, 1, 0));
    // Full size for the first 80% of its life, then linearly down to nothing: at t = 0.9 the
    // factor is 0.1 * 5 = 0.5. Both branches give 1 at 0.8, so the size does not jump.
    return glm::scale(model, glm::vec3(p.size * (t < 0.8f ? 1.0f : (1.0f - t) * 5.0f)));
}

glm::mat4 puffPose(const Particle& p, float t) {
    return glm::scale(glm::translate(glm::mat4(1), p.position),
                      glm::vec3(p.size * (0.6f + 0.8f * t)));
}

glm::mat4 flakePose(const Particle& p, float t) {
    // The cube keeps a flake near its full size until late: 0.875 at t = 0.5, but 0.271 at t =
    // 0.9.
    const float shrink = 1.0f - t * t * t;
    glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1), p.position), p.angle, p.spinAxis);
    return glm::scale(model, glm::vec3(1.0f, 0.2f, 0.7f) * (p.size * shrink));
}

}  // namespace

ParticleBatches::~ParticleBatches() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

void ParticleBatches::init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer's binding is stored in the bound vertex array, so this has to come after
    // glBindVertexArray; send and draw rely on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    pointSceneVertexAttributes();
    glBindVertexArray(0);
}

const ParticleBatches::Shape& ParticleBatches::shapeOf(const Mesh& mesh, size_t last) {
    // Keyed by the mesh's address and the cut, so a mesh has to stay where it is. Runs keep
    // pointers to the Shape, which a std::map does not move when others are added.
    auto [it, added] = shapes_.try_emplace({&mesh, last});
    if (!added) return it->second;
    // The shape in its mesh's space, its moving parts at rest; vertices of a slot colour are
    // white and take the piece's colour.
    const size_t uniqueLast = last >= mesh.vertices.size() ? mesh.unique.size() : mesh.uniqueSplit;
    // Added to each index below, since the shapes share one vertex array: with 24 vertices already
    // there, index 5 becomes 29.
    const size_t base = shapeVertices_.size();
    for (size_t i = 0; i < uniqueLast; ++i) {
        const MeshVertex& mv = mesh.unique[i];
        glm::mat4 part(1);
        // Part numbers count from 1; 0, or a number past the list, leaves the vertex unmoved.
        if (mv.part >= 1 && mv.part <= mesh.parts.size())
            part = partPose(mesh.parts[mv.part - 1], 0.0f);
        const glm::vec3 p = glm::vec3(part * glm::vec4(mv.position, 1));
        // The inverse transpose keeps a normal at right angles to its surface even if the part's
        // pose scales unevenly.
        const glm::vec3 n = glm::transpose(glm::inverse(glm::mat3(part))) * mv.normal;
        SceneVertex v;
        std::copy(&p.x, &p.x + 3, v.position);
        std::copy(&n.x, &n.x + 3, v.normal);
        const bool ownColour = mv.slot == kOwnColour;
        for (int k = 0; k < 3; ++k) v.color[k] = ownColour ? mv.color[k] : 255;
        v.color[3] = mv.color[3];
        v.extra[0] = mv.shade;
        v.extra[1] = mv.glow;
        v.extra[2] = ownColour ? 0 : 255;
        v.extra[3] = 0;
        shapeVertices_.push_back(v);
    }
    Shape& shape = it->second;
    shape.firstIndex = shapeIndices_.size();
    shape.indexCount = last;
    shape.vertices = uniqueLast;
    // The indices before `last` may refer only to the unique vertices copied above, or they would
    // reach into the next shape's.
    for (size_t i = 0; i < last; ++i)
        shapeIndices_.push_back(static_cast<uint32_t>(base + mesh.indices[i]));
    sent_ = false;
    return shape;
}

void ParticleBatches::addPiece(const Shape& shape, bool seeThrough, const glm::mat4& model,
                               glm::vec4 colour, std::vector<float>& poses, uint32_t firstPose) {
    // Numbered without gaps, because prepare drops unseen pieces before calling this; a run can
    // therefore be stored as a first pose and a count.
    const uint32_t pose = firstPose + pieces_++;
    if (poses.size() < (pose + 1) * kPoseFloats) poses.resize((pose + 1) * kPoseFloats);
    // Taken after the resize, which may move the array.
    float* texels = &poses[pose * kPoseFloats];
    writePose(texels, model);
    // The colour as a vertex would carry it, in bytes.
    for (int k = 0; k < 4; ++k) texels[24 + k] = toByte(colour[k]) / 255.0f;
    // Flake, flake, puff, flake gives three runs, with counts 2, 1 and 1: only the last run is
    // ever extended, which keeps the order.
    if (runs_.empty() || runs_.back().shape != &shape || runs_.back().seeThrough != seeThrough)
        runs_.push_back({&shape, seeThrough, pose, 0});
    ++runs_.back().count;
    vertices_ += shape.vertices;
}

uint32_t ParticleBatches::prepare(const Particles& particles, const ModelShelf& models,
                                  const std::function<bool(glm::vec3, float)>& sees,
                                  std::vector<float>& poses, uint32_t firstPose) {
    runs_.clear();
    pieces_ = 0;
    vertices_ = 0;
    const Mesh* flake = primitiveMesh("box");
    const Mesh* puff = puffMesh();
    for (const Particle& p : particles.pieces()) {
        const float t = p.life > 0 ? p.age / p.life : 1.0f;
        glm::vec4 colour = p.color;
        // A model name the shelf cannot find falls through and is drawn as a puff or flake
        // instead.
        if (const Mesh* piece = p.model.empty() ? nullptr : models.find(p.model)) {
            if (!sees(p.position, p.size)) continue;
            addPiece(shapeOf(*piece, piece->firstSeeThrough), false, modelPiecePose(p, t), colour,
                     poses, firstPose);
            continue;
        }
        if (p.round) colour.a *= 1.0f - t;
        // The radius is doubled because a puff grows to 1.4 times its size.
        if (!sees(p.position, p.size * 2)) continue;
        const Mesh& mesh = p.round ? *puff : *flake;
        addPiece(shapeOf(mesh, mesh.vertices.size()), colour.a < 0.999f,
                 p.round ? puffPose(p, t) : flakePose(p, t), colour, poses, firstPose);
    }
    return pieces_;
}

void ParticleBatches::send() {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shapeVertices_.size() * sizeof(SceneVertex)),
                 shapeVertices_.data(), GL_STATIC_DRAW);
    // No buffer is bound here for the indices: they go to the one held by the bound vertex array,
    // so draw binds vao_ before calling this.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shapeIndices_.size() * sizeof(uint32_t)),
                 shapeIndices_.data(), GL_STATIC_DRAW);
    sent_ = true;
}

void ParticleBatches::draw(bool seeThrough, GLint firstPose) {
    // The solid pass starts the count afresh and the see-through pass adds to it, so the solid one
    // has to be drawn first.
    if (seeThrough == false) drawCalls_ = 0;
    bool bound = false;
    for (const Run& run : runs_) {
        if (run.seeThrough != seeThrough) continue;
        if (!bound) {
            glBindVertexArray(vao_);
            if (!sent_) send();
            bound = true;
        }
        // OpenGL ES 3.0 has no first-instance argument, so the run's start is passed as a uniform.
        glUniform1i(firstPose, static_cast<GLint>(run.firstPose));
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(run.shape->indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(run.shape->firstIndex * sizeof(uint32_t)),
            static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    if (bound) glUniform1i(firstPose, -1);
}

}  // namespace spinville::runtime
