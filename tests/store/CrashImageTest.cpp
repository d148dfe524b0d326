// Crash images on a real file system: the save on an ext4 image, on a loop device, while a game
// writes to it (crossing many rebuilds of the file); the ext4 image itself on an XFS image, so
// that a reflink copy takes an atomic snapshot of the disk at a random moment: what a power
// cut at that moment leaves. Each snapshot is mounted (its journal replays) and opened: it must
// hold the game as it was at the end of a frame no more than about a second before the snapshot,
// without a notice.
// Needs root, loop devices and mounts, mkfs.ext4 and mkfs.xfs; skips itself elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "Effort.h"
#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

constexpr int kCannotRun = 78;

int64_t millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool haveTool(const char* name) {
    return run(std::string("command -v ") + name);
}

// The keys of the game's frames beside Coins, Clock and LAST_LOGIN.
const char* const kPurchaseKeys[] = {"Level",    "Price", "Income",    "Wheel",
                                     "Platform", "Sign",  "PowerRate", "Tick"};

// Whether the save holds one frame whole: every key of the frame from the same one.
bool wholeFrame(KeyValueStore& store) {
    int32_t tick = static_cast<int32_t>(store.getFloat("Coins", -1));
    for (const char* key : kPurchaseKeys)
        if (store.getInt(key, -1) != tick) return false;
    return store.getString("LAST_LOGIN", "") == std::to_string(store.getInt("Clock", -1));
}

