#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// The next smaller level of a mipmap chain, computed on the CPU: each texel is the rounded mean
/// of the 2x2 block under it (the last row or column of an odd size is reused). `channels` bytes
/// per texel, rows tightly packed; the result is max(1, width / 2) x max(1, height / 2). Uploading
/// a chain made this way spares the driver's own mipmap pass, which on a software rasteriser
/// compiles its blit shaders at the first texture and stalls the first frame.
std::vector<uint8_t> HalveTexels(const uint8_t* pixels, int width, int height, int channels);

}  // namespace engine
