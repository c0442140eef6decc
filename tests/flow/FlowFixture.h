#pragma once
// A game session over a preference store and OS answers that the test owns, so that a test can
// fill the store before the game starts (a later start of the program) and read what was written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "platform/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "support/GameFixture.h"

namespace flow_test {

// Counts the writes of every key, so that "not written again" can be told from "written the same".
class CountingStore : public platform::MemoryPreferenceStore {
public:
    void SetInt(std::string_view key, int value) override {
        ++writes[std::string(key)];
        MemoryPreferenceStore::SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        ++writes[std::string(key)];
        MemoryPreferenceStore::SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        MemoryPreferenceStore::SetString(key, value);
    }
    int Writes(const std::string& key) const {
        const auto it = writes.find(key);
        return it == writes.end() ? 0 : it->second;
    }
    std::map<std::string, int> writes;
};

// The OS answers of a run, with a look at the moment the game asks to quit.
class WatchedOs : public platform::RecordingOsServices {
public:
    void Quit() override {
        RecordingOsServices::Quit();
        if (onQuit) onQuit();
    }
    std::function<void()> onQuit;
};

class FlowFixture : public ::testing::Test {
protected:
    void TearDown() override {
        session_.reset();
        Global::Reset();
    }

    // Starts the program: creation and scene start over the store as it stands.
    void Launch(std::uint64_t seed = 3) {
        session_.reset();
        Global::Reset();
        platform::EngineServices services;
        services.preferences = &store;
        services.os = &os;
        session_ = std::make_unique<GameSession>(services, seed, SharedGameContent());
    }

    platform::Engine& Engine() { return session_->GetEngine(); }
    GameManager& Manager() { return session_->Manager(); }
    MainMenu& Menu() { return *Manager().script_mainMenu; }

    void RunFrames(int count, float deltaTime = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) Engine().RunFrame(deltaTime);
    }
    // A key tapped: down before one frame, up before the next.
    void Tap(platform::Key key) {
        Engine().Keys().QueueDown(key);
        RunFrames(1);
        Engine().Keys().QueueUp(key);
        RunFrames(1);
    }
    static bool Shown(const platform::SceneObject* object) { return object != nullptr && object->IsShown(); }
    // The click (and every effect) plays through this source.
    bool EffectPlaying() { return Manager().soundPlayer->IsPlaying(); }

    CountingStore store;
    WatchedOs os;

private:
    std::unique_ptr<GameSession> session_;
};

}  // namespace flow_test
