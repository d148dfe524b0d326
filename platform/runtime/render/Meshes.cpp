/*
 * Generates the geometry of the built-in primitives, keeps registered models once made, and poses
 * their moving parts. The make functions feed loose, flat-shaded triangles to a Builder, and
 * buildIndices then runs on the mesh before it is handed out. primitiveMesh and puffMesh keep
 * theirs in static storage, while ModelShelf::find fills its shelf one model at a time. Slots
 * number the separately coloured areas of a mesh.
 */
#include "platform/runtime/render/Meshes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <unordered_map>

namespace spinville::runtime {

namespace {

constexpr float kPi = glm::pi<float>();

// Collects triangles in `mesh`. Each triangle gets three vertices of its own carrying the face
// normal, so edges stay sharp, and the order of the corners decides which way the face looks.
struct Builder {
    Mesh mesh;

    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, uint8_t slot) {
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // The length is twice the triangle's area; a triangle without area has no direction, and
        // dividing by it would fill the normal with invalid numbers.
        if (len < 1e-9f) return;
        n /= len;
        mesh.vertices.push_back({a, n, slot});
        mesh.vertices.push_back({b, n, slot});
        mesh.vertices.push_back({c, n, slot});
    }
    // A quad a b c d, counter-clockwise seen from the side its normal faces.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, uint8_t slot) {
        triangle(a, b, c, slot);
        triangle(a, c, d, slot);
    }
    // An axis-aligned box from lo to hi; its top and bottom may take their own slots.
    void box(glm::vec3 lo, glm::vec3 hi, uint8_t sides, uint8_t top, uint8_t bottom) {
        // The index bits choose hi over lo for x, y and z: p[5] is (hi.x, lo.y, hi.z). The corner
        // orders below rely on this numbering to face outwards.
        glm::vec3 p[8];
        for (int i = 0; i < 8; ++i)
            p[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        quad(p[2], p[6], p[7], p[3], top);     // +y
        quad(p[0], p[1], p[5], p[4], bottom);  // -y
        quad(p[1], p[3], p[7], p[5], sides);   // +x
        quad(p[0], p[4], p[6], p[2], sides);   // -x
        quad(p[4], p[5], p[7], p[6], sides);   // +z
        quad(p[0], p[2], p[3], p[1], sides);   // -z
    }
    // A box of the given half sizes, turned by `angle` round z and moved to `at`.
    void turnedBox(glm::vec3 half, float angle, glm::vec3 at, uint8_t slot) {
        // Remembers where this box begins, so that shapes already in the mesh are not turned with
        // it.
        size_t first = mesh.vertices.size();
        box(-half, half, slot, slot, slot);
        float c = std::cos(angle), s = std::sin(angle);
        for (size_t i = first; i < mesh.vertices.size(); ++i) {
            auto turn = [&](glm::vec3 v) {
                return glm::vec3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
            };
            // Turned about the origin first and moved after, so `at` itself is not rotated.
            // Normals are directions and take only the turn.
            mesh.vertices[i].position = turn(mesh.vertices[i].position) + at;
            mesh.vertices[i].normal = turn(mesh.vertices[i].normal);
        }
    }
};

Mesh makeBox() {
    Builder b;
    b.box(glm::vec3(-0.5f), glm::vec3(0.5f), 0, 1, 2);
    b.mesh.slotCount = 3;
    return b.mesh;
}

Mesh makePlane() {
    Builder b;
    // The patch and the frame sit a hair above the slab's top, so they never fight it.
    constexpr float y = 0.5f + 0.04f, inset = 0.34f, frame = 0.46f;
    b.quad({-inset, y, -inset}, {-inset, y, inset}, {inset, y, inset}, {inset, y, -inset}, 1);
    auto strip = [&](float x0, float z0, float x1, float z1) {
        b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, 2);
    };
    // The first two strips run the full width and own the corners; the other two stop at 0.46, so
    // none overlap.
    strip(-0.5f, -0.5f, 0.5f, -frame);
    strip(-0.5f, frame, 0.5f, 0.5f);
    strip(-0.5f, -frame, -frame, frame);
    strip(frame, -frame, 0.5f, frame);
    // The slab after what lies on it, so that the depth test spares the pixels they cover.
    b.box(glm::vec3(-0.5f), glm::vec3(0.5f), 0, 0, 0);
    b.mesh.slotCount = 3;
    // The farthest vertices, the frame's corners at (0.5, 0.54, 0.5), lie about 0.89 from the
    // centre.
    b.mesh.radius = 0.9f;
    return b.mesh;
}

Mesh makeCylinder() {
    Builder b;
    constexpr int n = 16;
    constexpr float r = 0.5f, band = 0.3f;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        glm::vec3 e0{r * std::cos(a0), 0, r * std::sin(a0)};
        glm::vec3 e1{r * std::cos(a1), 0, r * std::sin(a1)};
        auto at = [](glm::vec3 e, float y) { return glm::vec3(e.x, y, e.z); };
        // The lid names e1 before e0 to face up, and the base reverses them to face down. The lid
        // shares slot 0 with the wall above `band`; the wall below it is slot 1.
        b.triangle({0, 0.5f, 0}, at(e1, 0.5f), at(e0, 0.5f), 0);
        b.triangle({0, -0.5f, 0}, at(e0, -0.5f), at(e1, -0.5f), 2);
        b.quad(at(e0, band), at(e0, 0.5f), at(e1, 0.5f), at(e1, band), 0);
        b.quad(at(e0, -0.5f), at(e0, band), at(e1, band), at(e1, -0.5f), 1);
    }
    b.mesh.slotCount = 3;
    // The rim lies at the root of 0.5² + 0.5², about 0.707, from the centre.
    b.mesh.radius = 0.71f;
    return b.mesh;
}

