#include "platform/store/GameStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/store/FileHelpers.h"
#include "platform/store/LegacyLmdb.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveFileStore.h"
#include "platform/store/SaveFolder.h"

namespace spinville {

namespace {

// The limit in bytes (1 GiB) for reading a save into memory; a larger file is refused with a
// reason and so counts as damaged.
constexpr size_t kLargestSave = size_t{1} << 30;

// The result when the folder itself cannot be made: an empty store in memory, with no saveFile,
// and a notice that gives the reason.
GameStore inMemoryOnly(const std::string& directory, const std::string& reason, Log& log) {
    log.warning("Stored settings in " + directory + " cannot be used (" + reason +
                "); progress is kept in memory only and will not be saved.");
    GameStore result;
    result.store = std::make_unique<MemoryStore>(log);
    result.notice = "Your progress cannot be saved: the folder " + directory + " cannot be used (" +
                    reason + ").";
    return result;
}

// A file that may hold the saved game, and what it holds.
struct Source {
    std::string path;
    bool present = false;
    bool legacy = false;
    // Also set when only the tail is damaged, so a source can be usable and damaged at once: it is
    // moved aside, yet its entries may still be played.
    std::optional<save_format::Contents> contents;
    std::string why;  // when it holds nothing usable

    bool usable() const { return contents.has_value(); }
    bool damaged() const { return present && (!contents || contents->damagedTail); }
    uint64_t sequence() const { return contents ? contents->sequence : 0; }
};

// A missing file gives a source that is neither usable nor damaged. One that exists but cannot be
// read or parsed has no contents, and why tells the reason.
Source readSave(const std::string& path) {
    Source s;
    s.path = path;
    s.present = files::exists(path);
    if (!s.present) return s;
    if (auto bytes = files::readRegularFile(path, kLargestSave, &s.why))
        s.contents = save_format::read(reinterpret_cast<const unsigned char*>(bytes->data()),
                                       bytes->size(), &s.why);
    if (s.contents && s.contents->damagedTail) s.why = "it is damaged past what could be read";
    return s;
}

Source readLegacy(const std::string& path) {
    Source s;
    s.path = path;
    s.legacy = true;
    s.present = files::exists(path);
    if (!s.present) return s;
    // Extraction gives all the entries or none, so there is no partly read state here as there is
    // in readSave.
    if (auto entries = extractLegacyLmdb(path, &s.why)) {
        s.contents.emplace();
        s.contents->entries = std::move(*entries);
    }
    return s;
}

// The richer of two: the later sequence number, the first on a tie.
const Source* newer(const Source* a, const Source* b) {
    // An unusable b gives back a as it is, even null or unusable, so callers check the result
    // where that matters. With sequences 7 and 7 the first stays; with 7 and 8 the second wins.
    if (!b || !b->usable()) return a;
    if (!a || !a->usable()) return b;
    return b->sequence() > a->sequence() ? b : a;
}

class Opening {
  public:
    Opening(const std::string& directory, Log& log, SaveFileOptions options)
        : paths_{directory}, log_(log), options_(options) {}

    GameStore open() {
        bool busy = false;
        std::string why;
        int lock = save_folder::lock(paths_.directory, &busy, &why);
        if (busy) {
            GameStore refused;
            refused.refusal = "Another game is already playing the saved game in " +
                              paths_.directory + "; close it first.";
            return refused;
        }
        // A folder that can be written but not listed cannot be locked, and a second game could
        // play the same save and undo this one's progress. (A folder nothing can be written to
        // is safe: the game then plays in memory only.)
        if (lock < 0 && save_folder::writable(paths_.directory) &&
            !save_folder::listable(paths_.directory)) {
            GameStore refused;
            refused.refusal = "The saved game in " + paths_.directory +
                              " cannot be played: its folder cannot be read (" + why +
                              "), so the game cannot make sure that no other game plays it at "
                              "the same time. Allow reading it (chmod u+r " +
                              paths_.directory + ") and start again.";
            return refused;
        }
        findContents();
        SaveFileStore::Start start;
        if (chosen_) {
            start.entries = chosen_->contents->entries;
            start.sequence = chosen_->sequence();
        }
        start.refreshesGoodCopies = clean_;
        start.lockFd = lock;
        start.options = options_;
        std::string error = "a damaged file could not be moved aside";
        // A damaged file that could not be moved must not be replaced by the fresh one.
        std::unique_ptr<SaveFileStore> store =
            stuck_ ? nullptr : SaveFileStore::create(paths_.directory, start, log_, &error);
        GameStore result;
        if (store) {
            tidyUp();
        } else {
            log_.warning("The saved game in " + paths_.directory + " cannot be written (" + error +
                         "); the game goes on, and its progress will not be saved.");
            cannotSave_ = "Your progress cannot be saved: the folder " + paths_.directory +
                          " cannot be written (" + error + ").";
            store = SaveFileStore::inMemory(paths_.directory, std::move(start), log_);
        }
        result.saveFile = store.get();
        result.store = std::move(store);
        result.movedTo = moved_.empty() ? "" : moved_.front();
        std::string notice = readNotice_;
        if (!cannotSave_.empty()) notice += (notice.empty() ? "" : " ") + cannotSave_;
        if (!notice.empty()) result.notice = notice;
        return result;
    }

