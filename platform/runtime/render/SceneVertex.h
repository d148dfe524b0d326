#pragma once
// The 3D scene's vertex as the GPU reads it, and the poses that move posed vertices: a pose is
// seven RGBA float texels of a texture the vertex shader reads, the three rows of a world
// matrix, the three rows of its normal matrix, and the colour of an instance.
#include <cstddef>
#include <cstdint>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

namespace spinville::runtime {

struct SceneVertex {
    // Left unset: a frame's vertices are written whole right after the buffer grows.
    SceneVertex() {}
    float position[3];
    float normal[3];
    uint8_t color[4];
    // Baked ambient light, glow, and the pose (two bytes; 0: in the world already). In an
    // instance, the third byte says whether the vertex takes the instance's colour.
    uint8_t extra[4];
};

// Points attributes 0 to 3 of the bound vertex array at scene vertices in the bound buffer.
void pointSceneVertexAttributes();

inline constexpr size_t kPoseTexels = 7;
inline constexpr size_t kPoseFloats = kPoseTexels * 4;
// Writes the matrix rows and normal matrix rows of `model` into a pose's texels.
void writePose(float* texels, const glm::mat4& model);

}  // namespace spinville::runtime
