// A click on the 3D view taps the nearest collider of an active object under the pointer.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/runtime/camera/RoomLens.h"
#include "platform/runtime/input/Picking.h"
#include "platform/runtime/render/SceneMath.h"

namespace spinville::runtime {
namespace {

using testing::LoadedScene;

Ray downFrom(glm::vec3 origin) {
    return {origin, {0, -1, 0}};
}

TEST(Picking, TheNearestActiveEnabledColliderIsTapped) {
    LoadedScene s("layout.json");
    // Straight down through the near box (top at y = 1) onto the wide far box (top at -2.5).
    EXPECT_EQ(pickCollider(s.scene(), downFrom({0, 20, 0})), &s.object("near"));
    // Beside the near box only the far one is under the ray.
    EXPECT_EQ(pickCollider(s.scene(), downFrom({2.5f, 20, 3})), &s.object("far"));
    EXPECT_EQ(pickCollider(s.scene(), downFrom({20, 20, 20})), nullptr);
}

TEST(Picking, HiddenObjectsAndDisabledCollidersAreNotTapped) {
    LoadedScene s("layout.json");
    // hiddenChild (inactive parent) and offCollider stand in front of the near box.
    Ray ray{{0, 0.5f, -10}, {0, 0, 1}};
    EXPECT_EQ(pickCollider(s.scene(), ray), &s.object("near"));
    s.object("group").setActive(true);
    EXPECT_EQ(pickCollider(s.scene(), ray), &s.object("hiddenChild"));
    s.object("group").setActive(false);
    s.object("offCollider").collider()->enabled = true;
    EXPECT_EQ(pickCollider(s.scene(), ray), &s.object("offCollider"));
}

TEST(Picking, ShapesAreHitWhereTheyAreDrawn) {
    // Unit shapes moved to x = 10, made 4 wide, turned 45 degrees round y.
    glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)) *
                      glm::mat4_cast(toGlm(quatFromEuler({0, 45, 0}))) *
                      glm::scale(glm::mat4(1), glm::vec3(4));
    struct Case {
        const char* kind;
        glm::vec3 origin;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {"box", {10, 10, 0}, true, 8},
        {"box", {10 + 2.7f, 10, 0}, true, 8},   // inside the turned square's corner
        {"box", {10 + 2.9f, 10, 0}, false, 0},  // past it
        {"sphere", {10, 10, 0}, true, 8},
        {"sphere", {11.6f, 10, 1.6f}, false, 0},  // inside the box, outside the ball
        {"cylinder", {10, 10, 0}, true, 8},
        {"ring", {10, 10, 0}, true, 8},
    };
    for (const Case& c : cases) {
        auto t = hitDistance(c.kind, model, downFrom(c.origin));
        EXPECT_EQ(t.has_value(), c.hits) << c.kind << " from x " << c.origin.x;
        if (t && c.hits) {
            EXPECT_NEAR(*t, c.distance, 1e-3f) << c.kind;
        }
    }
    // A flattened object cannot be hit at all.
    EXPECT_FALSE(
        hitDistance("box", glm::scale(glm::mat4(1), glm::vec3(1, 0, 1)), downFrom({0, 5, 0})));
}

TEST(SceneMath, TheRayThroughWhereAPointIsDrawnPassesThroughIt) {
    LoadedScene s("layout.json");
    CameraPose camera = cameraPose(s.scene().mainCamera());
    const glm::vec2 views[] = {{540, 960}, {1280, 720}};
    // Lifted too: drawing and taps move together.
    CameraPose lifted = camera;
    lifted.lift = 0.2f;
    for (const CameraPose& pose : {camera, lifted})
        for (glm::vec2 view : views)
            for (glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(-3, 1, 4), glm::vec3(2, -2, 1)}) {
                auto pixel = worldToScreen(pose, point, view);
                ASSERT_TRUE(pixel);
                Ray ray = screenRay(pose, *pixel, view);
                glm::vec3 toPoint = point - ray.origin;
                float along = glm::dot(toPoint, ray.direction);
                EXPECT_LT(glm::length(toPoint - along * ray.direction), 1e-3f);
            }
    // A lift of 0.2 draws everything a fifth of the view's height higher.
    EXPECT_NEAR(worldToScreen(lifted, {0, 0, 0}, {540, 960})->y, 480 - 192, 0.01f);
    EXPECT_EQ(cameraPose(s.scene().mainCamera(), 0.2f).lift, 0.2f);
    // A lens lifts every pose it gives from then on, and only its own.
    ScreenLens lens;
    lens.setLift(0.2f);
    EXPECT_EQ(lens.pose(s.scene(), 540.0f / 960).lift, 0.2f);
    EXPECT_EQ(ScreenLens{}.pose(s.scene(), 540.0f / 960).lift, 0.0f);
    for (glm::vec2 view : views) {
        // The middle of the view looks where the camera looks: 45 degrees down, forward.
        Ray middle = screenRay(camera, view * 0.5f, view);
        EXPECT_NEAR(middle.direction.y, -0.7071f, 1e-4f);
        EXPECT_NEAR(middle.direction.z, 0.7071f, 1e-4f);
    }
    // The camera at (0, 10, -10) looking at the origin draws it in the middle.
    auto origin = worldToScreen(camera, {0, 0, 0}, {540, 960});
    ASSERT_TRUE(origin);
    EXPECT_NEAR(origin->x, 270, 0.01f);
    EXPECT_NEAR(origin->y, 480, 0.01f);
    // Positive x is drawn on the right, as in the scene's editor.
    EXPECT_GT(worldToScreen(camera, {1, 0, 0}, {540, 960})->x, 270);
}

}  // namespace
}  // namespace spinville::runtime
