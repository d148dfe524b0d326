// A power cut, simulated in the process: the disk keeps what the store synced, and of what was
// written since, any set of pages, some of them torn (each 512-byte sector old or new); both are
// seen at one moment, while the sync thread goes on. The play is frames of random writes, and
// cuts land in the middle of frames too. Cut after cut, the save opens to the state at the end
// of a frame the game committed, at or after the last sync the store counted as done, without a
// notice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

constexpr size_t kIdEnd = 24;  // the file id's last byte, plus one
constexpr size_t kHeaderSize = 64;
constexpr size_t kMarkOffset = 32;
constexpr size_t kMarkSize = 16;

uint64_t little(const unsigned char* at, int bytes) {
    uint64_t n = 0;
    for (int i = 0; i < bytes; ++i) n |= uint64_t{at[i]} << (8 * i);
    return n;
}

uint64_t fileIdOf(const unsigned char* file) {
    return little(file + 16, 8);
}

// For a failure: a file's id, its two marks and where its records end, as the lengths chain.
std::string describeFile(const std::string& label, const std::string& bytes) {
    if (bytes.size() < kHeaderSize) return label + ": " + std::to_string(bytes.size()) + " bytes\n";
    auto file = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string out = label + ": file " + std::to_string(fileIdOf(file) % 100000) + ", marks " +
                      std::to_string(little(file + kMarkOffset, 8)) + " " +
                      std::to_string(little(file + kMarkOffset + kMarkSize, 8)) +
                      ", records end at";
    for (size_t at = kHeaderSize; at + 8 <= bytes.size();) {
        size_t length = little(file + at, 4);
        if (length == 0 || at + 8 + length > bytes.size()) break;
        at += 8 + length;
        out += " " + std::to_string(at);
    }
    return out + "\n";
}

struct CutFile {
    std::string name;
    std::string written;
    std::string synced;
};

// The disk as the store's syncs left it: for each file (by its id), the bytes synced.
class SimulatedDisk {
  public:
    void synced(const unsigned char* file, size_t from, size_t to) {
        std::lock_guard lock(mutex_);
        std::string& image = images_[fileIdOf(file)];
        if (image.size() < to) image.resize(to, '\0');
        std::memcpy(image.data() + from, file + from, to - from);
        told_.push_back("file " + std::to_string(fileIdOf(file) % 100000) + " synced [" +
                        std::to_string(from) + ", " + std::to_string(to) + ")");
        if (told_.size() > 16) told_.erase(told_.begin());
    }
    // What a cut leaves of each file that exists: its bytes as written (what the system holds)
    // and as synced, both taken while no sync is told of, as a disk has them at one moment.
    // Else a mark could be read from the written bytes, and the records it counts, told of a
    // moment before, be missed in the synced ones.
    std::vector<CutFile> cut(const std::vector<std::string>& names) {
        std::lock_guard lock(mutex_);
        std::vector<CutFile> files;
        for (const std::string& name : names) {
            if (!std::filesystem::exists(name)) continue;
            std::string written = testing::readFile(name);
            std::string synced;  // a file just made may not hold its id yet
            if (written.size() >= kIdEnd)
                synced = images_[fileIdOf(reinterpret_cast<const unsigned char*>(written.data()))];
            files.push_back({name, std::move(written), std::move(synced)});
        }
        return files;
    }
    // The last syncs the store told of, for a failure.
    std::string told() {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const std::string& line : told_) out += line + "\n";
        return out;
    }

  private:
    std::mutex mutex_;
    std::map<uint64_t, std::string> images_;
    std::vector<std::string> told_;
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
        const std::vector<CutFile> files = disk.cut({paths.pending(), paths.spare(), paths.data()});
        for (int pattern = 0; pattern < 6; ++pattern) {
            SCOPED_TRACE("cut " + std::to_string(cut) + ", pattern " + std::to_string(pattern));
            testing::ScratchDir after;
            std::string seen;
            for (const auto& [name, written, image] : files) {
                std::string base = std::filesystem::path(name).filename().string();
                std::string bytes = cutImage(image, written, random, pattern);
                seen += describeFile(base + " written", written) +
                        describeFile(base + " synced", image) +
                        describeFile(base + " after the cut", bytes);
                testing::writeFile(after / base, bytes);
            }
            MemoryLog cutLog;
            GameStore back = openGameStore(after.path(), cutLog);
            ASSERT_TRUE(back.saveFile);
            EXPECT_FALSE(back.notice) << *back.notice << "\n" << seen << disk.told();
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