// The game: frames of a millisecond or so, each writing the time it has played (Clock, in
// milliseconds since `start`) and, as a wheel purchase does, eight more keys with the frame's
// number, spread over the frame, in a file small enough to be rebuilt every second or two, so that
// snapshots land between syncs, in rebuilds and in renames. Pauses now and then, as a game does.
[[noreturn]] void playOn(const std::string& dir, std::chrono::steady_clock::time_point start,
                         int playing) {
    MemoryLog log;
    SaveFileOptions options;
    options.minimumCapacity = 128 << 10;
    GameStore opened = openGameStore(dir, log, options);
    if (!opened.store || opened.notice) _exit(3);
    for (int tick = 0;; ++tick) {
        int32_t now = static_cast<int32_t>(millisSince(start));
        opened.store->setFloat("Coins", static_cast<float>(tick));
        opened.store->setString("LAST_LOGIN", std::to_string(now));
        for (size_t i = 0; i < std::size(kPurchaseKeys); ++i) {
            opened.store->setInt(kPurchaseKeys[i], tick);
            // The rest of the frame's work, between its writes: the game's own pace.
            if (i == std::size(kPurchaseKeys) / 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        opened.store->setInt("Clock", now);
        opened.store->commit();
        if (tick % 3000 == 0) opened.store->flush();
        if (tick == 0 && (::write(playing, "p", 1) != 1 || ::close(playing) != 0)) _exit(4);
    }
}

// Clones `from` to `to` in one step (XFS shares the blocks and copies nothing).
bool reflink(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool done = in >= 0 && out >= 0 && ::ioctl(out, FICLONE, in) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return done;
}

struct Image {
    int64_t takenAt = 0;  // ms since the start
    int64_t clock = -1;   // what the save held; -1: nothing, -2: the image did not mount
    bool notice = false;
    bool whole = false;  // the save holds the end of a frame
};

// In a mount namespace of its own: builds the disks, plays, snapshots, opens each snapshot.
// Writes one line per image to `results`: taken-at, clock, notice.
int takeAndOpenImages(const std::string& work, int images, const std::string& results) {
    std::string xfs = work + "/xfs", disk = xfs + "/ext4.img", ext4 = work + "/ext4",
                opened = work + "/opened";
    for (const std::string& d : {xfs, ext4, opened}) std::filesystem::create_directory(d);
    if (!run("truncate -s 400M " + work + "/xfs.img") ||
        !run("mkfs.xfs -q -m reflink=1 " + work + "/xfs.img") ||
        !run("mount -o loop " + work + "/xfs.img " + xfs))
        return kCannotRun;
    if (!run("truncate -s 64M " + disk) || !run("mkfs.ext4 -q -F " + disk) ||
        !run("mount -o loop " + disk + " " + ext4)) {
        run("umount " + xfs);
        return kCannotRun;
    }
    auto start = std::chrono::steady_clock::now();
    int playing[2];
    if (::pipe(playing) != 0) return 1;
    pid_t game = ::fork();
    if (game == 0) {
        ::close(playing[0]);
        playOn(ext4 + "/spinville", start, playing[1]);
    }
    ::close(playing[1]);
    char sign = 0;
    bool started = ::read(playing[0], &sign, 1) == 1;  // its first tick is on the disk
    ::close(playing[0]);

    std::mt19937 random(20261225);
    std::vector<Image> taken;
    bool cloned = started;
    for (int i = 0; i < images && cloned; ++i) {
        // A random moment of play: this waits for no sign, the moment is the point.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 900));
        Image image;
        image.takenAt = millisSince(start);
        cloned = reflink(disk, xfs + "/snapshot-" + std::to_string(i) + ".img");
        taken.push_back(image);
    }
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    run("umount " + ext4);
    if (!started) {
        run("umount " + xfs);
        return 2;  // the game did not start
    }

    std::ofstream out(results);
    for (size_t i = 0; cloned && i < taken.size(); ++i) {
        std::string snapshot = xfs + "/snapshot-" + std::to_string(i) + ".img";
        if (run("mount -o loop " + snapshot + " " + opened)) {
            {
                MemoryLog log;
                GameStore back = openGameStore(opened + "/spinville", log);
                if (back.store) taken[i].clock = back.store->getInt("Clock", -1);
                if (back.store) taken[i].whole = wholeFrame(*back.store);
                taken[i].notice = back.notice.has_value();
            }
            run("umount " + opened);
        } else {
            taken[i].clock = -2;
        }
        out << taken[i].takenAt << ' ' << taken[i].clock << ' ' << taken[i].notice << ' '
            << taken[i].whole << '\n';
    }
    run("umount " + xfs);
    return cloned ? 0 : kCannotRun;
}

TEST(CrashImages, EachOpensAtTheEndOfAFrameOfAtMostASecondBeforeWithoutANotice) {
    if (::geteuid() != 0) GTEST_SKIP() << "crash images need root (loop devices and mounts)";
    if (!haveTool("mkfs.xfs") || !haveTool("mkfs.ext4") || !haveTool("losetup"))
        GTEST_SKIP() << "crash images need mkfs.xfs (xfsprogs), mkfs.ext4 and losetup";
    testing::ScratchDir work;
    std::string results = work / "results";
    const int images = testing::rounds(24);
    int status =
        testing::withOwnMounts([&] { return takeAndOpenImages(work.path(), images, results); });
    if (status == testing::kNoOwnMounts || status == kCannotRun)
        GTEST_SKIP() << "loop devices cannot be mounted here";
    ASSERT_EQ(status, 0);

    std::ifstream in(results);
    int count = 0, notices = 0, mixed = 0;
    int64_t worst = 0;
    for (Image image; in >> image.takenAt >> image.clock >> image.notice >> image.whole; ++count) {
        SCOPED_TRACE("image taken at " + std::to_string(image.takenAt) + " ms");
        ASSERT_NE(image.clock, -2) << "the snapshot could not be mounted";
        ASSERT_GE(image.clock, 0) << "the save held no game";
        int64_t loss = image.takenAt - image.clock;
        worst = std::max(worst, loss);
        EXPECT_LE(loss, 1200) << "ms of play lost";
        EXPECT_FALSE(image.notice);
        EXPECT_TRUE(image.whole) << "the save holds part of a frame";
        notices += image.notice;
        mixed += !image.whole;
    }
    EXPECT_EQ(count, images);
    std::cout << "crash images: " << count << ", worst loss " << worst << " ms, notices " << notices
              << ", mixed states " << mixed << "\n";
    RecordProperty("worst_loss_ms", static_cast<int>(worst));
}

}  // namespace
}  // namespace spinville
