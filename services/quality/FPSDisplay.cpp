/*
 * Smooths the frame time in Update and shows it through a draw callback registered with the
 * immediate-mode pass. OnEnable adds the callback and OnDisable removes it by the stored id, so
 * the two must stay paired. DrawLabel only reads the smoothed value.
 */
#include "services/quality/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/render/ImGuiPass.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"

namespace arena {

engine::Rect FPSDisplay::LabelRect(int width, int height) {
    // Multiplying before the integer division keeps precision: height 1080 gives 21, not 20.
    return engine::Rect(static_cast<float>(width / 2), 0.0f, static_cast<float>(width),
                        static_cast<float>((2 * height) / 100));
}

// For 0.03125 s the 31.25 ms rounds to 31.3, giving "31.3 ms (32 fps)".
std::string FPSDisplay::Text(float deltaTime) {
    const double ms = static_cast<double>(deltaTime) * 1000.0;
    const double fps = 1.0 / static_cast<double>(deltaTime);
    // halves round away from zero, as the readout's format does; printf would round to even
    const double msShown = std::round(ms * 10.0) / 10.0;
    const double fpsShown = std::isfinite(fps) ? std::round(fps) : fps;
    char text[96];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", msShown, fpsShown);
    return text;
}

void FPSDisplay::OnEnable() {
    drawId_ = engine::ImGuiPass::AddDraw([this] { DrawLabel(); });
}

void FPSDisplay::OnDisable() {
    engine::ImGuiPass::RemoveDraw(drawId_);
    drawId_ = 0;
}

void FPSDisplay::Update() {
    // The average starts at 0, so steady 20 ms frames first read 2 ms, then 3.8 ms.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::DrawLabel() const {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    engine::Rect rect = LabelRect(w, h);
    // the pass takes rectangles from the bottom edge up
    rect.y = static_cast<float>(h) - rect.height;
    engine::ImGuiPass::Label(rect, Text(deltaTime), engine::TextAnchor::UpperLeft, FontSize(h), TextColor());
}

}  // namespace arena
