#pragma once
// The saved game on disk: every key in memory, and the writes of each frame appended as one
// record to the save file (SaveFormat.h), which is mapped into memory.
//
// A write costs a map update and a note of its key; commit() (the end of a frame) copies the
// keys the frame wrote into the mapped file as one record, so that the save holds a frame whole
// or not at all. A killed process keeps every frame that was committed (the operating system
// holds the pages), and a thread of its own syncs the file to the disk twice a second after a
// commit, up to its last record, then writes how far into a sync mark (always the end of a
// frame); a power cut loses at most what came after. The file is only ever one this store
// built itself: at open the contents are read (and checked) first, then a fresh file is written,
// synced and renamed into place. Its size follows the contents. When it is full, the contents go
// into the next file, which the sync thread made ready beforehand (else one is built at once);
// the sync thread syncs it and renames it over the data file. Rebuilds happen only at a commit,
// so a new file opens with the contents at the end of a frame. A rebuild without room pauses
// saving (the frame's record is not written) until the next pause, which writes the file again.
//
// flush() (at a pause and at a normal exit) commits, syncs at once and, in a store that opened
// cleanly, refreshes the two good copies: good-1.sav (the newest) and good-2.sav. deleteAll()
// and replaceAll() commit the frame so far, then are a unit of their own. deleteAll() first
// keeps what it erases in before-reset.sav, and erases nothing when that copy cannot be kept. A
// data file that lost its name while the game ran (its folder removed) is written again from
// memory, with the folder and its lock.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/GameStore.h"
#include "platform/store/SaveFormat.h"

namespace spinville {

struct SavePaths {
    std::string directory;
    std::string data() const { return directory + "/data.sav"; }
    std::string pending() const {
        return directory + "/data.sav.new";
    }  // a rebuild not yet renamed
    std::string building() const { return directory + "/data.sav.build"; }
    // A file made ready ahead of the next rebuild; once the game writes to it, a pending one.
    std::string spare() const { return directory + "/data.sav.next"; }
    std::string good(int generation) const {
        return directory + "/good-" + std::to_string(generation) + ".sav";
    }
    std::string beforeReset() const { return directory + "/before-reset.sav"; }
};

class SaveFileStore final : public KeyValueStore {
  public:
    struct Start {
        StoredEntries entries;
        uint64_t sequence = 0;
        // Only a store that opened cleanly refreshes the good copies: a game that started fresh
        // or from a copy must never replace a richer one.
        bool refreshesGoodCopies = true;
        int lockFd = -1;  // kept open (and so locked) until the store closes
        SaveFileOptions options;
    };

    // Builds a fresh save file in `directory` holding `start.entries` and writes through to it.
    // On failure returns nullptr with the reason; then nothing on disk has changed.
    static std::unique_ptr<SaveFileStore> create(const std::string& directory, Start start,
                                                 Log& log, std::string* error);
    // Keeps everything in memory: the save cannot be written.
    static std::unique_ptr<SaveFileStore> inMemory(const std::string& directory, Start start,
                                                   Log& log);
    ~SaveFileStore() override;
    SaveFileStore(const SaveFileStore&) = delete;
    SaveFileStore& operator=(const SaveFileStore&) = delete;

    std::optional<StoredValue> read(std::string_view key) override;
    void write(std::string_view key, const StoredValue& value) override;
    void commit() override;
    bool deleteAll() override;
    std::vector<StoredEntry> entries() override;
    bool replaceAll(const std::vector<StoredEntry>& entries) override;
    void flush() override;
    std::string erasedCopyPath() const override { return erasedCopy_; }

    bool saving() const { return file_ != nullptr; }
    // Where the player learns that progress stopped being saved, that the copies cannot be
    // refreshed (once each), or that a reset was refused; called on the game's thread from
    // inside a write, a flush or a reset.
    void onProblem(std::function<void(const std::string&)> show) { showProblem_ = std::move(show); }
    // The sequence number of the last unit committed (a frame, an erase, a replace).
    uint64_t sequence() const { return sequence_; }
    // The sequence number of the last unit the sync thread has seen reach the disk.
    uint64_t syncedSequence() const { return synced_.load(std::memory_order_acquire); }
    // Whether the file the next rebuild moves into is ready (the sync thread makes it).
    bool nextFileReady();

    // Writes a snapshot of `entries` to `path` through a temporary, synced, then renamed.
    static bool writeSnapshot(const std::string& path, const StoredEntries& entries,
                              uint64_t sequence, std::string* error);

  private:
    struct File;
    SaveFileStore(const std::string& directory, Start start, Log& log);

    static std::shared_ptr<File> buildFile(const std::string& path, const StoredEntries& entries,
                                           uint64_t sequence, size_t room, size_t minimum,
                                           bool sync, std::string* error);
    bool storable(std::string_view key);
    static size_t entriesSize(const StoredEntries& entries);
    StoredEntries::value_type* slotFor(std::string_view key, size_t valueSize);
    void touch(StoredEntries::value_type* entry);
    void appendFrame();
    void appendAll();
    unsigned char* reserve(size_t size);
    unsigned char* reserveUnit(size_t size);
    bool rebuild(size_t room);
    void playOn(std::shared_ptr<File> file);
    bool buildAgain(std::string* error, size_t room);
    void pauseSaving(const std::string& why);
    void catchUp();
    void writeAgain(size_t room);
    bool lockAgain(std::string* error);
    void refreshGoodCopies();
    bool handOver(size_t room);
    void makeSpare();
    void raiseSynced(uint64_t sequence);
    void startSyncThread();
    void syncLoop();
    void waitForRename();

    SavePaths paths_;
    StoredEntries entries_;
    size_t entriesSize_;  // of entries_ in a record of the whole contents
    // The keys written since the last commit (perhaps some twice), in entries_.
    std::vector<save_format::FrameEntry> touched_;
    uint64_t sequence_;
    uint64_t flushedSequence_;
    SaveFileOptions options_;
    bool refreshesGoodCopies_;
    bool goodCopyFailing_ = false;
    bool savingPaused_ = false;  // for want of room; tried again at each pause
    bool keyWarned_ = false;
    std::optional<uint64_t> refusedResetAt_;  // the sequence at a reset that was refused
    int lockFd_;
    std::string erasedCopy_;
    std::function<void(const std::string&)> showProblem_;

    std::shared_ptr<File> file_;  // null when nothing can be saved
    std::mutex mutex_;            // guards what the sync thread takes over below
    std::condition_variable wake_;
    std::condition_variable renamed_;
    std::shared_ptr<File> syncing_;  // the file the sync thread keeps synced
    std::shared_ptr<File> retired_;  // a file replaced by a rebuild, synced once more
    bool renamePending_ = false;     // `syncing_` still goes by a pending name
    std::shared_ptr<File> spare_;    // made by the sync thread, taken by a rebuild
    bool spareWanted_ = true;        // no spare yet since the last rebuild
    bool stopping_ = false;
    std::atomic<bool> dirty_{false};
    std::atomic<uint64_t> written_{0};  // the sequence number of the last record in the file
    std::atomic<uint64_t> synced_{0};
    std::thread syncThread_;
};

}  // namespace spinville