    // What open() would play on, only read: no fresh file is written, nothing is moved aside and
    // the copies stay as they are. The lock is held while reading, so that no game writes the
    // save meanwhile.
    GameStore read() {
        // Must be set before findContents(), which otherwise moves damaged files aside.
        readOnly_ = true;
        bool busy = false;
        int lock = save_folder::lock(paths_.directory, &busy);
        GameStore result;
        if (busy) {
            result.refusal = "Another game is already playing the saved game in " +
                             paths_.directory + "; close it first.";
            return result;
        }
        findContents();
        // Everything chosen is in memory by now, so the lock can go before the store is filled. A
        // negative descriptor means that there is none to close.
        if (lock >= 0) ::close(lock);
        auto store = std::make_unique<MemoryStore>(log_);
        if (chosen_)
            store->replaceAll(
                {chosen_->contents->entries.begin(), chosen_->contents->entries.end()});
        result.store = std::move(store);
        if (!readNotice_.empty()) result.notice = readNotice_;
        return result;
    }

  private:
    void findContents() {
        if (std::string why = lookupProblem(); !why.empty()) {
            log_.warning("The saved game in " + paths_.directory + " cannot be read (" + why +
                         "); starting a fresh game.");
            readNotice_ = "Your saved game could not be read: the folder " + paths_.directory +
                          " cannot be read (" + why + "). The game starts fresh.";
            return;
        }
        pending_[0] = readSave(paths_.pending());
        pending_[1] = readSave(paths_.spare());
        bool legacy = !files::exists(paths_.data()) && files::exists(legacyData());
        primary_ = legacy ? readLegacy(legacyData()) : readSave(paths_.data());
        const Source* best = newer(newer(&primary_, &pending_[0]), &pending_[1]);
        std::string reason;
        // A rebuilt file is synced before it takes the data file's name: one that does not read
        // is a rebuild cut short (or a spare never written to), and the data file beside it is
        // whole.
        for (Source& p : pending_)
            if (p.present && !p.usable()) p.present = false;
        for (Source* s : {&primary_, &pending_[0], &pending_[1]}) {
            if (!s->damaged()) continue;
            if (reason.empty()) reason = s->why;
            if (!readOnly_) setAside(*s);
        }
        bool anyFile = primary_.present || pending_[0].present || pending_[1].present;
        clean_ = anyFile && reason.empty();
        if (clean_) {
            chosen_ = best;
            return;
        }
        // Something is wrong (or the save is gone): the newest good copy may hold more.
        goods_[0] = readSave(paths_.good(1));
        goods_[1] = readSave(paths_.good(2));
        goods_[2] = readLegacy(paths_.directory + "/last-good.mdb");
        const Source* good = nullptr;
        for (const Source& g : goods_) good = newer(good, &g);
        if (!anyFile && !good) {
            clean_ = true;  // a first launch
            return;
        }
        chosen_ = newer(best && best->usable() ? best : nullptr, good);
        describe(anyFile ? reason : "", chosen_ && chosen_ == good);
    }

