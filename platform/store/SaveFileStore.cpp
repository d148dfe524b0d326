#include "platform/store/SaveFileStore.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>

#include "platform/store/FileHelpers.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/StoredValue.h"

namespace spinville {

namespace {

constexpr auto kSyncPeriod = std::chrono::milliseconds(500);
constexpr auto kWakePeriod = std::chrono::milliseconds(50);
constexpr size_t kPage = 4096;
constexpr size_t kLargestFile = size_t{1} << 30;
constexpr size_t kFittedSlack = 4 * kPage;
constexpr int kSyncThreadNice = 10;

nlink_t linkCount(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_nlink : 1;
}

size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

uint64_t randomFileId() {
    std::random_device random;
    uint64_t id = (uint64_t{random()} << 32) ^ random();
    id ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return id ? id : 1;
}

}  // namespace

struct SaveFileStore::File {
    std::string path;  // its name now
    int fd = -1;
    unsigned char* map = nullptr;
    size_t capacity = 0;
    uint32_t seed = 0;
    std::atomic<size_t> end{0};
    size_t synced = 0;  // bytes known to be on the disk (under syncMutex)
    int nextMark = 0;   // the sync mark that takes the next synced end
    std::mutex syncMutex;
    const SaveFileOptions* options = nullptr;  // the store's
    // The sync thread found the file's last name gone (the save folder deleted, say).
    std::atomic<bool> unlinked{false};

    ~File() {
        if (map) ::munmap(map, capacity);
        if (fd >= 0) ::close(fd);
    }
    // Waits until every byte written so far is on the disk, then says so in a sync mark. The
    // page that holds the end is synced again each time: it gets more records.
    bool sync() {
        std::lock_guard lock(syncMutex);
        size_t upTo = end.load(std::memory_order_acquire);
        if (upTo <= synced) return true;
        size_t from = synced / kPage * kPage;
        if (!syncRange(from, roundUp(upTo, kPage))) return false;
        save_format::writeSyncMark(map, seed, nextMark, upTo);
        if (!syncRange(0, kPage)) return false;
        nextMark ^= 1;
        synced = upTo;
        return true;
    }
    bool syncRange(size_t from, size_t to) {
        if (::msync(map + from, to - from, MS_SYNC) != 0) return false;
        tellSynced(map, from, to);
        return true;
    }
    // The last sync of a file the game no longer writes to (a rebuild replaced it). Its map
    // goes first: writing back pages that this process still maps would interrupt every core
    // the game runs on (to make each page read-only there), a page at a time.
    bool finish() {
        std::lock_guard lock(syncMutex);
        size_t upTo = end.load(std::memory_order_acquire);
        if (map) ::munmap(map, capacity);
        map = nullptr;
        if (upTo <= synced) return true;
        if (::fdatasync(fd) != 0) return false;
        // The records are told of before the mark that counts on them is written.
        tellSyncedOnDisk(synced, upTo);
        unsigned char header[save_format::kHeaderSize];
        if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
            return false;
        save_format::writeSyncMark(header, seed, nextMark, upTo);
        if (::pwrite(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
            ::fdatasync(fd) != 0)
            return false;
        tellSyncedOnDisk(0, sizeof header);
        synced = upTo;
        return true;
    }
    void tellSynced(const unsigned char* file, size_t from, size_t to) const {
        if (options && options->synced) options->synced(file, from, to);
    }
    // For a file no longer mapped: its bytes up to `to` are read back to be told of.
    void tellSyncedOnDisk(size_t from, size_t to) const {
        if (!options || !options->synced) return;
        std::string bytes(to, '\0');
        if (::pread(fd, bytes.data(), to, 0) == static_cast<ssize_t>(to))
            tellSynced(reinterpret_cast<const unsigned char*>(bytes.data()), from, to);
    }
    // A sync (and the system's own writeback) leaves the pages it wrote clean and read-only, so
    // that the next write to one would wait in a page fault: the sync thread makes the page
    // that holds the end, and the next one, writable again.
    void prepareEnd() {
        size_t from = end.load(std::memory_order_acquire) / kPage * kPage;
        size_t to = std::min(capacity, from + 2 * kPage);
        if (to > from) (void)::madvise(map + from, to - from, MADV_POPULATE_WRITE);
    }
};

// ---- building files -----------------------------------------------------------------------

std::shared_ptr<SaveFileStore::File> SaveFileStore::buildFile(const std::string& path,
                                                              const StoredEntries& entries,
                                                              uint64_t sequence, size_t room,
                                                              size_t minimum, bool sync,
                                                              std::string* error) {
    auto file = std::make_shared<File>();
    uint64_t id = randomFileId();
    file->seed = save_format::checksumSeed(id);
    std::string record = save_format::allRecord(file->seed, sequence, entries);
    size_t used = save_format::kHeaderSize + record.size();
    // Room for as much again as the contents (the file is rebuilt when it is full); on a disk
    // without that much room, what the save holds and a little more.
    size_t preferred = roundUp(std::max(minimum, 2 * used + room), kPage);
    size_t fitted = std::min(preferred, roundUp(used + room, kPage) + kFittedSlack);
    if (fitted > kLargestFile) {
        *error = "the saved game is too large";
        return nullptr;
    }

    auto fail = [&](int code) -> std::shared_ptr<File> {
        *error = std::strerror(code);
        file.reset();  // unmaps and closes
        ::unlink(path.c_str());
        return nullptr;
    };
    ::unlink(path.c_str());  // a temporary left by a run that was killed
    file->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file->fd < 0) {
        *error = std::strerror(errno);
        return nullptr;
    }
    // Every block of the file is reserved first: writes through the map never need a new one,
    // so a full disk shows here and never as a fault in the middle of a write.
    file->capacity = std::min(preferred, kLargestFile);
    int code = files::reserve(file->fd, file->capacity);
    if ((code == ENOSPC || code == EDQUOT) && fitted < file->capacity) {
        file->capacity = fitted;
        code = ::ftruncate(file->fd, 0) == 0 ? files::reserve(file->fd, fitted) : errno;
    }
    if (code != 0) return fail(code);

