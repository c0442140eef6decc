// Every text of every screen fits the place it is drawn in, in every language. Each label is
// rendered as the desktop draws it (the game's own fonts at canvas size, its font size, weight and
// wrapping, placed in its box by its alignment), and what that covers on the canvas must lie inside
// its place: its own box, and for a text drawn over the board (game over), the room between the
// board's inner walls, as the scene draws them, less a margin. The notice board's sentences fit
// the plate's text box the same way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <functional>
#include <memory>
#include <utility>
#include <string>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "platform/draw/DrawList.h"
#include "platform/Engine.h"
#include "platform/ui/Notice.h"
#include "platform/scene/SceneObject.h"
#include "platform/draw/SpriteQuads.h"
#include "platform/ui/UiControls.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/SdlTestSupport.h"
#include "support/SharedContent.h"
#include "flow/GameOver.h"
#include "flow/MainMenu.h"
#include "flow/Pause.h"
#include "ui/LangController.h"
#include "ui/Options.h"

namespace {

using platform::Rect;

// A text over the board keeps this far from each inner wall.
constexpr float kWallMargin = 16.0f;

std::string Describe(const Rect& r) {
    return "x " + std::to_string(static_cast<int>(r.x)) + ".." + std::to_string(static_cast<int>(r.x + r.w)) +
           ", y " + std::to_string(static_cast<int>(r.y)) + ".." + std::to_string(static_cast<int>(r.y + r.h));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The canvas rectangle that the objects under `parent` cover, drawn through their camera.
Rect DrawnSpan(const platform::Engine& engine, const platform::SceneObject& parent) {
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (const platform::SceneObject* child : parent.Children()) {
        const platform::Camera* own = child->CameraInUse();
        const platform::Camera& camera = own != nullptr ? *own : engine.GetCamera();
        const platform::Vec2 centre = camera.WorldToCanvas(child->Position());
        const float halfW = child->Size().x * camera.pixelsPerUnit * 0.5f;
        const float halfH = child->Size().y * camera.pixelsPerUnit * 0.5f;
        left = std::min(left, centre.x - halfW);
        right = std::max(right, centre.x + halfW);
        top = std::min(top, centre.y - halfH);
        bottom = std::max(bottom, centre.y + halfH);
    }
    return Rect{left, top, right - left, bottom - top};
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::SetTestDrivers();
        std::string error;
        video_ = platform::sdl::SdlVideo::Init(error);
        ASSERT_NE(video_, nullptr) << error;
        window_ = platform::sdl::Window::Open(platform::sdl::WindowSettings{}, error);
        ASSERT_NE(window_, nullptr) << error;
        const auto fonts = platform::sdl::FindFontFiles();
        ASSERT_TRUE(fonts.has_value()) << "no font";
        texts_ = std::make_unique<platform::sdl::TextCache>(window_->Renderer(), *fonts);
        os_.applicationVersion = "10.20.30";  // a long version line
        services_.os = &os_;
        session_ = std::make_unique<GameSession>(services_, 1, SharedGameContent());
    }

    // What `label` covers on the canvas when drawn in `box`, as the desktop's painter places it.
    Rect Drawn(const platform::TextLabel& label, const Rect& box) {
        const platform::PixelRect pixels{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                                         static_cast<int>(box.h)};
        const int wrapWidth = label.wrap ? std::max(pixels.w, 1) : 0;
        const platform::sdl::RenderedText* shown =
            texts_->Get(label.Text(), static_cast<int>(label.fontSize), label.bold, wrapWidth, label.align);
        if (shown == nullptr) {
            ADD_FAILURE() << "cannot render \"" << label.Text() << "\"";
            return box;
        }
        return Rect{static_cast<float>(platform::TextStartX(pixels, shown->width, label.align)),
                    static_cast<float>(platform::TextStartY(pixels, shown->height)), static_cast<float>(shown->width),
                    static_cast<float>(shown->height)};
    }

    static void ExpectInside(const Rect& drawn, const Rect& place, const std::string& where) {
        EXPECT_GE(drawn.x, place.x) << where << ": drawn at " << Describe(drawn) << ", place " << Describe(place);
        EXPECT_LE(drawn.x + drawn.w, place.x + place.w)
            << where << ": drawn at " << Describe(drawn) << ", place " << Describe(place);
        EXPECT_GE(drawn.y, place.y) << where << ": drawn at " << Describe(drawn) << ", place " << Describe(place);
        EXPECT_LE(drawn.y + drawn.h, place.y + place.h)
            << where << ": drawn at " << Describe(drawn) << ", place " << Describe(place);
    }

    platform::Engine& Engine() { return session_->GetEngine(); }
    GameManager& Manager() { return session_->Manager(); }
    LangController& Lang() { return *Manager().script_langController; }

    std::unique_ptr<platform::sdl::SdlVideo> video_;
    std::unique_ptr<platform::sdl::Window> window_;
    std::unique_ptr<platform::sdl::TextCache> texts_;
    platform::RecordingOsServices os_;
    platform::EngineServices services_;
    std::unique_ptr<GameSession> session_;
};

TEST_F(TextFit, EveryLabelFitsItsBoxInEveryLanguage) {
    for (const std::string& code : Options::LanguageCodes()) {
        Lang().Translate(code);
        Engine().GetScene().ForEachComponent([&](platform::Component& component) {
            const auto* label = dynamic_cast<const platform::TextLabel*>(&component);
            if (label == nullptr || label->Text().empty()) return;
            const Rect box = label->GetObject().CanvasRect();
            ExpectInside(Drawn(*label, box), box, code + " " + label->GetObject().Name() + " \"" + label->Text() + "\"");
        });
        texts_->EndFrame();
    }
}

// The screens that draw texts over the board: game over (its heading and prompt) and the countdown.
TEST_F(TextFit, TextsOverTheBoardStayBetweenItsWallsInEveryLanguage) {
    constexpr float kFrame = 1.0f / 30.0f;
    Manager().script_mainMenu->Button_NewGame();
    Engine().RunFrame(kFrame);
    // The board as drawn: its border, and the room between its inner walls (the field's cells).
    const Rect board = DrawnSpan(Engine(), *Manager().GO_world_boarder);
    const Rect field = DrawnSpan(Engine(), *Manager().GO_world_field);
    ASSERT_LT(board.x, field.x);
    ASSERT_GT(board.x + board.w, field.x + field.w);
    const Rect betweenWalls{field.x + kWallMargin, field.y, field.w - 2.0f * kWallMargin, field.h};

    const auto screens = {
        std::make_pair("countdown", std::function<void()>([this] {
            Manager().script_pause->Paused();
            Manager().script_mainMenu->Button_Continue();
        })),
        std::make_pair("game over", std::function<void()>([this] { Manager().script_gameOver->GameEnd(); })),
    };
    platform::DrawList list;
    for (const auto& [screen, reach] : screens) {
        reach();
        Engine().RunFrame(kFrame);
        for (const std::string& code : Options::LanguageCodes()) {
            Lang().Translate(code);
            platform::BuildDrawList(Engine(), list);
            int overBoard = 0;
            for (const platform::DrawItem& item : list) {
                if (item.kind != platform::DrawItem::Kind::Text || !Overlap(item.dst, board)) continue;
                ++overBoard;
                ExpectInside(Drawn(*item.label, item.dst), betweenWalls,
                             code + " " + screen + " " + item.label->GetObject().Name() + " \"" +
                                 item.label->Text() + "\"");
            }
            EXPECT_GT(overBoard, 0) << code << " " << screen << ": no text over the board";
            texts_->EndFrame();
        }
    }
}

TEST_F(TextFit, EveryNoticeFitsThePlateInEveryLanguage) {
    platform::NoticeBoard& notices = Engine().Notices();
    platform::DrawList list;
    for (const std::string& code : Options::LanguageCodes()) {
        Lang().Translate(code);
        for (const platform::SystemNotice what : platform::kSystemNotices) {
            notices.Tell(what);
            platform::BuildDrawList(Engine(), list);
            const auto text = std::find_if(list.rbegin(), list.rend(), [](const platform::DrawItem& item) {
                return item.kind == platform::DrawItem::Kind::Text;
            });
            ASSERT_NE(text, list.rend());
            ASSERT_NE(text->label, nullptr);
            ASSERT_NE(notices.Current(), nullptr);
            EXPECT_EQ(text->label->Text(), notices.Current()->text);
            ExpectInside(Drawn(*text->label, text->dst), text->dst,
                         code + " notice " + std::string(platform::SystemNoticeName(what)) + " \"" +
                             text->label->Text() + "\"");
        }
        texts_->EndFrame();
    }
}

}  // namespace
