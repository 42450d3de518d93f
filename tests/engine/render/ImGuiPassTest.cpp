// The immediate-mode pass over a real (off-screen) window: it makes and draws nothing and leaves
// the pointer to the game while no panel is open, draws a panel when asked, and nothing once the
// panel closes.
#include "engine/render/ImGuiPass.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <vector>

#include "OffscreenRender.h"
#include "support/SdlMouse.h"

namespace engine {
namespace {

class ImmediatePass : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        if (IsSkipped()) return;
        Window::Listeners l;
        l.pointer = [this](Window::PointerPhase, float, float, bool) { ++pointerEvents_; };
        window_->SetListeners(std::move(l));
        pass_ = std::make_unique<ImGuiPass>(*window_);
        window_->PumpEvents();
    }
    void TearDown() override {
        if (drawId_) ImGuiPass::RemoveDraw(drawId_);
        pass_.reset();
        OffscreenRender::TearDown();
    }

    std::vector<uint8_t> Frame() {
        renderer().CaptureNextFrame();
        renderer().Render(kWidth, kHeight);
        return renderer().ReadFrame();
    }
    void Click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) testsupport::PushMouse(type, x, y);
        window_->PumpEvents();
    }

    std::unique_ptr<ImGuiPass> pass_;
    int drawId_ = 0;
    int pointerEvents_ = 0;
};

TEST_F(ImmediatePass, WithoutPanelsItMakesAndDrawsNothingAndTheGameGetsThePointer) {
    const std::vector<uint8_t> first = Frame();
    EXPECT_EQ(Frame(), first) << "the frame changed with no panel open";
    EXPECT_FALSE(ImGui::GetIO().Fonts->IsBuilt()) << "the pass built its font atlas with nothing to draw";
    Click(80, 60);
    EXPECT_EQ(pointerEvents_, 3);
}

// (Whether a panel keeps the pointer cannot be seen here: pushed events do not move SDL's mouse,
// which is where the pass reads the pointer's position from.)
TEST_F(ImmediatePass, APanelIsDrawnOverTheFrameAndClosingItLeavesNothingBehind) {
    const std::vector<uint8_t> without = Frame();
    drawId_ = ImGuiPass::AddDraw([] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
        ImGui::Begin("Panel");
        ImGui::Text("debug");
        ImGui::End();
    });
    const std::vector<uint8_t> with = Frame();
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    EXPECT_NE(with, without) << "the panel was not drawn";

    ImGuiPass::RemoveDraw(drawId_);
    drawId_ = 0;
    EXPECT_EQ(Frame(), without) << "the closed panel is still drawn";
    Click(80, 60);
    EXPECT_EQ(pointerEvents_, 3);
}

}  // namespace
}  // namespace engine
