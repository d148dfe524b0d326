// The cost of the game's write-through: one float property written through GameData, on the
// save file (while its sync thread runs; also in a file that never fills) and on the in-memory
// store, against SQLite in WAL mode with one prepared autocommit upsert per write; the cost of
// a frame's commit (the eight values of a wheel purchase into the save file as one record); and
// the cost of loading all 126 keys. On the save file each write is a frame of its own, committed
// untimed. The write and commit rows also report the median, 99th and 99.9th percentile of
// single calls (p50_ns, p99_ns, p999_ns), each timed on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/MemoryLog.h"
#include "platform/store/GameStore.h"
#include "platform/store/MemoryStore.h"
#include "state/GameData.h"
#include "tests/support/ScratchDir.h"

#if SPINVILLE_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace spinville {
namespace {

using spinville::testing::ScratchDir;

// A log that keeps nothing.
class QuietLog final : public Log {
  public:
    void plain(std::string_view) override {}
    void warning(std::string_view) override {}
};

void nothing() {}

// Times each of `call`'s calls on its own and reports the percentiles of single calls; `after`
// runs after each, untimed.
template <typename Call, typename After = void (*)()>
void timeEachCall(benchmark::State& state, Call&& call, After&& after = nothing) {
    using Clock = std::chrono::steady_clock;
    std::vector<int64_t> nanos;
    nanos.reserve(1 << 20);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        call();
        Clock::time_point end = Clock::now();
        after();
        if (nanos.size() < nanos.capacity())
            nanos.push_back(
                std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
    }
    if (nanos.empty()) return;
    std::sort(nanos.begin(), nanos.end());
    auto at = [&](double q) {
        return static_cast<double>(
            nanos[std::min(nanos.size() - 1, static_cast<size_t>(q * nanos.size()))]);
    };
    state.counters["p50_ns"] = at(0.5);
    state.counters["p99_ns"] = at(0.99);
    state.counters["p999_ns"] = at(0.999);
}

// The income tick's write: coins grow by a fifth of the rate.
void writeCoins(benchmark::State& state, KeyValueStore& store) {
    GameData::attach(&store);
    GameData::unload();
    GameData::load();
    float step = 1e-9f;
    timeEachCall(
        state,
        [&] {
            GameData::Coins = GameData::Coins + step;
            benchmark::ClobberMemory();
        },
        [&] { store.commit(); });
    GameData::attach(nullptr);
    GameData::unload();
}

// Runs `measure` on a fresh save file; `roomy`: one that holds every write of the run, so that
// nothing is rebuilt while it is measured.
template <class Measure>
void onSaveFile(benchmark::State& state, bool roomy, Measure measure) {
    ScratchDir dir{"bench-store"};
    QuietLog log;
    SaveFileOptions options;
    if (roomy) options.minimumCapacity = size_t{96} << 20;
    GameStore opened = openGameStore(dir.path(), log, options);
    if (opened.notice) {
        state.SkipWithError(opened.notice->c_str());
        return;
    }
    measure(state, *opened.store);
}

void BM_GameDataWrite_SaveFile(benchmark::State& state) {
    onSaveFile(state, false, writeCoins);
}
BENCHMARK(BM_GameDataWrite_SaveFile)->Repetitions(5)->ReportAggregatesOnly(true);

// The same writes in a file that holds all of them: the cost of a write between two rebuilds.
// (Back to back, the row above rebuilds its 256 KiB file every millisecond, a game every
// quarter of an hour; at that pace the files made and written back each millisecond make the
// system interrupt the writing core, which shows in its 99.9th percentile.)
void BM_GameDataWrite_SaveFile_BetweenRebuilds(benchmark::State& state) {
    onSaveFile(state, true, writeCoins);
}
BENCHMARK(BM_GameDataWrite_SaveFile_BetweenRebuilds)
    ->Iterations(1 << 20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A wheel purchase's eight values written (untimed), then the frame's commit (timed).
void commitPurchases(benchmark::State& state, KeyValueStore& store) {
    int n = 0;
    auto purchase = [&] {
        ++n;
        store.setFloat("Coins", 1e-3f / static_cast<float>(n));
        store.setInt("Carksatildi", n);
        store.setInt("Platform1", n % 5);
        store.setFloat("Powerartis", static_cast<float>(n) * 1e-9f);
        store.setFloat("Carkfiyat", static_cast<float>(n) * 2e-9f);
        store.setInt("Cark1", n % 3);
        store.setInt("HamsterSayisi", n % 7);
        store.setInt("Hamsterlimit", n % 11);
    };
    purchase();
    timeEachCall(
        state, [&] { store.commit(); }, purchase);
}

void BM_FrameCommit_SaveFile(benchmark::State& state) {
    onSaveFile(state, false, commitPurchases);
}
BENCHMARK(BM_FrameCommit_SaveFile)->Repetitions(5)->ReportAggregatesOnly(true);

// The same in a file that holds all of them: a frame's commit between two rebuilds.
void BM_FrameCommit_SaveFile_BetweenRebuilds(benchmark::State& state) {
    onSaveFile(state, true, commitPurchases);
}
BENCHMARK(BM_FrameCommit_SaveFile_BetweenRebuilds)
    ->Iterations(1 << 18)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GameDataWrite_Memory(benchmark::State& state) {
    QuietLog log;
    MemoryStore store(log);
    writeCoins(state, store);
}
BENCHMARK(BM_GameDataWrite_Memory)->Repetitions(5)->ReportAggregatesOnly(true);

#if SPINVILLE_HAVE_SQLITE
// The baseline: the same write as one prepared autocommit upsert, WAL, synchronous=NORMAL.
void BM_StoreWrite_SQLiteBaseline(benchmark::State& state) {
    ScratchDir dir{"bench-store"};
    sqlite3* db = nullptr;
    std::string path = dir.path() + "/settings.db";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open SQLite");
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                       -1, &upsert, nullptr);
    float coins = 1e-8f;
    timeEachCall(state, [&] {
        coins += 1e-9f;
        sqlite3_bind_text(upsert, 1, "Coins", 5, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 2, coins);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    });
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_StoreWrite_SQLiteBaseline)->Repetitions(5)->ReportAggregatesOnly(true);
#endif

// A launch: every one of the 126 keys read from a store that holds them all.
void BM_GameDataLoadAll_SaveFile(benchmark::State& state) {
    ScratchDir dir{"bench-store"};
    QuietLog log;
    GameStore opened = openGameStore(dir.path(), log);
    GameData::attach(opened.store.get());
    GameData::unload();
    for (const PropertyInfo& p : GameData::properties()) {
        if (p.isFloat) {
            p.setFloat(p.getFloat());
        } else {
            p.setInt(p.getInt());
        }
    }
    for (auto _ : state) {
        GameData::unload();
        GameData::load();
    }
    GameData::attach(nullptr);
    GameData::unload();
}
BENCHMARK(BM_GameDataLoadAll_SaveFile)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace spinville

BENCHMARK_MAIN();
