// The store against a model: a forked game plays frames of random writes of every type and many
// sizes, erases and replaces everything, pauses and relaunches, in a file so small that it is
// rebuilt every few frames, and is killed at a random moment. The model keeps the states the
// save went through, one per commit. After each kill the save opens to exactly the state of the
// last commit that returned (or one the step under way reached), never to part of a frame, and
// without a notice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "Effort.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

// A file of one page, rebuilt every few writes. In the game, each new file synced is told on
// `newFiles` (one byte), so that the test sees how many rebuilds the play went through.
SaveFileOptions smallFile(int newFiles = -1) {
    SaveFileOptions options;
    options.minimumCapacity = 4096;
    if (newFiles >= 0)
        options.synced = [newFiles, last = uint64_t{0}](const unsigned char* file, size_t,
                                                        size_t) mutable {
            uint64_t id = 0;
            std::memcpy(&id, file + 16, sizeof id);
            if (id != last && ::write(newFiles, "f", 1) != 1) _exit(6);
            last = id;
        };
    return options;
}

// One step of play; the same seed makes the same steps in the game and in the model.
struct Step {
    enum Kind { Set, Commit, EraseAll, ReplaceAll, Pause, Relaunch } kind = Set;
    std::string key;
    StoredValue value;
    std::vector<StoredEntry> all;  // for ReplaceAll
};

class Steps {
  public:
    explicit Steps(uint32_t seed) : random_(seed) {}

    Step next() {
        Step step;
        uint32_t roll = random_() % 1000;
        if (roll < 4) {
            step.kind = Step::EraseAll;
        } else if (roll < 10) {
            step.kind = Step::ReplaceAll;
            for (uint32_t i = 0, n = random_() % 30; i < n; ++i)
                step.all.push_back({key(), value()});
        } else if (roll < 16) {
            step.kind = Step::Pause;
        } else if (roll < 20) {
            step.kind = Step::Relaunch;
        } else if (roll < 200) {
            step.kind = Step::Commit;  // frames of about five writes
        } else {
            step.key = key();
            step.value = value();
        }
        return step;
    }

  private:
    std::string key() {
        uint32_t n = random_() % 50;
        return n < 48 ? "Key" + std::to_string(n) : std::string(1 + random_() % 300, 'k');
    }
    StoredValue value() {
        StoredValue v;
        switch (random_() % 3) {
            case 0:
                v.type = StoredValue::Type::Int;
                v.intValue = static_cast<int32_t>(random_());
                break;
            case 1: {
                v.type = StoredValue::Type::Float;
                uint32_t bits = random_();
                std::memcpy(&v.floatValue, &bits, sizeof bits);  // NaNs and infinities too
                break;
            }
            default: {
                v.type = StoredValue::Type::Text;
                uint32_t size_roll = random_() % 1000;
                size_t size = size_roll < 850   ? random_() % 40
                              : size_roll < 999 ? random_() % 1500
                                                : random_() % (1 << 20);
                v.text.assign(size, static_cast<char>(random_()));
            }
        }
        return v;
    }

    std::mt19937 random_;
};

// What the save holds as the steps go: the state of the last commit, and the frame under way.
struct Model {
    StoredEntries committed;
    StoredEntries frame;  // written since the last commit

    // Plays `step`; each state the save takes on the way goes to `reached` too. A pause and a
    // relaunch commit the frame; an erase and a replace commit it first, then are a unit each.
    void apply(const Step& step, std::vector<StoredEntries>* reached = nullptr) {
        auto reach = [&] {
            if (reached) reached->push_back(committed);
        };
        if (step.kind == Step::Set) {
            frame.insert_or_assign(step.key, step.value);
            return;
        }
        frame.merge(committed);
        committed = std::exchange(frame, {});
        reach();
        if (step.kind == Step::EraseAll) committed.clear();
        if (step.kind == Step::ReplaceAll)
            committed = StoredEntries(step.all.begin(), step.all.end());
        reach();
    }
};

void play(KeyValueStore& store, const Step& step) {
    switch (step.kind) {
        case Step::Set:
            if (step.value.type == StoredValue::Type::Int)
                store.setInt(step.key, step.value.intValue);
            if (step.value.type == StoredValue::Type::Float)
                store.setFloat(step.key, step.value.floatValue);
            if (step.value.type == StoredValue::Type::Text)
                store.setString(step.key, step.value.text);
            break;
        case Step::EraseAll:
            store.deleteAll();
            break;
        case Step::ReplaceAll:
            store.replaceAll(step.all);
            break;
        case Step::Commit:
            store.commit();
            break;
        case Step::Pause:
            store.flush();
            break;
        case Step::Relaunch:
            break;  // the caller's
    }
}

