// Rotations, Euler angles, interpolation and world transforms through the parent chain.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace spinville {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The same rotation (q and -q are one rotation).
void expectSameRotation(Quat a, Quat b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f);
}

TEST(Rotation, EulerAnglesApplyZThenXThenY) {
    // Turning about y by 90 degrees takes forward (z) to right (x).
    expectNear(rotate(quatFromEuler({0, 90, 0}), {0, 0, 1}), {1, 0, 0});
    // About x by 90 degrees takes up (y) to forward (z).
    expectNear(rotate(quatFromEuler({90, 0, 0}), {0, 1, 0}), {0, 0, 1});
    // z first, then x, then y.
    Quat combined = quatFromEuler({30, 40, 50});
    Quat stepwise =
        quatFromEuler({0, 40, 0}) * quatFromEuler({30, 0, 0}) * quatFromEuler({0, 0, 50});
    expectSameRotation(combined, stepwise);
    expectNear(rotate(combined, {1, 2, 3}), rotate(stepwise, {1, 2, 3}));
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                   Case{{-10, -20, -30}, {350, 340, 330}}, Case{{45, 180, 0}, {45, 180, 0}},
                   Case{{0, 370, 0}, {0, 10, 0}}, Case{{80, 300, 120}, {80, 300, 120}}}) {
        Vec3 back = eulerFromQuat(quatFromEuler(c.in));
        // 360 and 0 are the same angle.
        for (float* v : {&back.x, &back.y, &back.z})
            if (*v > 359.999f) *v -= 360.0f;
        expectNear(back, c.out, 2e-3f);
    }
    // Straight up: x reads 90 and the rotation is kept whole.
    Quat up = quatFromEuler({90, 30, 20});
    Vec3 e = eulerFromQuat(up);
    EXPECT_NEAR(e.x, 90, 1e-2);
    expectNear(rotate(quatFromEuler(e), {1, 2, 3}), rotate(up, {1, 2, 3}), 1e-3f);
}

TEST(Rotation, InverseUndoes) {
    Quat q = quatFromEuler({12, 34, 56});
    expectNear(rotate(inverse(q), rotate(q, {4, -5, 6})), {4, -5, 6});
}

TEST(Interpolation, LerpClampsT) {
    EXPECT_EQ(lerpClamped(2, 10, 0.25f), 4.0f);
    EXPECT_EQ(lerpClamped(2, 10, -1), 2.0f);
    EXPECT_EQ(lerpClamped(2, 10, 7), 10.0f);
}

TEST(Interpolation, NlerpTakesTheShortWayAndStaysUnit) {
    Quat a = quatFromEuler({0, 350, 0});
    Quat b = quatFromEuler({0, 10, 0});
    Quat mid = nlerpClamped(a, b, 0.5f);
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0f, 1e-6f);
    expectNear(rotate(mid, {0, 0, 1}), {0, 0, 1});  // through 0, not 180
    // Also when one side is given as its negative.
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    expectSameRotation(nlerpClamped(a, negB, 0.5f), mid);
    expectSameRotation(nlerpClamped(a, b, 3), b);
    expectSameRotation(nlerpClamped(a, b, -3), a);
}

TEST(Transform, WorldPositionAndRotationFollowTheParentChain) {
    GameObject root("root"), arm("arm"), hand("hand");
    arm.setParent(&root);
    hand.setParent(&arm);
    root.transform().setLocalPosition({10, 0, 0});
    root.transform().setLocalRotation(quatFromEuler({0, 90, 0}));
    arm.transform().setLocalPosition({0, 0, 2});  // 2 forward of root: +x in world
    arm.transform().setLocalScale({2, 2, 2});
    hand.transform().setLocalPosition({0, 1, 0});  // scaled by the arm's 2
    expectNear(arm.transform().position(), {12, 0, 0});
    expectNear(hand.transform().position(), {12, 2, 0});
    expectNear(hand.transform().eulerAngles(), {0, 90, 0});

    hand.transform().setPosition({14, 2, 0});
    expectNear(hand.transform().position(), {14, 2, 0});
    expectNear(hand.transform().localPosition(), {0, 1, 1});
    hand.transform().setRotation(quatFromEuler({0, 0, 0}));
    expectNear(hand.transform().eulerAngles(), {0, 0, 0});
    expectSameRotation(hand.transform().localRotation(), quatFromEuler({0, -90, 0}));

    hand.transform().translate({0, -2, 0});
    expectNear(hand.transform().position(), {14, 0, 0});
}

TEST(GameObjectTree, ActiveInHierarchyNeedsEveryAncestorAndReparentingMovesChildren) {
    GameObject a("a"), b("b"), c("c");
    b.setParent(&a);
    c.setParent(&b);
    EXPECT_TRUE(c.activeInHierarchy());
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    c.setParent(nullptr);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_TRUE(b.children().empty());
    ASSERT_EQ(a.children().size(), 1u);
}

}  // namespace
}  // namespace spinville
