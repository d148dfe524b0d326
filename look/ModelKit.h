#pragma once
// A small kit for making the game's models in code: boxes, roofs, cylinders, cones, spheres and
// rings in metres, each in the kit's current colour, placed by the kit's current transform.
// Faces are turned outwards from the middle of the piece that makes them, so a piece never
// shows its inside.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Mesh.h"

namespace spinville::look {

// An sRGB colour written as 0xRRGGBB.
struct Rgb {
    uint32_t hex;
};

class ModelKit {
  public:
    // The colour, glow and moving part of the pieces that follow.
    ModelKit& paint(Rgb colour, uint8_t alpha = 255);
    ModelKit& slot(uint8_t slot);  // take the colour of a material slot instead
    ModelKit& glow(uint8_t amount);
    // Pieces from here on move with a new moving part (until still()); returns its index.
    int moving(MovingPart part);
    void still() { part_ = 0; }

    // The transform of the pieces that follow: push multiplies, pop restores.
    void push(const glm::mat4& m);
    void pop();
    void translate(glm::vec3 by);
    void turnY(float degrees);

    void box(glm::vec3 centre, glm::vec3 size, bool bottom = true);
    // A box standing on something at `base` (its bottom centre), so without a bottom face.
    void block(glm::vec3 base, glm::vec3 size) {
        box(base + glm::vec3(0, size.y / 2, 0), size, false);
    }
    // A gable roof on the box base..base+size, its ridge along x (or z) at height `rise`.
    void gable(glm::vec3 base, glm::vec3 size, bool ridgeAlongX = true);
    // A four-sided hip roof (a pyramid when flat on top).
    void pyramid(glm::vec3 base, glm::vec3 size, float topFraction = 0);
    void cylinder(glm::vec3 base, float radius, float height, int sides = 10, float topRadius = -1);
    void cone(glm::vec3 base, float radius, float height, int sides = 10) {
        cylinder(base, radius, height, sides, 0);
    }
    void sphere(glm::vec3 centre, glm::vec3 radii, int rings = 5, int segments = 8);
    // The upper half of a sphere standing on `base`.
    void dome(glm::vec3 base, float radius, int rings = 3, int segments = 10);
    // A ring round z through `centre`: a tube of `thickness` at `radius`, `depth` deep.
    void hoop(glm::vec3 centre, float radius, float thickness, float depth, int segments = 16);
    // A flat disc on the ground plane (drawn a hair above it, facing up).
    void disc(glm::vec3 centre, float radius, int sides = 12);
    // A soft dark round shadow on the ground, see-through at its rim.
    void contactShadow(glm::vec3 centre, float radius, int layers = 2);

    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside);

    // The box round every piece so far, as its lowest and highest corners.
    std::pair<glm::vec3, glm::vec3> bounds() const;
    // Lifts every piece so far (and its moving parts) by `height`, to stand on a new storey.
    void liftUp(float height);

    // Bakes the ambient light (darker near the ground and low down), puts the see-through
    // vertices last, measures the radius and hands the mesh over.
    Mesh finish(bool keepsScale, bool standsOnBase, bool paintable, float groundY = 0);

  private:
    // The rings of an ellipsoid about `centre` from its top pole down to the angle `lastTheta`
    // (pi: the bottom pole; less: an open rim).
    void latitudeBands(glm::vec3 centre, glm::vec3 radii, float lastTheta, int rings, int segments);
    void emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, uint8_t alpha);

    Mesh mesh_;
    std::vector<glm::mat4> stack_{glm::mat4(1)};
    uint8_t colour_[3] = {255, 255, 255};
    uint8_t alpha_ = 255;
    uint8_t slot_ = kOwnColour;
    uint8_t glow_ = 0;
    uint8_t part_ = 0;
};

}  // namespace spinville::look
