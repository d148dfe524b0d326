#pragma once
// The low-poly primitives the scene draws, each of unit size around its origin, flat shaded.
// Every triangle belongs to a material slot: the object's renderer gives slot N's colour.
//
//   box       0 sides, 1 top, 2 bottom
//   plane     0 the slab, 1 the inset patch on top, 2 the frame round its edge
//   cylinder  0 the head (top cap and upper band), 1 the body, 2 the bottom cap
//   sphere    0 all
//   ring      0 the rims and rungs of the wheel, 1 the spokes and hub
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace spinville::desktop {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    uint8_t slot;
};

struct Mesh {
    std::vector<MeshVertex> vertices;  // triangles, three vertices each
    int slotCount = 1;
    float radius = 0.87f;  // bounding sphere around the origin, in unit space
};

// The mesh of a shape kind; null for kinds that draw nothing (camera, empty, unknown).
const Mesh* primitiveMesh(std::string_view kind);

}  // namespace spinville::desktop
