/*
 * Turns a texture description into a GL texture, from storage through sampling state to the
 * smaller mip levels. GlCreateTexture binds the new texture, and each later GL call, including
 * those in UploadMipChain, acts on that GL_TEXTURE_2D binding, so nothing may rebind it midway.
 * Both functions take their formats from GlTextureFormats, which keeps every level consistent with
 * level 0.
 */
#include "engine/render/device/GlTextures.h"

#include <algorithm>
#include <vector>

#include "engine/render/MipChain.h"

namespace engine {

namespace {

// levels 1.. of the bound texture from its level-0 pixels
void UploadMipChain(const TextureDesc& desc) {
    if (desc.format == TextureFormat::Depth16 || desc.format == TextureFormat::Depth24) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    auto [internal, format, type] = GlTextureFormats(desc.format);
    // Colour formats use one byte per channel, so this is also the bytes per texel: a 4x4 RGBA8
    // image copies 4 * 4 * 4 = 64 bytes.
    const int channels = desc.format == TextureFormat::R8 ? 1 : 4;
    std::vector<uint8_t> level(static_cast<const uint8_t*>(desc.pixels),
                               static_cast<const uint8_t*>(desc.pixels) +
                                   static_cast<size_t>(desc.width) * desc.height * channels);
    int w = desc.width, h = desc.height;
    // Runs until both sides are 1, the shorter one being held at 1: 8x2 gives 4x1, 2x1, 1x1 as
    // levels 1 to 3. A 1x1 texture uploads nothing more.
    for (GLint i = 1; w > 1 || h > 1; ++i) {
        // Needs the size of the level being read, so w and h are halved only afterwards.
        level = HalveTexels(level.data(), w, h, channels);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, format, type, level.data());
    }
}

}  // namespace

std::tuple<GLint, GLenum, GLenum> GlTextureFormats(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::Depth16: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
        case TextureFormat::Depth24: return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    }
    // Reached only by a value outside the four cases, which is treated as RGBA8.
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

GLuint GlCreateTexture(const TextureDesc& desc) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    auto [internal, format, type] = GlTextureFormats(desc.format);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, desc.width, desc.height, 0, format, type, desc.pixels);
    const GLint filter = desc.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // With mipmaps, linearFilter decides magnification only; minification picks the nearest level
    // and blends texels within it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, desc.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
    const GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (desc.depthCompare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    if (desc.coverage) {
        // A stored red of 128 is sampled as (1, 1, 1, about 0.5).
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    if (desc.mipmaps && desc.pixels) UploadMipChain(desc);
    return id;
}

}  // namespace engine
