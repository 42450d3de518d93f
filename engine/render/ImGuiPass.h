#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/text/TextAnchor.h"

namespace engine {

class Window;

/// The immediate-mode pass (Dear ImGui over the window's SDL events and GL context), drawn
/// last in every frame. It sees events before the game and keeps the pointer from the game
/// while its windows want it. Panels register a draw callback; the frame-time overlay uses
/// Label. A frame with neither does not run the pass at all (its GL objects and font atlas are
/// made the first time there is something to draw), and then it wants no events. One at a time,
/// main thread only.
class ImGuiPass {
public:
    /// Hooks itself into the window's event filter and the scene renderer's overlay.
    explicit ImGuiPass(Window& window);
    ~ImGuiPass();
    ImGuiPass(const ImGuiPass&) = delete;
    ImGuiPass& operator=(const ImGuiPass&) = delete;

    /// Runs inside every frame of the pass; returns an id for RemoveDraw.
    static int AddDraw(std::function<void()> draw);
    static void RemoveDraw(int id);
    /// A text label in a screen rectangle (pixels, origin bottom left) for this frame only.
    static void Label(const Rect& rect, const std::string& text, TextAnchor alignment, int fontSize, Color color);

    /// An editable multi-line text area showing `text`, for a draw callback: a borderless
    /// window at the rectangle (pixels, origin top left as the pass counts), named `id` (one
    /// area per id). Returns true, with `text` set to the edited text, when the user changed it
    /// this frame; otherwise `text` is left alone.
    static bool TextArea(const std::string& id, const Rect& rect, std::string& text);

    /// Draws the pass into the bound target; the scene renderer calls it.
    void Render();

private:
    Window& window_;
    bool drewLastFrame_ = false;  ///< whether the last frame ran the pass (and so may want events)
};

}  // namespace engine
