// The preference store's flush, which the engine runs after every frame and every notice: one that
// commits a whole saved game (203 changed keys, one transaction), and one with nothing changed (the
// usual frame: it must cost next to nothing, and runs no SQL). The browser's store after a landing
// (the game is saved at each): the whole item written for the few cells that changed, on boards of
// 10 × 20, 100 × 200 and 500 × 1000 cells.
//
//   cmake --preset release && cmake --build --preset release
//   build/release/stackfall_bench --benchmark_filter=Flush
//   build/release/stackfall_bench --benchmark_filter=ItemStore
//   build/release/stackfall_bench --benchmark_filter=SqliteStore
//
// The store's file is made in the temporary folder ($TMPDIR, else /tmp) and removed afterwards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/ItemPreferenceStore.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> CellKeys() {
    std::vector<std::string> keys;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) keys.push_back("field_" + std::to_string(x) + "_" + std::to_string(y));
    }
    return keys;
}

// What the game's save writes: the score, the fall interval, the next figure and the 200 cells.
void SetSavedGameKeys(platform::PreferenceStore& store, const std::vector<std::string>& cellKeys, int generation) {
    store.SetInt("currentScore", generation * 100);
    store.SetFloat("timeMoveDelay", 0.8f / static_cast<float>(generation));
    store.SetInt("nextFigure", generation % 7);
    for (const std::string& key : cellKeys) store.SetInt(key, generation);
}

// A store in a file of its own in the temporary folder, holding a committed saved game.
class SavedGameStore {
public:
    SavedGameStore() : cellKeys_(CellKeys()) {
        std::string pattern = (fs::temp_directory_path() / "stackfall_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        std::string error;
        store_ = platform::SqlitePreferenceStore::Open((folder_ / "preferences.db").string(), nullptr, error);
        if (store_) Save(1);
    }
    ~SavedGameStore() {
        store_.reset();
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    SavedGameStore(const SavedGameStore&) = delete;
    SavedGameStore& operator=(const SavedGameStore&) = delete;

    // False, and the benchmark skipped, when there is no store.
    bool Usable(benchmark::State& state) const {
        if (!store_) state.SkipWithError("cannot make a store in the temporary folder");
        return store_ != nullptr;
    }
    void WriteSavedGame(int generation) { SetSavedGameKeys(*store_, cellKeys_, generation); }
    void Save(int generation) {
        WriteSavedGame(generation);
        store_->Flush();
    }
    void Flush() { store_->Flush(); }
    std::size_t UnsavedCount() const { return store_->UnsavedCount(); }

private:
    const std::vector<std::string> cellKeys_;
    fs::path folder_;
    std::unique_ptr<platform::SqlitePreferenceStore> store_;
};

void BM_FlushOfAWholeSavedGame(benchmark::State& state) {
    SavedGameStore store;
    if (!store.Usable(state)) return;
    int generation = 1;
    for (auto _ : state) {
        state.PauseTiming();
        store.WriteSavedGame(++generation);
        state.ResumeTiming();
        store.Flush();
    }
    if (store.UnsavedCount() != 0) state.SkipWithError("a flush did not commit");
}

void BM_FlushWithNothingChanged(benchmark::State& state) {
    SavedGameStore store;
    if (!store.Usable(state)) return;
    for (auto _ : state) store.Flush();
}

// A frame that saves the game but finds every value as it was: the keys are set, nothing is written.
void BM_SaveOfAnUnchangedGameAndFlush(benchmark::State& state) {
    SavedGameStore store;
    if (!store.Usable(state)) return;
    for (auto _ : state) store.Save(1);
}

// A landing on a board of N × 2N cells, saved in the browser's store: the game sets every key of
// the saved game (only the score and four cells differ), and the flush writes the whole item.
void BM_ItemStoreSaveAfterALanding(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int y = 0; y < columns * 2; ++y) {
        for (int x = 0; x < columns; ++x) keys.push_back("field_" + std::to_string(x) + "_" + std::to_string(y));
    }
    platform::MemoryItemStorage storage;
    platform::ItemPreferenceStore store(storage, "preferences");
    for (const std::string& key : keys) store.SetInt(key, 0);
    store.Flush();
    std::vector<int> cells(keys.size(), 0);
    int landing = 0;
    for (auto _ : state) {
        ++landing;
        for (int i = 0; i < 4; ++i) cells[(static_cast<std::size_t>(landing) * 4 + i) % cells.size()] = 11 + landing % 7;
        store.SetInt("currentScore", landing * 100);
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], cells[i]);
        store.Flush();
    }
    if (store.HasUnsaved()) state.SkipWithError("a flush did not write");
}

// A landing on a board of N × 2N cells, saved in the SQLite store as the game saves: every key of
// the saved game set (only the score and four cells differ) and marked as one unit. With no other
// copy of the game on the file, the flush writes the changed rows only; the unit is written whole
// only after another copy committed.
void BM_SqliteStoreSaveAfterALanding(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    std::vector<std::string> keys{"currentScore"};
    for (int y = 0; y < columns * 2; ++y) {
        for (int x = 0; x < columns; ++x) keys.push_back("field_" + std::to_string(x) + "_" + std::to_string(y));
    }
    std::string pattern = (fs::temp_directory_path() / "stackfall_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot make a folder in the temporary folder");
        return;
    }
    const fs::path folder = pattern;
    {
        std::string error;
        auto store = platform::SqlitePreferenceStore::Open((folder / "preferences.db").string(), nullptr, error);
        if (!store) {
            state.SkipWithError(error.c_str());
        } else {
            for (const std::string& key : keys) store->SetInt(key, 0);
            store->WriteTogether(keys);
            store->Flush();
            std::vector<int> cells(keys.size(), 0);
            int landing = 0;
            for (auto _ : state) {
                ++landing;
                for (int i = 1; i <= 4; ++i) cells[1 + (static_cast<std::size_t>(landing) * 4 + i) % (cells.size() - 1)] = 11;
                cells[0] = landing * 100;
                for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], cells[i]);
                store->WriteTogether(keys);
                store->Flush();
            }
            if (store->UnsavedCount() != 0) state.SkipWithError("a flush did not commit");
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The page's start with the saved game of a board of N × 2N cells in the browser's item: the whole
// item read, key by key.
void BM_ItemStoreLoadOfASavedGame(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    platform::MemoryItemStorage storage;
    {
        platform::ItemPreferenceStore store(storage, "preferences");
        for (int y = 0; y < columns * 2; ++y) {
            for (int x = 0; x < columns; ++x) store.SetInt("field_" + std::to_string(x) + "_" + std::to_string(y), 11);
        }
        store.Flush();
    }
    for (auto _ : state) {
        platform::ItemPreferenceStore store(storage, "preferences");
        benchmark::DoNotOptimize(store.Entries().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(storage.items.begin()->second.size()));
}

}  // namespace

BENCHMARK(BM_ItemStoreLoadOfASavedGame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemStoreSaveAfterALanding)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteStoreSaveAfterALanding)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushOfAWholeSavedGame);
BENCHMARK(BM_FlushWithNothingChanged);
BENCHMARK(BM_SaveOfAnUnchangedGameAndFlush);
