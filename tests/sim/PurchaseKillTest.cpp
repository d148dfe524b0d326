// spinville-sim killed at random moments of purchase-heavy play on a saved game: parcels bought
// and buildings opened and upgraded as fast as the game allows, wheels bought and upgraded. The
// same play on a store in memory keeps the state of the game at each commit (the end of each
// frame and of each command); every save a kill leaves must reopen to one of those states,
// never to half a purchase (coins paid and the level not raised, a wheel paid and not shown).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>

#include "platform/core/ComponentRegistry.h"
#include "platform/headless/MemoryLog.h"
#include "platform/locale/IcuLocale.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "sim/ScriptRunner.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

std::string buildingObject(int building) {
    return (building <= 2 ? "farm" : "bina") + std::to_string(building);
}

// The play's parts, each ended by the runner's line "part": a kill waits for a random part to
// begin, then strikes at a random moment within it, so that it lands in play however fast the
// machine runs the play at that moment.
constexpr int kParts = 25 + 30 * 25;

// Every parcel bought and its building opened and upgraded at once, a wheel bought and upgraded
// after each of the first ten; then rounds of upgrades of every building. Coins and power are
// topped up so that every press buys.
std::string purchaseScript() {
    std::ostringstream s;
    const char* topUp = "set Coins 1e+30\n";
    s << "launch\nset Power 1e+30\necho playing\n";
    for (int b = 1; b <= 25; ++b) {
        s << topUp << "tap buy" << b << "\nwait 0.2\ntap " << buildingObject(b)
          << "\nframe\npress upgradeButton\nframe\n";
        for (int i = 0; i < 100; ++i) s << "press upgradeButton\nframe\n" << (i % 50 ? "" : topUp);
        s << "press xButton\nwait 0.2\n";
        if (b > 10) {
            s << "echo part\n";
            continue;
        }
        s << "tap hamsterBuilding\nwait 1.2\ntap platform" << b
          << "\npress CarkBuy\nframe\nwait 0.6\ntap cark1" << b << "\nframe\n";
        for (int i = 0; i < 5; ++i) s << "press carkGelistir\nframe\n";
        s << "wait 0.6\npress sehirButton\nwait 1.2\necho part\n";
    }
    for (int round = 0; round < 30; ++round) {
        for (int b = 1; b <= 25; ++b) {
            s << topUp << "tap " << buildingObject(b) << "\nframe\n";
            for (int i = 0; i < 20; ++i) s << "press upgradeButton\nframe\n";
            s << "press xButton\nwait 0.2\necho part\n";
        }
    }
    return s.str();
}

// One number for a whole state of the store: every key with its type and exact value.
uint64_t digest(const std::vector<StoredEntry>& entries) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const auto& [key, value] : entries) {
        mix(key.data(), key.size() + 1);  // with the terminating zero, as a separator
        mix(&value.type, sizeof value.type);
        if (value.type == StoredValue::Type::Int) mix(&value.intValue, sizeof value.intValue);
        if (value.type == StoredValue::Type::Float) mix(&value.floatValue, sizeof value.floatValue);
        if (value.type == StoredValue::Type::Text) mix(value.text.data(), value.text.size() + 1);
    }
    return h;
}

// A store in memory that keeps the state at each commit that follows a change.
class CommitRecorder final : public KeyValueStore {
  public:
    CommitRecorder(Log& log, std::unordered_set<uint64_t>& states)
        : KeyValueStore(log), memory_(log), states_(states) {
        states_.insert(digest({}));  // a save killed before its first commit
    }
    std::optional<StoredValue> read(std::string_view key) override { return memory_.read(key); }
    void write(std::string_view key, const StoredValue& value) override {
        memory_.write(key, value);
        changed_ = true;
    }
    void commit() override {
        if (changed_) states_.insert(digest(memory_.entries()));
        changed_ = false;
    }
    bool deleteAll() override {
        commit();
        memory_.deleteAll();
        states_.insert(digest({}));
        return true;
    }
    std::vector<StoredEntry> entries() override { return memory_.entries(); }
    bool replaceAll(const std::vector<StoredEntry>& entries) override {
        commit();
        memory_.replaceAll(entries);
        states_.insert(digest(entries));
        return true;
    }
    void flush() override { commit(); }

  private:
    MemoryStore memory_;
    std::unordered_set<uint64_t>& states_;
    bool changed_ = false;
};

