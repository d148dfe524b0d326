// A frame's record in the save file: read whole or not at all, and saves of version 2 (one record
// a write) read as they always did.
#include <gtest/gtest.h>

#include <string>

#include "SaveFixtures.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "platform/store/SaveFormat.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

using testing::intValue;
using testing::textValue;

// Goes into the header and seeds the checksum of each record built below, so the pieces of a test
// file belong together only while they share it.
constexpr uint64_t kFileId = 0x5eed;

// Overwrites four bytes in place, lowest byte first: 3 becomes 03 00 00 00. The string must
// already reach past `at + 3`, as nothing here grows it.
void put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// The header of a file of `version`, both sync marks empty.
std::string headerOfVersion(uint32_t version) {
    std::string bytes = save_format::header(kFileId, 0);
    put32(bytes, 8, version);
    // The checksum at byte 28 covers the 28 bytes before it, the version among them, so it is
    // computed again after the version is patched in.
    put32(
        bytes, 28,
        ~save_format::crc32(0xffffffffu, reinterpret_cast<const unsigned char*>(bytes.data()), 28));
    return bytes;
}

// One write as a record of its own, the form the version 2 cases use. The writer fills a buffer it
// is handed, so the string gets its full size first.
std::string setRecord(uint64_t sequence, std::string_view key, int32_t value) {
    unsigned char encoded[stored_encoding::kNumberSize];
    stored_encoding::encodeInt(value, encoded);
    std::string bytes(save_format::setRecordSize(key, sizeof encoded), '\0');
    save_format::writeSetRecord(reinterpret_cast<unsigned char*>(bytes.data()),
                                save_format::checksumSeed(kFileId), sequence, key, encoded,
                                sizeof encoded);
    return bytes;
}

// Builds one record for all of `written`. The entries' encoded sizes are summed first, because
// both the buffer's size and the writer need the total.
std::string frameRecord(uint64_t sequence, const StoredEntries& written) {
    std::vector<save_format::FrameEntry> entries;
    size_t size = 0;
    // Must stay a reference: the list keeps the address of each map element, and a copy made by
    // the loop would be gone before the record is written.
    for (const auto& entry : written) {
        entries.push_back(&entry);
        size += save_format::entrySize(entry.first.size(),
                                       stored_encoding::encode(entry.second).size());
    }
    std::string bytes(save_format::frameRecordSize(size), '\0');
    save_format::writeFrameRecord(reinterpret_cast<unsigned char*>(bytes.data()),
                                  save_format::checksumSeed(kFileId), sequence, entries.data(),
                                  entries.size(), size);
    return bytes;
}

// Takes sequence 1, so the records that follow it in a case count on from 2.
std::string opening() {
    return save_format::allRecord(save_format::checksumSeed(kFileId), 1,
                                  {{"Coins", intValue(1)}, {"Note", textValue("kept")}});
}

// Sets Coins but not Note, while the next purchase sets Note but not Coins. After both, Coins 0
// must come from the first frame and Bina1 3 from the second, which shows that a frame replaces
// only the keys it holds.
const StoredEntries kPurchase{
    {"Bina1", intValue(2)}, {"Bina1fiyat", intValue(11)}, {"Coins", intValue(0)}};
const StoredEntries kNextPurchase{
    {"Bina1", intValue(3)}, {"Bina1fiyat", intValue(12)}, {"Note", textValue("a frame's text")}};

struct Case {
    const char* what;
    std::string file;
    StoredEntries expected;
};

// Flips one bit and keeps the length, so the record is complete in size but not in content.
// `bytes` must not be empty.
std::string damagedLastByte(std::string bytes) {
    bytes.back() ^= 1;
    return bytes;
}

