// The modelled looks: the 25 buildings of the game's scene, the props, their moving parts, and
// the motions that play them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "SceneFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/locale/IcuLocale.h"
#include "platform/runtime/render/Animation.h"
#include "platform/runtime/render/Meshes.h"
#include "state/BuildingTable.h"
#include "state/GameData.h"

namespace spinville::runtime {
namespace {

using testing::GameScene;
using testing::LoadedScene;

// Compares vertex by vertex, in order and exactly, by position and the four colour bytes. Normals,
// slots and parts are left out, so meshes differing only in those count as the same. The size
// check comes first because the loop indexes both lists.
bool sameMesh(const Mesh& a, const Mesh& b) {
    if (a.vertices.size() != b.vertices.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const MeshVertex &u = a.vertices[i], &v = b.vertices[i];
        if (u.position != v.position || std::memcmp(u.color, v.color, 4) != 0) return false;
    }
    return true;
}

// The game's models, as the window makes them.
const ComponentRegistry& gameRegistry() {
    // Filled inside the initialiser so that it can be const, and built once, on first use.
    static const ComponentRegistry registry = [] {
        ComponentRegistry made;
        registerGameComponents(made);
        return made;
    }();
    return registry;
}
const Mesh* modelMesh(std::string_view name) {
    // Calling gameRegistry() here completes the registry before the shelf, so it is also destroyed
    // after it. One shelf serves every call, which lets the tests hold on to the mesh pointers.
    static const ModelShelf shelf(gameRegistry());
    return shelf.find(name);
}

// The mesh a scene object is drawn with.
const Mesh* drawnMesh(const SceneObject& entry) {
    // An empty model name means a primitive chosen by kind. Either lookup may give null, so the
    // caller checks.
    return entry.shape.model.empty() ? primitiveMesh(entry.shape.kind)
                                     : modelMesh(entry.shape.model);
}

TEST(BuildingModels, EachOfThe25IsDistinctPaintedByItsPeopleAndItsOpenedLookHasItsSlots) {
    GameScene game;
    std::vector<const Mesh*> seen;
    for (int n = 1; n <= kBuildingCount; ++n) {
        const BuildingRow& row = building(n);
        SCOPED_TRACE(row.object);
        const SceneObject& entry = game.entry(row.object);
        const std::string model = "building" + std::to_string(n);
        EXPECT_EQ(entry.shape.model, model);
        const Mesh* mesh = modelMesh(model);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->paintable);
        // Each mesh is held against all earlier ones, so every pair is compared once: 0 + 1 + ...
        // + 24 = 300 pairs for 25 buildings.
        for (const Mesh* other : seen) EXPECT_FALSE(sameMesh(*mesh, *other));
        seen.push_back(mesh);
        // Unbuilt grey until the building's people show, which every opening does.
        EXPECT_EQ(entry.shape.paintedWhile, game.engine->find("human" + std::to_string(n)));
        // A running animator moves the model's parts: the model has some.
        if (row.animator) {
            EXPECT_EQ(entry.motion, "parts");
            EXPECT_FALSE(mesh->parts.empty());
        }
        // Every slot the opened look writes is a slot that the part's renderer has and the
        // part's mesh draws.
        for (const MaterialChange& change : row.changes) {
            // A negative part ends the row's list; it must be caught before it is used as an index
            // on the next line.
            if (change.part < 0) break;
            const std::string part(kParcelPartNames[change.part]);
            const SceneObject& p = game.entry(part);
            const Renderer* renderer = p.object->renderer();
            ASSERT_NE(renderer, nullptr) << part;
            // Slots count from 0, so a change to slot 2 needs at least three materials.
            EXPECT_GT(static_cast<int>(renderer->materials.size()), change.slot) << part;
            const Mesh* partMesh = drawnMesh(p);
            ASSERT_NE(partMesh, nullptr) << part;
            EXPECT_GT(partMesh->slotCount, change.slot) << part;
            // A large enough slotCount does not prove that a slot is drawn. Collecting the slots
            // the vertices really use catches a change that would never be seen.
            std::set<int> used;
            for (const MeshVertex& v : partMesh->vertices) used.insert(v.slot);
            EXPECT_TRUE(used.count(change.slot))
                << part << " draws nothing in slot " << int(change.slot);
        }
        // The panel's picture shows the same building.
        EXPECT_EQ(game.entry("img" + std::to_string(n)).ui->picture, model);
    }
}

TEST(Models, EveryModelIsWholeTrianglesWithItsPartsKnownAndSeeThroughPiecesLast) {
    // Without this, an empty registry would pass the loop below with nothing checked.
    ASSERT_FALSE(gameRegistry().models().empty());
    for (const auto& [name, make] : gameRegistry().models()) {
        SCOPED_TRACE(name);
        const Mesh* mesh = modelMesh(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->model);
        ASSERT_EQ(mesh->vertices.size() % 3, 0u);
        // The solid and see-through ranges must meet between two triangles, or one triangle would
        // be split over both.
        ASSERT_EQ(mesh->firstSeeThrough % 3, 0u);
        EXPECT_GT(mesh->firstSeeThrough, 0u) << "something solid to draw";
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const MeshVertex& v = mesh->vertices[i];
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            EXPECT_LE(glm::length(v.position), mesh->radius);
            // Not a slip for "less than": with two parts the values 0, 1 and 2 are allowed, one
            // more than there are parts.
            EXPECT_LE(v.part, mesh->parts.size());
            // Checks both directions: with firstSeeThrough at 6, vertices 0 to 5 must have alpha
            // 255 and all from 6 on less. A wholly solid model has firstSeeThrough equal to its
            // vertex count.
            EXPECT_EQ(v.color[3] < 255, i >= mesh->firstSeeThrough) << "vertex " << i;
            // kOwnColour marks a vertex that takes no material slot, so the slot limit does not
            // apply to it.
            if (v.slot != kOwnColour) {
                EXPECT_LT(v.slot, mesh->slotCount);
            }
        }
    }
    EXPECT_EQ(modelMesh("castle"), nullptr);
}

