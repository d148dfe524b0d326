// A process killed at any moment keeps every frame that it had committed, each whole, and the store
// opens again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

// The child: plays frames, each writing the next number to three keys of three types, forever,
// and acknowledges each number on the pipe once its frame was committed. It pauses now and then
// (sync and good copies), so kills also land in those.
[[noreturn]] void writeUntilKilled(const std::string& dir, int ack) {
    MemoryLog log;
    GameStore opened = openGameStore(dir, log);
    if (!opened.movedTo.empty()) _exit(3);
    KeyValueStore& store = *opened.store;
    int32_t n = store.getInt("Counter", 0);
    for (;;) {
        ++n;
        store.setInt("Counter", n);
        store.setFloat("Coins", static_cast<float>(n));
        store.setString("LAST_LOGIN", std::to_string(n));
        store.commit();
        if (::write(ack, &n, sizeof n) != sizeof n) _exit(4);
        if (n % 3000 == 0) store.flush();
    }
}

// The last number the child acknowledged before it died (0 for none).
int32_t lastAcknowledged(int fd) {
    int32_t last = 0, n = 0;
    size_t have = 0;
    char* bytes = reinterpret_cast<char*>(&n);
    for (;;) {
        ssize_t got = ::read(fd, bytes + have, sizeof n - have);
        if (got <= 0) break;
        have += static_cast<size_t>(got);
        if (have == sizeof n) {
            last = n;
            have = 0;
        }
    }
    return last;
}

TEST(KilledWriter, LosesNoCommittedFrameAndKeepsEachWhole) {
    testing::ScratchDir dir;
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    int32_t seen[3] = {0, 0, 0};  // Counter, Coins, LAST_LOGIN after the last kill
    int32_t acknowledgedBefore = 0;
    int progressed = 0;
    constexpr int kKills = 25;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeUntilKilled(dir.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Once the store is open (which syncs a fresh file), a while into the writing.
        int32_t first = 0;
        ASSERT_EQ(::read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int32_t acknowledged = std::max(first, lastAcknowledged(pipeFds[0]));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        MemoryLog log;
        GameStore opened = openGameStore(dir.path(), log);
        ASSERT_TRUE(opened.movedTo.empty()) << "kill " << kill << ": " << log.lines().at(0).text;
        ASSERT_TRUE(log.lines().empty());
        // The three keys hold one number, at least the last acknowledged one, which never goes
        // back (the child may have died in the frame after it).
        KeyValueStore& store = *opened.store;
        int32_t now[3] = {store.getInt("Counter", 0),
                          static_cast<int32_t>(store.getFloat("Coins", 0)),
                          std::stoi(store.getString("LAST_LOGIN", "0"))};
        EXPECT_TRUE(now[0] == now[1] && now[1] == now[2])
            << "kill " << kill << ": half a frame: " << now[0] << ", " << now[1] << ", " << now[2];
        for (int key = 0; key < 3; ++key) {
            EXPECT_GE(now[key], std::max(acknowledged, seen[key]))
                << "kill " << kill << ", key " << key;
            seen[key] = now[key];
        }
        if (acknowledged > acknowledgedBefore) ++progressed;
        acknowledgedBefore = std::max(acknowledgedBefore, acknowledged);
    }
    // The kills must have landed while writing, not only before the first write.
    EXPECT_GE(progressed, kKills / 2);
}

}  // namespace
}  // namespace spinville
