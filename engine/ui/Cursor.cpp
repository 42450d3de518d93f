#include "engine/ui/Cursor.h"

#include <stb_image.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

std::map<std::string, std::optional<CursorImage>>& Cache() {
    static std::map<std::string, std::optional<CursorImage>> cache;
    return cache;
}

const std::optional<CursorImage>& Picture(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::filesystem::path file = Resources::root() / (path + ".png");
    int w = 0, h = 0, n = 0;
    // the texture cache loads with rows flipped and the flag is process-wide, so the same
    // setting is used here and the rows are put back top first
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    std::optional<CursorImage>& entry = cache[path];
    if (!pixels) {
        Log::Error("cursor picture " + file.string() + " cannot be loaded (" +
                   stbi_failure_reason() + "); showing the system cursor");
        return entry;
    }
    CursorImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(image.rgba.data() + row * y, pixels + row * (h - 1 - y), row);
    stbi_image_free(pixels);
    entry = std::move(image);
    return entry;
}

// what the current device shows now, so that a caller asking for it again every step costs
// nothing and the platform's cursor is not rebuilt
struct Shown {
    unsigned device = 0;  // CursorDevice::generation()
    std::string texture;  // empty: the system cursor
    int x = 0, y = 0;
    CursorMode mode = CursorMode::Auto;
    bool operator==(const Shown&) const = default;
};
std::optional<Shown>& LastShown() {
    static std::optional<Shown> shown;
    return shown;
}

}  // namespace

void Cursor::SetCursor(const std::string& texture, Vector2 hotspot, CursorMode mode) {
    CursorDevice* device = CursorDevice::current();
    if (!device) return;  // headless: no picture is even read
    const int x = static_cast<int>(std::lround(hotspot.x));
    const int y = static_cast<int>(std::lround(hotspot.y));
    Shown wanted{CursorDevice::generation(), texture, texture.empty() ? 0 : x,
                 texture.empty() ? 0 : y, texture.empty() ? CursorMode::Auto : mode};
    if (LastShown() == wanted) return;
    const std::optional<CursorImage>* picture = texture.empty() ? nullptr : &Picture(texture);
    if (picture && *picture && device->Show(**picture, x, y, mode)) {
        LastShown() = wanted;
        return;
    }
    device->ShowSystem();
    // a picture that failed is tried again only after another one was shown
    LastShown() = picture ? wanted : Shown{CursorDevice::generation(), "", 0, 0, CursorMode::Auto};
}

void Cursor::ClearCache() {
    Cache().clear();
    LastShown().reset();
}

}  // namespace engine
