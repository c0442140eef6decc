#include "app/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/store/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "stackfall_app_prefs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Opens the run's store as OpenPreferences does; `printed` gets what it wrote on standard error.
    std::unique_ptr<platform::PreferenceStore> Open(const AppOptions& options,
                                                    const FindDefaultPreferencePlace& findDefault) {
        ::testing::internal::CaptureStderr();
        // The capture ends before the store is handed back, so later output is not part of
        // `printed`.
        auto store = OpenPreferences(options, findDefault, error);
        printed = ::testing::internal::GetCapturedStderr();
        return store;
    }
    static FindDefaultPreferencePlace Place(const fs::path& path, const std::string& whyNoPath = {}) {
        // Copies both arguments, because the returned function is called after this one has ended.
        return [=] { return DefaultPreferencePlace{path.string(), whyNoPath}; };
    }
    static bool InMemory(const platform::PreferenceStore& store) {
        // Anything but the SQLite store counts as in memory. Casting a pointer makes a mismatch
        // give null instead of an exception.
        return dynamic_cast<const platform::SqlitePreferenceStore*>(&store) == nullptr;
    }

    fs::path folder;
    std::string error;
    std::string printed;
};

TEST_F(PreferencesTest, PrefsNamesTheFileWhateverTheDefaultPlace) {
    AppOptions options;
    options.prefsPath = (folder / "named.db").string();
    bool defaultAsked = false;
    const auto store = Open(options, [&] {
        defaultAsked = true;
        return DefaultPreferencePlace{(folder / "default.db").string(), {}};
    });
    ASSERT_NE(store, nullptr) << error;
    EXPECT_FALSE(InMemory(*store));
    EXPECT_FALSE(defaultAsked);  // the desktop's data folder is not even made
    EXPECT_TRUE(fs::exists(folder / "named.db"));
    EXPECT_EQ(printed, "");
}

TEST_F(PreferencesTest, APrefsPathThatCannotHoldAStoreStopsTheRun) {
    AppOptions options;
    options.prefsPath = folder.string();
    // An unusable path from the options gives no store at all, whereas an unusable default place
    // falls back to memory in the test below.
    EXPECT_EQ(Open(options, nullptr), nullptr);
    EXPECT_EQ(error, "cannot keep the preferences in " + folder.string() + ": it is a folder");
    EXPECT_EQ(printed, "");  // the caller says it, and stops
}

TEST_F(PreferencesTest, WithoutPrefsTheDefaultPlaceOrMemory) {
    struct Case {
        const char* label;
        FindDefaultPreferencePlace findDefault;
        bool inMemory;
        const char* warning;  // the whole of standard error
        bool told;            // the player is told the preferences are not kept
    };
    const fs::path aFolder = folder / "a folder";
    fs::create_directory(aFolder);
    const Case cases[] = {
        {"headless: no default place", nullptr, true, "", false},
        {"a file in the data folder", Place(folder / "preferences.db"), false, "", false},
        {"no data folder", Place({}, "no folder for the preferences (no home)"), true,
         "stackfall: no folder for the preferences (no home); the preferences are kept in memory for this run\n", true},
        {"a data folder that cannot hold a store", Place(aFolder), true,
         "it is a folder; the preferences are kept in memory for this run\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto store = Open(AppOptions{}, c.findDefault);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(InMemory(*store), c.inMemory);
        const std::string warning = c.warning;
        ASSERT_GE(printed.size(), warning.size());
        EXPECT_EQ(printed.substr(printed.size() - warning.size()), warning) << printed;
        EXPECT_EQ(printed.rfind("stackfall: ", 0), warning.empty() ? std::string::npos : 0u) << printed;
        EXPECT_LE(std::count(printed.begin(), printed.end(), '\n'), 1);
        EXPECT_EQ(store->TakeConditions(), c.told ? std::vector{platform::StoreCondition::NotKept}
                                                  : std::vector<platform::StoreCondition>{});
    }
    EXPECT_TRUE(fs::is_directory(aFolder));
}

// The data folder as the XDG rules have it: XDG_DATA_HOME only when it is a full path (empty or
// relative counts as unset), else HOME's .local/share; an empty XDG_DATA_HOME taken as it stood put
// the store at /Stackfall/stackfall/ (made at the root of the file system, as root).
TEST(UserDataFolderTest, OnlyFullPathsAreTaken) {
    struct Case {
        const char* xdgDataHome;  // nullptr: not set
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/player", "/data"},
        {"/data/", "/home/player", "/data/"},
        {nullptr, "/home/player", "/home/player/.local/share"},
        {"", "/home/player", "/home/player/.local/share"},
        {"relative/data", "/home/player", "/home/player/.local/share"},
        {"./data", "/home/player/", "/home/player/.local/share"},
        {"", "", ""},
        {nullptr, nullptr, ""},
        {"data", "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder);
    }
}

// SQLite opens a database by a path of at most 504 bytes (512 with its journal's name): the longest
// one that works is used, and a longer one is refused in plain words, before any file is made (it
// was refused with "File exists", an empty file left behind), by --prefs and by the default place.
TEST_F(PreferencesTest, APathTooLongForTheStoreIsSaidPlainly) {
    // Folders of 100 bytes each, then a file name that makes the whole path `length` bytes long.
    const auto pathOf = [this](std::size_t length) {
        fs::path deep = folder;
        while (deep.string().size() + 101 + 20 < length) deep /= std::string(100, 'd');
        fs::create_directories(deep);
        const std::size_t name = length - deep.string().size() - 1;
        return (deep / std::string(name, 'p')).string();
    };
    const std::string longest = pathOf(kLongestStorePath);
    const std::string tooLong = pathOf(kLongestStorePath + 1);
    ASSERT_EQ(longest.size(), kLongestStorePath);
    ASSERT_EQ(tooLong.size(), kLongestStorePath + 1);
    const std::string said = "the path is 505 bytes long, and the preference store takes at most 504";

    AppOptions options;
    options.prefsPath = longest;
    auto store = Open(options, nullptr);
    ASSERT_NE(store, nullptr) << error;
    store->SetInt("bestScore", 7);
    store.reset();
    EXPECT_TRUE(fs::is_regular_file(longest));

    options.prefsPath = tooLong;
    EXPECT_EQ(Open(options, nullptr), nullptr);
    EXPECT_EQ(error.substr(error.size() - said.size()), said);
    EXPECT_FALSE(fs::exists(tooLong));

    // A short name that leads through a link to a long path: counted as SQLite counts it.
    fs::create_directory_symlink(fs::path(tooLong).parent_path(), folder / "short");
    options.prefsPath = (folder / "short" / fs::path(tooLong).filename()).string();
    EXPECT_EQ(Open(options, nullptr), nullptr);
    EXPECT_NE(error.find("the path is 505 bytes long with its links followed"), std::string::npos) << error;
    printed.clear();

    const auto memory = Open(AppOptions{}, Place(tooLong));
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(InMemory(*memory));
    EXPECT_NE(printed.find(said + "; the preferences are kept in memory for this run"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(tooLong));
}

}  // namespace
