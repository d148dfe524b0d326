// What the window draws besides the objects themselves: meshes and their material slots,
// animator motions, particle bursts.
#include <gtest/gtest.h>

#include <set>

#include "SceneFixture.h"
#include "platform/runtime/render/Animation.h"
#include "platform/runtime/render/Meshes.h"
#include "platform/runtime/render/Particles.h"

namespace spinville::runtime {
namespace {

using testing::LoadedScene;

TEST(Meshes, EveryPrimitiveIsClosedOutwardAndUsesEachOfItsSlots) {
    struct Case {
        const char* kind;
        int slots;
        bool convex;
    };
    for (const Case& c : {Case{"box", 3, true}, Case{"plane", 3, false}, Case{"cylinder", 3, true},
                          Case{"sphere", 1, true}, Case{"ring", 2, false}}) {
        const Mesh* mesh = primitiveMesh(c.kind);
        ASSERT_NE(mesh, nullptr) << c.kind;
        EXPECT_EQ(mesh->slotCount, c.slots) << c.kind;
        ASSERT_EQ(mesh->vertices.size() % 3, 0u);
        std::set<int> used;
        // Vertices are not shared: each run of three is one triangle, and its slot and normal are
        // read from the first of them.
        for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
            const MeshVertex* t = &mesh->vertices[i];
            used.insert(t[0].slot);
            EXPECT_NEAR(glm::length(t[0].normal), 1.0f, 1e-4f);
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(glm::length(t[k].position), mesh->radius + 1e-4f) << c.kind;
            // Winding and normal agree, and on convex shapes the normal points outwards.
            glm::vec3 n = glm::cross(t[1].position - t[0].position, t[2].position - t[0].position);
            // The cross product follows the winding, so a triangle wound the wrong way gives a
            // negative value and one without area gives 0; both fail.
            EXPECT_GT(glm::dot(n, t[0].normal), 0) << c.kind;
            if (c.convex) {
                // Seen from the origin, which is taken to lie inside the shape, an outward face
                // has its centroid on the side its normal points to. The plane and the ring are
                // exempt.
                glm::vec3 centroid = (t[0].position + t[1].position + t[2].position) / 3.0f;
                EXPECT_GT(glm::dot(centroid, t[0].normal), 0) << c.kind;
            }
        }
        // The set holds distinct slots, so a slot that is declared but has no triangle fails here.
        EXPECT_EQ(static_cast<int>(used.size()), c.slots) << c.kind;
    }
    EXPECT_EQ(primitiveMesh("camera"), nullptr);
    EXPECT_EQ(primitiveMesh(""), nullptr);
}

TEST(Animation, AnEnabledAnimatorPlaysAtItsSpeedAndADisabledOneStands) {
    LoadedScene s("layout.json");
    Animation animation;
    // Ten steps of 0.1 s make one second, in which the wheel gains two times the base rate.
    for (int i = 0; i < 10; ++i) animation.update(s.scene(), 0.1f);
    EXPECT_NEAR(animation.phase(s.object("wheel")), 2 * kSpinTurnsPerSecond, 1e-4f);
    EXPECT_EQ(animation.phase(s.object("stillWheel")), 0.0f);
    s.object("wheel").animator()->speed = 0.5f;
    // One more second at speed 0.5 adds half the base rate to the 2 already gained, giving 2.5.
    // The new speed counts from now on only; applied to both seconds it would give 1.
    animation.update(s.scene(), 1.0f);
    EXPECT_NEAR(animation.phase(s.object("wheel")), 2.5f * kSpinTurnsPerSecond, 1e-4f);
    // A wheel's pose turns it round its axle and keeps it in place.
    glm::mat4 quarter = motionPose("spin", 0.25f);
    // A quarter turn carries the x axis onto the vertical; abs leaves the direction of the turn
    // open.
    EXPECT_NEAR(std::abs((quarter * glm::vec4(1, 0, 0, 1)).y), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(quarter * glm::vec4(0, 0, 0, 1))), 0.0f, 1e-5f);
    // A bobbing object keeps its base on the ground at rest.
    EXPECT_NEAR((motionPose("bob", 0.0f) * glm::vec4(0, -0.5f, 0, 1)).y, -0.5f, 1e-5f);
}

TEST(Particles, AnEffectBurstsWhenPlayedOrShownAndEndsWhenItsObjectIsHidden) {
    LoadedScene s("layout.json");
    Particles particles;
    double time = 0;
    // The clock moves before the update, so each update sees the time at the end of its frame.
    auto step = [&](float dt) {
        time += dt;
        particles.update(s.scene(), time, dt);
    };
    step(0.02f);
    EXPECT_TRUE(particles.pieces().empty()) << "effects already shown at start stay quiet";

    ParticleEffect& burst = *s.object("burst").particles();
    // An end time on the same clock that step advances, so it must be set from the current time
    // and not from zero.
    burst.playingUntil = time + burst.duration;  // what play() does
    step(0.02f);
    EXPECT_EQ(particles.pieces().size(), static_cast<size_t>(Particles::kPiecesPerBurst));
    for (const Particle& p : particles.pieces()) EXPECT_LE(p.life, burst.duration);
    // 30 steps of 0.02 s are 0.6 s, which has to outlast the duration the scene gives this effect.
    for (int i = 0; i < 30; ++i) step(0.02f);
    EXPECT_TRUE(particles.pieces().empty()) << "a burst lasts its effect's duration";

    // The updates so far have seen this object hidden, so the next one meets it as newly shown,
    // unlike the effects that were visible at the start.
    s.object("lateBurst").setActive(true);  // plays as it appears
    step(0.02f);
    EXPECT_EQ(particles.pieces().size(), static_cast<size_t>(Particles::kPiecesPerBurst));
    // The burst is one frame old here, so its pieces go because the object is hidden and not
    // because the burst has run its course.
    s.object("lateBurst").setActive(false);
    step(0.02f);
    EXPECT_TRUE(particles.pieces().empty());
}

TEST(Particles, SmokePuffsOnForAsLongAsItIsShown) {
    LoadedScene s("layout.json");
    Particles particles;
    double time = 0;
    // Advances in frames of 0.02 s, so 4 seconds are about 200 updates.
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            time += 0.02;
            particles.update(s.scene(), time, 0.02f);
        }
    };
    // A few updates before the smoke is shown, so that showing it is a change and not the state at
    // the start.
    run(0.1f);
    s.object("smoke").setActive(true);
    run(4.0f);  // long after its first puff has gone
    EXPECT_FALSE(particles.pieces().empty());
    for (const Particle& p : particles.pieces()) EXPECT_TRUE(p.round);
    s.object("smoke").setActive(false);
    // Two updates are enough: the puffs vanish with their object instead of living out their time.
    run(0.04f);
    EXPECT_TRUE(particles.pieces().empty());
}

}  // namespace
}  // namespace spinville::runtime
