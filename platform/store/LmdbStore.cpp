/*
 * Keeps settings in one LMDB environment, each value stored as a tag byte followed by its payload.
 * open() hands a ready environment to the store; getters then go through withValue(), which lends
 * out bytes from the map within a reused read transaction, and setters go through put(), which
 * commits one write transaction per value. When the map is full, the write transaction is ended,
 * growMap() doubles the map and the write is tried again. Commits do not sync, so flush() does
 * that and then renews the last-good copy.
 */
#include "platform/store/LmdbStore.h"

#include <fcntl.h>
#include <lmdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/StoredValue.h"

namespace spinville {

namespace {

// Only a starting size: growMap() doubles it as needed, and LMDB raises it by itself when the
// existing data already take more.
constexpr size_t kInitialMapSize = size_t{1} << 20;
// MDB_NOTLS ties a reader slot to its transaction instead of to the thread, so reader_ can stay
// reset while entries() opens a second read transaction on the same thread.
constexpr unsigned kEnvFlags = MDB_WRITEMAP | MDB_MAPASYNC | MDB_NOSYNC | MDB_NOTLS;

// MDB_val has no const form; LMDB only reads keys and values passed this way. The bytes are
// borrowed, so they must outlive the call that uses them.
MDB_val toVal(std::string_view bytes) {
    return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}

std::string lmdbError(int rc) {
    return mdb_strerror(rc);
}

std::string unknownFormWarning(std::string_view key) {
    return "Stored setting \"" + std::string(key) +
           "\" holds a value of unknown form; it reads as missing.";
}

// Keeps the file's blocks allocated up to the map size, so that a full disk shows as a failed
// open rather than as a fault when a page of the map is first written.
void reserveBlocks(MDB_env* env) {
    int fd = -1;
    MDB_envinfo info;
    if (mdb_env_get_fd(env, &fd) != 0 || mdb_env_info(env, &info) != 0) return;
    (void)posix_fallocate(fd, 0, static_cast<off_t>(info.me_mapsize));
}

// A rename is durable only once the directory that holds the name is synced, not just the file.
bool syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Closes an environment when it leaves scope.
struct EnvCloser {
    // Null once the environment has been handed on; open() clears it on success.
    MDB_env* env;
    ~EnvCloser() {
        if (env) mdb_env_close(env);
    }
};

}  // namespace

std::string LmdbStore::dataPath(const std::string& directory) {
    return directory + "/data.mdb";
}
std::string LmdbStore::lockPath(const std::string& directory) {
    return directory + "/lock.mdb";
}
std::string LmdbStore::lastGoodPath(const std::string& directory) {
    return directory + "/last-good.mdb";
}

std::optional<std::string> LmdbStore::checkDataFile(const std::string& path) {
    // Opened for writing although nothing is written: a file without write permission cannot serve
    // as a store, and this shows it.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    struct stat st {};
    int statResult = ::fstat(fd, &st);
    ::close(fd);
    if (statResult != 0) return std::string(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
    if (st.st_size == 0) return std::nullopt;  // a creation cut short: nothing in it yet

    MDB_env* env = nullptr;
    if (int rc = mdb_env_create(&env); rc != 0) return lmdbError(rc);
    // From here each return closes the environment, which LMDB requires even when mdb_env_open
    // fails.
    EnvCloser closer{env};
    // Read-only and without the lock file: the check touches nothing on disk.
    if (int rc = mdb_env_open(env, path.c_str(), MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK, 0644);
        rc != 0)
        return lmdbError(rc);
    MDB_envinfo info;
    MDB_stat stat;
    if (int rc = mdb_env_info(env, &info); rc != 0) return lmdbError(rc);
    if (int rc = mdb_env_stat(env, &stat); rc != 0) return lmdbError(rc);
    // Pages past the end of the file would fault when read through the map.
    auto needed = static_cast<uint64_t>(info.me_last_pgno + 1) * stat.ms_psize;
    // Page numbers start at 0: a last page of 9 with 4096-byte pages needs 10 * 4096 = 40960
    // bytes. A longer file is fine, since reserveBlocks() extends it past the pages in use.
    if (static_cast<uint64_t>(st.st_size) < needed) return std::string("the file is truncated");

    // Walk every entry: damaged pages show here, not in the middle of a game.
    MDB_txn* txn = nullptr;
    if (int rc = mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn); rc != 0) return lmdbError(rc);
    MDB_dbi dbi = 0;
    MDB_cursor* cursor = nullptr;
    // A null name means the unnamed main database, the one that open() uses too.
    int rc = mdb_dbi_open(txn, nullptr, 0, &dbi);
    if (rc == 0) rc = mdb_cursor_open(txn, dbi, &cursor);
    if (rc == 0) {
        MDB_val key, value;
        // On a new cursor MDB_NEXT starts at the first entry. The loop ends with MDB_NOTFOUND
        // after the last one, or at once in an empty database, so that code counts as success
        // below.
        do rc = mdb_cursor_get(cursor, &key, &value, MDB_NEXT);
        while (rc == 0);
        mdb_cursor_close(cursor);
    }
    mdb_txn_abort(txn);
    if (rc != 0 && rc != MDB_NOTFOUND) return lmdbError(rc);
    return std::nullopt;
}

std::unique_ptr<LmdbStore> LmdbStore::open(const std::string& directory, Log& log,
                                           std::string* error) {
    auto fail = [error](std::string message) -> std::unique_ptr<LmdbStore> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    MDB_env* env = nullptr;
    if (int rc = mdb_env_create(&env); rc != 0) return fail(lmdbError(rc));
    EnvCloser closer{env};
    // Must come before the environment is opened, so that the first map already has this size.
    if (int rc = mdb_env_set_mapsize(env, kInitialMapSize); rc != 0) return fail(lmdbError(rc));
    if (int rc = mdb_env_open(env, directory.c_str(), kEnvFlags, 0644); rc != 0)
        return fail(lmdbError(rc));
    int dead = 0;
    (void)mdb_reader_check(env, &dead);  // slots of readers that were killed

    MDB_txn* txn = nullptr;
    MDB_dbi dbi = 0;
    // The handle from mdb_dbi_open outlives its transaction only if that transaction commits, so
    // it is opened in one of its own and kept for later use.
    if (int rc = mdb_txn_begin(env, nullptr, 0, &txn); rc != 0) return fail(lmdbError(rc));
    if (int rc = mdb_dbi_open(txn, nullptr, 0, &dbi); rc != 0) {
        mdb_txn_abort(txn);
        return fail(lmdbError(rc));
    }
    if (int rc = mdb_txn_commit(txn); rc != 0) return fail(lmdbError(rc));
    reserveBlocks(env);

    // Ownership passes to the store here; otherwise the closer would close the environment under
    // it on return.
    closer.env = nullptr;
    return std::unique_ptr<LmdbStore>(new LmdbStore(env, dbi, directory, log));
}

LmdbStore::LmdbStore(MDB_env* env, unsigned dbi, std::string directory, Log& log)
    : env_(env), dbi_(dbi), directory_(std::move(directory)), log_(log) {}

LmdbStore::~LmdbStore() {
    // The order matters: the sync and the copy need the open environment, and the reader must end
    // before the environment closes.
    flush();
    if (reader_) mdb_txn_abort(reader_);
    mdb_env_close(env_);
}

// ---- reading ------------------------------------------------------------------------------

template <typename Fill>
bool LmdbStore::withValue(std::string_view key, Fill&& fill) {
    // The first read begins the transaction; later ones renew the reset one, which keeps its
    // reader slot and sees the latest commit.
    int rc = reader_ ? mdb_txn_renew(reader_) : mdb_txn_begin(env_, nullptr, MDB_RDONLY, &reader_);
    if (rc == MDB_MAP_RESIZED) {  // another process grew the map
        if (reader_) {
            // The map may be resized only while this process has no transaction active; size 0
            // then adopts the size the other process set.
            mdb_txn_abort(reader_);
            reader_ = nullptr;
        }
        mdb_env_set_mapsize(env_, 0);
        rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &reader_);
    }
    if (rc != 0) {
        if (!readFailing_) log_.warning("Stored settings could not be read: " + lmdbError(rc));
        readFailing_ = true;
        return false;
    }
    readFailing_ = false;
    MDB_val k = toVal(key);
    MDB_val v;
    bool found = mdb_get(reader_, dbi_, &k, &v) == 0;
    // The pointers lead into the map and hold only until the reset below, so `fill` must copy what
    // it wants to keep.
    if (found) fill(v.mv_data, v.mv_size);
    // Lets go of the snapshot: a reader left active would keep writers from reusing the pages
    // freed since.
    mdb_txn_reset(reader_);
    return found;
}

