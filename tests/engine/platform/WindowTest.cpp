// The window's event path as the desktop sees it: SDL events pushed into the queue of a real
// (off-screen) window and read back through the listeners.
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "support/OffscreenDrawing.h"
#include "support/SdlMouse.h"

namespace engine {
namespace {

using testsupport::PushMouse;

struct Seen {
    Window::PointerPhase phase;
    float x, y;
    bool touch;
};

// Pushed events wait in SDL's queue until PumpEvents delivers them, so the tests push, pump and
// only then look at seen_.
class WindowEvents : public ::testing::Test {
protected:
    // Without an off-screen window the test is skipped. The skip returns from here and the test
    // body doesn't run, but TearDown still does, with window_ empty.
    void SetUp() override {
        std::string why;
        window_ = testsupport::OpenOffscreenWindow(320, 200, why);
        if (!window_) GTEST_SKIP() << why;
        Window::Listeners l;
        l.pointer = [this](Window::PointerPhase p, float x, float y, bool touch) { seen_.push_back({p, x, y, touch}); };
        window_->SetListeners(std::move(l));
        window_->PumpEvents();  // whatever the driver queued on creation
        seen_.clear();
    }
    // seen_ is declared after window_ and would be destroyed before it, so the window and the
    // listener that writes to seen_ are released here. The pause flag is shared by the whole
    // application and would otherwise carry over from the focus test.
    void TearDown() override {
        window_.reset();
        Application::SetPaused(false);
    }

    // x and y are fractions of the window from 0 to 1, with y counted from the top.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // windowID stays 0, so the tests rely on the window taking the event without matching that id.
    void WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window_;
    std::vector<Seen> seen_;
};

TEST_F(WindowEvents, AMouseDragReachesThePointerOnceInDrawablePixelsWithYUp) {
    const float h = static_cast<float>(window_->drawableHeight());
    // Mouse events use window units, and the window was asked for at 320 x 200, while listeners
    // get drawable pixels with y counted from the bottom. With a 640 x 400 drawable both factors
    // are 2, and the press at (40, 150) is expected at x = 80, y = 400 - 300 = 100.
    const float sx = static_cast<float>(window_->drawableWidth()) / 320.0f, sy = h / 200.0f;
    PushMouse(SDL_MOUSEBUTTONDOWN, 40, 150);
    PushMouse(SDL_MOUSEMOTION, 70, 120);
    PushMouse(SDL_MOUSEBUTTONDOWN, 70, 120, 0, SDL_BUTTON_RIGHT);  // other buttons are not the pointer
    PushMouse(SDL_MOUSEBUTTONUP, 70, 120, 0, SDL_BUTTON_RIGHT);
    PushMouse(SDL_MOUSEBUTTONUP, 90, 100);
    EXPECT_TRUE(window_->PumpEvents());
    // Five events went in; the two of the right button must leave no trace.
    ASSERT_EQ(seen_.size(), 3u);
    const Window::PointerPhase phases[] = {Window::PointerPhase::Down, Window::PointerPhase::Move,
                                           Window::PointerPhase::Up};
    const float xs[] = {40, 70, 90}, ys[] = {150, 120, 100};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen_[i].phase, phases[i]);
        EXPECT_FLOAT_EQ(seen_[i].x, xs[i] * sx);
        EXPECT_FLOAT_EQ(seen_[i].y, h - ys[i] * sy);
        EXPECT_FALSE(seen_[i].touch);
    }
}

TEST_F(WindowEvents, ATapCountsOnceAsTouchAndOnlyTheFirstFingerDrives) {
    // SDL sends a finger and a mouse event made from it for one tap; only the finger is kept
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 160, 50, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEMOTION, 80, 100, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 80, 100, SDL_TOUCH_MOUSEID);
    // This finger lifts after the driving one has gone, and must not produce a second Up.
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    window_->PumpEvents();
    // Nine events, three calls: only the down, motion and up of finger 7 count.
    ASSERT_EQ(seen_.size(), 3u);
    const float w = static_cast<float>(window_->drawableWidth()), h = static_cast<float>(window_->drawableHeight());
    EXPECT_EQ(seen_[0].phase, Window::PointerPhase::Down);
    EXPECT_FLOAT_EQ(seen_[0].x, 0.5f * w);
    // A quarter of the way down from the top is three quarters of the height up from the bottom.
    EXPECT_FLOAT_EQ(seen_[0].y, h - 0.25f * h);
    EXPECT_EQ(seen_[1].phase, Window::PointerPhase::Move);
    EXPECT_FLOAT_EQ(seen_[1].x, 0.25f * w);
    EXPECT_EQ(seen_[2].phase, Window::PointerPhase::Up);
    for (const Seen& s : seen_) EXPECT_TRUE(s.touch);
    // the next press, by any finger, drives again
    Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    window_->PumpEvents();
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(seen_[3].phase, Window::PointerPhase::Down);
}

TEST_F(WindowEvents, LosingFocusPausesRegainingResumesAndClosingEndsThePump) {
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window_->PumpEvents());
    EXPECT_FALSE(window_->hasFocus());
    EXPECT_TRUE(Application::isPaused());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents();
    EXPECT_TRUE(window_->hasFocus());
    EXPECT_FALSE(Application::isPaused());
    // PumpEvents returns true while the program should go on; a quit event is what turns the
    // result false.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window_->PumpEvents());
}

TEST_F(WindowEvents, AKeyIsHeardOncePerPressByItsName) {
    auto key = [](SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    std::vector<std::string> heard;
    window_->SetKeyListener([&](const std::string& name) { heard.push_back(name); });
    key(SDLK_F3, 0);
    key(SDLK_a, 0);
    window_->PumpEvents();
    // SDL names letter keys in upper case, so SDLK_a is heard as "A".
    EXPECT_EQ(heard, (std::vector<std::string>{"F3", "A"}));
    heard.clear();
    key(SDLK_F3, 1);  // a held key repeating is no new press
    key(SDLK_F12, 0);
    window_->PumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"F12"}));
    // The listener refers to the local heard, while the window lives on until TearDown.
    window_->SetKeyListener(nullptr);
}

}  // namespace
}  // namespace engine
