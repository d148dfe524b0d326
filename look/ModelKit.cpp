/*
 * Builds a model's mesh as a flat list of triangles, three unshared vertices each. Shape methods
 * work out corners in local space and pass them through triangle(), which applies the top of the
 * transform stack, turns the face outwards and hands it to emit(). There the current colour, slot,
 * glow and part are stamped on the vertices, so that state has to be set before the shape is
 * drawn. bounds() and liftUp() act on what has been emitted so far. finish() comes last: it bakes
 * shade, reorders the triangles and moves the mesh out.
 */
#include "look/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace spinville::look {

namespace {

constexpr float kPi = glm::pi<float>();

glm::vec3 ring(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

ModelKit& ModelKit::paint(Rgb colour, uint8_t alpha) {
    colour_[0] = static_cast<uint8_t>(colour.hex >> 16);
    colour_[1] = static_cast<uint8_t>(colour.hex >> 8);
    colour_[2] = static_cast<uint8_t>(colour.hex);
    alpha_ = alpha;
    // Painting cancels an earlier slot(), so the pieces that follow use this colour; the glow
    // stays as it was.
    slot_ = kOwnColour;
    return *this;
}

ModelKit& ModelKit::slot(uint8_t slot) {
    slot_ = slot;
    // The count is the highest slot used plus one: slot(2) alone gives 3.
    mesh_.slotCount = std::max(mesh_.slotCount, slot + 1);
    return *this;
}

ModelKit& ModelKit::glow(uint8_t amount) {
    glow_ = amount;
    return *this;
}

// The pivot is a point (w = 1) and takes the whole transform; the axis is a direction (w = 0), so
// translation leaves it alone, and it is normalised because the transform may scale it. Vertices
// store the part's index plus one, since 0 means still: the first part returns 0 and stamps 1.
// That stamp is a byte, so a model has room for 255 parts.
int ModelKit::moving(MovingPart part) {
    glm::mat4 m = stack_.back();
    part.pivot = glm::vec3(m * glm::vec4(part.pivot, 1));
    part.axis = glm::normalize(glm::vec3(m * glm::vec4(part.axis, 0)));
    mesh_.parts.push_back(part);
    part_ = static_cast<uint8_t>(mesh_.parts.size());
    return part_ - 1;
}

void ModelKit::push(const glm::mat4& m) {
    // The new matrix goes on the right, so points are taken through m first and then through the
    // outer transforms.
    stack_.push_back(stack_.back() * m);
}

void ModelKit::pop() {
    // The identity at the bottom stays, so stack_.back() is valid even after one pop too many.
    if (stack_.size() > 1) stack_.pop_back();
}

// Changes the top of the stack in place, along its current axes. Wrap it in push and pop to keep
// it from carrying over to later pieces.
void ModelKit::translate(glm::vec3 by) {
    stack_.back() = glm::translate(stack_.back(), by);
}

void ModelKit::turnY(float degrees) {
    stack_.back() = glm::rotate(stack_.back(), glm::radians(degrees), glm::vec3(0, 1, 0));
}

void ModelKit::emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, uint8_t alpha) {
    for (glm::vec3 p : {a, b, c}) {
        MeshVertex v;
        v.position = p;
        v.normal = normal;
        v.slot = slot_;
        v.part = part_;
        v.glow = glow_;
        v.color[0] = colour_[0];
        v.color[1] = colour_[1];
        v.color[2] = colour_[2];
        v.color[3] = alpha;
        mesh_.vertices.push_back(v);
    }
}

// The point `inside` goes through the same transform as the corners, so the outward test also
// holds under a mirroring matrix. Corners (0,0,0), (1,0,0), (0,0,1) with inside (0,-1,0) give the
// normal (0,-1,0), which points towards inside; b and c are swapped and the normal becomes
// (0,1,0).
void ModelKit::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    const glm::mat4& m = stack_.back();
    a = glm::vec3(m * glm::vec4(a, 1));
    b = glm::vec3(m * glm::vec4(b, 1));
    c = glm::vec3(m * glm::vec4(c, 1));
    inside = glm::vec3(m * glm::vec4(inside, 1));
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // Corners that coincide or lie on a line have no normal; dropping them here avoids a division
    // by zero.
    if (len < 1e-9f) return;
    n /= len;
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    emit(a, b, c, n, alpha_);
}

