// What the desktop tells the game about the system: its language, the application's identity.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/sdl/SdlOsServices.h"

namespace {

using platform::sdl::LanguageName;

// Checks the desktop's system services against surroundings the tests rig themselves: locale
// variables are set to chosen values, and xdg-open and xdg-mime are replaced by small shell
// scripts put first on PATH. A service is then asked for the language or told to open a link, and
// the test compares what the script was started with or what the service reports as unopened. The
// environment belongs to the whole process, so the locale fixture and FakeTools put back what they
// changed, and a service is built after the changes are made.
TEST(DesktopOs, LanguageCodesHaveTheirEnglishNames) {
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

// Both variables are saved before each test and put back afterwards, also when an assertion ends
// the test early, so that later tests see the environment they would have had.
class DesktopOsLocale : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LANG", "LANGUAGE"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, because TearDown has to remove
            // the first and set the second. The value is copied, as the pointer from getenv may
            // not outlive a later setenv.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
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
        // Both variables are set on every pass, so nothing is left over from the row before. With
        // C.UTF-8 and tr:en the locale gives no language, so the list is used and its first entry
        // gives Turkish.
        setenv("LANG", c.lang, 1);
        setenv("LANGUAGE", c.language, 1);
        const platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
        EXPECT_EQ(os.SystemLanguage(), c.expected);
    }
}

TEST_F(DesktopOsLocale, TheCommandLineOverridesTheSystemAndTheBuildNamesTheApplication) {
    setenv("LANG", "de_DE.UTF-8", 1);
    const platform::sdl::SdlOsServices os(std::string("Italian"), "io.stackfall.game", "0.1.0");
    EXPECT_EQ(os.SystemLanguage(), "Italian");
    EXPECT_EQ(os.ApplicationId(), "io.stackfall.game");
    EXPECT_EQ(os.ApplicationVersion(), "0.1.0");
}

