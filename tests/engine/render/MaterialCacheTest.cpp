// What the material cache makes of materials it cannot draw, over the null device.

#include "engine/render/MaterialCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

// Feeds a MaterialCache materials that differ only in shader name and checks the look each one
// resolves to. WithShader makes the red material, and each row adds whether the cache is told that
// the lit shader is ready. A row that cannot be drawn comes back magenta, unlit and opaque, even
// where its shader name asks for blending.
std::shared_ptr<Material> WithShader(const std::string& shader) {
    auto m = std::make_shared<Material>();
    m->color = Color::red();
    m->shader = shader;
    return m;
}

TEST(MaterialResolving, WhatCannotBeDrawnResolvesMagentaUnlitAndWhite) {
    Engine engine;
    auto device = RenderDevice::CreateNull();
    const TextureHandle white = device->CreateTexture(TextureDesc{});
    const struct {
        const char* label;
        const char* shader;
        bool litReady;
        bool magenta;
        int shaderOut;
        bool transparent;
    } cases[] = {
        {"lit", "Standard", true, false, MaterialLook::Lit, false},
        {"blended", "Transparent", true, false, MaterialLook::Lit, true},
        {"unlit", "Unlit", false, false, MaterialLook::Unlit, false},
        {"lit shader not built", "Standard", false, true, MaterialLook::Unlit, false},
        {"blended without a lit shader", "Transparent", false, true, MaterialLook::Unlit, false},
        {"unknown shader", "Glass", true, true, MaterialLook::Unlit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::LogCapture log;
        // Lit readiness is a constructor argument, so each row needs a cache of its own.
        MaterialCache materials(*device, white, c.litReady, true);
        const MaterialLook look = materials.Resolve(WithShader(c.shader).get());
        EXPECT_EQ(look.magenta, c.magenta);
        EXPECT_EQ(look.shader, c.shaderOut);
        EXPECT_EQ(look.transparent, c.transparent);
        // These materials set no texture, so drawable and undrawable rows alike must get the white
        // one passed to the cache.
        EXPECT_EQ(look.texture.id, white.id);
    }
}

}  // namespace
}  // namespace engine