// Splits along the diagonal a to c, so the corners must follow the outline, in either direction; a
// crossed order would give overlapping triangles.
void ModelKit::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
    triangle(a, b, c, inside);
    triangle(a, c, d, inside);
}

void ModelKit::box(glm::vec3 centre, glm::vec3 size, bool bottom) {
    glm::vec3 h = size / 2.0f, lo = centre - h, hi = centre + h;
    glm::vec3 p[8];
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is high x,
    // low y, high z.
    for (int i = 0; i < 8; ++i)
        p[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    quad(p[2], p[6], p[7], p[3], centre);
    if (bottom) quad(p[0], p[1], p[5], p[4], centre);
    quad(p[1], p[3], p[7], p[5], centre);
    quad(p[0], p[4], p[6], p[2], centre);
    quad(p[4], p[5], p[7], p[6], centre);
    quad(p[0], p[2], p[3], p[1], centre);
}

void ModelKit::gable(glm::vec3 base, glm::vec3 size, bool ridgeAlongX) {
    glm::vec3 h = size / 2.0f;
    // A third of the way up lies within the solid, clear of all its faces, as the outward test
    // needs.
    glm::vec3 mid = base + glm::vec3(0, size.y / 3, 0);
    if (ridgeAlongX) {
        glm::vec3 a{base.x - h.x, base.y, base.z - h.z}, b{base.x + h.x, base.y, base.z - h.z};
        glm::vec3 c{base.x + h.x, base.y, base.z + h.z}, d{base.x - h.x, base.y, base.z + h.z};
        glm::vec3 r0{base.x - h.x, base.y + size.y, base.z},
            r1{base.x + h.x, base.y + size.y, base.z};
        quad(a, b, r1, r0, mid);
        quad(d, c, r1, r0, mid);
        triangle(a, d, r0, mid);
        triangle(b, c, r1, mid);
        quad(a, b, c, d, mid);
    } else {
        glm::vec3 a{base.x - h.x, base.y, base.z - h.z}, b{base.x - h.x, base.y, base.z + h.z};
        glm::vec3 c{base.x + h.x, base.y, base.z + h.z}, d{base.x + h.x, base.y, base.z - h.z};
        glm::vec3 r0{base.x, base.y + size.y, base.z - h.z},
            r1{base.x, base.y + size.y, base.z + h.z};
        quad(a, b, r1, r0, mid);
        quad(d, c, r1, r0, mid);
        triangle(a, d, r0, mid);
        triangle(b, c, r1, mid);
        quad(a, b, c, d, mid);
    }
}

void ModelKit::pyramid(glm::vec3 base, glm::vec3 size, float topFraction) {
    // t is half the size of the flat top: a width of 4 with topFraction 0.5 gives a top 2 wide. At
    // 0 the upper corners meet in one point, so the sides become triangles and the top face is
    // left out.
    glm::vec3 h = size / 2.0f, t = h * topFraction;
    float top = base.y + size.y;
    glm::vec3 mid = base + glm::vec3(0, size.y / 3, 0);
    glm::vec3 b[4] = {{base.x - h.x, base.y, base.z - h.z},
                      {base.x + h.x, base.y, base.z - h.z},
                      {base.x + h.x, base.y, base.z + h.z},
                      {base.x - h.x, base.y, base.z + h.z}};
    glm::vec3 u[4] = {{base.x - t.x, top, base.z - t.z},
                      {base.x + t.x, top, base.z - t.z},
                      {base.x + t.x, top, base.z + t.z},
                      {base.x - t.x, top, base.z + t.z}};
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        if (topFraction > 0)
            quad(b[i], b[j], u[j], u[i], mid);
        else
            triangle(b[i], b[j], u[i], mid);
    }
    if (topFraction > 0) quad(u[0], u[1], u[2], u[3], mid);
    quad(b[0], b[1], b[2], b[3], mid);
}

