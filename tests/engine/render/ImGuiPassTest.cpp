// The immediate-mode pass over a real (off-screen) window: it draws nothing and takes no pointer
// while no panel is open, and once a panel covers the pointer, the game does not see it.
#include "engine/render/ImGuiPass.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowConnection.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class ImmediatePass : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine_ = std::make_unique<Engine>();
        WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.vsync = false;
        std::string why;
        window_ = Window::Create(desc, &why);
        if (!window_) GTEST_SKIP() << "no off-screen window: " << why;
        auto device = RenderDevice::CreateGl(&why);
        if (!device) GTEST_SKIP() << "no GL 3.3: " << why;
        RenderSystem::Get().Attach(std::move(device));
        Window::Listeners l;
        l.pointer = [this](Window::PointerPhase, float, float, bool) { ++pointerEvents_; };
        window_->SetListeners(std::move(l));
        Screen::SetSize(kWidth, kHeight);
        pass_ = std::make_unique<ImGuiPass>(*window_);
        window_->PumpEvents();
    }
    void TearDown() override {
        if (drawId_) ImGuiPass::RemoveDraw(drawId_);
        pass_.reset();
        if (engine_) RenderSystem::Get().Detach();
        window_.reset();
        engine_.reset();
    }

    std::vector<uint8_t> Frame() {
        SceneRenderer& renderer = *RenderSystem::Get().renderer();
        renderer.CaptureNextFrame();
        renderer.Render(kWidth, kHeight);
        return renderer.ReadFrame();
    }
    void Click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
            }
            SDL_PushEvent(&e);
        }
        window_->PumpEvents();
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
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
