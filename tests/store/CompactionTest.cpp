// A save file that fills up is rebuilt holding the contents, and play goes on in the new file:
// whichever write fills it, every write is there at the next launch, without a notice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

// A file of one page: a few hundred frames fill it.
SaveFileOptions smallFile() {
    SaveFileOptions options;
    options.minimumCapacity = 4096;
    return options;
}

struct FillingWrite {
    const char* what;
    std::function<void(KeyValueStore&, int n)> write;
};

const FillingWrite kFillingWrites[] = {
    {"an int", [](KeyValueStore& s, int n) { s.setInt("Counter", n); }},
    {"a float", [](KeyValueStore& s, int n) { s.setFloat("Coins", static_cast<float>(n)); }},
    {"a text", [](KeyValueStore& s, int n) { s.setString("LAST_LOGIN", std::to_string(n)); }},
    {"a long text",
     [](KeyValueStore& s, int n) { s.setString("Notes", std::string(300 + n % 200, 'x')); }},
    {"the whole contents",
     [](KeyValueStore& s, int n) {
         std::vector<StoredEntry> all = s.entries();
         all.push_back({"Replaced", StoredValue{StoredValue::Type::Int, n, 0, ""}});
         s.replaceAll(all);
     }},
};

std::string describe(const std::vector<StoredEntry>& entries) {
    std::string text;
    for (const auto& [key, value] : entries)
        text += key + "=" + std::to_string(static_cast<int>(value.type)) + ":" +
                std::to_string(value.intValue) + ":" + std::to_string(value.floatValue) + ":" +
                value.text + "\n";
    return text;
}

TEST(Compaction, EveryWriteSurvivesManyRebuilds) {
    for (const FillingWrite& filling : kFillingWrites) {
        SCOPED_TRACE(filling.what);
        testing::ScratchDir dir;
        MemoryLog log;
        std::string expected;
        {
            GameStore opened = openGameStore(dir.path(), log, smallFile());
            ASSERT_FALSE(opened.notice);
            opened.store->setInt("Parsel", 3);
            // Far more than one file holds: each frame may be the one that fills it.
            for (int n = 1; n <= 3000; ++n) {
                filling.write(*opened.store, n);
                if (n % 7 == 0) opened.store->setInt("Parsel", n);
                if (n % 3 != 1) opened.store->commit();
            }
            expected = describe(opened.store->entries());
        }
        GameStore again = openGameStore(dir.path(), log, smallFile());
        EXPECT_FALSE(again.notice) << *again.notice;
        EXPECT_TRUE(again.movedTo.empty());
        EXPECT_EQ(describe(again.store->entries()), expected);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
}

// In play the sync thread has the next file ready long before the file fills: the rebuild only
// copies the contents into it. Every write is there, and the file went to its place.
TEST(Compaction, ARebuildIntoTheReadyFileKeepsEveryWrite) {
    testing::ScratchDir dir;
    MemoryLog log;
    std::string expected;
    {
        GameStore opened = openGameStore(dir.path(), log, smallFile());
        for (int n = 1, round = 0; round < 20; ++round) {
            ASSERT_TRUE(testing::nextFileReady(*opened.saveFile)) << "round " << round;
            while (opened.saveFile->nextFileReady()) {
                opened.store->setInt("Counter", n++);
                opened.store->commit();
            }
            opened.store->setString("LAST_LOGIN", std::to_string(n));
            opened.store->commit();
        }
        expected = describe(opened.store->entries());
    }
    EXPECT_FALSE(std::filesystem::exists(SavePaths{dir.path()}.spare()));
    GameStore again = openGameStore(dir.path(), log, smallFile());
    EXPECT_FALSE(again.notice);
    EXPECT_EQ(describe(again.store->entries()), expected);
    EXPECT_TRUE(log.lines().empty());
}

// The header of a file of the first version: no sync marks.
std::string firstVersionHeader(uint64_t id) {
    unsigned char bytes[32] = {'S', 'P', 'I', 'N', 'S', 'A', 'V', 'E', 1};
    for (int i = 0; i < 8; ++i) bytes[16 + i] = static_cast<unsigned char>(id >> (8 * i));
    uint32_t crc = ~save_format::crc32(0xffffffffu, bytes, 28);
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<unsigned char>(crc >> (8 * i));
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Earlier versions numbered the write that filled the file like the rebuilt file's opening
// record; such a file still reads whole.
TEST(Compaction, AFileRebuiltByAnEarlierVersionReadsWhole) {
    const uint64_t id = 0x5eed;
    const uint32_t seed = save_format::checksumSeed(id);
    StoredEntries opening{{"Counter", StoredValue{StoredValue::Type::Int, 1, 0, ""}}};
    std::string record = save_format::allRecord(seed, 5, opening);
    auto set = [&](uint64_t sequence, std::string_view key, int32_t value) {
        unsigned char encoded[stored_encoding::kNumberSize];
        stored_encoding::encodeInt(value, encoded);
        std::string bytes(save_format::setRecordSize(key, sizeof encoded), '\0');
        save_format::writeSetRecord(reinterpret_cast<unsigned char*>(bytes.data()), seed, sequence,
                                    key, encoded, sizeof encoded);
        return bytes;
    };
    std::string file = firstVersionHeader(id) + record + set(5, "Counter", 2) +
                       set(6, "Parsel", 3) + std::string(600, '\0');
    testing::ScratchDir dir;
    testing::writeFile(SavePaths{dir.path()}.data(), file);
    MemoryLog log;
    GameStore opened = openGameStore(dir.path(), log);
    EXPECT_FALSE(opened.notice) << *opened.notice;
    EXPECT_EQ(opened.store->getInt("Counter", 0), 2);
    EXPECT_EQ(opened.store->getInt("Parsel", 0), 3);
}

}  // namespace
}  // namespace spinville