TEST(Animation, AHamsterRunsAtItsWheelsSpeedAndATapSquashesAtOnceThenSpringsBack) {
    LoadedScene s("layout.json");
    Animation animation;
    animation.update(s.scene(), 0.5f);
    // The runner's own speed is 5, its wheel's 2: it follows the wheel.
    EXPECT_NEAR(animation.phase(s.object("runner")), 0.5f * 2 * kRunStepsPerSecond, 1e-4f);
    s.object("wheel").animator()->speed = 0.25f;
    animation.update(s.scene(), 1.0f);
    // The phase adds up frame by frame: 0.5 s at speed 2 gives 1.0, then 1 s at 0.25 gives 0.25,
    // so 1.25 in all. Multiplying the total time by the current speed would give 0.375 and make
    // the legs jump whenever the speed changes.
    EXPECT_NEAR(animation.phase(s.object("runner")), (1.0f + 0.25f) * kRunStepsPerSecond, 1e-4f);

    GameObject& near = s.object("near");
    // A negative time means that no press is playing.
    EXPECT_LT(animation.pressedFor(near), 0.0f);
    animation.press(near);
    animation.update(s.scene(), 1.0f / 60);
    float since = animation.pressedFor(near);
    ASSERT_GE(since, 0.0f);
    // In the first frame the object is already squashed, standing on its base.
    glm::mat4 pose = pressPose(since, {0, -0.5f, 0});
    // The top is 1 above the base at -0.5, so scaling the height about the base puts it at -0.5 +
    // kPressSquash, while the base itself stays put.
    EXPECT_NEAR((pose * glm::vec4(0, 0.5f, 0, 1)).y, -0.5f + kPressSquash, 1e-4f);
    EXPECT_NEAR((pose * glm::vec4(0, -0.5f, 0, 1)).y, -0.5f, 1e-5f);
    for (int i = 0; i < 60; ++i) animation.update(s.scene(), 1.0f / 60);
    EXPECT_LT(animation.pressedFor(near), 0.0f) << "the squash is over";
    EXPECT_EQ(pressPose(kPressSeconds + 0.1f, {0, -0.5f, 0}), glm::mat4(1));
}

TEST(Animation, AWalkerStaysOnItsLoopFacingTheWayItGoes) {
    for (float phase : {0.0f, 3.5f, 7.0f, 12.25f}) {
        glm::mat4 m = motionPose("walk", phase);
        // The fourth column of the matrix is its translation, here the walker's place.
        glm::vec3 at(m[3]);
        EXPECT_LT(glm::length(glm::vec2(at.x, at.z)), 1.5f) << phase;
        // A short step along the loop stands in for the direction of travel. The 0.95 below allows
        // about 18 degrees between it and the facing, which leaves room for the curve.
        glm::vec3 ahead = glm::vec3(motionPose("walk", phase + 0.05f)[3]) - at;
        ahead.y = 0;  // the step's bob
        // The walker's front is -z; the 0 as fourth component turns the direction without moving
        // it.
        glm::vec3 facing = glm::vec3(m * glm::vec4(0, 0, -1, 0));
        EXPECT_GT(glm::dot(glm::normalize(ahead), facing), 0.95f) << phase;
    }
}

}  // namespace
}  // namespace spinville::runtime
