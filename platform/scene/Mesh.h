#pragma once
// A mesh as the scene draws it: flat-shaded triangles whose vertices take their colour from a
// material slot of the object's renderer or carry their own, with the moving parts an animator
// turns. The runtime makes the primitives; a game's models (see ComponentRegistry::addModel)
// make the rest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace spinville {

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
    // vertices come first, see-through ones from `uniqueSplit` on. Within each of the two runs
    // the fixed vertices come first and those of moving parts after, from `movingFrom[0]`
    // (solid) and `movingFrom[1]` (see-through) on: a renderer can keep the fixed ones and
    // pose only the others.
    std::vector<MeshVertex> unique;
    std::vector<uint32_t> indices;
    size_t uniqueSplit = 0;
    size_t movingFrom[2] = {0, 0};
};

// Fills in a mesh's unique vertices and indices from its triangle list.
void buildIndices(Mesh& mesh);

}  // namespace spinville
