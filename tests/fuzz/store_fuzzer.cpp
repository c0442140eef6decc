// Fuzzes what the game finds in its preference file: a database with random keys (the game's own
// and others), types and values of every SQL type, a table of another shape now and then, objects
// beside the table (a trigger, an index, a view, another table), damaged pages (bytes overwritten,
// the file cut short), and a write-ahead log beside it (another database's, or bytes). The store opens it (or refuses it, or moves
// it aside), the game starts on it, loads the saved game, plays, saves and closes: no crash, no
// sanitizer report, and after every step the game's invariants hold (soak/Invariants.h).
//
//   build/fuzz/store_fuzzer -max_total_time=600 tests/fuzz/corpus/store
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "flow/MainMenu.h"
#include "platform/Engine.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "soak/Invariants.h"
#include "support/SharedContent.h"

namespace fs = std::filesystem;

namespace {

// Key draws from these in one case of four, and a key made up of random bytes is the likelier
// outcome.
const char* const kKeys[] = {"isMusic", "isSound", "language", "control", "bestResult", "isGameProcess",
                             "currentScore", "timeMoveDelay", "nextFigure"};
// The order and the length count: WriteDatabase draws from the first three names (0 to 2) or from
// all six (0 to 5), so a name added here needs the second range widened, and the first three must
// stay in front.
const char* const kTypes[] = {"int", "float", "text", "bool", "", "INT"};

// The field indices reach one step beyond a 10 by 20 grid on either side, so field_-1_20 can come
// up as well as field_0_0. Two of the four cases fall to the random string, which may be empty or
// hold zero bytes.
std::string Key(FuzzedDataProvider& fuzz) {
    switch (fuzz.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return kKeys[fuzz.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
        case 1:
            return "field_" + std::to_string(fuzz.ConsumeIntegralInRange(-1, 10)) + "_" +
                   std::to_string(fuzz.ConsumeIntegralInRange(-1, 20));
        default:
            return fuzz.ConsumeRandomLengthString(24);
    }
}

// Binds parameter 3, which is the value in both INSERT statements. The value column is declared
// without a type, so SQLite keeps the class bound here instead of converting it. Once the input
// has run out the draw gives 0, and the value is the integer -20.
void BindValue(FuzzedDataProvider& fuzz, sqlite3_stmt* insert) {
    switch (fuzz.ConsumeIntegralInRange(0, 5)) {
        case 0:
            sqlite3_bind_int64(insert, 3, fuzz.ConsumeIntegralInRange<sqlite3_int64>(-20, 40));
            break;
        case 1:
            sqlite3_bind_int64(insert, 3, fuzz.ConsumeIntegral<sqlite3_int64>());
            break;
        case 2:
            sqlite3_bind_double(insert, 3, fuzz.ConsumeFloatingPoint<double>());
            break;
        case 3: {
            const std::string text = fuzz.ConsumeRandomLengthString(40);
            // SQLITE_TRANSIENT makes SQLite copy the bytes: the string dies at the end of this
            // case, before the caller steps the statement. The explicit length keeps zero bytes
            // inside the text.
            sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            const std::string blob = fuzz.ConsumeRandomLengthString(16);
            sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(insert, 3);
    }
}

// The file the game will find.
void WriteDatabase(FuzzedDataProvider& fuzz, const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        return;
    }
    // One draw in sixteen gives the table without a type column and without a unique key. Integer
    // draws return their minimum when no input is left, so an empty input gets this shape, with no
    // rows.
    const bool otherShape = fuzz.ConsumeIntegralInRange(0, 15) == 0;
    sqlite3_exec(db,
                 otherShape ? "CREATE TABLE preferences (key TEXT, value)"
                            : "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                              "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The short form skips ?2 but keeps the number ?3, so that BindValue can bind the same index
    // for either shape. With the full shape a repeated key replaces the earlier row; with the
    // short one both rows stay.
    sqlite3_prepare_v2(db, otherShape ? "INSERT INTO preferences VALUES (?1, ?3)"
                                      : "INSERT OR REPLACE INTO preferences VALUES (?1, ?2, ?3)",
                       -1, &insert, nullptr);
    const int rows = fuzz.ConsumeIntegralInRange(0, 260);
    // Stops when the input is used up, since further rows would all be made of the same minimum
    // draws. A statement that failed to prepare is null and gives no rows.
    for (int i = 0; i < rows && insert != nullptr && fuzz.remaining_bytes() > 0; ++i) {
        const std::string key = Key(fuzz);
        const std::string type = fuzz.ConsumeBool() ? kTypes[fuzz.ConsumeIntegralInRange<std::size_t>(0, 2)]
                                                    : kTypes[fuzz.ConsumeIntegralInRange<std::size_t>(0, 5)];
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!otherShape) sqlite3_bind_text(insert, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
        BindValue(fuzz, insert);
        sqlite3_step(insert);
        // A statement must be reset before it can be bound and stepped again. Old bindings survive
        // the reset, but every parameter in use is bound anew for the next row.
        sqlite3_reset(insert);
    }
    // Comes before the close, because sqlite3_close refuses with SQLITE_BUSY while a statement is
    // still open.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Run after the rows are in, on either table shape: no statement names a preferences column
    // other than key and value. Both triggers fire on UPDATE, one making it fail, the other
    // deleting rows whose key starts with "field".
    static const char* const kBeside[] = {
        "CREATE TRIGGER refuse BEFORE UPDATE ON preferences BEGIN SELECT RAISE(ABORT, 'no'); END",
        "CREATE TRIGGER wipe AFTER UPDATE ON preferences BEGIN DELETE FROM preferences WHERE key LIKE 'field%'; END",
        "CREATE INDEX byValue ON preferences (value)",
        "CREATE VIEW everything AS SELECT * FROM preferences",
        "CREATE TABLE scores (name, points)",
    };
    if (fuzz.ConsumeIntegralInRange(0, 7) == 0) {
        sqlite3_exec(db, kBeside[fuzz.ConsumeIntegralInRange<std::size_t>(0, std::size(kBeside) - 1)], nullptr,
                     nullptr, nullptr);
    }
    sqlite3_close(db);
}

// A write-ahead log beside the file: another database's (left as a killed program leaves it), or bytes.
void WriteLog(FuzzedDataProvider& fuzz, const std::string& path) {
    // Two draws in eight leave a log; the other six leave the file alone.
    switch (fuzz.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            // The player's file numbered as the store numbers its files; the other database's log
            // carries another number, or none.
            sqlite3* player = nullptr;
            if (sqlite3_open(path.c_str(), &player) == SQLITE_OK) {
                sqlite3_exec(player, "PRAGMA user_version = 271828", nullptr, nullptr, nullptr);
            }
            // Closed before the log is copied into place, so that this connection never meets it.
            sqlite3_close(player);
            const std::string other = path + ".other";
            sqlite3* db = nullptr;
            if (sqlite3_open(other.c_str(), &db) == SQLITE_OK) {
                // In WAL mode the committed rows go to the "-wal" file first and stay there while
                // the connection is open.
                sqlite3_exec(db,
                             "PRAGMA journal_mode=WAL; CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                             "type TEXT NOT NULL, value) WITHOUT ROWID; INSERT INTO preferences VALUES "
                             "('currentScore', 'int', 99999999), ('field_0_0', 'int', 3)",
                             nullptr, nullptr, nullptr);
                std::error_code code;
                // The copy has to happen before the close below: the last connection to close
                // checkpoints the log and deletes it. The error code overload keeps a failed copy
                // from throwing.
                fs::copy_file(other + "-wal", path + "-wal", fs::copy_options::overwrite_existing, code);
            }
            sqlite3_close(db);
            break;
        }
        case 1: {
            std::ofstream log(path + "-wal", std::ios::binary);
            log << fuzz.ConsumeRandomLengthString(256);
            break;
        }
        default:
            break;
    }
}

// Damaged pages: bytes overwritten here and there, or the file cut short.
void Damage(FuzzedDataProvider& fuzz, const std::string& path) {
    // 0 leaves the file whole, and also skips the cut at the end.
    const int damages = fuzz.ConsumeIntegralInRange(0, 4);
    if (damages == 0) return;
    std::error_code code;
    const auto length = static_cast<std::size_t>(fs::file_size(path, code));
    // On an error file_size returns the largest value, so the code is looked at before the length
    // is used. A length of 0 would make length - 1 below wrap around.
    if (code || length == 0) return;
    // Opening for both reading and writing keeps the contents; opening for writing alone would
    // empty the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (int i = 0; i < damages; ++i) {
        const std::size_t at = fuzz.ConsumeIntegralInRange<std::size_t>(0, length - 1);
        const std::string bytes = fuzz.ConsumeRandomLengthString(64);
        file.seekp(static_cast<std::streamoff>(at));
        // The write is clipped at the old end, so damage never makes the file longer: with 8192
        // bytes, 64 bytes aimed at 8190 write just 2.
        file.write(bytes.data(), static_cast<std::streamsize>(std::min(bytes.size(), length - at)));
    }
    // Flushes the buffered bytes before the cut; written after it, they could make the file grow
    // again.
    file.close();
    if (fuzz.ConsumeIntegralInRange(0, 5) == 0) fs::resize_file(path, fuzz.ConsumeIntegralInRange<std::size_t>(0, length), code);
}

