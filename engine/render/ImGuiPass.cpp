/*
 * Runs Dear ImGui on top of the rendered frame, fed by the window's events and called through the
 * scene renderer's overlay hook. Draw callbacks stay registered until removed, while labels are
 * queued and last for one Render. Both lists are static, so they can be filled without a pass
 * object. Render records in drewLastFrame_ whether there was anything to show, and the event
 * filter reads that to decide if the pointer may be withheld from the game.
 */
#include "engine/render/ImGuiPass.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

struct PendingLabel {
    Rect rect;
    std::string text;
    TextAnchor alignment;
    int fontSize;
    Color color;
};

std::vector<std::pair<int, std::function<void()>>>& Draws() {
    static std::vector<std::pair<int, std::function<void()>>> draws;
    return draws;
}
std::vector<PendingLabel>& Labels() {
    static std::vector<PendingLabel> labels;
    return labels;
}
int g_nextId = 0;

}  // namespace

ImGuiPass::ImGuiPass(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the binary
    ImGui::StyleColorsDark();
    // The backends keep their state in the ImGui context, so it has to exist before either is
    // started.
    ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.nativeWindow()), window.nativeContext());
    ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es");
    // ImGui is shown every event, but the result can be true for pointer events alone, so keys and
    // text are never withheld here.
    window.SetEventFilter([this](const void* event) {
        const auto* e = static_cast<const SDL_Event*>(event);
        ImGui_ImplSDL2_ProcessEvent(e);
        const bool pointer = e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP ||
                             e->type == SDL_MOUSEMOTION || e->type == SDL_FINGERDOWN ||
                             e->type == SDL_FINGERUP || e->type == SDL_FINGERMOTION;
        // WantCaptureMouse is only refreshed when a frame runs, so after the last panel has gone
        // it could stay true; drewLastFrame_ keeps that old answer from blocking the pointer.
        return pointer && drewLastFrame_ && ImGui::GetIO().WantCaptureMouse;
    });
    if (SceneRenderer* r = RenderSystem::CurrentRenderer()) r->SetOverlay([this] { Render(); });
}

ImGuiPass::~ImGuiPass() {
    // Both hooks hold this object's address, so they are cleared before anything is torn down. The
    // backends then shut down while their context still exists.
    if (SceneRenderer* r = RenderSystem::CurrentRenderer()) r->SetOverlay(nullptr);
    window_.SetEventFilter(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

int ImGuiPass::AddDraw(std::function<void()> draw) {
    Draws().push_back({++g_nextId, std::move(draw)});
    return g_nextId;
}

void ImGuiPass::RemoveDraw(int id) {
    auto& d = Draws();
    d.erase(std::remove_if(d.begin(), d.end(), [id](const auto& p) { return p.first == id; }), d.end());
}

void ImGuiPass::Label(const Rect& rect, const std::string& text, TextAnchor alignment, int fontSize, Color color) {
    // Queued until the next Render. A draw callback may call this too, and its label shows in the
    // same frame because labels are read after the callbacks have run.
    Labels().push_back({rect, text, alignment, fontSize, color});
}

bool ImGuiPass::TextArea(const std::string& id, const Rect& rect, std::string& text) {
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground;
    // Without padding the text field fills the window's rectangle exactly. The matching
    // PopStyleVar must follow on every path.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(id.c_str(), nullptr, flags);
    // edited in a copy: the caller's text changes only when the user changed it
    std::string edited = text;
    // ImGui does not show what follows ## but still uses it to tell widgets apart, so the field
    // has an identity and no visible caption.
    const bool changed = ImGui::InputTextMultiline(("##" + id).c_str(), &edited, ImVec2(rect.width, rect.height));
    ImGui::End();
    ImGui::PopStyleVar();
    if (changed) text = std::move(edited);
    return changed;
}

void ImGuiPass::Render() {
    // nothing to draw: no frame of the pass (its shader and font atlas wait for a first panel)
    drewLastFrame_ = !Draws().empty() || !Labels().empty();
    if (!drewLastFrame_) {
        // what was typed or scrolled meanwhile was for nobody; a later first panel starts clean
        ImGuiIO& io = ImGui::GetIO();
        // ImGui empties these itself only when a frame runs, so without this they would build up
        // while nothing is drawn.
        io.InputQueueCharacters.resize(0);
        io.MouseWheel = io.MouseWheelH = 0;
        return;
    }
    // The backends prepare first, and the SDL one writes the window's size into io. The display
    // size and scale are therefore set after it and before ImGui::NewFrame reads them.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // laid out in the screen's pixels, drawn into the frame target, which a render scale
    // below 1 makes smaller than the screen
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The scale stays 1 unless the frame went into a target of its own. A 960 x 540 target under a
    // 1920 x 1080 screen gives 0.5, and the size checks prevent a division by zero.
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (SceneRenderer* r = RenderSystem::CurrentRenderer(); r && r->lastFrameInTarget() && Screen::width() > 0 &&
                                                           Screen::height() > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(r->frameWidth()) / static_cast<float>(Screen::width()),
                                            static_cast<float>(r->frameHeight()) / static_cast<float>(Screen::height()));
    ImGui::NewFrame();
    // The copy also keeps the loop valid when a callback adds another, which first runs in the
    // next frame.
    auto draws = Draws();  // a callback may remove itself
    for (auto& [id, draw] : draws) draw();
    // The foreground list is drawn over all ImGui windows, so panels do not hide the labels.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float h = static_cast<float>(Screen::height());
    for (const PendingLabel& l : Labels()) {
        const float size = static_cast<float>(std::max(6, l.fontSize));
        // The huge width limit and a wrap width of 0 measure the text without cutting or wrapping
        // it, so a long label can run past its rectangle.
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e6f, 0, l.text.c_str());
        const int a = static_cast<int>(l.alignment);
        const float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;
        // Label rectangles count from the bottom left and ImGui from the top left: with h = 1080,
        // y = 10 and height 20 the top is 1050.
        const float top = h - (l.rect.y + l.rect.height);
        const ImVec2 at(l.rect.x + (l.rect.width - extent.x) * ax, top + (l.rect.height - extent.y) * ay);
        list->AddText(ImGui::GetFont(), size, at,
                      ImGui::ColorConvertFloat4ToU32(ImVec4(l.color.r, l.color.g, l.color.b, l.color.a)),
                      l.text.c_str());
    }
    // Labels must be asked for again each frame, otherwise they would pile up here and be drawn
    // repeatedly.
    Labels().clear();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
