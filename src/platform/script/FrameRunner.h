#pragma once
// What a backend gives the script driver: running frames (headless: at once; windowed: drawn) and
// screenshots. A backend's loop needs only this, not the driver.
#include <string>

namespace platform {

class Engine;

class FrameRunner {
public:
    virtual ~FrameRunner() = default;
    virtual void RunFrames(int count, float deltaTime) = 0;
    // Writes the current frame as a PNG; false with a message when it cannot.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // The `canvas W x H` command: lays the canvas out as for a screen of that aspect. The desktop
    // makes its window that shape (its width kept) and the canvas follows the window; elsewhere the
    // engine's canvas height is set at once.
    virtual void ShapeScreen(int width, int height, Engine& engine);
    // Whether whoever watches the frames stopped them (the window closed, the program told to end),
    // as opposed to the game quitting by itself: no later frame runs.
    virtual bool StoppedByWatcher() const { return false; }
};

}  // namespace platform
