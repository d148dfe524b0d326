// Pictures are written once under a free name: a file already there is never replaced, a link
// put in its place never followed, and a picture that could not be written whole is removed.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/runtime/app/NewFile.h"

namespace spinville::runtime {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NewFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/spinville-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(std::string_view name, std::string_view bytes) {
        std::string error;
        std::optional<std::string> path = writeNewFile(dir, name, bytes, &error);
        EXPECT_TRUE(path) << error;
        return path ? fs::path(*path).filename().string() : "";
    }
    std::string dir;
};

TEST_F(NewFile, ATakenNameCountsOnAndNothingIsReplaced) {
    EXPECT_EQ(write("screenshot0.png", "first run 0"), "screenshot0.png");
    EXPECT_EQ(write("screenshot1.png", "first run 1"), "screenshot1.png");
    // The next launch asks for the same names again.
    EXPECT_EQ(write("screenshot0.png", "second run 0"), "screenshot2.png");
    EXPECT_EQ(write("screenshot1.png", "second run 1"), "screenshot3.png");
    EXPECT_EQ(write("picture.png", "a"), "picture.png");
    EXPECT_EQ(write("picture.png", "b"), "picture-2.png");
    EXPECT_EQ(readFile(dir + "/screenshot0.png"), "first run 0");
    EXPECT_EQ(readFile(dir + "/screenshot1.png"), "first run 1");
    EXPECT_EQ(readFile(dir + "/screenshot3.png"), "second run 1");
}

TEST_F(NewFile, ALinkInThePlaceOfTheNameIsNeitherFollowedNorReplaced) {
    std::string target = dir + "/precious.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, dir + "/screenshot0.png");
    fs::create_symlink(dir + "/nowhere", dir + "/screenshot1.png");  // a dangling one
    EXPECT_EQ(write("screenshot0.png", "picture"), "screenshot2.png");
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_TRUE(fs::is_symlink(dir + "/screenshot0.png"));
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
}

TEST_F(NewFile, AFolderThatCannotBeWrittenIsReported) {
    std::string error;
    EXPECT_FALSE(writeNewFile(dir + "/missing", "screenshot0.png", "x", &error));
    EXPECT_EQ(error, "No such file or directory");
}

// On a full disk (a small file system of its own) the short file is removed and the failure
// reported, not a picture of 0 bytes said to be written.
TEST_F(NewFile, AFullDiskLeavesNoShortFile) {
    std::string disk = dir + "/disk";
    fs::create_directory(disk);
    pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        std::string error;
        std::string big(1 << 20, 'p');
        if (writeNewFile(disk, "screenshot0.png", big, &error)) _exit(1);
        if (error != "No space left on device") _exit(2);
        if (!fs::is_empty(disk)) _exit(3);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mounts allowed here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace spinville::runtime
