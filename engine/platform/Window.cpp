/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into listener calls. Window
 * and context are made in separate steps, so a caller can create the context later than the
 * window; Create does both. PumpEvents drains SDL's queue through HandleEvent, which scales
 * pointer positions to drawable pixels, follows one finger at a time and records a quit for
 * PumpEvents to return. The destructor takes down the cursor, the context, the window and then SDL
 * video, in that order.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/SdlCursor.h"

namespace engine {

namespace {

// The attributes are SDL-wide settings read when a context is created, so each attempt sets all of
// them again: ES 3.0 or core 3.3. Null means SDL could not create it.
SDL_GLContext MakeContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

// Keeps the GL driver's shared objects loaded for the life of the process. SDL unloads the
// GL library with the last window; the driver's globals then vanish while the memory they
// point to stays allocated, which reads as leaks and costs a full driver reload per window.
void PinGlDriver() {
    // Names are gathered first and opened after the walk, because the dynamic linker holds a lock
    // of its own while it calls back.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* n = info->dlpi_name;
            if (n && (std::strstr(n, "mesa") || std::strstr(n, "_dri") || std::strstr(n, "gallium") ||
                      std::strstr(n, "libGL") || std::strstr(n, "libEGL") || std::strstr(n, "glapi") ||
                      std::strstr(n, "libLLVM")))
                static_cast<std::vector<std::string>*>(data)->push_back(n);
            return 0;
        },
        &names);
    // RTLD_NOLOAD finds only libraries that are already in memory; RTLD_NODELETE then keeps them
    // there when SDL closes its own handle.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

// Unset, empty and gl all give Any without a message. Other text, GLES3 in capitals for example,
// also gives Any but fills problem.
GlApi GlApiFromEnvironment(std::string* problem) {
    const char* value = std::getenv("STACKARENA_GL");
    const std::string text = value ? value : "";
    if (text == "gles3") return GlApi::Gles3;
    if (!text.empty() && text != "gl" && problem)
        *problem = "STACKARENA_GL=" + text + " is not known (gl or gles3); the driver chooses";
    return GlApi::Any;
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* error) {
    std::unique_ptr<Window> w = CreateWithoutContext(desc, error);
    if (w && !w->CreateContext(error)) return nullptr;
    return w;
}

std::unique_ptr<Window> Window::CreateWithoutContext(const WindowDesc& desc, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video: ") + SDL_GetError());
    // a tap makes a touch event and a synthetic mouse event; the touch is the one kept
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Off, so that a real mouse makes no finger events; with them one click would reach the
    // pointer listener twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL picks the window's pixel format from these, so they must be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.width, desc.height, flags);
    if (!window) {
        const std::string why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    std::unique_ptr<Window> w(new Window());
    w->window_ = window;
    w->vsync_ = desc.vsync;
    w->gl_ = desc.gl;
    return w;
}

bool Window::CreateContext(std::string* error) {
    if (context_) return true;
    auto* window = static_cast<SDL_Window*>(window_);
    const bool onlyEs = gl_ == GlApi::Gles3;
    // Any tries desktop GL first and GLES only when that fails; Gles3 goes straight to GLES.
    SDL_GLContext context = onlyEs ? nullptr : MakeContext(window, false);
    if (!context) context = MakeContext(window, true);
    if (!context) {
        if (error)
            *error = std::string(onlyEs ? "no GLES 3.0 context: " : "no OpenGL 3.3 or GLES 3.0 context: ") +
                     SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Has to follow context creation: the driver's libraries are loaded by then, and pinning skips
    // those that are not.
    PinGlDriver();
    // adaptive vsync where the driver has it, plain vsync otherwise
    if (vsync_ && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    context_ = context;
    return true;
}

// Call it on the thread that gives the context up, as both steps act on the calling thread. A
// context can be current on one thread at a time, so another can take it only afterwards.
void Window::LeaveThread() {
    MakeContextCurrent(false);
    SDL_TLSCleanup();  // SDL remembers the current context per thread, and only frees that on its own threads
}

bool Window::MakeContextCurrent(bool current) {
    if (!context_) return false;
    auto* window = static_cast<SDL_Window*>(window_);
    return SDL_GL_MakeCurrent(window, current ? static_cast<SDL_GLContext>(context_) : nullptr) == 0;
}

Window::~Window() {
    // the cursor goes while SDL video still runs; it stops being current with it
    cursor_.reset();
    // The context goes before the window it was made for; it is null when CreateContext failed or
    // was not called.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Made on first use and owned by the window, so the reference must not outlive it.
CursorDevice& Window::cursorDevice() {
    if (!cursor_) cursor_ = std::make_unique<SdlCursor>();
    return *cursor_;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

std::string Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void Window::NotifySize() {
    int w = 0, h = 0, lw = 0, lh = 0;
    auto* window = static_cast<SDL_Window*>(window_);
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &lw, &lh);
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    // Falls back to 96 when SDL has no positive diagonal DPI for the display. The scaling below
    // then turns 96 into 192 for a window 800 points wide with a drawable of 1600 pixels.
    float dpi = (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) ? ddpi : 96.0f;
    // a HiDPI drawable holds more pixels than the window has points
    if (lw > 0 && w > lw) dpi *= static_cast<float>(w) / static_cast<float>(lw);
    if (listeners_.resized) listeners_.resized(w, h, dpi);
}

bool Window::PumpEvents() {
    // The queue is emptied before the answer, so events behind a quit are still delivered in the
    // same call.
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
    return !quit_;
}

void Window::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // The filter sees every event, but its answer holds back only mouse and finger input; quit,
    // window and key events are handled regardless.
    const bool captured = filter_ && filter_(raw);
    auto* window = static_cast<SDL_Window*>(window_);
    int lw = 1, lh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &lw, &lh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // SDL reports window points with y down; the pointer speaks drawable pixels with y up
    auto push = [&](PointerPhase phase, float x, float y, bool touch) {
        if (!listeners_.pointer) return;
        const float sx = lw > 0 ? static_cast<float>(dw) / lw : 1.0f;
        const float sy = lh > 0 ? static_cast<float>(dh) / lh : 1.0f;
        // With a 400 by 300 window and an 800 by 600 drawable, point (100, 50) becomes (200, 500).
        listeners_.pointer(phase, x * sx, static_cast<float>(dh) - y * sy, touch);
    };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize, so the listener may hear the same size
                // twice.
                case SDL_WINDOWEVENT_RESIZED:
                    NotifySize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (focused_) {
                        focused_ = false;
                        Application::SetPaused(true);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!focused_) {
                        focused_ = true;
                        Application::SetPaused(false);
                    }
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Repeats from a held key are dropped, so one press gives one call.
            if (keyListener_ && !e.key.repeat) keyListener_(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL derives from a touch carry SDL_TOUCH_MOUSEID; the finger case
            // pushes that touch already.
            if (captured || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            push(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                 static_cast<float>(e.button.x), static_cast<float>(e.button.y), false);
            break;
        case SDL_MOUSEMOTION:
            if (captured || e.motion.which == SDL_TOUCH_MOUSEID) break;
            push(PointerPhase::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (captured) break;
            // only the first finger drives the pointer
            if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) primaryFinger_ = static_cast<long long>(e.tfinger.fingerId);
            if (static_cast<long long>(e.tfinger.fingerId) != primaryFinger_) break;
            const auto phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                        : PointerPhase::Move;
            // SDL gives finger positions as fractions of the window, so they become points first:
            // 0.5 across 400 points is 200, which push scales to pixels.
            push(phase, e.tfinger.x * lw, e.tfinger.y * lh, true);
            if (e.type == SDL_FINGERUP) primaryFinger_ = -1;
            break;
        }
        default: break;
    }
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