    std::string bytes = save_format::header(id, static_cast<uint32_t>(file->capacity)) + record;
    if (sync) {
        // Synced below: the opening record is known to be on the disk.
        save_format::writeSyncMark(reinterpret_cast<unsigned char*>(bytes.data()), file->seed, 0,
                                   bytes.size());
        file->nextMark = 1;
        file->synced = bytes.size();
    }
    if (int written = files::writeAll(file->fd, bytes); written != 0) return fail(written);
    if (sync && ::fsync(file->fd) != 0) return fail(errno);
    void* map = ::mmap(nullptr, file->capacity, PROT_READ | PROT_WRITE, MAP_SHARED, file->fd, 0);
    if (map == MAP_FAILED) return fail(errno);
    file->map = static_cast<unsigned char*>(map);
    file->end.store(bytes.size());
    // Every page in memory and writable now (the reserved blocks read without the disk), so
    // that no write waits for a page fault.
    (void)::madvise(file->map, file->capacity, MADV_POPULATE_WRITE);
    return file;
}

bool SaveFileStore::writeSnapshot(const std::string& path, const StoredEntries& entries,
                                  uint64_t sequence, std::string* error) {
    uint64_t id = randomFileId();
    std::string record = save_format::allRecord(save_format::checksumSeed(id), sequence, entries);
    std::string bytes =
        save_format::header(id, static_cast<uint32_t>(save_format::kHeaderSize + record.size())) +
        record;
    save_format::writeSyncMark(reinterpret_cast<unsigned char*>(bytes.data()),
                               save_format::checksumSeed(id), 0, bytes.size());
    return files::replaceWith(path, bytes, error);
}

std::unique_ptr<SaveFileStore> SaveFileStore::create(const std::string& directory, Start start,
                                                     Log& log, std::string* error) {
    SavePaths paths{directory};
    std::shared_ptr<File> file = buildFile(paths.building(), start.entries, start.sequence, 0,
                                           start.options.minimumCapacity, true, error);
    if (!file) return nullptr;
    if (::rename(paths.building().c_str(), paths.data().c_str()) != 0) {
        *error = std::strerror(errno);
        ::unlink(paths.building().c_str());
        return nullptr;
    }
    files::syncDirectory(directory);
    file->path = paths.data();
    std::unique_ptr<SaveFileStore> store(new SaveFileStore(directory, std::move(start), log));
    store->playOn(std::move(file));
    store->startSyncThread();
    return store;
}

std::unique_ptr<SaveFileStore> SaveFileStore::inMemory(const std::string& directory, Start start,
                                                       Log& log) {
    start.refreshesGoodCopies = false;
    return std::unique_ptr<SaveFileStore>(new SaveFileStore(directory, std::move(start), log));
}

SaveFileStore::SaveFileStore(const std::string& directory, Start start, Log& log)
    : KeyValueStore(log),
      paths_{directory},
      entries_(std::move(start.entries)),
      entriesSize_(entriesSize(entries_)),
      sequence_(start.sequence),
      flushedSequence_(start.sequence),
      options_(std::move(start.options)),
      refreshesGoodCopies_(start.refreshesGoodCopies),
      lockFd_(start.lockFd) {}

SaveFileStore::~SaveFileStore() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (syncThread_.joinable()) syncThread_.join();
    file_.reset();
    syncing_.reset();
    retired_.reset();
    if (spare_) ::unlink(spare_->path.c_str());  // never written to: holds no game
    spare_.reset();
    if (lockFd_ >= 0) ::close(lockFd_);  // last: the next game may start from here on
}