void ModelKit::cylinder(glm::vec3 base, float radius, float height, int sides, float topRadius) {
    // A negative top radius means straight sides, while 0 makes a cone. Both ends are capped, so
    // each side costs four triangles, or two for a cone.
    if (topRadius < 0) topRadius = radius;
    glm::vec3 mid = base + glm::vec3(0, height / 2, 0);
    glm::vec3 top = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        glm::vec3 b0 = base + ring(a0, radius, 0), b1 = base + ring(a1, radius, 0);
        glm::vec3 t0 = top + ring(a0, topRadius, 0), t1 = top + ring(a1, topRadius, 0);
        if (topRadius > 0) {
            quad(b0, b1, t1, t0, mid);
            triangle(top, t0, t1, mid);
        } else {
            triangle(b0, b1, top, mid);
        }
        triangle(base, b0, b1, mid);
    }
}

void ModelKit::sphere(glm::vec3 centre, glm::vec3 radii, int rings, int segments) {
    latitudeBands(centre, radii, kPi, rings, segments);
}

void ModelKit::dome(glm::vec3 base, float radius, int rings, int segments) {
    // Stopping at a quarter turn leaves the rim open, with no face underneath.
    latitudeBands(base, glm::vec3(radius), 0.5f * kPi, rings, segments);
}

void ModelKit::latitudeBands(glm::vec3 centre, glm::vec3 radii, float lastTheta, int rings,
                             int segments) {
    // Theta runs down from the top pole and phi goes round the y axis. At a pole the points for
    // all s fall together, so those bands take one triangle per segment. A sphere needs at least
    // two rings; the default 5 by 8 makes 8 + 48 + 8 = 64 triangles.
    auto point = [&](int r, int s) {
        float theta = lastTheta * r / rings, phi = 2 * kPi * s / segments;
        return centre + radii * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                          std::sin(theta) * std::sin(phi));
    };
    // A band that ends at the bottom pole closes in triangles, as the top one does.
    const bool toBottomPole = lastTheta >= kPi;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1),
                      d = point(r, s + 1);
            if (r == 0)
                triangle(a, b, c, centre);
            else if (toBottomPole && r == rings - 1)
                triangle(a, b, d, centre);
            else
                quad(a, b, c, d, centre);
        }
}

void ModelKit::hoop(glm::vec3 centre, float radius, float thickness, float depth, int segments) {
    float inner = radius - thickness / 2, outer = radius + thickness / 2, z0 = -depth / 2,
          z1 = depth / 2;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        auto p = [&](float a, float r, float z) {
            return centre + glm::vec3(r * std::cos(a), r * std::sin(a), z);
        };
        float am = (a0 + a1) / 2;
        // Faces are turned away from the middle of the tube, not of the ring, so the inner wall
        // faces the hole. Radius 1 and thickness 0.2 put the walls at 0.9 and 1.1.
        glm::vec3 core = p(am, radius, 0);
        quad(p(a0, outer, z0), p(a1, outer, z0), p(a1, outer, z1), p(a0, outer, z1), core);
        quad(p(a0, inner, z0), p(a1, inner, z0), p(a1, inner, z1), p(a0, inner, z1), core);
        quad(p(a0, inner, z0), p(a1, inner, z0), p(a1, outer, z0), p(a0, outer, z0), core);
        quad(p(a0, inner, z1), p(a1, inner, z1), p(a1, outer, z1), p(a0, outer, z1), core);
    }
}

void ModelKit::disc(glm::vec3 centre, float radius, int sides) {
    glm::vec3 below = centre - glm::vec3(0, 1, 0);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        triangle(centre, centre + ring(a0, radius, 0), centre + ring(a1, radius, 0), below);
    }
}

