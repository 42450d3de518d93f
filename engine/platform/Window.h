#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowDesc {
    std::string title = "Stack Arena";
    int width = 1280;   ///< logical size; the drawable may be larger on HiDPI screens
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
};

/// The desktop window with its GL context (3.3 core, else GLES 3.0), made current on the
/// calling thread for the window's life. Events are turned into the engine's terms: pointer
/// events into the InputSystem (touch-made mouse events are dropped so a tap counts once),
/// focus changes into Application pause, drawable size into Screen. Main thread only.
class Window {
public:
    /// Returns null and sets `error` (one line) when SDL video, the window or a GL 3.3 / GLES 3.0
    /// context cannot be had.
    static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every queued event; false once the user asked to close the window.
    bool PumpEvents();
    /// Shows the back buffer (waits for vsync when it is on).
    void Swap();

    int drawableWidth() const;
    int drawableHeight() const;
    bool hasFocus() const { return focused_; }
    /// Name of the SDL video driver in use ("x11", "offscreen", ...).
    std::string videoDriver() const;

    /// Called with every raw event before the window handles it (the immediate-mode pass);
    /// returning true keeps the pointer from the game.
    using EventFilter = std::function<bool(const void* sdlEvent)>;
    void SetEventFilter(EventFilter filter) { filter_ = std::move(filter); }

    /// The underlying SDL_Window* and SDL_GLContext, for engine code that needs them.
    void* nativeWindow() const { return window_; }
    void* nativeContext() const { return context_; }

    /// Tells Screen the drawable size and density (again: Screen is per engine, so a window made
    /// before the engine calls this once the engine exists).
    void SyncScreen();

private:
    Window() = default;
    void HandleEvent(const void* event);

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool focused_ = true;
    bool quit_ = false;
    long long primaryFinger_ = -1;
    EventFilter filter_;
};

}  // namespace engine