bool sameEntries(const std::vector<StoredEntry>& got, const StoredEntries& expected) {
    if (got.size() != expected.size()) return false;
    auto it = expected.begin();
    for (const auto& [key, value] : got) {
        const StoredValue& e = (it++)->second;
        if (key != std::prev(it)->first || value.type != e.type || value.intValue != e.intValue ||
            std::memcmp(&value.floatValue, &e.floatValue, sizeof e.floatValue) != 0 ||
            value.text != e.text)
            return false;
    }
    return true;
}

// The forked game: plays the steps of `seed` forever, telling the number of each step that
// returned on `ack`. Relaunches check their own reopened save against the model.
[[noreturn]] void playUntilKilled(const std::string& dir, uint32_t seed, StoredEntries saved,
                                  int ack, int newFiles) {
    MemoryLog log;
    Model model{std::move(saved), {}};
    auto launch = [&] {
        GameStore opened = openGameStore(dir, log, smallFile(newFiles));
        if (!opened.store || opened.notice ||
            !sameEntries(opened.store->entries(), model.committed))
            _exit(3);
        return std::move(opened.store);
    };
    std::unique_ptr<KeyValueStore> store = launch();
    Steps steps(seed);
    for (uint32_t n = 1;; ++n) {
        Step step = steps.next();
        if (step.kind == Step::Relaunch) {
            store.reset();
            model.apply(step);
            store = launch();
        } else {
            play(*store, step);
            model.apply(step);
        }
        if (::write(ack, &n, sizeof n) != sizeof n) _exit(4);
    }
}

// Reads acknowledgements until `target` (or the game's end); the last one read.
uint32_t readAcks(int fd, uint32_t target) {
    uint32_t last = 0, n = 0;
    while (last < target && ::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
    return last;
}

TEST(StoreModel, EachKillReopensTheLastCommitWholeAcrossManyRebuilds) {
    testing::ScratchDir dir;
    std::mt19937 random(20261225);
    StoredEntries saved;  // what the last round's save opened to
    size_t filesSeen = 0;
    uint64_t steps = 0;
    const int rounds = testing::rounds(100);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const uint32_t seed = static_cast<uint32_t>(random());
        int pipeFds[2], files[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        ASSERT_EQ(::pipe2(files, O_NONBLOCK), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            ::close(files[0]);
            playUntilKilled(dir.path(), seed, saved, pipeFds[1], files[1]);
        }
        ::close(pipeFds[1]);
        ::close(files[1]);
        uint32_t target = 1 + static_cast<uint32_t>(random() % 1000);
        uint32_t acknowledged = readAcks(pipeFds[0], target);
        ::kill(child, SIGKILL);
        acknowledged = std::max(acknowledged, readAcks(pipeFds[0], UINT32_MAX));
        ::close(pipeFds[0]);
        char told[4096];
        for (ssize_t n; (n = ::read(files[0], told, sizeof told)) > 0;) filesSeen += n;
        ::close(files[0]);
        steps += acknowledged;
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status;

        // The state of the last commit of the steps that returned, and those the one under
        // way reached; the frame under way is lost with the game.
        Model model{saved, {}};
        Steps steps(seed);
        for (uint32_t n = 0; n < acknowledged; ++n) model.apply(steps.next());
        std::vector<StoredEntries> reached{model.committed};
        model.apply(steps.next(), &reached);

        MemoryLog log;
        GameStore opened = openGameStore(dir.path(), log, smallFile());
        ASSERT_TRUE(opened.store);
        EXPECT_FALSE(opened.notice) << *opened.notice;
        ASSERT_TRUE(opened.movedTo.empty());
        std::vector<StoredEntry> got = opened.store->entries();
        auto match = std::find_if(reached.begin(), reached.end(), [&](const StoredEntries& state) {
            return sameEntries(got, state);
        });
        ASSERT_NE(match, reached.end()) << "after " << acknowledged << " steps the save holds "
                                        << got.size() << " keys: no state at a commit";
        saved = *match;
    }
    // Each launch builds a file too; the rest are rebuilds in play.
    EXPECT_GE(filesSeen, static_cast<size_t>(6 * rounds)) << "after " << steps << " steps";
}

}  // namespace
}  // namespace spinville
