// What the desktop tells the game about the system: its language, the application's identity.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/sdl/SdlOsServices.h"

namespace {

using platform::sdl::LanguageName;

TEST(DesktopOs, LanguageCodesHaveTheirEnglishNames) {
    // The last two rows hold the failing input: an unknown code and an empty one both give an
    // empty name, so a code is never handed back as if it were a name.
    const std::pair<const char*, const char*> cases[] = {
        {"de", "German"},  {"fr", "French"},  {"it", "Italian"},   {"pt", "Portuguese"}, {"ru", "Russian"},
        {"es", "Spanish"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"en", "English"},
        {"xx", ""},        {"", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(LanguageName(code), name) << code;
}

struct LocaleCase {
    const char* lang;
    const char* language;  // LANGUAGE, the list after LANG
    std::string expected;
};

// The environment belongs to the whole process, so this fixture notes both variables before a test
// changes them and puts them back afterwards. Without that, later tests would run in the last
// case's language.
class DesktopOsLocale : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LANG", "LANGUAGE"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string because a later setenv may invalidate the pointer
            // getenv gave. An empty optional keeps "not set" apart from "set to nothing".
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was absent must be absent again; setting it to an empty string
                // would leave a different environment.
                unsetenv(name.c_str());
            }
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopOsLocale, TheSystemLanguageComesFromThePreferredLocales) {
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", "", "German"},
        {"uk_UA.UTF-8", "", "Ukrainian"},
        {"pt_BR.UTF-8", "", "Portuguese"},
        {"C.UTF-8", "", ""},                // no language at all
        {"C.UTF-8", "tr:en", "Turkish"},    // the first of the user's list
        {"xx_YY.UTF-8", "fr", "French"},    // an unknown one gives way to the next
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + c.language);
        setenv("LANG", c.lang, 1);
        // Also set when the case has no list, so that a LANGUAGE from the developer's own desktop
        // cannot decide the result.
        setenv("LANGUAGE", c.language, 1);
        const platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
        EXPECT_EQ(os.SystemLanguage(), c.expected);
    }
}

TEST_F(DesktopOsLocale, TheCommandLineOverridesTheSystemAndTheBuildNamesTheApplication) {
    // The system is made German so that the expected Italian can only have come from the
    // constructor's first argument.
    setenv("LANG", "de_DE.UTF-8", 1);
    const platform::sdl::SdlOsServices os(std::string("Italian"), "io.stackfall.game", "0.1.0");
    EXPECT_EQ(os.SystemLanguage(), "Italian");
    EXPECT_EQ(os.ApplicationId(), "io.stackfall.game");
    EXPECT_EQ(os.ApplicationVersion(), "0.1.0");
}

TEST(DesktopOs, OpenUrlHandsTheAddressToTheSystemOpener) {
    // A stand-in for xdg-open, first on PATH, that writes down what it was given.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stackfall-opener-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps two test runs at the same time out of each other's
    // files.
    std::filesystem::create_directories(folder);
    const std::filesystem::path received = folder / "received.txt";
    {
        // The inner block closes the stream, so the whole script is on disk before it is started.
        std::ofstream opener(folder / "xdg-open");
        // The script writes to a .part file and then renames it, so received.txt appears only when
        // complete. Written directly, it could be seen by the waiting loop while still empty.
        opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << received.string() << ".part'\nmv '" << received.string()
               << ".part' '" << received.string() << "'\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The old PATH stays behind the new folder because the script itself needs mv.
    setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);

    platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
    os.OpenUrl("https://stackfall.example/about?lang=de");
    // SDL starts the opener and does not wait for it: wait for its file (a liveness bound, not a speed test).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // If the opener never runs, the loop ends at the bound, the read gives an empty string and the
    // expectation fails instead of hanging.
    while (!std::filesystem::exists(received) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(received);
    std::string url;
    std::getline(in, url);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(url, "https://stackfall.example/about?lang=de");
}

TEST(DesktopOs, QuitIsRememberedForTheLoop) {
    platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
    EXPECT_FALSE(os.QuitRequested());
    os.Quit();
    EXPECT_TRUE(os.QuitRequested());
}

}  // namespace
