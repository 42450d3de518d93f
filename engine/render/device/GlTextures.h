#pragma once

#include <epoxy/gl.h>

#include <tuple>

#include "engine/render/RenderTypes.h"

namespace engine {

/// The GL internal format, pixel format and pixel type of a texture format.
std::tuple<GLint, GLenum, GLenum> GlTextureFormats(TextureFormat format);

/// A new 2-D texture made as `desc` asks (size, format, pixels, filtering, wrapping, depth
/// compare, coverage read as white with that alpha); left bound to GL_TEXTURE_2D. With mipmaps
/// and pixels, levels 1.. are the level-0 pixels halved on the CPU (see MipChain.h), so every
/// driver gives the same picture; a depth texture's chain comes from the driver.
GLuint GlCreateTexture(const TextureDesc& desc);

}  // namespace engine
