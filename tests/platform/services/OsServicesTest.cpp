// What every backend's OS answers share: which links are opened at all, and which of them the
// player is told were not opened (the desktop and the browser only open the links that pass).
#include "platform/services/OsServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ProgramNames.h"

namespace {

// A backend whose opener answers `opens`, and which notes what it was asked to open.
class TestOs final : public platform::SystemOsServices {
public:
    TestOs(RefusedLinks refused, bool opens)
        : SystemOsServices(std::nullopt, "id", "1", "store.example", refused), opens_(opens) {}
    static constexpr RefusedLinks kReported = RefusedLinks::Reported;
    static constexpr RefusedLinks kNotReported = RefusedLinks::NotReported;

    std::string SystemLanguage() const override { return {}; }
    std::vector<std::string> asked;

protected:
    // The link is noted before the answer is given, so `asked` also holds links whose opening
    // failed.
    bool Open(const std::string& url) override {
        asked.push_back(url);
        return opens_;
    }

private:
    bool opens_;
};

TEST(OsServices, OnlyWebAndStoreLinksReachTheBackend) {
    // Each pair is a link and whether it may reach the backend. A good scheme is not enough: a
    // space or line break later in the link refuses it. The scheme is matched by case, so HTTPS in
    // capitals is refused too.
    const std::pair<const char*, bool> cases[] = {
        {"https://stackfall.example/", true},  {"http://stackfall.example/", true},
        {"market://details?id=x", true},       {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},        {"--help", false},
        {"https://a.example/ b", false},       {"https://a.example/\nb", false},
        {"", false},                            {"HTTPS://stackfall.example/", false},
    };
    for (const auto& [url, opened] : cases) {
        SCOPED_TRACE(url);
        TestOs os(TestOs::kNotReported, true);
        testing::internal::CaptureStderr();
        os.OpenUrl(url);
        const std::string said = testing::internal::GetCapturedStderr();
        // A passing link arrives once and unchanged; a refused one never reaches Open.
        EXPECT_EQ(os.asked, opened ? std::vector<std::string>{url} : std::vector<std::string>{});
        EXPECT_EQ(os.OpenedUrls(), std::vector<std::string>{url}) << "every link the game asked for is noted";
        // The message must appear exactly when the link is refused, so a passing link that prints
        // it fails as well.
        EXPECT_EQ(said.find("not opening a link that is not http, https or market") != std::string::npos, !opened)
            << said;
    }
}

// A failed opener is reported even under NotReported, since that setting only decides about
// refusals. The refused rows use an opener that would succeed, so their result comes from the
// setting alone.
TEST(OsServices, TheLinksNotOpenedAreReportedOnce) {
    struct Case {
        const char* what;
        const char* url;
        bool refusedReported;
        bool opens;
        bool reported;
    };
    const Case cases[] = {
        {"opened", "https://stackfall.example/", false, true, false},
        {"the opener failed", "https://stackfall.example/", false, false, true},
        {"refused, where a refusal is only said", "file:///etc/passwd", false, true, false},
        {"refused, where it counts as not opened", "file:///etc/passwd", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestOs os(c.refusedReported ? TestOs::kReported : TestOs::kNotReported, c.opens);
        testing::internal::CaptureStderr();
        os.OpenUrl(c.url);
        // The text is dropped, but the call is needed: it ends the capture, and GoogleTest allows
        // only one stderr capture at a time.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(os.TakeUnopenedUrls(), c.reported ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        // Taking the list empties it, so a second take finds nothing.
        EXPECT_TRUE(os.TakeUnopenedUrls().empty()) << "once";
    }
}

TEST(OsServices, TheEnginesLinesCarryTheProgramsName) {
    // The names are shared by the whole program, so they are saved here and put back at the end.
    // The checks between are EXPECTs, which do not return early and skip that.
    const platform::ProgramNames before = platform::Program();
    for (const char* name : {"game", ""}) {
        SCOPED_TRACE(name);
        platform::SetProgramNames({name, "Title", "item"});
        TestOs os(TestOs::kNotReported, true);
        testing::internal::CaptureStderr();
        os.OpenUrl("file:///etc/passwd");
        // An empty name must drop the colon and space as well, leaving the bare message.
        const std::string mark = *name != '\0' ? std::string(name) + ": " : std::string();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  mark + "not opening a link that is not http, https or market\n");
    }
    platform::SetProgramNames(before);
}

}  // namespace
