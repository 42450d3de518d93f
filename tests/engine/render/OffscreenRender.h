#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/math/Color.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "support/OffscreenDrawing.h"

namespace engine {

/// A fresh engine drawing through a real GL device into an off-screen SDL window (the
/// offscreen video driver unless the caller chose one). Tests skip where no GL 3.3 is to be had.
class OffscreenRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        std::string why;
        window_ = testsupport::OpenOffscreenDrawing(kWidth, kHeight, why);
        if (!window_) GTEST_SKIP() << why;
        Screen::SetSize(kWidth, kHeight);
    }

    void TearDown() override {
        if (Engine::Exists()) RenderSystem::Get().Detach();
        window_.reset();
        engine_.reset();
    }

    SceneRenderer& renderer() { return *RenderSystem::Get().renderer(); }

    /// Draws one frame (without running game code) and keeps its pixels.
    void Draw() {
        renderer().Render(kWidth, kHeight);
        pixels_ = renderer().ReadFrame();
        // STACKARENA_TEST_PICTURES=DIR keeps each test's last picture for a look
        if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            renderer().SavePng(std::string(dir) + "/" + info->name() + ".png", nullptr);
        }
    }

    /// RGBA of a pixel of the last drawn frame; (0, 0) is the bottom-left.
    Color Pixel(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, 1.0f);
    }
    static float Luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
