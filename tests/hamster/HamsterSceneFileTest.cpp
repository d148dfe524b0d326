// The hamster room's scene file is generated from one table; the committed file must be what
// the generator writes, or a hand edit is lost at the next generation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(HamsterSceneFile, IsWhatTheGeneratorWrites) {
    const std::string command =
        std::string("python3 ") + SPINVILLE_SOURCE_DIR + "/scripts/gen_hamster_scene.py --check";
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "assets/scene/hamster.json differs; run scripts/gen_hamster_scene.py";
}

}  // namespace
