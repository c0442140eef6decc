// A stand-in for the game saving, to be killed at random moments (tests/scripts/store_kill.sh).
//
//   store_writer write FILE   rewrites a whole saved game in every flush, in a loop, until killed:
//                             the score, the fall interval, the next figure and the 200 cells all
//                             hold the same generation number, one more in each flush. Prints
//                             "ready" once its first flush is committed.
//   store_writer check FILE   prints the generation the saved game holds (0 for none); exit code 1
//                             when its keys hold different generations, or a key is missing
//
// Exit code 2: bad arguments, or the store cannot be opened. Warnings go to standard error.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqlitePreferenceStore.h"

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 20;

std::vector<std::string> CellKeys() {
    std::vector<std::string> keys;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) keys.push_back("field_" + std::to_string(x) + "_" + std::to_string(y));
    }
    return keys;
}

void WriteSavedGame(platform::PreferenceStore& store, const std::vector<std::string>& cellKeys, int generation) {
    store.SetInt("currentScore", generation);
    store.SetFloat("timeMoveDelay", static_cast<float>(generation));
    store.SetInt("nextFigure", generation);
    for (const std::string& key : cellKeys) store.SetInt(key, generation);
}

// The generation of every saved-game key that differs from the score's, named on standard error.
int CountMixedKeys(const platform::PreferenceStore& store, const std::vector<std::string>& cellKeys) {
    const int generation = store.GetInt("currentScore");
    int mixed = 0;
    const auto expect = [&](const std::string& key, bool same) {
        if (store.HasKey(key) && same) return;
        std::fprintf(stderr, "store_writer: %s does not hold generation %d\n", key.c_str(), generation);
        ++mixed;
    };
    expect("timeMoveDelay", store.GetFloat("timeMoveDelay") == static_cast<float>(generation));
    expect("nextFigure", store.GetInt("nextFigure") == generation);
    for (const std::string& key : cellKeys) expect(key, store.GetInt(key) == generation);
    return mixed;
}

void PrintWarning(const std::string& warning) { std::fprintf(stderr, "store_writer: %s\n", warning.c_str()); }

int Write(platform::SqlitePreferenceStore& store) {
    const std::vector<std::string> cellKeys = CellKeys();
    bool announced = false;
    for (int generation = store.GetInt("currentScore") + 1;; ++generation) {
        WriteSavedGame(store, cellKeys, generation);
        store.Flush();
        if (store.UnsavedCount() != 0) {
            std::fprintf(stderr, "store_writer: generation %d was not committed\n", generation);
            return 1;
        }
        if (!announced) {
            std::puts("ready");
            std::fflush(stdout);
            announced = true;
        }
    }
}

int Check(const platform::SqlitePreferenceStore& store) {
    const std::vector<std::string> cellKeys = CellKeys();
    if (!store.HasKey("currentScore")) {
        std::puts("0");
        return 0;
    }
    const int mixed = CountMixedKeys(store, cellKeys);
    std::printf("%d\n", store.GetInt("currentScore"));
    return mixed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool write = argc == 3 && std::strcmp(argv[1], "write") == 0;
    const bool check = argc == 3 && std::strcmp(argv[1], "check") == 0;
    if (!write && !check) {
        std::fputs("usage: store_writer write|check FILE\n", stderr);
        return 2;
    }
    std::string error;
    const std::unique_ptr<platform::SqlitePreferenceStore> store =
        platform::SqlitePreferenceStore::Open(argv[2], PrintWarning, error);
    if (!store) {
        PrintWarning(error);
        return 2;
    }
    return write ? Write(*store) : Check(*store);
}
