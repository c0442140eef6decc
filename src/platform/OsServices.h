#pragma once
// What the game asks of the operating system.
#include <string>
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
    virtual void Quit() = 0;
    // True once the game has asked to quit: the run ends after the frame that asked.
    virtual bool QuitRequested() const = 0;
};

// Fixed answers and a record of requests: the headless runs and the tests use it.
class RecordingOsServices : public OsServices {
public:
    std::string SystemLanguage() const override { return systemLanguage; }
    std::string ApplicationId() const override { return applicationId; }
    std::string ApplicationVersion() const override { return applicationVersion; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    const std::vector<std::string>& OpenedUrls() const override { return openedUrls; }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }

    std::string systemLanguage;
    std::string applicationId;
    std::string applicationVersion;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
};

}  // namespace platform
