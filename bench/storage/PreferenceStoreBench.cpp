// Preference store write and read cost, a player action's commit (values and a file), plus the raw SQLite commit cost under each journal and
// synchronous setting, which is what the store's durability choice rests on.
// The database lives under TT_BENCH_DIR when set (to measure a particular disk), else the temp folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBatch.h"

namespace {
namespace fs = std::filesystem;

// The game's own keys, so the table has its real size.
const char* const kKeys[] = {"FIRST_LAUNCH", "VIBRATE",      "COINS",         "LEVEL",
                             "TEMPLEVEL",    "HIGH_LEVEL",   "HIGH_SCORE",    "STRENGTH_LVL",
                             "STRENGTH_LVL_COST", "CHARACTER_ID", "SKIN_ID",   "CURRENT_HAIR",
                             "CURRENT_BODY", "CURRENT_TAIL", "CURRENT_FIN",   "CURRENT_HAIR_MATERIAL",
                             "CURRENT_BODY_MATERIAL", "CURRENT_TAIL_MATERIAL", "CURRENT_FIN_MATERIAL"};
constexpr size_t kKeyCount = std::size(kKeys);

// A fresh folder for one benchmark, removed when it ends.
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        const char* base = std::getenv("TT_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "tt-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void OpenStore(const BenchFolder& folder) {
    tt::Log::SetEchoLevel(tt::LogLevel::Warning);
    tt::DataDirectory::SetRoot(folder.path);
    tt::PreferenceStore::Open(tt::DataDirectory::PathOf(tt::PreferenceStore::kFileName));
    for (const char* key : kKeys) tt::PreferenceStore::SetInt(key, 1);
}

// Per-write latency spread: the mean hides the rare write that also checkpoints the log.
void ReportSpread(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double fraction) { return micros[std::min(micros.size() - 1, size_t(fraction * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_PreferenceWrite(benchmark::State& state) {
    BenchFolder folder;
    OpenStore(folder);
    std::vector<double> micros;
    int32_t value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        tt::PreferenceStore::SetInt(kKeys[size_t(value) % kKeyCount], value);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++value;
    }
    ReportSpread(state, micros);
    if (!tt::PreferenceStore::IsPersistent()) state.SkipWithError("store fell back to memory");
    tt::PreferenceStore::Close();
}
BENCHMARK(BM_PreferenceWrite);

// One player action's commit, as a hair purchase makes it: the wallet, the selection and the
// hair file (its usual size), all or nothing.
void BM_PurchaseCommit(benchmark::State& state) {
    BenchFolder folder;
    OpenStore(folder);
    const std::string hairFile(360, 'x');
    std::vector<double> micros;
    int32_t value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        tt::SaveBatch batch;
        batch.SetInt("COINS", value);
        batch.SetInt("CURRENT_HAIR_MATERIAL", value % 8);
        batch.WriteText("UnlockedHairMaterials.json", hairFile);
        if (!batch.Commit(tt::SaveBatch::OnFailure::Refuse)) state.SkipWithError("the commit failed");
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++value;
    }
    ReportSpread(state, micros);
    tt::PreferenceStore::Close();
}
BENCHMARK(BM_PurchaseCommit);

void BM_PreferenceRead(benchmark::State& state) {
    BenchFolder folder;
    OpenStore(folder);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tt::PreferenceStore::GetInt(kKeys[i++ % kKeyCount], 7));
    tt::PreferenceStore::Close();
}
BENCHMARK(BM_PreferenceRead);

// One committed upsert per iteration straight on SQLite. Args: journal (0 WAL, 1 rollback),
// synchronous (1 NORMAL, 2 FULL).
void BM_SqliteCommit(benchmark::State& state) {
    const bool wal = state.range(0) == 0;
    const bool full = state.range(1) == 2;
    state.SetLabel(std::string(wal ? "WAL" : "rollback journal") + ", synchronous=" + (full ? "FULL" : "NORMAL"));
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "raw.sqlite3").c_str(), &db);
    sqlite3_exec(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE p(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO p VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
                       &upsert, nullptr);
    std::vector<double> micros;
    int value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        sqlite3_bind_text(upsert, 1, kKeys[size_t(value) % kKeyCount], -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value++);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ReportSpread(state, micros);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCommit)->Args({0, 1})->Args({0, 2})->Args({1, 1})->Args({1, 2})->Unit(benchmark::kMicrosecond);

}  // namespace