// The play of `script` in this process, as spinville-sim plays it by default: every state at a
// commit.
std::unordered_set<uint64_t> committedStates(const std::string& script) {
    std::unordered_set<uint64_t> states;
    ComponentRegistry registry;
    registerGameComponents(registry);
    SimOptions options;
    options.now = *parseIsoLocalTime("2026-01-01 12:00:00");
    std::ostringstream out, err;
    {
        ScriptRunner runner(
            options, registry,
            [&](Log& log) -> std::unique_ptr<KeyValueStore> {
                return std::make_unique<CommitRecorder>(log, states);
            },
            makeIcuLocale("en-US"), out);
        std::istringstream in(script);
        EXPECT_EQ(runner.run(in, err), 0) << err.str();
    }
    EXPECT_EQ(out.str().substr(0, 8), "playing\n");
    return states;
}

// spinville-sim on `script` with its save in `store`, its output on a pipe: started, and the
// output read up to its sign that play has begun.
struct Player {
    pid_t pid = -1;
    int output = -1;
    bool playing = false;

    Player(const std::string& store, const std::string& script) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid < 0) {
            ::close(out[0]);
            ::close(out[1]);
            return;
        }
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execl(SPINVILLE_SIM_BINARY, SPINVILLE_SIM_BINARY, "--store", store.c_str(),
                    script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        output = out[0];
        char sign[8] = {};
        playing = ::read(output, sign, sizeof sign) == static_cast<ssize_t>(sizeof sign) &&
                  std::memcmp(sign, "playing\n", sizeof sign) == 0;
    }
    // Its exit status as waitpid gives it.
    int end() {
        if (pid <= 0) return -1;
        ::close(output);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

// How long the whole play takes on this machine now, from the sign to the exit.
std::chrono::microseconds playTime(const std::string& store, const std::string& script) {
    Player player(store, script);
    auto start = std::chrono::steady_clock::now();
    char rest[4096];
    while (::read(player.output, rest, sizeof rest) > 0) {
    }
    int status = player.end();
    EXPECT_TRUE(player.playing && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// Reads the runner's output until `parts` parts of the play have ended. False when it ended first.
bool waitForParts(int output, int parts) {
    char line[5];  // "part\n"
    for (int part = 0; part < parts; ++part)
        if (::read(output, line, sizeof line) != static_cast<ssize_t>(sizeof line)) return false;
    return true;
}

// Kills the runner `delay` after part `part` of its play began. True when the kill landed in
// play.
bool killDuringPlay(const std::string& store, const std::string& script, int part,
                    std::chrono::microseconds delay) {
    Player player(store, script);
    if (player.pid <= 0) return false;
    // A random moment within the part: this waits for no sign, the moment is the point.
    if (player.playing && waitForParts(player.output, part)) std::this_thread::sleep_for(delay);
    ::kill(player.pid, SIGKILL);
    int status = player.end();
    return player.playing && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(PurchaseKills, EachSaveReopensAtTheEndOfAFrameOrCommand) {
    testing::ScratchDir work;
    const std::string script = work / "purchases.sim";
    std::ofstream(script) << purchaseScript();
    const std::unordered_set<uint64_t> states = committedStates(purchaseScript());
    ASSERT_GT(states.size(), 1000u);

    // Kills at random moments of the play: in a random part, as long as a part takes here.
    const int64_t play = playTime(work / "save-whole", script).count();
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> part(0, kParts - 1);
    std::uniform_int_distribution<int64_t> delayMicros(0, play / kParts);
    constexpr int kKills = 40;
    int inPlay = 0, mixed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::string store = work / ("save-" + std::to_string(kill));
        const int killedIn = part(random);
        inPlay +=
            killDuringPlay(store, script, killedIn, std::chrono::microseconds(delayMicros(random)));
        MemoryLog log;
        GameStore opened = openGameStore(store, log);
        ASSERT_TRUE(opened.store);
        EXPECT_FALSE(opened.notice) << *opened.notice;
        bool committed = states.count(digest(opened.store->entries())) == 1;
        EXPECT_TRUE(committed) << "the save holds no state the game had at a commit: Coins "
                               << opened.store->getFloat("Coins", 0) << ", Bina1 "
                               << opened.store->getInt("Bina1", 0) << ", Bina1fiyat "
                               << opened.store->getFloat("Bina1fiyat", 0) << ", Carksatildi "
                               << opened.store->getInt("Carksatildi", 0);
        mixed += !committed;
    }
    // Most kills must land in play, not after it ended.
    EXPECT_GE(inPlay, kKills / 2);
    std::cout << "runner kills: " << kKills << ", in play " << inPlay << ", mixed states " << mixed
              << "\n";
    RecordProperty("mixed_states", mixed);
}

}  // namespace
}  // namespace spinville