// ---- reading ------------------------------------------------------------------------------

std::optional<StoredValue> SaveFileStore::read(std::string_view key) {
    return readValue(entries_, key);
}

std::vector<StoredEntry> SaveFileStore::entries() {
    return {entries_.begin(), entries_.end()};
}

// ---- writing ------------------------------------------------------------------------------

// A key longer than a record can name is refused, with one warning for a run of them.
bool SaveFileStore::storable(std::string_view key) {
    if (key.size() <= save_format::kMaxKeySize) return true;
    if (!keyWarned_)
        log_.warning("Stored setting \"" + std::string(key.substr(0, 40)) +
                     "...\" has a key too long to store; it was not written.");
    keyWarned_ = true;
    return false;
}

namespace {
size_t encodedSize(const StoredValue& value) {
    return value.type == StoredValue::Type::Text ? 1 + value.text.size()
                                                 : stored_encoding::kNumberSize;
}
}  // namespace

size_t SaveFileStore::entriesSize(const StoredEntries& entries) {
    size_t size = 0;
    for (const auto& [key, value] : entries)
        size += save_format::entrySize(key.size(), encodedSize(value));
    return size;
}

// The entry to write under `key`, or nullptr (with a warning) when the write would make the
// saved game larger than one record holds: the reader would refuse that file.
StoredEntries::value_type* SaveFileStore::slotFor(std::string_view key, size_t valueSize) {
    if (!storable(key)) return nullptr;
    auto it = entries_.find(key);
    size_t before =
        it == entries_.end() ? 0 : save_format::entrySize(key.size(), encodedSize(it->second));
    size_t after = save_format::entrySize(key.size(), valueSize);
    size_t total = entriesSize_ - before + after;
    if (after > before && save_format::allBodySize(total) > save_format::kLargestBody) {
        log_.warning("Stored setting \"" + std::string(key.substr(0, 40)) +
                     "\" was not written: the saved game would be larger than " +
                     std::to_string(save_format::kLargestBody >> 20) + " MiB.");
        return nullptr;
    }
    entriesSize_ = total;
    if (it == entries_.end()) it = entries_.emplace(std::string(key), StoredValue{}).first;
    return &*it;
}

// In memory at once, for every read; in the file at the next commit.
void SaveFileStore::write(std::string_view key, const StoredValue& value) {
    const bool text = value.type == StoredValue::Type::Text;
    StoredEntries::value_type* entry =
        slotFor(key, text ? 1 + value.text.size() : stored_encoding::kNumberSize);
    if (!entry) return;
    entry->second = value;
    if (!text) entry->second.text.clear();
    touch(entry);
}

// A frame that writes a few keys again and again (a loop without frames, say) keeps the list
// of its keys to about the size of the contents.
void SaveFileStore::touch(StoredEntries::value_type* entry) {
    touched_.push_back(entry);
    if (touched_.size() <= 2 * entries_.size() + 64) return;
    std::sort(touched_.begin(), touched_.end(), std::less<save_format::FrameEntry>());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
}

void SaveFileStore::commit() {
    if (touched_.empty()) return;
    std::sort(touched_.begin(), touched_.end(), std::less<save_format::FrameEntry>());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    appendFrame();
    touched_.clear();
}

