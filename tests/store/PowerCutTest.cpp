// A power cut, simulated in the process: the disk keeps what the store synced, and of what was
// written since, any set of pages, some of them torn (each 512-byte sector old or new). The play
// is frames of random writes, and cuts land in the middle of frames too. Cut after cut, the save
// opens to the state at the end of a frame the game committed, at or after the last sync the
// store counted as done, without a notice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

#include "Effort.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFileStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchDir.h"

namespace spinville {
namespace {

constexpr size_t kPage = 4096;
constexpr size_t kSector = 512;

uint64_t fileIdOf(const unsigned char* file) {
    uint64_t id = 0;
    for (int i = 0; i < 8; ++i) id |= uint64_t{file[16 + i]} << (8 * i);
    return id;
}

// The disk as the store's syncs left it: for each file (by its id), the bytes synced.
class SimulatedDisk {
  public:
    void synced(const unsigned char* file, size_t from, size_t to) {
        std::lock_guard lock(mutex_);
        std::string& image = images_[fileIdOf(file)];
        if (image.size() < to) image.resize(to, '\0');
        std::memcpy(image.data() + from, file + from, to - from);
    }
    std::string image(uint64_t id) {
        std::lock_guard lock(mutex_);
        return images_[id];
    }

  private:
    std::mutex mutex_;
    std::map<uint64_t, std::string> images_;
};

// Every unit the play committed, by sequence number (1 is the first): the writes of a frame, or
// an erase of everything; and the contents after any of them.
class CommitLog {
  public:
    void set(std::string key, StoredValue value) { frame_.insert_or_assign(std::move(key), value); }
    void commit() {
        if (!frame_.empty()) units_.push_back({false, std::exchange(frame_, {})});
    }
    void eraseAll() {
        commit();
        units_.push_back({true, {}});
    }
    uint64_t last() const { return units_.size(); }
    StoredEntries after(uint64_t sequence) const {
        StoredEntries entries;
        for (uint64_t i = 0; i < sequence; ++i) {
            if (units_[i].erase) entries.clear();
            for (const auto& [key, value] : units_[i].writes) entries.insert_or_assign(key, value);
        }
        return entries;
    }

  private:
    struct Unit {
        bool erase = false;
        StoredEntries writes;
    };
    StoredEntries frame_;  // written since the last commit
    std::vector<Unit> units_;
};

bool sameValue(const StoredValue& a, const StoredValue& b) {
    return a.type == b.type && a.intValue == b.intValue &&
           std::memcmp(&a.floatValue, &b.floatValue, sizeof a.floatValue) == 0 && a.text == b.text;
}

// What the disk holds after a cut: the synced image, and of each page written since, the old
// bytes, the new ones, or a mix of their sectors.
std::string cutImage(const std::string& synced, const std::string& written, std::mt19937& random,
                     int pattern) {
    std::string image = synced;
    image.resize(written.size(), '\0');
    for (size_t page = 0; page * kPage < written.size(); ++page) {
        size_t at = page * kPage;
        size_t length = std::min(kPage, written.size() - at);
        if (image.compare(at, length, written, at, length) == 0) continue;
        int choice = pattern == 0 ? 0 : pattern == 1 ? 1 : static_cast<int>(random() % 3);
        for (size_t sector = at; sector < at + length; sector += kSector) {
            bool fresh = choice == 1 || (choice == 2 && random() % 2 == 0);
            if (fresh)
                image.replace(sector, std::min(kSector, at + length - sector), written, sector,
                              std::min(kSector, at + length - sector));
        }
    }
    return image;
}

class PowerCut : public ::testing::Test {
  protected:
    void SetUp() override {
        SaveFileOptions options;
        options.minimumCapacity = 64 << 10;  // rebuilt every few cuts
        options.synced = [this](const unsigned char* file, size_t from, size_t to) {
            disk.synced(file, from, to);
        };
        opened = openGameStore(dir.path(), log, options);
        ASSERT_FALSE(opened.notice);
        ASSERT_TRUE(opened.saveFile);
    }

    void randomWrite() {
        std::string key = "Key" + std::to_string(random() % 40);
        StoredValue value;
        switch (random() % 3) {
            case 0:
                value.type = StoredValue::Type::Int;
                value.intValue = static_cast<int32_t>(random());
                opened.store->setInt(key, value.intValue);
                break;
            case 1:
                value.type = StoredValue::Type::Float;
                value.floatValue = static_cast<float>(random() % 100000) / 8;
                opened.store->setFloat(key, value.floatValue);
                break;
            default:
                value.type = StoredValue::Type::Text;
                value.text.assign(random() % 3 == 0 ? random() % 3000 : random() % 40,
                                  static_cast<char>('a' + random() % 26));
                opened.store->setString(key, value.text);
        }
        writes.set(key, value);
    }

    // Cuts the power now in several ways; each image must open as described above. A rebuilt
    // file goes by the pending name until it is synced and renamed over the data file: the cut
    // keeps both names (the pending one read first, so that a rename in between is seen).
    void cutAndCheck(int cut) {
        const uint64_t synced = opened.saveFile->syncedSequence();
        SavePaths paths{dir.path()};
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes written
        for (const std::string& name : {paths.pending(), paths.spare(), paths.data()})
            if (std::filesystem::exists(name)) files.push_back({name, testing::readFile(name)});
        for (int pattern = 0; pattern < 6; ++pattern) {
            SCOPED_TRACE("cut " + std::to_string(cut) + ", pattern " + std::to_string(pattern));
            testing::ScratchDir after;
            for (const auto& [name, written] : files) {
                std::string image =
                    disk.image(fileIdOf(reinterpret_cast<const unsigned char*>(written.data())));
                testing::writeFile(after / std::filesystem::path(name).filename().string(),
                                   cutImage(image, written, random, pattern));
            }
            MemoryLog cutLog;
            GameStore back = openGameStore(after.path(), cutLog);
            ASSERT_TRUE(back.saveFile);
            EXPECT_FALSE(back.notice) << *back.notice;
            EXPECT_TRUE(back.movedTo.empty());
            uint64_t sequence = back.saveFile->sequence();
            EXPECT_GE(sequence, synced);
            ASSERT_LE(sequence, writes.last());
            StoredEntries expected = writes.after(sequence);
            std::vector<StoredEntry> got = back.store->entries();
            ASSERT_EQ(got.size(), expected.size());
            for (const auto& [key, value] : got) {
                auto it = expected.find(key);
                ASSERT_NE(it, expected.end()) << key;
                EXPECT_TRUE(sameValue(value, it->second)) << key;
            }
        }
    }

    testing::ScratchDir dir;
    MemoryLog log;
    SimulatedDisk disk;
    GameStore opened;
    CommitLog writes;
    std::mt19937 random{20261225};
};

TEST_F(PowerCut, OpensAtTheEndOfAFrameAtOrAfterTheLastSyncWithoutANotice) {
    for (int cut = 0; cut < testing::rounds(120); ++cut) {
        // Frames of a few writes; the last one is cut before its end now and then.
        int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            randomWrite();
            if (random() % 4 == 0 || i == count - 1) {
                if (i == count - 1 && cut % 3 == 1) break;
                opened.store->commit();
                writes.commit();
            }
        }
        if (cut % 10 == 3) {
            opened.store->deleteAll();
            writes.eraseAll();
        }
        if (cut % 4 == 0) {
            opened.store->flush();  // commits the frame under way
            writes.commit();
            ASSERT_EQ(opened.saveFile->syncedSequence(), writes.last());
        }
        cutAndCheck(cut);
    }
}

}  // namespace
}  // namespace spinville
