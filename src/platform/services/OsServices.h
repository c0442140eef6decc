#pragma once
// What the game asks of the operating system.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class OsServices {
public:
    virtual ~OsServices() = default;

    // The system language by its English name ("German", "French", ...), or empty when none is reported.
    virtual std::string SystemLanguage() const = 0;
    virtual std::string ApplicationId() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    // The links the game asked to open so far, in order, as it asked (what `print state` shows).
    virtual const std::vector<std::string>& OpenedUrls() const = 0;
    // The links that no browser could open, found since the last call: at once (no opener, a link
    // refused, a browser that blocks the new page) or once the opener has failed. The engine asks
    // after every frame and tells the player.
    virtual std::vector<std::string> TakeUnopenedUrls() { return {}; }
    virtual void Quit() = 0;
    // True once the game has asked to quit: the run ends after the frame that asked.
    virtual bool QuitRequested() const = 0;

    // Whether the system can vibrate (a phone's browser): the game offers its vibration switch and
    // vibrates only where it can.
    virtual bool CanVibrate() const { return false; }
    // Vibrates by `pattern` (milliseconds on, off, on, ...), where the system can; the game decides
    // the patterns. The last pattern asked for is kept (what `print state` shows).
    void Vibrate(std::vector<int> pattern) {
        lastVibration_ = std::move(pattern);
        DeliverVibration(lastVibration_);
    }
    const std::vector<int>& LastVibration() const { return lastVibration_; }

protected:
    // The backend's part of Vibrate: hands the pattern to the system (nothing where it has none).
    virtual void DeliverVibration(const std::vector<int>& /*pattern*/) {}

private:
    std::vector<int> lastVibration_;
};

// What every system's answers share: the application's id and version as given, the links opened so
// far, the rule of which links are opened at all (http, https and market links, with no space or
// control character: any other is refused, said on standard error), and the quit request. A backend
// answers the language and opens the links that pass.
class SystemOsServices : public OsServices {
public:
    std::string ApplicationId() const override { return applicationId_; }
    std::string ApplicationVersion() const override { return version_; }
    void OpenUrl(const std::string& url) override;
    const std::vector<std::string>& OpenedUrls() const override { return openedUrls_; }
    std::vector<std::string> TakeUnopenedUrls() override { return std::exchange(unopenedUrls_, {}); }
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }

protected:
    // Whether a refused link counts as a link not opened (the player is told) or only as not asked.
    enum class RefusedLinks { NotReported, Reported };

    // `languageOverride` replaces the language the system reports; `storeWebHost` is where a store link
    // opens as a web page.
    SystemOsServices(std::optional<std::string> languageOverride, std::string applicationId, std::string version,
                     std::string storeWebHost, RefusedLinks refused)
        : languageOverride_(std::move(languageOverride)),
          applicationId_(std::move(applicationId)),
          version_(std::move(version)),
          storeWebHost_(std::move(storeWebHost)),
          refused_(refused) {}

    // Opens a link that passed the rule; false when it was not opened at once (it is reported as not
    // opened). The backend says why on standard error.
    virtual bool Open(const std::string& url) = 0;

    std::optional<std::string> languageOverride_;
    std::string applicationId_;
    std::string version_;
    std::string storeWebHost_;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> unopenedUrls_;  // found not opened, not yet taken
    bool quitRequested_ = false;

private:
    RefusedLinks refused_;
};

// Fixed answers and a record of requests: the headless runs and the tests use it.
class RecordingOsServices : public OsServices {
public:
    std::string SystemLanguage() const override { return systemLanguage; }
    std::string ApplicationId() const override { return applicationId; }
    std::string ApplicationVersion() const override { return applicationVersion; }
    void OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        if (!opensLinks) unopenedUrls.push_back(url);
    }
    const std::vector<std::string>& OpenedUrls() const override { return openedUrls; }
    std::vector<std::string> TakeUnopenedUrls() override { return std::exchange(unopenedUrls, {}); }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }
    bool CanVibrate() const override { return canVibrate; }

    std::string systemLanguage;
    std::string applicationId;
    std::string applicationVersion;
    std::vector<std::string> openedUrls;
    bool opensLinks = true;  // false: as a system where no browser opens
    std::vector<std::string> unopenedUrls;
    bool quitRequested = false;
    bool canVibrate = false;  // true: as a phone's browser that vibrates (the pattern is only noted)
};

}  // namespace platform
