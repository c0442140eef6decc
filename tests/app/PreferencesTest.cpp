#include "app/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/native/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stackfall_app_prefs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Opens the run's store as OpenPreferences does; `printed` gets what it wrote on standard error.
    std::unique_ptr<platform::PreferenceStore> Open(const AppOptions& options,
                                                    const FindDefaultPreferencePlace& findDefault) {
        ::testing::internal::CaptureStderr();
        auto store = OpenPreferences(options, findDefault, error);
        printed = ::testing::internal::GetCapturedStderr();
        return store;
    }
    static FindDefaultPreferencePlace Place(const fs::path& path, const std::string& whyNoPath = {}) {
        return [=] { return DefaultPreferencePlace{path.string(), whyNoPath}; };
    }
    static bool InMemory(const platform::PreferenceStore& store) {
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

}  // namespace
