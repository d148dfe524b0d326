// Fuzzes the saved game: every input is a data file (data.sav, or an earlier version's LMDB
// data.mdb when it has LMDB's magic number), opened as the game opens it, played with writes of
// every type, paused, closed and opened again. A crash, a hang or a sanitizer report is a fault;
// so is a store that does not open, or one that loses what was written after the open.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"

namespace {

using namespace spinville;

// A folder of its own, in memory where the system has one (the open syncs its files).
const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/spinville-fuzz-save-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

bool lmdbMagic(const uint8_t* data, size_t size) {
    static const uint8_t magic[4] = {0xde, 0xc0, 0xef, 0xbe};
    return size >= 20 && std::memcmp(data + 16, magic, 4) == 0;
}

void play(KeyValueStore& store) {
    store.setInt("Parsel", 7);
    store.setFloat("Coins", 2.5f);
    store.setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    (void)store.getFloat("Coinartis", 0.0f);
    (void)store.entries();
    store.flush();
    store.replaceAll({{"Parsel", StoredValue{StoredValue::Type::Int, 8, 0, ""}}});
    store.deleteAll();
    store.setInt("Parsel", 9);
    store.setFloat("Coins", 3.5f);
    store.setString("KATLANDI", std::string(300, 'k'));
    store.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = folder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path(), ignored);
    {
        std::ofstream out(dir / (lmdbMagic(data, size) ? "data.mdb" : "data.sav"),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MemoryLog log;
    {
        GameStore opened = openGameStore(dir, log);
        if (!opened.store || opened.refusal) std::abort();
        play(*opened.store);
    }
    GameStore again = openGameStore(dir, log);
    if (!again.store || again.notice) std::abort();
    if (again.store->getInt("Parsel", 0) != 9 || again.store->getFloat("Coins", 0) != 3.5f ||
        again.store->getString("KATLANDI", "") != std::string(300, 'k') ||
        again.store->hasKey("LAST_LOGIN"))
        std::abort();
    return 0;
}