    // Words the outcome for the player and the log. An empty reason means that the save was
    // missing, and a null chosen_ that nothing could be recovered. Runs after setAside(), since it
    // names the first file moved.
    void describe(const std::string& reason, bool fromCopy) {
        std::string outcome = !chosen_   ? "The game starts fresh."
                              : fromCopy ? "The game goes on from the copy kept at your last pause."
                                         : "The game goes on from what could be read of it.";
        std::string logOutcome = !chosen_   ? "starting a fresh game"
                                 : fromCopy ? "continuing from " + chosen_->path
                                            : "continuing from what could be read";
        if (reason.empty()) {
            log_.warning("The saved game " + paths_.data() + " is missing; " + logOutcome + ".");
            readNotice_ = "Your saved game was missing. " + outcome;
            return;
        }
        std::string where = moved_.empty() ? "" : "; moved to " + moved_.front();
        log_.warning("Stored settings " + primary_.path + " could not be opened (" + reason + ")" +
                     where + ", " + logOutcome + ".");
        readNotice_ = moved_.empty() ? "Your saved game could not be read. " + outcome
                                     : "Your saved game could not be read and was moved to " +
                                           moved_.front() + ". " + outcome;
    }

    // Pending files get the stem "data-new", so their names stay apart from those of a damaged
    // data file. A failed move sets stuck_, which keeps open() from creating a save file.
    void setAside(const Source& s) {
        std::string error;
        bool pending = s.path == paths_.pending() || s.path == paths_.spare();
        std::string stem = pending ? "data-new" : "data";
        if (auto to = files::moveAside(paths_.directory, s.path, stem, s.legacy ? ".mdb" : ".sav",
                                       &error))
            moved_.push_back(*to);
        else
            stuck_ = true;
    }

    // Once the fresh file is in place: the pending file is in it, and a save of an earlier
    // version is kept under a name of its own.
    void tidyUp() {
        // Asks the disk again instead of Source::present, which was cleared for unreadable pending
        // files; those are removed here too.
        for (const Source& p : pending_)
            if (files::exists(p.path) && !stuck_) ::unlink(p.path.c_str());
        // An existing data-before-update.mdb is not replaced. A failed rename does no harm:
        // data.mdb is ignored once the new data file exists.
        if (primary_.legacy && primary_.usable()) {
            std::string kept = paths_.directory + "/data-before-update.mdb";
            (void)::renameat2(AT_FDCWD, primary_.path.c_str(), AT_FDCWD, kept.c_str(),
                              RENAME_NOREPLACE);
        }
    }

    std::string legacyData() const { return paths_.directory + "/data.mdb"; }

    // Why the files in the folder cannot even be looked for (a folder of another user's), or
    // empty; a save that may be there is then neither read nor written.
    std::string lookupProblem() const {
        struct stat st {};
        if (::lstat(paths_.data().c_str(), &st) == 0 || errno == ENOENT) return "";
        return std::strerror(errno);
    }

    SavePaths paths_;
    Log& log_;
    SaveFileOptions options_;
    Source primary_;
    Source pending_[2];  // a rebuilt file, a spare taken by a rebuild
    Source goods_[3];
    // Points into primary_, pending_ or goods_; null means that the game starts empty.
    const Source* chosen_ = nullptr;
    bool clean_ = false;
    bool stuck_ = false;  // a damaged file could not be moved aside
    bool readOnly_ = false;
    // In the order of moving, the data file before the pending ones; only the first is shown to
    // the player.
    std::vector<std::string> moved_;
    std::string readNotice_;
    std::string cannotSave_;
};

}  // namespace

GameStore openGameStore(const std::string& directory, Log& log, SaveFileOptions options) {
    std::string error;
    if (!save_folder::make(directory, &error)) return inMemoryOnly(directory, error, log);
    return Opening(directory, log, options).open();
}

GameStore readGameStore(const std::string& directory, Log& log) {
    return Opening(directory, log, {}).read();
}

std::string defaultStoreDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as is an empty one; HOME comes next, then the home
    // directory of the user's passwd entry.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/spinville";
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0]) {
        base = home;
    } else if (const passwd* user = ::getpwuid(::getuid())) {
        base = user->pw_dir;
    }
    return base + "/.local/share/spinville";
}

}  // namespace spinville
