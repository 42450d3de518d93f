#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class CursorDevice;
class SdlCursor;

/// Which GL the window's context speaks. Any: GL 3.3 core, else GLES 3.0 where that is all there
/// is. Gles3: GLES 3.0 only, the phones' API, so the desktop can run and test that path.
enum class GlApi { Any, Gles3 };

/// The API the environment asks for: STACKARENA_GL=gles3 forces GLES 3.0, unset, empty or "gl"
/// leaves the choice to the driver. Another value answers Any and sets `problem` to one line
/// naming it.
GlApi GlApiFromEnvironment(std::string* problem);

struct WindowDesc {
    std::string title = "Stack Arena";
    int width = 1280;   ///< logical size; the drawable may be larger on HiDPI screens
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    GlApi gl = GlApi::Any;
};

/// The desktop window with its GL context (3.3 core, else GLES 3.0), made current on the
/// calling thread for the window's life. Focus changes pause and resume the Application; the
/// primary pointer (first finger or left mouse button, touch-made mouse events dropped so a
/// tap counts once) and the drawable size go to the listeners, which the render layer wires to
/// the input system and Screen (ConnectWindow). Main thread only, except the context calls
/// below, which may run on another thread while the main thread does not use the window.
class Window {
public:
    /// Returns null and sets `error` (one line) when SDL video, the window or a GL 3.3 / GLES 3.0
    /// context cannot be had.
    static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* error);
    /// The window alone; its context comes from CreateContext. Starting the GL driver is most of
    /// the time a window takes to open, so this lets another thread do it (RenderStartup).
    static std::unique_ptr<Window> CreateWithoutContext(const WindowDesc& desc, std::string* error);
    /// Makes the GL context (3.3 core, else GLES 3.0; only GLES 3.0 when the description asks
    /// for it) and makes it current on the calling thread; false with `error` set (one line)
    /// when none can be had. Once per window.
    bool CreateContext(std::string* error);
    /// Makes the context current on the calling thread (true) or on none (false), so it can
    /// move to another thread. A context is current on one thread at a time.
    bool MakeContextCurrent(bool current);
    /// For a thread that is done with the window and ends: makes the context current on no
    /// thread and frees what SDL keeps for the calling thread.
    void LeaveThread();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    enum class PointerPhase { Down, Move, Up };
    struct Listeners {
        /// Drawable pixels with the origin at the bottom left, y up.
        std::function<void(PointerPhase, float x, float y, bool touch)> pointer;
        /// Drawable size in pixels and density, on creation (NotifySize) and every resize.
        std::function<void(int width, int height, float dotsPerInch)> resized;
    };
    void SetListeners(Listeners listeners) { listeners_ = std::move(listeners); }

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

    /// Called with the name of every key pressed ("F1", "A", "Escape"; SDL's key names), not
    /// for the repeats of a held key; the immediate-mode pass sees the key all the same.
    using KeyListener = std::function<void(const std::string& key)>;
    void SetKeyListener(KeyListener listener) { keyListener_ = std::move(listener); }

    /// Tells the resize listener the current drawable size and density.
    void NotifySize();

    /// The window's mouse cursor (SDL's colour cursor); the window connection makes it current.
    CursorDevice& cursorDevice();

private:
    Window() = default;
    void HandleEvent(const void* event);

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = true;
    GlApi gl_ = GlApi::Any;
    bool focused_ = true;
    bool quit_ = false;
    long long primaryFinger_ = -1;
    EventFilter filter_;
    Listeners listeners_;
    KeyListener keyListener_;
    std::unique_ptr<SdlCursor> cursor_;
};

}  // namespace engine