// The frame's keys as one record: one key as an 'S' record, more as an 'F' record. Without room
// nothing of the frame is written, and saving pauses.
void SaveFileStore::appendFrame() {
    size_t entriesSize = 0;
    for (save_format::FrameEntry e : touched_)
        entriesSize += save_format::entrySize(e->first.size(), encodedSize(e->second));
    const auto& [key, value] = *touched_.front();
    const bool single = touched_.size() == 1;
    size_t n = single ? save_format::setRecordSize(key, encodedSize(value))
                      : save_format::frameRecordSize(entriesSize);
    ++sequence_;
    unsigned char* out = reserveUnit(n);
    if (!out) return;
    if (!single) {
        save_format::writeFrameRecord(out, file_->seed, sequence_, touched_.data(), touched_.size(),
                                      entriesSize);
    } else if (value.type == StoredValue::Type::Text) {
        save_format::writeSetTextRecord(out, file_->seed, sequence_, key, value.text);
    } else {
        unsigned char bytes[stored_encoding::kNumberSize];
        if (value.type == StoredValue::Type::Int)
            stored_encoding::encodeInt(value.intValue, bytes);
        else
            stored_encoding::encodeFloat(value.floatValue, bytes);
        save_format::writeSetRecord(out, file_->seed, sequence_, key, bytes, sizeof bytes);
    }
    file_->end.store(file_->end.load(std::memory_order_relaxed) + n, std::memory_order_release);
    written_.store(sequence_, std::memory_order_release);
    dirty_.store(true, std::memory_order_relaxed);
}

void SaveFileStore::appendAll() {
    ++sequence_;
    if (!file_) return;
    std::string record = save_format::allRecord(file_->seed, sequence_, entries_);
    unsigned char* out = reserveUnit(record.size());
    if (!out) return;
    save_format::copyRecord(out, record);
    file_->end.store(file_->end.load(std::memory_order_relaxed) + record.size(),
                     std::memory_order_release);
    written_.store(sequence_, std::memory_order_release);
    dirty_.store(true, std::memory_order_relaxed);
}

// Room for the record of the unit numbered sequence_ (a frame, an erase, a replace); nullptr
// when nothing of it is to be written: there is no room (saving paused), or the file was
// rebuilt for it and opens with the contents, the unit in them, under the unit's own number.
unsigned char* SaveFileStore::reserveUnit(size_t size) {
    std::shared_ptr<File> before = file_;
    unsigned char* out = reserve(size);
    if (!out || file_ == before) return out;
    written_.store(sequence_, std::memory_order_release);
    dirty_.store(true, std::memory_order_relaxed);
    return nullptr;
}

// Room for `size` more bytes at the end of the file, rebuilding it when it is full; nullptr
// when nothing can be saved.
unsigned char* SaveFileStore::reserve(size_t size) {
    if (file_ && file_->unlinked.load(std::memory_order_relaxed)) writeAgain(size);
    if (!file_) return nullptr;
    size_t end = file_->end.load(std::memory_order_relaxed);
    if (end + size > file_->capacity) {
        if (!rebuild(size)) return nullptr;
        end = file_->end.load(std::memory_order_relaxed);
    }
    return file_->map + end;
}

