#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace testsupport {

/// An off-screen SDL window of that size without vsync (the offscreen video driver unless the
/// caller chose one), with its GL context current here or, when `withContext` is false, none yet
/// (engine::Window::CreateWithoutContext). Null, with `why` saying so, where it cannot be had.
std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height, std::string& why,
                                                    bool withContext = true,
                                                    engine::GlApi gl = engine::GlApi::Any);

/// An off-screen SDL window (the offscreen video driver unless the caller chose one) whose GL
/// device draws for the running engine. Null, with `why` saying so, where no window or no GL 3.3
/// is to be had: the caller skips its test then. Detach the device before the engine goes.
/// `gl` chooses the context's API as WindowDesc::gl does.
std::unique_ptr<engine::Window> OpenOffscreenDrawing(int width, int height, std::string& why,
                                                     engine::GlApi gl = engine::GlApi::Any);

/// How many different RGB colours an RGBA picture holds.
size_t DistinctColours(const std::vector<uint8_t>& rgba);

}  // namespace testsupport