template <typename T>
T LmdbStore::readNumber(std::string_view key, StoredValue::Type type, T fallback) {
    T result = fallback;
    std::optional<StoredValue::Type> stored;
    bool found = withValue(key, [&](const void* data, size_t size) {
        stored = stored_encoding::typeOf(data, size);
        // The number sits behind the tag byte and so may be unaligned, hence memcpy. With another
        // type, or none, `result` stays the fallback.
        if (stored == type) std::memcpy(&result, static_cast<const char*>(data) + 1, sizeof(T));
    });
    if (found && !stored) {
        log_.warning(unknownFormWarning(key));
    } else if (stored && *stored != type) {
        log_.warning(typeMismatchWarning(key, *stored, type));
    }
    return result;
}

int32_t LmdbStore::getInt(std::string_view key, int32_t fallback) {
    return readNumber(key, StoredValue::Type::Int, fallback);
}

float LmdbStore::getFloat(std::string_view key, float fallback) {
    return readNumber(key, StoredValue::Type::Float, fallback);
}

std::string LmdbStore::getString(std::string_view key, std::string_view fallback) {
    std::string result(fallback);
    std::optional<StoredValue::Type> stored;
    bool found = withValue(key, [&](const void* data, size_t size) {
        stored = stored_encoding::typeOf(data, size);
        // The tag is not part of the text: "abc" is stored as 4 bytes and read back as 3. A stored
        // empty text is 1 byte and gives "", not the fallback.
        if (stored == StoredValue::Type::Text)
            result.assign(static_cast<const char*>(data) + 1, size - 1);
    });
    if (found && !stored) {
        log_.warning(unknownFormWarning(key));
    } else if (stored && *stored != StoredValue::Type::Text) {
        log_.warning(typeMismatchWarning(key, *stored, StoredValue::Type::Text));
    }
    return result;
}

