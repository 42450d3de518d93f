/*
 * Gives image effects a default behaviour: build a material for the named shader and blit the
 * source through it. The drawing itself is done by a blitter installed from outside through
 * SetBlitter and shared by all effects, so Blit has an effect only while one is set.
 */
#include "engine/render/ImageEffect.h"

#include <algorithm>

namespace engine {

namespace {

ImageEffect::Blitter& CurrentBlitter() {
    static ImageEffect::Blitter blitter;
    return blitter;
}

}  // namespace

const std::vector<std::string>& ImageEffect::ShaderNames() {
    static const std::vector<std::string> names = {"Copy", "ColorGrade"};
    return names;
}

const std::shared_ptr<Material>& ImageEffect::material() {
    // A changed shader name gets a fresh material, so floats and offsets set on the old one are
    // lost, and a pointer kept from before no longer refers to the one in use.
    if (!material_ || material_->shader != shader) {
        material_ = std::make_shared<Material>();
        material_->shader = shader;
    }
    return material_;
}

void ImageEffect::OnRenderImage(const RenderImage& source, const RenderImage& destination) {
    Blit(source, destination, material().get());
}

bool ImageEffect::PixelGrade(ColorGrade&) { return false; }

bool ImageEffect::MaterialGrade(ColorGrade& grade) {
    const Material& m = *material();
    const Vector2 offset = m.mainTextureOffset();
    // With an offset each pixel would read its colour from another place, which a grade of single
    // pixels cannot express.
    if (shader != "ColorGrade" || offset.x != 0.0f || offset.y != 0.0f) return false;
    auto value = [&m](const char* name) { return m.HasFloat(name) ? m.GetFloat(name) : 1.0f; };
    grade.brightness = value("_Brightness");
    grade.contrast = value("_Contrast");
    grade.saturation = value("_Saturation");
    return true;
}

void ImageEffect::Blit(const RenderImage& source, const RenderImage& destination, const Material* material) {
    // An empty std::function tests false, so this does nothing when no blitter is installed.
    if (const Blitter& blit = CurrentBlitter()) blit(source, destination, material);
}

void ImageEffect::SetBlitter(Blitter blitter) { CurrentBlitter() = std::move(blitter); }

void ImageEffect::Validate(const ReadContext& ctx, const std::string& path) const {
    const auto& names = ShaderNames();
    // Reached from Reflect when reading, so a misspelt name stops the load with the field's path
    // in the message.
    if (std::find(names.begin(), names.end(), shader) == names.end())
        throw SerializationError(
            ctx.Describe(path + ".shader", "unknown image-effect shader '" + shader + "' (Copy or ColorGrade)"));
}

}  // namespace engine