// Rings run from the top pole to the bottom one. With 7 rings and 12 segments that is 24 triangles
// at the poles and 120 between them, 144 in all.
Mesh makeSphere(int rings = 7, int segments = 12) {
    Builder b;
    auto point = [&](int ring, int seg) {
        float theta = kPi * ring / rings, phi = 2 * kPi * seg / segments;
        return glm::vec3(0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                         0.5f * std::sin(theta) * std::sin(phi));
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            glm::vec3 a = point(ring, seg), bb = point(ring + 1, seg);
            glm::vec3 c = point(ring + 1, seg + 1), d = point(ring, seg + 1);
            // At a pole two of the four corners meet in one point, so a single triangle fills the
            // gap there.
            if (ring == 0)
                b.triangle(a, c, bb, 0);
            else if (ring == rings - 1)
                b.triangle(a, d, bb, 0);
            else
                b.quad(a, d, c, bb, 0);
        }
    b.mesh.radius = 0.5f;
    return b.mesh;
}

// A hamster wheel facing z: two rims joined by rungs, spokes and a hub on the back.
Mesh makeRing() {
    Builder b;
    constexpr int segments = 20, sides = 5;
    constexpr float major = 0.45f, minor = 0.04f, halfDepth = 0.13f;
    auto torus = [&](float z) {
        for (int i = 0; i < segments; ++i)
            for (int j = 0; j < sides; ++j) {
                // Indices one past the end come round to the start of the circle, which closes the
                // tube without a special case.
                auto p = [&](int ii, int jj) {
                    float u = 2 * kPi * ii / segments, v = 2 * kPi * jj / sides;
                    float rr = major + minor * std::cos(v);
                    return glm::vec3(rr * std::cos(u), rr * std::sin(u), z + minor * std::sin(v));
                };
                b.quad(p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1), 0);
            }
    };
    torus(-halfDepth);
    torus(halfDepth);
    constexpr int rungs = 10;
    for (int i = 0; i < rungs; ++i) {
        float a = 2 * kPi * i / rungs;
        // Each rung is as long as the gap between the rim centres, so its ends sink into both
        // tubes.
        b.turnedBox({0.022f, 0.022f, halfDepth}, a, {major * std::cos(a), major * std::sin(a), 0},
                    0);
    }
    // Each bar spans the whole diameter, so three bars at 0, 60 and 120 degrees show as six
    // spokes.
    for (int i = 0; i < 3; ++i)
        b.turnedBox({major, 0.02f, 0.015f}, kPi * i / 3, {0, 0, halfDepth}, 1);
    b.turnedBox({0.06f, 0.06f, 0.04f}, 0, {0, 0, halfDepth}, 1);
    b.mesh.slotCount = 2;
    // The outermost rim points lie about 0.508 from the centre: 0.468 to the tube's middle plus
    // its 0.04 radius.
    b.mesh.radius = 0.52f;
    return b.mesh;
}

Mesh indexed(Mesh mesh) {
    buildIndices(mesh);
    return mesh;
}

}  // namespace

const Mesh* primitiveMesh(std::string_view kind) {
    // All five are built together on the first call and live until the program ends, so callers
    // may keep the pointers but do not own them.
    static const Mesh box = indexed(makeBox()), plane = indexed(makePlane()),
                      cylinder = indexed(makeCylinder()), sphere = indexed(makeSphere()),
                      ring = indexed(makeRing());
    if (kind == "box") return &box;
    if (kind == "plane") return &plane;
    if (kind == "cylinder") return &cylinder;
    if (kind == "sphere") return &sphere;
    if (kind == "ring") return &ring;
    return nullptr;
}

const Mesh* puffMesh() {
    // Smoke puffs are many and soft: a coarse ball reads the same.
    static const Mesh puff = indexed(makeSphere(4, 7));
    return &puff;
}

// Makes a model the first time it is asked for and answers from the shelf afterwards. An unknown
// name is not remembered, so it is looked up in the registry again on each call.
const Mesh* ModelShelf::find(std::string_view name) const {
    auto it = made_.find(name);
    if (it == made_.end()) {
        const ModelMaker* make = registry_.findModel(name);
        if (!make) return nullptr;
        Mesh mesh = (*make)();
        buildIndices(mesh);
        it = made_.emplace(std::string(name), std::move(mesh)).first;
    }
    // An empty model stays on the shelf, which spares running its maker again, but callers get
    // null just as for an unknown name.
    return it->second.vertices.empty() ? nullptr : &it->second;
}

// The offset shifts a part within the shared phase, so parts of one model can move out of step.
glm::mat4 partPose(const MovingPart& part, float phase) {
    float t = phase + part.offset;
    // A positive swing rocks to and fro: 0.5 at t = 0.25 gives 0.5 radians. Otherwise the part
    // spins steadily: 2 turns at t = 0.25 gives minus pi, half a turn backwards.
    float angle = part.swing > 0 ? part.swing * std::sin(glm::two_pi<float>() * t)
                                 : -glm::two_pi<float>() * part.turns * t;
    // Moving the pivot to the origin and back keeps that point still while the rest turns round
    // it.
    glm::mat4 m = glm::translate(glm::mat4(1), part.pivot);
    m = glm::rotate(m, angle, part.axis);
    return glm::translate(m, -part.pivot);
}

}  // namespace spinville::runtime
