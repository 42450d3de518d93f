/*
 * Opens windows for tests that draw without a display, and counts the colours in a picture. The
 * drawing variant builds on the plain window, creates a GL device for it, then connects the window
 * and hands the device to the render system. A failure at either stage returns null with a
 * prefixed reason.
 */
#include "support/OffscreenDrawing.h"

#include <cstdlib>
#include <set>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowConnection.h"

namespace testsupport {

std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height, std::string& why,
                                                    bool withContext, engine::GlApi gl) {
    // The final 0 keeps a driver already set in the environment. SDL reads the variable when its
    // video part starts, so this precedes window creation.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowDesc desc;
    desc.width = width;
    desc.height = height;
    desc.vsync = false;
    desc.gl = gl;
    std::unique_ptr<engine::Window> window = withContext
                                                 ? engine::Window::Create(desc, &why)
                                                 : engine::Window::CreateWithoutContext(desc, &why);
    if (!window) why = "no off-screen window: " + why;
    return window;
}

std::unique_ptr<engine::Window> OpenOffscreenDrawing(int width, int height, std::string& why,
                                                     engine::GlApi gl) {
    std::unique_ptr<engine::Window> window = OpenOffscreenWindow(width, height, why, true, gl);
    if (!window) return nullptr;
    auto device = engine::RenderDevice::CreateGl(&why);
    if (!device) {
        why = (gl == engine::GlApi::Gles3 ? "no GLES 3.0: " : "no GL 3.3: ") + why;
        return nullptr;
    }
    // Reached once both window and device exist, so a failed call connects and attaches nothing.
    engine::ConnectWindow(*window);
    engine::RenderSystem::Get().Attach(std::move(device));
    return window;
}

size_t DistinctColours(const std::vector<uint8_t>& rgba) {
    std::set<uint32_t> colours;
    // Packs a colour into 24 bits, alpha left out: 255, 128, 0 becomes 0xFF8000.
    for (size_t i = 0; i + 2 < rgba.size(); i += 4)
        colours.insert(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
    return colours.size();
}

}  // namespace testsupport
