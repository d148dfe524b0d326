// Saves damaged on the disk, byte by byte, page by page, or cut short: every one opens without
// taking the game down, holds a state the game really had (never less than the copy kept at the
// last pause), plays, and opens again cleanly. (Power cuts: PowerCutTest.cpp.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

constexpr size_t kPage = 4096;
constexpr int kSettings = 126;

// The play a save remembers: every setting once (ints, floats, texts), then ticks, each a frame
// that writes Coins, Power, Counter and LAST_LOGIN with the tick's number. Any state the game
// had at the end of a frame holds the same number in all four.
void playTicks(KeyValueStore& store, int from, int to) {
    for (int n = from; n <= to; ++n) {
        store.setFloat("Coins", static_cast<float>(n));
        store.setFloat("Power", static_cast<float>(n));
        store.setInt("Counter", n);
        store.setString("LAST_LOGIN", std::to_string(n));
        store.commit();
    }
}

void writeSettings(KeyValueStore& store) {
    for (int i = 0; i < kSettings; ++i) {
        std::string key = "Setting" + std::to_string(i);
        if (i % 3 == 0) store.setInt(key, i);
        if (i % 3 == 1) store.setFloat(key, static_cast<float>(i) / 4);
        if (i % 3 == 2) store.setString(key, "text " + std::to_string(i));
    }
}

// The tick the store's state stopped at, or -1 when it is no state the play went through.
int tickOf(KeyValueStore& store) {
    for (int i = 0; i < kSettings; ++i) {
        std::string key = "Setting" + std::to_string(i);
        bool right = i % 3 == 0   ? store.getInt(key, -1) == i
                     : i % 3 == 1 ? store.getFloat(key, -1) == static_cast<float>(i) / 4
                                  : store.getString(key, "") == "text " + std::to_string(i);
        if (!right) return store.hasKey("Coins") ? -1 : 0;
    }
    int c = static_cast<int>(store.getFloat("Coins", 0));
    int p = static_cast<int>(store.getFloat("Power", 0));
    int k = store.getInt("Counter", 0);
    int t = std::stoi(store.getString("LAST_LOGIN", "0"));
    bool wholeFrame = c == p && p == k && k == t;
    return wholeFrame ? t : -1;
}

// A save as a session leaves it when the power goes: the copies of the last pause (at tick
// kPaused), and the data file with every write up to tick kLast.
class DamagedSave : public ::testing::Test {
  protected:
    static constexpr int kPaused = 300;
    static constexpr int kLast = 700;

    void SetUp() override {
        GameStore opened = openGameStore(dir.path(), log);
        writeSettings(*opened.store);
        playTicks(*opened.store, 1, kPaused);
        opened.store->flush();
        copies = {testing::readFile(paths().good(1)), testing::readFile(paths().good(2))};
        playTicks(*opened.store, kPaused + 1, kLast);
        opened.store.reset();
        // The power went before the exit could refresh the copies.
        restoreCopies();
        saved = testing::readFile(paths().data());
        auto* bytes = reinterpret_cast<const unsigned char*>(saved.data());
        std::string why;
        used = save_format::read(bytes, saved.size(), &why)->end;
    }

    void restoreCopies() {
        testing::writeFile(paths().good(1), copies[0]);
        if (copies[1].empty()) {
            std::filesystem::remove(paths().good(2));
        } else {
            testing::writeFile(paths().good(2), copies[1]);
        }
    }

    size_t usedPages() const { return (used + kPage - 1) / kPage; }
    SavePaths paths() const { return {dir.path()}; }

    // Opens `bytes` as the data file: a state the play had, never older than the last pause;
    // then plays, pauses and quits; then opens again without a notice and with what was played.
    void openPlayAndReopen(const std::string& what, const std::string& bytes) {
        SCOPED_TRACE(what);
        restoreCopies();
        testing::writeFile(paths().data(), bytes);
        MemoryLog caseLog;
        {
            GameStore opened = openGameStore(dir.path(), caseLog);
            ASSERT_TRUE(opened.store);
            int tick = tickOf(*opened.store);
            EXPECT_GE(tick, lowest);
            EXPECT_LE(tick, highest);
            if (!opened.movedTo.empty()) {
                EXPECT_TRUE(opened.notice);
                EXPECT_EQ(testing::readFile(opened.movedTo), bytes);
                std::filesystem::remove(opened.movedTo);
            }
            if (opened.notice) {
                EXPECT_EQ(caseLog.lines().size(), 1u);
            } else {
                EXPECT_TRUE(caseLog.lines().empty());
            }
            playTicks(*opened.store, kLast + 1, kLast + 50);
            opened.store->deleteAll();
            writeSettings(*opened.store);
            playTicks(*opened.store, 1, 5);
            opened.store->flush();
        }
        GameStore again = openGameStore(dir.path(), caseLog);
        EXPECT_FALSE(again.notice) << *again.notice;
        EXPECT_EQ(tickOf(*again.store), 5);
    }

