#pragma once
// The stored-settings store on disk: one LMDB environment in a directory (data.mdb, lock.mdb).
//
// Every write is its own committed transaction in a shared writable map without a sync, so a
// write costs well under a microsecond and a killed process keeps every write that returned (the
// operating system still holds the pages and writes them back). flush() syncs the file and
// refreshes a last-good copy (last-good.mdb) beside it; the runners call it when the app is paused
// and the destructor at a normal exit.
#include <memory>
#include <optional>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

struct MDB_env;
struct MDB_txn;

namespace spinville {

class LmdbStore final : public KeyValueStore {
  public:
    // Opens the environment in `directory` (which must exist), creating it when it has none. On
    // failure returns nullptr and sets `error`; files it cannot open are left as they are.
    static std::unique_ptr<LmdbStore> open(const std::string& directory, Log& log,
                                           std::string* error);
    ~LmdbStore() override;
    LmdbStore(const LmdbStore&) = delete;
    LmdbStore& operator=(const LmdbStore&) = delete;

    int32_t getInt(std::string_view key, int32_t fallback) override;
    float getFloat(std::string_view key, float fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) override;
    void deleteAll() override;
    std::optional<StoredValue> read(std::string_view key) override;
    std::vector<StoredEntry> entries() override;
    bool replaceAll(const std::vector<StoredEntry>& entries) override;
    void flush() override;

    const std::string& directory() const { return directory_; }

    // The files of an environment directory.
    static std::string dataPath(const std::string& directory);
    static std::string lockPath(const std::string& directory);
    static std::string lastGoodPath(const std::string& directory);

    // Why the data file at `path` cannot serve as a store, or nullopt when it can (also when it
    // is empty). Reads the file only; never changes it.
    static std::optional<std::string> checkDataFile(const std::string& path);

  private:
    LmdbStore(MDB_env* env, unsigned dbi, std::string directory, Log& log);

    // Runs `fill` on the stored bytes of `key` within a read transaction; false when absent.
    template <typename Fill>
    bool withValue(std::string_view key, Fill&& fill);
    template <typename T>
    T readNumber(std::string_view key, StoredValue::Type type, T fallback);
    void put(std::string_view key, const void* data, size_t size, bool text);
    bool growMap();
    void reportWriteFailure(std::string_view what, int rc);
    void writeLastGoodCopy();

    MDB_env* env_;
    unsigned dbi_;
    MDB_txn* reader_ = nullptr;  // one read transaction, reset between reads
    std::string directory_;
    Log& log_;
    bool writeFailing_ = false;  // a write failed and was logged; quiet until one succeeds
    bool readFailing_ = false;
};

}  // namespace spinville
