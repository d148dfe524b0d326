// The camera glide of a view switch: at any frame rate less than 0.06 % of the way is left
// when the switch ends after 1.1 s, rotation included, and the glide is not continued after.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Math.h"
#include "tests/views/ViewsWorld.h"

namespace spinville {
namespace {

float distance(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// 1 - |cos| of the half angle between two rotations: 0 when they agree.
float rotationGap(Quat a, Quat b) {
    return 1.0f - std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
}

TEST(CameraGlide, ReachesThePoseWithinTheSwitchAtAnyFrameRateAndStaysThere) {
    for (float dt : {0.01f, 0.02f, 1.0f / 30.0f, 0.05f}) {
        const std::string frames = " " + std::to_string(dt);
        test::ViewsWorld world;
        world.run("store-set ogretici int 7\nlaunch");
        Transform& camera = world.object("kamera").transform();
        for (const char* pose : {"hamstercamerapos", "sehircamerapos"}) {
            const Transform& target = world.object(pose).transform();
            const Vec3 from = camera.localPosition();
            const float way = distance(from, target.localPosition());
            if (std::string(pose) == "hamstercamerapos")
                world.run("tap hamsterBuilding");
            else
                world.run("press sehirButton");
            world.run("wait 1.1" + frames);
            ASSERT_EQ(world.ask("get Sehirgecis"), std::string(pose) == "hamstercamerapos"
                                                       ? "Sehirgecis=1\n"
                                                       : "Sehirgecis=0\n");
            const Vec3 reached = camera.localPosition();
            EXPECT_LT(distance(reached, target.localPosition()), 0.0006f * way) << pose << frames;
            EXPECT_LT(rotationGap(camera.rotation(), target.rotation()), 1e-6f) << pose << frames;
            world.run("wait 1" + frames);
            EXPECT_EQ(camera.localPosition(), reached) << "no glide after the switch: " << pose;
        }
    }
}

}  // namespace
}  // namespace spinville