    std::string withPage(std::string bytes, size_t page, char (*fill)(std::mt19937&),
                         uint32_t seed) {
        std::mt19937 random(seed);
        for (size_t i = page * kPage; i < (page + 1) * kPage && i < bytes.size(); ++i)
            bytes[i] = fill(random);
        return bytes;
    }

    testing::ScratchDir dir;
    MemoryLog log;
    std::array<std::string, 2> copies;
    int lowest = kPaused;  // the tick of the copies
    int highest = kLast;   // the last tick written
    std::string saved;
    size_t used = 0;
};

char randomByte(std::mt19937& random) {
    return static_cast<char>(random());
}
char zeroByte(std::mt19937&) {
    return 0;
}

TEST_F(DamagedSave, AnUntouchedSaveOfSeveralPagesHoldsEveryWrite) {
    EXPECT_GE(usedPages(), 6u);
    {
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_FALSE(opened.notice);
        EXPECT_EQ(tickOf(*opened.store), kLast);
    }
    openPlayAndReopen("untouched", saved);
}

TEST_F(DamagedSave, APageOfRandomBytesOrZerosOnEachUsedPage) {
    for (size_t page = 0; page < usedPages(); ++page) {
        openPlayAndReopen("random page " + std::to_string(page),
                          withPage(saved, page, randomByte, 4 + static_cast<uint32_t>(page)));
        openPlayAndReopen("zeroed page " + std::to_string(page),
                          withPage(saved, page, zeroByte, 0));
    }
}

TEST_F(DamagedSave, ScatteredSingleBytesAndRuns) {
    std::mt19937 random(13);
    for (int round = 0; round < 12; ++round) {
        std::string bytes = saved;
        for (int i = 0; i < 1 + round; ++i)
            bytes[random() % used] ^= static_cast<char>(1 << (i % 8));
        openPlayAndReopen("scattered bytes, round " + std::to_string(round), bytes);

        bytes = saved;
        size_t at = random() % used;
        size_t length = 1 + random() % 700;
        for (size_t i = at; i < at + length && i < bytes.size(); ++i) bytes[i] = '\xff';
        openPlayAndReopen("a run at " + std::to_string(at), bytes);
    }
}

TEST_F(DamagedSave, CutAtEachPageBoundary) {
    for (size_t page = 0; page <= usedPages() + 1; ++page)
        openPlayAndReopen("cut at page " + std::to_string(page), saved.substr(0, page * kPage));
}

// ---- a cut end or damage ------------------------------------------------------------------

// A save file of a header and the records of five writes (Counter = 1 in the opening record,
// then 2, 3, 4, 5), with its sync mark where a case puts it.
struct FileOfFiveWrites {
    static constexpr uint64_t kId = 0xc0ffee;
    std::string header = save_format::header(kId, 0);
    std::vector<std::string> records;
    FileOfFiveWrites() {
        uint32_t seed = save_format::checksumSeed(kId);
        records.push_back(save_format::allRecord(
            seed, 1, {{"Counter", StoredValue{StoredValue::Type::Int, 1, 0, ""}}}));
        for (int32_t n = 2; n <= 5; ++n) {
            unsigned char value[stored_encoding::kNumberSize];
            stored_encoding::encodeInt(n, value);
            std::string record(save_format::setRecordSize("Counter", sizeof value), '\0');
            save_format::writeSetRecord(reinterpret_cast<unsigned char*>(record.data()), seed,
                                        static_cast<uint64_t>(n), "Counter", value, sizeof value);
            records.push_back(record);
        }
    }
    // Where record `n` (0: the opening one) ends.
    size_t endOf(size_t n) const {
        size_t end = header.size();
        for (size_t i = 0; i <= n; ++i) end += records[i].size();
        return end;
    }
    std::string bytes(std::optional<size_t> mark) const {
        std::string file = header;
        if (mark)
            save_format::writeSyncMark(reinterpret_cast<unsigned char*>(file.data()),
                                       save_format::checksumSeed(kId), 1, *mark);
        for (const std::string& r : records) file += r;
        return file + std::string(3000, '\0');
    }
};

