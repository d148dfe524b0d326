#pragma once
// The low-poly meshes the scene draws, flat shaded.
//
// Primitives are of unit size around their origin and take their colours from the object's
// renderer: every triangle belongs to a material slot, and slot N's material gives its colour.
//
//   box       0 sides, 1 top, 2 bottom
//   plane     0 the slab, 1 the inset patch on top, 2 the frame round its edge
//   cylinder  0 the head (top cap and upper band), 1 the body, 2 the bottom cap
//   sphere    0 all
//   ring      0 the rims and rungs of the wheel, 1 the spokes and hub
//
// Models (a shape's "model") are modelled looks with colours of their own: the buildings, the
// people, trees and lamps of the town, the hamsters and their wheels. Most are made in metres
// and drawn at their object's place and turn whatever its scale (the scale only sizes what taps
// hit); a model that keeps the scale is made in the unit space of a primitive. A few vertices
// may still take a slot's colour (a lamp's bulb lights with its material).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace spinville::runtime {

// The slot of a vertex that carries its own colour.
inline constexpr uint8_t kOwnColour = 255;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    uint8_t slot = 0;
    uint8_t part = 0;     // 0: fixed; k: moves with the mesh's moving part k - 1
    uint8_t shade = 255;  // baked ambient light: lower where faces meet the ground
    uint8_t glow = 0;     // how much the vertex lights itself (a window, a bulb)
    uint8_t color[4] = {255, 255, 255, 255};  // own colour (slot kOwnColour); alpha for all
};

// A piece of a model that the object's animator moves: it turns round `axis` through `pivot`
// by `turns` per animator cycle, or, with `swing` set, rocks to and fro by that many radians.
struct MovingPart {
    glm::vec3 pivot{0};
    glm::vec3 axis{0, 0, 1};
    float turns = 1;
    float swing = 0;
    float offset = 0;  // in cycles
};

struct Mesh {
    std::vector<MeshVertex> vertices;  // triangles, three vertices each; see-through ones last
    size_t firstSeeThrough = 0;        // vertices from here on are drawn blended
    int slotCount = 1;
    float radius = 0.87f;  // bounding sphere around the origin, in the mesh's space
    std::vector<MovingPart> parts;
    bool model = false;
    bool keepsScale = true;     // false: drawn in metres, unscaled
    bool standsOnBase = false;  // its origin is the bottom of its object's box, not the middle
    bool paintable = false;     // greyed while its object's paintedWhile object is hidden

    // The same triangles for drawing: each distinct vertex once, and for every vertex of the
    // list its index there (the two triangles of a flat quad share two vertices). Solid
    // vertices come first, see-through ones from `uniqueSplit` on.
    std::vector<MeshVertex> unique;
    std::vector<uint32_t> indices;
    size_t uniqueSplit = 0;
};

// Fills in a mesh's unique vertices and indices from its triangle list.
void buildIndices(Mesh& mesh);

// The mesh of a shape kind; null for kinds that draw nothing (camera, empty, unknown).
const Mesh* primitiveMesh(std::string_view kind);
// A coarse ball for the many pieces of smoke.
const Mesh* puffMesh();
// The mesh of a model name (see platform/scene/ModelNames.h); null for an unknown name.
const Mesh* modelMesh(std::string_view name);
// The pose of a moving part at animator phase `phase` (cycles played).
glm::mat4 partPose(const MovingPart& part, float phase);

}  // namespace spinville::runtime