TEST(FrameRecords, ReadWholeOrNotAtAllAndEarlierVersionsAsBefore) {
    const std::string header = headerOfVersion(3);
    // No file here has a sync mark, so a broken record counts as the end of the file and not as
    // damage: the state before it is kept and no notice is given. In the last case the frame would
    // make Bina1 3; the expected 2 shows that reading stopped before it.
    const Case cases[] = {
        {"frames merge into the contents",
         header + opening() + frameRecord(2, kPurchase) + frameRecord(3, kNextPurchase),
         {{"Bina1", intValue(3)},
          {"Bina1fiyat", intValue(12)},
          {"Coins", intValue(0)},
          {"Note", textValue("a frame's text")}}},
        {"a frame cut short is left out whole",
         header + opening() + frameRecord(2, kPurchase) +
             frameRecord(3, kNextPurchase).substr(0, 30) + std::string(200, '\0'),
         {{"Bina1", intValue(2)},
          {"Bina1fiyat", intValue(11)},
          {"Coins", intValue(0)},
          {"Note", textValue("kept")}}},
        {"a frame with a bad checksum is left out whole",
         header + opening() + damagedLastByte(frameRecord(2, kPurchase)),
         {{"Coins", intValue(1)}, {"Note", textValue("kept")}}},
        {"a file of version 2 reads its one-write records",
         headerOfVersion(2) + opening() + setRecord(2, "Bina1", 2) + setRecord(3, "Coins", 0),
         {{"Bina1", intValue(2)}, {"Coins", intValue(0)}, {"Note", textValue("kept")}}},
        {"a file of version 2 never holds a frame",
         headerOfVersion(2) + opening() + setRecord(2, "Bina1", 2) + frameRecord(3, kNextPurchase),
         {{"Bina1", intValue(2)}, {"Coins", intValue(1)}, {"Note", textValue("kept")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir;
        testing::writeFile(SavePaths{dir.path()}.data(), c.file);
        MemoryLog log;
        GameStore opened = openGameStore(dir.path(), log);
        ASSERT_TRUE(opened.store);
        EXPECT_FALSE(opened.notice) << *opened.notice;
        std::vector<StoredEntry> got = opened.store->entries();
        // Equal sizes, together with the lookup of each key below, also catch a key that is
        // missing from the store.
        ASSERT_EQ(got.size(), c.expected.size());
        for (const auto& [key, value] : got) {
            auto it = c.expected.find(key);
            // Has to end the test on failure, since the lines below dereference `it`.
            ASSERT_NE(it, c.expected.end()) << key;
            EXPECT_EQ(value.type, it->second.type) << key;
            EXPECT_EQ(value.intValue, it->second.intValue) << key;
            EXPECT_EQ(value.text, it->second.text) << key;
        }
    }
}

// What the game writes in a frame, it reads back at once; the file gets it at the commit, one
// record for the frame, which a launch reads back.
TEST(FrameRecords, AFrameReachesTheFileAtItsCommitAsOneRecord) {
    testing::ScratchDir dir;
    MemoryLog log;
    GameStore opened = openGameStore(dir.path(), log);
    // Taken after opening, so the checks count only the records this test causes, whatever opening
    // a new save wrote.
    const uint64_t before = opened.saveFile->sequence();
    opened.store->setInt("Bina1", 2);
    opened.store->setFloat("Coins", 0.5f);
    // A second write of the same key in one frame: the record must hold 3, the last value, and the
    // key once.
    opened.store->setInt("Bina1", 3);
    EXPECT_EQ(opened.store->getInt("Bina1", 0), 3);
    EXPECT_EQ(opened.saveFile->sequence(), before);
    opened.store->commit();
    EXPECT_EQ(opened.saveFile->sequence(), before + 1);
    opened.store->commit();  // nothing written since: no record
    EXPECT_EQ(opened.saveFile->sequence(), before + 1);

    // Read while the store is still open and without a flush, so the commit alone must have put
    // the record in the file.
    std::string bytes = testing::readFile(SavePaths{dir.path()}.data());
    std::string why;
    auto contents =
        save_format::read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &why);
    ASSERT_TRUE(contents) << why;
    EXPECT_EQ(contents->sequence, before + 1);
    // Three writes, two keys.
    ASSERT_EQ(contents->entries.size(), 2u);
    EXPECT_EQ(contents->entries.at("Bina1").intValue, 3);
    // 0.5 has an exact float form, so comparing for equality is sound.
    EXPECT_EQ(contents->entries.at("Coins").floatValue, 0.5f);
}

}  // namespace
}  // namespace spinville
