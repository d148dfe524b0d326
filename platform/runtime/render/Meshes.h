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
// Models (a shape's "model") are modelled looks with colours of their own, made by the makers
// the game registers. Most are made in metres and drawn at their object's place and turn
// whatever its scale (the scale only sizes what taps hit); a model that keeps the scale is made
// in the unit space of a primitive. A few vertices may still take a slot's colour.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/scene/Mesh.h"

namespace spinville::runtime {

// The mesh of a shape kind; null for kinds that draw nothing (camera, empty, unknown).
const Mesh* primitiveMesh(std::string_view kind);
// A coarse ball for the many pieces of smoke.
const Mesh* puffMesh();
// The pose of a moving part at animator phase `phase` (cycles played).
glm::mat4 partPose(const MovingPart& part, float phase);

// The meshes of the models a registry holds, each made once, when first asked for.
class ModelShelf {
  public:
    explicit ModelShelf(const ComponentRegistry& registry) : registry_(registry) {}
    // Null for a name the registry does not hold or a model without triangles.
    const Mesh* find(std::string_view name) const;

  private:
    const ComponentRegistry& registry_;
    mutable std::map<std::string, Mesh, std::less<>> made_;
};

}  // namespace spinville::runtime