// A fresh file holding the contents, under the pending name until the sync thread has synced
// it and renamed it over the data file. Until then the old file stays whole on the disk, and
// an open finds both and takes the newer.
bool SaveFileStore::rebuild(size_t room) {
    if (linkCount(file_->fd) == 0) {
        writeAgain(room);
        return file_ != nullptr;
    }
    if (handOver(room)) return true;
    waitForRename();
    std::string error;
    std::shared_ptr<File> fresh = buildFile(paths_.building(), entries_, sequence_, room,
                                            options_.minimumCapacity, false, &error);
    // Only a whole file goes by the pending name, which an open takes for the newer save.
    if (fresh && ::rename(paths_.building().c_str(), paths_.pending().c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(paths_.building().c_str());
        fresh.reset();
    }
    if (fresh) fresh->path = paths_.pending();
    if (!fresh) {
        pauseSaving(error);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        retired_ = std::move(syncing_);
        syncing_ = fresh;
        renamePending_ = true;
    }
    wake_.notify_one();
    fresh->options = &options_;
    file_ = std::move(fresh);
    return true;
}

// The rebuild without the disk: the contents copied into the spare the sync thread made ready
// (allocated, written and mapped), which then syncs it and renames it over the data file.
// False when there is no spare (yet), or it is too small for the contents.
bool SaveFileStore::handOver(size_t room) {
    std::shared_ptr<File> spare;
    {
        std::lock_guard lock(mutex_);
        if (renamePending_ || !spare_) return false;
        spare = std::move(spare_);
    }
    std::string record = save_format::allRecord(spare->seed, sequence_, entries_);
    size_t end = save_format::kHeaderSize + record.size();
    if (2 * end + room > spare->capacity) {
        // A larger file is built instead; the next spare is made as large.
        std::lock_guard lock(mutex_);
        spareWanted_ = true;
        return false;
    }
    save_format::copyRecord(spare->map + save_format::kHeaderSize, record);
    spare->end.store(end, std::memory_order_release);
    spare->options = &options_;
    {
        std::lock_guard lock(mutex_);
        retired_ = std::move(syncing_);
        syncing_ = spare;
        renamePending_ = true;
    }
    wake_.notify_one();
    file_ = std::move(spare);
    return true;
}

// A file the game writes to from now on, already synced under the data file's name.
void SaveFileStore::playOn(std::shared_ptr<File> file) {
    file->options = &options_;
    if (options_.synced) options_.synced(file->map, 0, file->synced);
    {
        std::lock_guard lock(mutex_);
        retired_ = std::move(syncing_);
        syncing_ = file;
    }
    file_ = std::move(file);
    raiseSynced(sequence_);
}

// The data file built afresh from the game in memory, synced, and renamed into place.
bool SaveFileStore::buildAgain(std::string* error, size_t room) {
    waitForRename();
    std::shared_ptr<File> fresh = buildFile(paths_.building(), entries_, sequence_, room,
                                            options_.minimumCapacity, true, error);
    if (!fresh) return false;
    if (::rename(paths_.building().c_str(), paths_.data().c_str()) != 0) {
        *error = std::strerror(errno);
        ::unlink(paths_.building().c_str());
        return false;
    }
    files::syncDirectory(paths_.directory);
    fresh->path = paths_.data();
    playOn(std::move(fresh));
    return true;
}

// The disk had no room for a rebuild: the game plays on in memory, and the next pause tries
// again (a disk fills and empties while other programs work).
void SaveFileStore::pauseSaving(const std::string& why) {
    log_.warning("Progress cannot be saved in " + paths_.directory + " right now (" + why +
                 "); the game goes on, keeps what was saved before, and tries again at the next "
                 "pause.");
    file_.reset();
    savingPaused_ = true;
    if (showProblem_)
        showProblem_("Your progress is not being saved right now (" + why +
                     "); the game tries again at the next pause.");
}

// At a pause after saving stopped for want of room: a file to play on again, else at least the
// game as it is now in a file of its exact size.
void SaveFileStore::catchUp() {
    std::string error;
    if (buildAgain(&error, 0)) {
        savingPaused_ = false;
        log_.plain("Progress is saved again in " + paths_.directory + ".");
        return;
    }
    if (writeSnapshot(paths_.data(), entries_, sequence_, &error)) {
        raiseSynced(sequence_);
        refreshGoodCopies();
    }
}

// The data file lost its name while the game ran (its folder deleted, or the file): the folder
// and the file are made again from the game in memory, else the player is told that progress
// is no longer being saved.
void SaveFileStore::writeAgain(size_t room) {
    {
        std::lock_guard lock(mutex_);  // a spare made in the folder removed
        spare_.reset();
        spareWanted_ = true;
    }
    std::string error;
    bool again = save_folder::make(paths_.directory, &error) && lockAgain(&error) &&
                 buildAgain(&error, room);
    if (again) {
        log_.warning("The saved game in " + paths_.directory +
                     " was removed while the game ran; it was written again from the game.");
        return;
    }
    file_.reset();
    log_.warning("The saved game in " + paths_.directory +
                 " was removed while the game ran and cannot be written again (" + error +
                 "); progress is no longer being saved.");
    if (showProblem_)
        showProblem_(
            "Your saved game was removed while the game ran and cannot be written again (" + error +
            "); progress is no longer being saved.");
}

// The lock moves to a folder made again in place of the one removed, unless another game took
// that one first.
bool SaveFileStore::lockAgain(std::string* error) {
    if (lockFd_ >= 0 && save_folder::stillThere(lockFd_, paths_.directory)) return true;
    bool busy = false;
    int fd = save_folder::lock(paths_.directory, &busy);
    if (fd < 0) {
        *error = busy ? "another game plays the save there now" : std::strerror(errno);
        return false;
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = fd;
    return true;
}

// The erase is refused when its copy cannot be kept. Both looks at one key press (the hamster
// room's controller and its camera each see the Delete key) make one reset: the second finds
// nothing more to erase, or the same refusal, which is not told again.
bool SaveFileStore::deleteAll() {
    commit();  // the frame so far, then the erase on its own
    if (entries_.empty()) return true;
    if (file_) {
        std::string error;
        if (!writeSnapshot(paths_.beforeReset(), entries_, sequence_, &error)) {
            if (refusedResetAt_ != sequence_) {
                log_.warning("The saved game was not erased: it could not be copied to " +
                             paths_.beforeReset() + " first (" + error + ").");
                if (showProblem_)
                    showProblem_("Your saved game was not erased: its copy could not be kept in " +
                                 paths_.beforeReset() + " (" + error + ").");
            }
            refusedResetAt_ = sequence_;
            return false;
        }
        erasedCopy_ = paths_.beforeReset();
    }
    entries_.clear();
    entriesSize_ = 0;
    appendAll();
    return true;
}

// Refused, the contents as they were, when the new contents cannot reach the disk.
bool SaveFileStore::replaceAll(const std::vector<StoredEntry>& entries) {
    commit();  // the frame so far, then the new contents on their own
    for (const StoredEntry& e : entries)
        if (e.first.size() > save_format::kMaxKeySize) return false;
    if (!file_) return false;
    StoredEntries all(entries.begin(), entries.end());
    size_t size = entriesSize(all);
    if (save_format::allBodySize(size) > save_format::kLargestBody) {
        log_.warning("The saved game was not replaced: it would be larger than " +
                     std::to_string(save_format::kLargestBody >> 20) + " MiB.");
        return false;
    }
    StoredEntries before = std::exchange(entries_, std::move(all));
    size_t sizeBefore = std::exchange(entriesSize_, size);
    appendAll();
    if (file_) return true;
    entries_ = std::move(before);
    entriesSize_ = sizeBefore;
    return false;
}

// ---- durability ---------------------------------------------------------------------------

void SaveFileStore::flush() {
    commit();
    if (file_ && linkCount(file_->fd) == 0) writeAgain(0);
    if (sequence_ == flushedSequence_) return;
    flushedSequence_ = sequence_;
    if (!file_ && savingPaused_) catchUp();
    if (!file_) return;
    if (!file_->sync()) {
        log_.warning("The saved game could not be synced to the disk: " +
                     std::string(std::strerror(errno)));
        return;
    }
    raiseSynced(sequence_);
    refreshGoodCopies();
}

// good-1.sav becomes good-2.sav, and the contents now become good-1.sav.
void SaveFileStore::refreshGoodCopies() {
    if (!refreshesGoodCopies_) return;
    std::string error;
    std::string fresh = paths_.good(1) + ".tmp";
    bool ok = writeSnapshot(fresh, entries_, sequence_, &error);
    if (ok && ::rename(paths_.good(1).c_str(), paths_.good(2).c_str()) != 0 && errno != ENOENT) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(fresh.c_str(), paths_.good(1).c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok) {
        files::syncDirectory(paths_.directory);
        goodCopyFailing_ = false;
        return;
    }
    ::unlink(fresh.c_str());
    if (!goodCopyFailing_ && showProblem_)
        showProblem_("The copies of your saved game in " + paths_.directory +
                     " cannot be refreshed (" + error + ").");
    if (!goodCopyFailing_)
        log_.warning("The copies of the saved game in " + paths_.directory +
                     " cannot be refreshed (" + error + "); they stay as they were" +
                     (file_ ? ", and the game itself is saved in " + paths_.data() : "") + ".");
    goodCopyFailing_ = true;
}

// On the sync thread: a file as large as the one in play, every block allocated and written
// (so that syncs into it change no file system metadata), synced, mapped and writable. Where the
// disk has no room for it, rebuilds build their file themselves.
void SaveFileStore::makeSpare() {
    std::shared_ptr<File> current;
    {
        std::lock_guard lock(mutex_);
        current = syncing_;
    }
    auto spare = std::make_shared<File>();
    spare->path = paths_.spare();
    spare->capacity = current->capacity;
    uint64_t id = randomFileId();
    spare->seed = save_format::checksumSeed(id);
    ::unlink(spare->path.c_str());
    spare->fd =
        ::open(spare->path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (spare->fd < 0) return;
    std::string bytes = save_format::header(id, static_cast<uint32_t>(spare->capacity));
    bytes.resize(spare->capacity, '\0');
    void* map = MAP_FAILED;
    if (files::writeAll(spare->fd, bytes) == 0 && ::fdatasync(spare->fd) == 0)
        map = ::mmap(nullptr, spare->capacity, PROT_READ | PROT_WRITE, MAP_SHARED, spare->fd, 0);
    if (map == MAP_FAILED) {
        spare.reset();
        ::unlink(paths_.spare().c_str());
        return;
    }
    spare->map = static_cast<unsigned char*>(map);
    (void)::madvise(spare->map, spare->capacity, MADV_POPULATE_WRITE);
    spare->end.store(save_format::kHeaderSize);
    std::lock_guard lock(mutex_);
    spare_ = std::move(spare);
}

// The game's thread and the sync thread each say how far a sync of theirs reached; one that
// finishes later may have reached less.
void SaveFileStore::raiseSynced(uint64_t sequence) {
    uint64_t now = synced_.load(std::memory_order_relaxed);
    while (now < sequence &&
           !synced_.compare_exchange_weak(now, sequence, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

bool SaveFileStore::nextFileReady() {
    std::lock_guard lock(mutex_);
    return spare_ != nullptr;
}

void SaveFileStore::startSyncThread() {
    syncThread_ = std::thread([this] { syncLoop(); });
}

void SaveFileStore::waitForRename() {
    std::unique_lock lock(mutex_);
    renamed_.wait(lock, [this] { return !renamePending_; });
}

// Syncs about twice a second when something was written; renames a rebuilt file into place
// once it and the file it replaces are on the disk.
void SaveFileStore::syncLoop() {
    // Below the game's threads: its bursts of work (a sync, a spare file) must not take the
    // game's core in the middle of a frame.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kSyncThreadNice);
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastSync = Clock::now();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kWakePeriod, [this] { return stopping_ || renamePending_; });
        bool stop = stopping_;
        bool rename = renamePending_;
        std::shared_ptr<File> file = syncing_;
        std::shared_ptr<File> retired = std::move(retired_);
        // Read with the file it belongs to: a rebuild that swaps the file after this numbers its
        // unit in the new file, which this sync does not reach.
        uint64_t written = written_.load(std::memory_order_acquire);
        lock.unlock();
        if (retired) retired->finish();
        bool due = Clock::now() - lastSync >= kSyncPeriod;
        bool fileSynced = false;
        if (file &&
            (rename || stop || (due && dirty_.exchange(false, std::memory_order_relaxed)))) {
            fileSynced = file->sync();
            if (fileSynced) raiseSynced(written);
            file->prepareEnd();
            if (!rename && linkCount(file->fd) == 0)
                file->unlinked.store(true, std::memory_order_relaxed);
            lastSync = Clock::now();
        }
        // The sync above made the rebuilt file's records durable (a sync of a range of a mapped
        // file is a data sync, with the file's size): no full fsync, which would also write
        // back, and make read-only, every prepared page ahead of the writes.
        if (rename && fileSynced && ::rename(file->path.c_str(), paths_.data().c_str()) == 0) {
            files::syncDirectory(paths_.directory);
            file->path = paths_.data();
        }
        // A failed rename leaves the pending file, which the next open takes as the newer.
        retired.reset();
        lock.lock();
        if (rename) {
            renamePending_ = false;
            spareWanted_ = true;
            renamed_.notify_all();
        }
        if (stop) return;
        if (spareWanted_ && !spare_ && !renamePending_ && syncing_) {
            spareWanted_ = false;
            lock.unlock();
            makeSpare();
            lock.lock();
        }
    }
}

}  // namespace spinville