// A value this game did not write (another program's, or a later version's) reads as absent.
std::optional<StoredValue> LmdbStore::read(std::string_view key) {
    std::optional<StoredValue> value;
    withValue(key,
              [&](const void* data, size_t size) { value = stored_encoding::decode(data, size); });
    return value;
}

// True also for a value that read() cannot decode, since only the key is looked up.
bool LmdbStore::hasKey(std::string_view key) {
    return withValue(key, [](const void*, size_t) {});
}

std::vector<StoredEntry> LmdbStore::entries() {
    std::vector<StoredEntry> all;
    MDB_txn* txn = nullptr;
    if (int rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn); rc != 0) {
        log_.warning("Stored settings could not be read: " + lmdbError(rc));
        return all;
    }
    MDB_cursor* cursor = nullptr;
    if (mdb_cursor_open(txn, dbi_, &cursor) == 0) {
        MDB_val k, v;
        while (mdb_cursor_get(cursor, &k, &v, MDB_NEXT) == 0) {
            // Key and value are copied out, as the map's bytes are not to be used after the
            // transaction ends. Values that do not decode are left out.
            if (auto value = stored_encoding::decode(v.mv_data, v.mv_size))
                all.emplace_back(std::string(static_cast<const char*>(k.mv_data), k.mv_size),
                                 std::move(*value));
        }
        mdb_cursor_close(cursor);
    }
    mdb_txn_abort(txn);
    return all;
}

// ---- writing ------------------------------------------------------------------------------

void LmdbStore::put(std::string_view key, const void* data, size_t size, bool text) {
    MDB_val k = toVal(key);
    int rc = 0;
    // Each retry follows a change of map size: a full 1 MiB map gives a second attempt at 2 MiB
    // and a third at 4 MiB. If that fails too, `rc` still holds the error and is reported below.
    for (int attempt = 0; attempt < 3; ++attempt) {
        MDB_txn* txn = nullptr;
        rc = mdb_txn_begin(env_, nullptr, 0, &txn);
        if (rc == MDB_MAP_RESIZED) {
            mdb_env_set_mapsize(env_, 0);
            continue;
        }
        if (rc != 0) break;
        MDB_val v{text ? size + 1 : size, nullptr};
        // A text is reserved in place and filled behind its tag; numbers arrive encoded.
        if (text) {
            // LMDB returns room for the value in v.mv_data, valid until the transaction's next
            // update or end, so it is filled before the commit.
            rc = mdb_put(txn, dbi_, &k, &v, MDB_RESERVE);
            if (rc == 0) {
                auto* out = static_cast<unsigned char*>(v.mv_data);
                out[0] = stored_encoding::kTextTag;
                // An empty view may have a null pointer, which memcpy must not get even for 0
                // bytes.
                if (size) std::memcpy(out + 1, data, size);
            }
        } else {
            v.mv_data = const_cast<void*>(data);
            rc = mdb_put(txn, dbi_, &k, &v, 0);
        }
        if (rc != 0) {
            // Aborted before growMap(), because the map cannot be resized while a write
            // transaction is open.
            mdb_txn_abort(txn);
            if (rc == MDB_MAP_FULL && growMap()) continue;
            break;
        }
        rc = mdb_txn_commit(txn);
        // A commit can itself run out of pages. It frees the transaction even when it fails, so
        // there is no abort here.
        if (rc == MDB_MAP_FULL && growMap()) continue;
        break;
    }
    if (rc != 0) {
        reportWriteFailure(key, rc);
    } else {
        writeFailing_ = false;
    }
}

