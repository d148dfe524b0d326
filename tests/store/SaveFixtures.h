#pragma once
// What the store tests build saves with: saves of earlier versions of the game (an LMDB
// environment), child processes with mounts of their own (a full disk, a read-only folder).
#include <lmdb.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "platform/store/SaveFileStore.h"
#include "platform/store/StoredValue.h"
#include "tests/support/OwnMounts.h"

namespace spinville::testing {

// Waits for the store's sign that the next file is ready: its sync thread has also renamed the
// last rebuilt file into place and let go of the one it replaced, so that nothing it does next
// takes or frees room on the disk. Bounded, so that a store that never makes one fails rather
// than hangs.
inline bool nextFileReady(SaveFileStore& store) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!store.nextFileReady()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

// Writes `entries` as an earlier version of the game kept them: an LMDB environment in
// `directory` (data.mdb), each value with its one-byte type tag.
inline bool writeLegacySave(const std::string& directory,
                            const std::map<std::string, StoredValue>& entries) {
    MDB_env* env = nullptr;
    if (mdb_env_create(&env) != 0) return false;
    mdb_env_set_mapsize(env, size_t{1} << 22);
    bool ok = mdb_env_open(env, directory.c_str(), 0, 0644) == 0;
    MDB_txn* txn = nullptr;
    MDB_dbi dbi = 0;
    ok =
        ok && mdb_txn_begin(env, nullptr, 0, &txn) == 0 && mdb_dbi_open(txn, nullptr, 0, &dbi) == 0;
    for (const auto& [key, value] : entries) {
        if (!ok) break;
        std::string bytes = stored_encoding::encode(value);
        MDB_val k{key.size(), const_cast<char*>(key.data())};
        MDB_val v{bytes.size(), bytes.data()};
        ok = mdb_put(txn, dbi, &k, &v, 0) == 0;
    }
    ok = ok && mdb_txn_commit(txn) == 0;
    mdb_env_close(env);
    return ok;
}

inline StoredValue intValue(int32_t v) {
    StoredValue s;
    s.type = StoredValue::Type::Int;
    s.intValue = v;
    return s;
}
inline StoredValue floatValue(float v) {
    StoredValue s;
    s.type = StoredValue::Type::Float;
    s.floatValue = v;
    return s;
}
inline StoredValue textValue(std::string v) {
    StoredValue s;
    s.type = StoredValue::Type::Text;
    s.text = std::move(v);
    return s;
}

}  // namespace spinville::testing