void ModelKit::contactShadow(glm::vec3 centre, float radius, int layers) {
    // The caller's paint state is kept and put back at the end, slot included, because paint()
    // resets it. The moving part is left alone, so a shadow drawn after moving() belongs to that
    // part.
    uint8_t keepColour[3] = {colour_[0], colour_[1], colour_[2]};
    uint8_t keepAlpha = alpha_, keepSlot = slot_, keepGlow = glow_;
    paint({0x2b3a20}, 80);
    glow_ = 0;
    glm::vec3 c = centre + glm::vec3(0, 0.03f, 0);
    glm::vec3 below = c - glm::vec3(0, 1, 0);
    // Two discs, a wide faint one and a darker core: a soft edge for a few triangles more.
    constexpr int sides = 10;
    for (int layer = 0; layer < layers; ++layer) {
        float r = layer == 0 ? radius : radius * 0.65f;
        for (int i = 0; i < sides; ++i) {
            float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
            triangle(c, c + ring(a0, r, 0), c + ring(a1, r, 0), below);
        }
        // Each layer sits a little above the last, so the discs don't share a plane; where they
        // overlap, blending darkens the core.
        c.y += 0.005f;
    }
    std::copy(keepColour, keepColour + 3, colour_);
    alpha_ = keepAlpha;
    slot_ = keepSlot;
    glow_ = keepGlow;
}

std::pair<glm::vec3, glm::vec3> ModelKit::bounds() const {
    // An empty kit gives a box of no size at the origin.
    if (mesh_.vertices.empty()) return {glm::vec3(0), glm::vec3(0)};
    glm::vec3 low = mesh_.vertices.front().position, high = low;
    for (const MeshVertex& v : mesh_.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return {low, high};
}

void ModelKit::liftUp(float height) {
    for (MeshVertex& v : mesh_.vertices) v.position.y += height;
    // Pivots rise with their vertices, or the parts would turn about their old places; axes are
    // directions and need no change. The transform stack is untouched, so later pieces still start
    // from the old level.
    for (MovingPart& part : mesh_.parts) part.pivot.y += height;
}

Mesh ModelKit::finish(bool keepsScale, bool standsOnBase, bool paintable, float groundY) {
    float lowest = groundY;
    for (MeshVertex& v : mesh_.vertices) {
        // Faces near the ground and under overhangs see less of the sky.
        float height = v.position.y - lowest;
        // Light grows from 0.62 at the ground to full at 0.9 above it: shade 158 at height 0, 207
        // at 0.45 and 255 from 0.9 up. Anything below groundY stays at 0.62, and faces looking
        // down lose a further fifth.
        float open = std::clamp(0.62f + 0.38f * height / 0.9f, 0.62f, 1.0f);
        if (v.normal.y < -0.5f) open *= 0.8f;
        v.shade = static_cast<uint8_t>(std::lround(open * 255.0f));
    }
    // See-through triangles (any vertex below full alpha) go last, drawn blended.
    std::vector<MeshVertex> opaque, clear;
    // Moves whole triangles and keeps their order within each group, so stacked shadow layers stay
    // lowest first.
    for (size_t i = 0; i + 2 < mesh_.vertices.size(); i += 3) {
        const MeshVertex* t = &mesh_.vertices[i];
        bool seeThrough = t[0].color[3] < 255 || t[1].color[3] < 255 || t[2].color[3] < 255;
        (seeThrough ? clear : opaque).insert((seeThrough ? clear : opaque).end(), t, t + 3);
    }
    mesh_.vertices = opaque;
    // A vertex index, not a triangle index; it equals the vertex count when nothing is
    // see-through.
    mesh_.firstSeeThrough = opaque.size();
    mesh_.vertices.insert(mesh_.vertices.end(), clear.begin(), clear.end());
    float radius = 0;
    for (const MeshVertex& v : mesh_.vertices) radius = std::max(radius, glm::length(v.position));
    // Measured from the model's origin, not the middle of its box. Moving parts can reach beyond
    // their resting pose, hence a fifth more: a reach of 2 gives 2.001 when still and 2.401 with
    // parts. The small addition keeps an empty mesh above zero.
    mesh_.radius = radius * (mesh_.parts.empty() ? 1.0f : 1.2f) + 1e-3f;
    mesh_.model = true;
    mesh_.keepsScale = keepsScale;
    mesh_.standsOnBase = standsOnBase;
    mesh_.paintable = paintable;
    // A member isn't moved on return by itself, so the move is spelled out to avoid a copy. The
    // kit's mesh is spent afterwards; use a new kit for the next model.
    return std::move(mesh_);
}

}  // namespace spinville::look