bool LmdbStore::growMap() {
    MDB_envinfo info;
    if (mdb_env_info(env_, &info) != 0) return false;
    // Call only with no write transaction open. The reader is dropped as well, and the next
    // withValue() begins a new one on the larger map.
    if (reader_) {
        mdb_txn_abort(reader_);
        reader_ = nullptr;
    }
    if (mdb_env_set_mapsize(env_, info.me_mapsize * 2) != 0) return false;
    reserveBlocks(env_);
    return true;
}

void LmdbStore::reportWriteFailure(std::string_view what, int rc) {
    // One warning for a run of failures; a successful put() clears the flag.
    if (writeFailing_) return;
    writeFailing_ = true;
    std::string line = "Stored setting \"";
    line += what;
    line += "\" could not be written: ";
    line += lmdbError(rc);
    log_.warning(line);
}

void LmdbStore::setInt(std::string_view key, int32_t value) {
    unsigned char bytes[stored_encoding::kNumberSize];
    stored_encoding::encodeInt(value, bytes);
    put(key, bytes, sizeof bytes, false);
}

void LmdbStore::setFloat(std::string_view key, float value) {
    unsigned char bytes[stored_encoding::kNumberSize];
    stored_encoding::encodeFloat(value, bytes);
    put(key, bytes, sizeof bytes, false);
}

void LmdbStore::setString(std::string_view key, std::string_view value) {
    put(key, value.data(), value.size(), true);
}

void LmdbStore::deleteAll() {
    MDB_txn* txn = nullptr;
    int rc = mdb_txn_begin(env_, nullptr, 0, &txn);
    if (rc == 0) {
        // The last argument 0 empties the database but keeps it and its handle; 1 would delete it
        // and make dbi_ invalid.
        rc = mdb_drop(txn, dbi_, 0);
        if (rc == 0) {
            rc = mdb_txn_commit(txn);
        } else {
            mdb_txn_abort(txn);
        }
    }
    if (rc != 0) reportWriteFailure("(all)", rc);
}

// One transaction empties the store and writes every entry: a failure anywhere aborts it and
// leaves the old contents.
bool LmdbStore::replaceAll(const std::vector<StoredEntry>& entries) {
    // Eight attempts allow seven doublings before the last one: from 1 MiB, up to 128 MiB. An
    // error other than a full map ends the loop at once.
    for (int attempt = 0; attempt < 8; ++attempt) {
        MDB_txn* txn = nullptr;
        int rc = mdb_txn_begin(env_, nullptr, 0, &txn);
        if (rc == 0) rc = mdb_drop(txn, dbi_, 0);
        for (size_t i = 0; rc == 0 && i < entries.size(); ++i) {
            std::string bytes = stored_encoding::encode(entries[i].second);
            MDB_val k = toVal(entries[i].first);
            MDB_val v = toVal(bytes);
            // LMDB copies the value into its page, so `bytes` may go after each round. When a key
            // occurs twice, the later entry wins.
            rc = mdb_put(txn, dbi_, &k, &v, 0);
        }
        if (rc != 0) {
            // Null when the transaction could not even begin.
            if (txn) mdb_txn_abort(txn);
        } else {
            rc = mdb_txn_commit(txn);
        }
        if (rc == 0) return true;
        if (rc == MDB_MAP_FULL && growMap()) continue;
        reportWriteFailure("(all)", rc);
        return false;
    }
    return false;
}

// ---- durability ---------------------------------------------------------------------------

void LmdbStore::flush() {
    // The 1 forces a synchronous flush; with MDB_NOSYNC set, 0 would not wait for the disk.
    if (int rc = mdb_env_sync(env_, 1); rc != 0) {
        log_.warning("Stored settings could not be synced to disk: " + lmdbError(rc));
        return;
    }
    writeLastGoodCopy();
}

// Copies the synced environment to last-good.mdb through a temporary file and a rename, so that
// the copy on disk is always a whole one.
void LmdbStore::writeLastGoodCopy() {
    std::string target = lastGoodPath(directory_);
    std::string temporary = target + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // The copy is one consistent snapshot. It is synced before the rename, so that the final name
    // cannot end up on contents that never reached the disk.
    bool ok = mdb_env_copyfd(env_, fd) == 0 && ::fsync(fd) == 0;
    // close() comes first in the expression, so the descriptor is closed even when the copy
    // failed; its own error also discards the copy.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (ok) {
        syncDirectory(directory_);
    } else {
        ::unlink(temporary.c_str());
    }
}

}  // namespace spinville