struct SaveEnd {
    const char* what;
    std::function<std::string(const FileOfFiveWrites&)> make;
    int32_t counter;  // what the game goes on from
    bool damaged;     // told, and the file moved aside
};

std::string breakByte(std::string bytes, size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    return bytes;
}

const SaveEnd kSaveEnds[] = {
    {"synced to the end", [](const FileOfFiveWrites& f) { return f.bytes(f.endOf(4)); }, 5, false},
    {"the last record half written after the mark",
     [](const FileOfFiveWrites& f) {
         std::string b = f.bytes(f.endOf(3));
         return b.substr(0, f.endOf(4) - 6) + std::string(3006, '\0');
     },
     4, false},
    {"a record after the mark torn, a later one whole",
     [](const FileOfFiveWrites& f) { return breakByte(f.bytes(f.endOf(2)), f.endOf(3) - 2); }, 3,
     false},
    {"no mark yet, the second record torn",
     [](const FileOfFiveWrites& f) { return breakByte(f.bytes(std::nullopt), f.endOf(1) - 1); }, 1,
     false},
    {"a record before the mark broken",
     [](const FileOfFiveWrites& f) { return breakByte(f.bytes(f.endOf(4)), f.endOf(2) - 1); }, 2,
     true},
    {"the file shorter than its mark",
     [](const FileOfFiveWrites& f) { return f.bytes(f.endOf(4)).substr(0, f.endOf(3)); }, 4, true},
    {"the header broken",
     [](const FileOfFiveWrites& f) { return breakByte(f.bytes(f.endOf(4)), 20); }, 0, true},
};

TEST(SaveEnds, ACutEndIsTheFilesEndAndDamageIsTold) {
    FileOfFiveWrites file;
    for (const SaveEnd& end : kSaveEnds) {
        SCOPED_TRACE(end.what);
        testing::ScratchDir dir;
        testing::writeFile(SavePaths{dir.path()}.data(), end.make(file));
        MemoryLog log;
        GameStore opened = openGameStore(dir.path(), log);
        EXPECT_EQ(opened.store->getInt("Counter", 0), end.counter);
        EXPECT_EQ(opened.notice.has_value(), end.damaged);
        EXPECT_EQ(!opened.movedTo.empty(), end.damaged);
        EXPECT_EQ(log.lines().size(), end.damaged ? 1u : 0u);
    }
}

// ---- saves of earlier versions ------------------------------------------------------------

// LMDB trusts its file: these must only ever fail the extraction, never the game.
TEST(DamagedEarlierSave, NoDamageTakesTheGameDown) {
    testing::ScratchDir source;
    std::map<std::string, StoredValue> entries;
    for (int i = 0; i < 600; ++i)
        entries["Setting" + std::to_string(i)] = testing::textValue(std::string(20, 'a' + i % 26));
    ASSERT_TRUE(testing::writeLegacySave(source.path(), entries));
    std::string saved = testing::readFile(source / "data.mdb");
    size_t pages = saved.size() / kPage;
    std::mt19937 random(4);
    auto check = [&](const std::string& what, const std::string& bytes) {
        SCOPED_TRACE(what);
        testing::ScratchDir dir;
        testing::writeFile(dir / "data.mdb", bytes);
        MemoryLog log;
        {
            GameStore opened = openGameStore(dir.path(), log);
            ASSERT_TRUE(opened.store);
            opened.store->setInt("Parsel", 2);
            opened.store->flush();
        }
        GameStore again = openGameStore(dir.path(), log);
        EXPECT_FALSE(again.notice);
        EXPECT_EQ(again.store->getInt("Parsel", 0), 2);
    };
    for (size_t page = 0; page < pages; ++page) {
        std::string bytes = saved;
        for (size_t i = page * kPage; i < (page + 1) * kPage; ++i)
            bytes[i] = static_cast<char>(random());
        check("random page " + std::to_string(page), bytes);
        check("cut at page " + std::to_string(page), saved.substr(0, page * kPage));
    }
}

}  // namespace
}  // namespace spinville
