/*
 * Resolves materials to plain draw settings and loads the textures they name on first use. Resolve
 * picks the shader and blending, fetches the texture through Texture, and only then applies the
 * magenta fallback, so that a failure at any step overrides what was set before it. All problem
 * reports share the set reported_, whose keys carry a prefix for the kind of problem.
 */
#include "engine/render/MaterialCache.h"

#include <stb_image.h>

#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

namespace engine {

MaterialCache::MaterialCache(RenderDevice& device, TextureHandle white, bool litReady, bool unlitReady)
    : device_(device), white_(white), litReady_(litReady), unlitReady_(unlitReady) {}

MaterialCache::~MaterialCache() {
    for (auto& [path, t] : textures_) device_.DestroyTexture(t);
}

TextureHandle MaterialCache::Texture(const std::string& path, bool* ok) {
    *ok = true;
    // A failed load is stored as a null handle, so an entry that is found but null means a known
    // failure; it is reported through ok without going back to the disk.
    if (auto it = textures_.find(path); it != textures_.end()) {
        *ok = static_cast<bool>(it->second);
        return it->second;
    }
    const std::filesystem::path file = Resources::root() / (path + ".png");
    int w = 0, h = 0, n = 0;
    // The flag is global state in stb_image, so it is set before each load here; it makes the
    // bottom row of the picture come first in memory.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for four channels per pixel whatever the file holds; n receives the file's
    // own count and is not used.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    TextureHandle handle;
    if (!pixels) {
        if (reported_.insert("texture:" + path).second)
            Log::Error("texture " + file.string() + " cannot be loaded (" + stbi_failure_reason() +
                       "); drawing it magenta");
    } else {
        TextureDesc d;
        d.width = w;
        d.height = h;
        d.pixels = pixels;
        d.repeat = true;
        d.mipmaps = true;
        handle = device_.CreateTexture(d);
        stbi_image_free(pixels);
    }
    textures_[path] = handle;
    *ok = static_cast<bool>(handle);
    return handle;
}

MaterialLook MaterialCache::Resolve(const Material* material) {
    MaterialLook r;
    r.texture = white_;
    if (!material) return r;
    const std::string& shader = material->shader;
    if (shader == "Standard") {
        r.shader = MaterialLook::Lit;
    } else if (shader == "Transparent") {
        r.shader = MaterialLook::Lit;
        r.transparent = true;
    } else if (shader == "Unlit") {
        r.shader = MaterialLook::Unlit;
    } else if (shader == "Additive") {
        r.shader = MaterialLook::Unlit;
        r.transparent = true;
        r.additive = true;
    } else {
        // named only here: Resolve runs for every renderer every frame
        const std::string label =
            material->resourcePath().empty() ? std::string("(unnamed)") : material->resourcePath();
        // insert().second is true only when the key is new, which limits the message to the first
        // time.
        if (reported_.insert("shader:" + label).second)
            Log::Error("material " + label + ": unknown shader '" + shader + "'; drawing it magenta");
        r.magenta = true;
    }
    if (!material->texture.empty() && !r.magenta) {
        bool ok = true;
        r.texture = Texture(material->texture, &ok);
        if (!ok) r.magenta = true;
    }
    if ((r.shader == MaterialLook::Lit && !litReady_) || (r.shader == MaterialLook::Unlit && !unlitReady_))
        r.magenta = true;
    // Must come after every check above. An "Additive" material with a missing texture arrives
    // here transparent and additive; clearing both makes it draw as solid magenta, not as a glow
    // blended into the background.
    if (r.magenta) {
        r.shader = MaterialLook::Unlit;
        r.transparent = false;
        r.additive = false;
        r.texture = white_;
    }
    r.tiling[0] = material->tiling.x;
    r.tiling[1] = material->tiling.y;
    const Vector2 offset = material->mainTextureOffset();
    r.offset[0] = offset.x;
    r.offset[1] = offset.y;
    return r;
}

void MaterialCache::ResolveSky(const Material& sky, Color* color, Color* groundTint) {
    // The key is inserted only if the shader name differs, as && stops at the first false operand.
    if (sky.shader != "Skybox" && reported_.insert("sky:" + sky.resourcePath()).second)
        Log::Warning("sky material " + sky.resourcePath() + " uses shader '" + sky.shader +
                     "', not Skybox; drawing its colour as the sky");
    *color = sky.color;
    *groundTint = sky.emission;
}

}  // namespace engine