// Stand-ins for the system's tools, first on PATH while the test runs: each writes down its
// arguments, one per line, in NAME.args, and answers as its script says.
class FakeTools {
public:
    // The process id keeps test programs running side by side out of each other's folders. Within
    // one process the name stays the same, so one FakeTools must be gone before the next is made:
    // the destructor deletes the folder.
    FakeTools() : folder_(std::filesystem::temp_directory_path() / ("stackfall-tools-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        oldPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeTools() {
        setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    void Add(const std::string& name, const std::string& answer) {
        const std::string args = (folder_ / (name + ".args")).string();
        std::ofstream tool(folder_ / name);
        // The arguments go to a .part file first and are renamed when complete, so ArgsOf, which
        // waits for the final name, cannot read a half-written list. The answer runs after that,
        // so a script that hangs or fails has still left its arguments. mv is found through the
        // old PATH behind the folder.
        tool << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args << ".part'\nmv '" << args << ".part' '" << args << "'\n"
             << answer << "\n";
        // Linux refuses to execute a file that is still open for writing, so it is closed first
        // and then made executable.
        tool.close();
        std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all);
    }
    // Only the tools added: nothing else of the system is found.
    void HideTheSystem() { setenv("PATH", folder_.string().c_str(), 1); }
    // The arguments the tool was started with; waits for them (the opener is not waited for by SDL;
    // a liveness bound, not a speed test).
    std::vector<std::string> ArgsOf(const std::string& name) const {
        const std::filesystem::path file = folder_ / (name + ".args");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // If the file has not appeared after ten seconds the list comes back empty, and the
        // caller's comparison fails instead of the test hanging. A tool started with no arguments
        // writes one blank line and so gives a list of one empty string.
        std::ifstream in(file);
        std::vector<std::string> args;
        for (std::string line; std::getline(in, line);) args.push_back(line);
        return args;
    }

private:
    std::filesystem::path folder_;
    std::string oldPath_;
};

TEST(DesktopOs, OpenUrlHandsTheAddressToTheSystemOpener) {
    FakeTools tools;
    tools.Add("xdg-open", "");
    platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
    os.OpenUrl("https://stackfall.example/about?lang=de");
    EXPECT_EQ(tools.ArgsOf("xdg-open"), std::vector<std::string>{"https://stackfall.example/about?lang=de"});
}

// Where no program takes "market:" links, the store link becomes the store's web page for the same id.
TEST(DesktopOs, AStoreLinkFallsBackToTheStoresWebPageWithNoProgramForIt) {
    struct Case {
        const char* url;
        const char* host;
        bool handler;
        const char* opened;
    };
    const Case cases[] = {
        {"market://details?id=io.stackfall.game", "play.google.com", false,
         "https://play.google.com/store/apps/details?id=io.stackfall.game"},
        {"market://details?id=io.stackfall.game", "play.google.com", true, "market://details?id=io.stackfall.game"},
        {"market://details?id=a b&c", "store.example", false, "https://store.example/store/apps/details?id=a b&c"},
        {"market://details?id=", "store.example", false, "https://store.example/store/apps/details?id="},
        {"market://search?q=blocks", "store.example", false, "market://search?q=blocks"},  // no page for it
        {"market://details?id=io.stackfall.game", "", false, "market://details?id=io.stackfall.game"},  // no host
        {"https://stackfall.example/privacy", "store.example", false, "https://stackfall.example/privacy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.handler ? " with a program" : " without"));
        std::vector<std::string> asked;
        const platform::sdl::SchemeHandlerLookup lookup = [&](std::string_view scheme) {
            asked.emplace_back(scheme);
            return c.handler;
        };
        EXPECT_EQ(platform::sdl::DesktopUrl(c.url, c.host, lookup), c.opened);
        const bool storeLink = std::string_view(c.url).starts_with("market://details?id=") && *c.host != '\0';
        EXPECT_EQ(asked, storeLink ? std::vector<std::string>{"market"} : std::vector<std::string>{})
            << "only a store link asks for a program";
    }
}

// Which links are opened at all is the engine's rule (OsServicesTest); here, that a refused one never
// reaches xdg-open.
TEST(DesktopOs, OnlyWebAndStoreLinksAreOpened) {
    FakeTools tools;
    tools.Add("xdg-open", "");
    platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
    os.OpenUrl("file:///etc/passwd");
    os.OpenUrl("https://stackfall.example/");
    EXPECT_EQ(tools.ArgsOf("xdg-open"), std::vector<std::string>{"https://stackfall.example/"});
}

TEST(DesktopOs, TheProgramForAStoreLinkIsAskedOfXdgMimeWithFixedArguments) {
    struct Case {
        const char* what;
        const char* answer;  // the fake xdg-mime's script after it wrote its arguments down
        bool found;
    };
    // Success takes both a name on the output and exit status 0: the blank row ends well but names
    // nothing, and the last row names a program but ends with 4.
    const Case cases[] = {
        {"a program", "echo store-app.desktop", true},
        {"none", "exit 0", false},
        {"blank", "echo '  '", false},
        {"a failure", "echo store-app.desktop; exit 4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each row, so arguments left by the row before cannot be taken for
        // this one's.
        FakeTools tools;
        tools.Add("xdg-mime", c.answer);
        EXPECT_EQ(platform::sdl::XdgSchemeHandlerExists("market"), c.found);
        EXPECT_EQ(tools.ArgsOf("xdg-mime"), (std::vector<std::string>{"query", "default", "x-scheme-handler/market"}));
    }
    FakeTools tools;
    tools.Add("xdg-mime", "echo store-app.desktop");
    // The fake would name a program for any scheme, so these are turned down for their form and
    // not for its answer.
    EXPECT_FALSE(platform::sdl::XdgSchemeHandlerExists("mar ket; rm -rf x")) << "a scheme that is no scheme";
    EXPECT_FALSE(platform::sdl::XdgSchemeHandlerExists(""));
    tools.HideTheSystem();
    // PATH is now the folder alone, so it also serves as the path under which the script is
    // removed.
    std::filesystem::remove(std::filesystem::path(std::getenv("PATH")) / "xdg-mime");
    EXPECT_FALSE(platform::sdl::XdgSchemeHandlerExists("market")) << "no xdg-mime at all";
}

TEST(DesktopOs, AnXdgMimeThatHangsIsGivenUpAfterTwoSeconds) {
    FakeTools tools;
    // exec puts sleep in the shell's place, so the process that was started is itself the one that
    // hangs, with no child behind it.
    tools.Add("xdg-mime", "exec sleep 30");
    EXPECT_FALSE(platform::sdl::XdgSchemeHandlerExists("market"));
}

TEST(DesktopOs, RatingOpensTheStoresPageWhereNoProgramTakesStoreLinks) {
    FakeTools tools;
    tools.Add("xdg-open", "");
    tools.Add("xdg-mime", "exit 0");  // no program for x-scheme-handler/market
    platform::sdl::SdlOsServices os(std::nullopt, "io.stackfall.game", "1", "play.google.com");
    // The fake xdg-mime prints nothing, so the market link is turned into the web page under the
    // host given as the last constructor argument.
    os.OpenUrl("market://details?id=io.stackfall.game");
    EXPECT_EQ(tools.ArgsOf("xdg-open"),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=io.stackfall.game"});
}

// SDL_OpenURL says it worked whether or not anything opened the link: the desktop starts xdg-open
// itself and reports a link that nothing could open, so that the player can be told.
TEST(DesktopOs, ALinkNoBrowserCouldOpenIsReported) {
    const std::string link = "https://stackfall.example/privacy";
    // Whatever the opener answers, until it has ended (a liveness bound, not a speed test).
    const auto reportedOnceEnded = [](platform::sdl::SdlOsServices& os) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> reported;
        while (reported.empty() && std::chrono::steady_clock::now() < until) {
            // Taking the links also empties the list, so the first non-empty result is kept and
            // ends the wait.
            reported = os.TakeUnopenedUrls();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return reported;
    };
    {
        SCOPED_TRACE("no opener on PATH");
        FakeTools tools;
        tools.HideTheSystem();
        platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
        testing::internal::CaptureStderr();
        os.OpenUrl(link);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open " + link), std::string::npos);
        EXPECT_EQ(os.TakeUnopenedUrls(), std::vector<std::string>{link}) << "at once";
        EXPECT_TRUE(os.TakeUnopenedUrls().empty()) << "once";
    }
    {
        SCOPED_TRACE("an opener that finds no browser");
        FakeTools tools;
        tools.Add("xdg-open", "echo 'xdg-open: no method available for opening' >&2; exit 3");
        platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
        testing::internal::CaptureStderr();
        os.OpenUrl(link);
        // The wait comes before the captured text is read, since the message holds the exit status
        // and can be written only after the opener has ended.
        EXPECT_EQ(reportedOnceEnded(os), std::vector<std::string>{link});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("no browser could open " + link + " (xdg-open ended with status 3)"), std::string::npos)
            << said;
        EXPECT_EQ(said.find("no method available"), std::string::npos) << "the opener's own words are not ours";
    }
    {
        SCOPED_TRACE("an opener that opened it");
        FakeTools tools;
        tools.Add("xdg-open", "exit 0");
        platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
        os.OpenUrl(link);
        EXPECT_EQ(tools.ArgsOf("xdg-open"), std::vector<std::string>{link});
        // The arguments show that the opener has started, not that it has ended; the pause gives
        // it time to exit, so that a wrong report could show up.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(os.TakeUnopenedUrls().empty());
    }
    {
        SCOPED_TRACE("an opener still running its browser");
        FakeTools tools;
        tools.Add("xdg-open", "exec sleep 1");
        platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
        const auto before = std::chrono::steady_clock::now();
        os.OpenUrl(link);
        EXPECT_TRUE(os.TakeUnopenedUrls().empty());
        // The opener sleeps a full second, so an OpenUrl that waited for it would take at least
        // 1000 ms and miss the 900.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(900)) << "never waited for";
    }
}

TEST(DesktopOs, QuitIsRememberedForTheLoop) {
    platform::sdl::SdlOsServices os(std::nullopt, "id", "1");
    EXPECT_FALSE(os.QuitRequested());
    // Quit leaves the process running; the request is only kept, to be read back through
    // QuitRequested.
    os.Quit();
    EXPECT_TRUE(os.QuitRequested());
}

}  // namespace