// Aborting makes libFuzzer treat a broken expectation like a crash and keep the input.
void Fail(const std::string& what) {
    std::fprintf(stderr, "store_fuzzer: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GameContent& content = SharedGameContent();
    // The process number in the name keeps fuzzers running side by side out of each other's files.
    // Clearing the folder for every input drops what the last one left, logs and ".other"
    // databases included.
    static const fs::path folder = fs::temp_directory_path() / ("stackfall-store-fuzz-" + std::to_string(getpid()));
    std::error_code code;
    fs::remove_all(folder, code);
    fs::create_directories(folder);
    const std::string path = (folder / "preferences.db").string();

    FuzzedDataProvider fuzz(data, size);
    // The three writers share one provider, each going on where the last stopped, so one more or
    // one fewer draw changes what saved inputs mean. The log comes last because SQLite, opening
    // the database again, could recover or remove it.
    WriteDatabase(fuzz, path);
    Damage(fuzz, path);
    WriteLog(fuzz, path);

    std::string error;
    std::unique_ptr<platform::SqlitePreferenceStore> store =
        platform::SqlitePreferenceStore::Open(path, [](const std::string&) {}, error);
    // Whatever the file holds, Open has to come back with a store.
    if (!store) Fail("a file in a usable folder was refused: " + error);
    {
        // The session borrows the store through a raw pointer, so this block ends its life before
        // the store is closed.
        platform::RecordingOsServices os;
        os.systemLanguage = "English";
        GameSession session(platform::EngineServices{store.get(), &os, nullptr}, 1, content);
        platform::Engine& engine = session.GetEngine();
        GameManager& manager = session.Manager();
        InvariantChecker checker;
        const auto check = [&](const char* when) {
            if (auto bad = checker.Check(engine, manager, true)) Fail(std::string(when) + ": " + *bad);
        };
        check("at the start");
        if (manager.GO_panelMainMenu == nullptr || !manager.GO_panelMainMenu->IsShown()) Fail("no main menu at the start");
        // With the input used up this is false, so short inputs start a new game, and their frames
        // below take 0.1 seconds.
        if (fuzz.ConsumeBool()) {
            manager.script_mainMenu->Button_LoadGame();
        } else {
            manager.script_mainMenu->Button_NewGame();
        }
        check("after the game began");
        // The 150 frames cover between 5 and 15 seconds of game time, depending on the lengths
        // drawn.
        for (int frame = 0; frame < 150; ++frame) {
            engine.RunFrame(fuzz.ConsumeBool() ? 1.0f / 30.0f : 0.1f);
            check("during play");
        }
        engine.NotifyApplicationPause(true);
        check("after the save");
    }
    store->Close();
    fs::remove_all(folder, code);
    return 0;
}
