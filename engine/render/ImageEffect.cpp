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
    if (!material_ || material_->shader != shader) {
        material_ = std::make_shared<Material>();
        material_->shader = shader;
    }
    return material_;
}

void ImageEffect::OnRenderImage(const RenderImage& source, const RenderImage& destination) {
    Blit(source, destination, material().get());
}

void ImageEffect::Blit(const RenderImage& source, const RenderImage& destination, const Material* material) {
    if (const Blitter& blit = CurrentBlitter()) blit(source, destination, material);
}

void ImageEffect::SetBlitter(Blitter blitter) { CurrentBlitter() = std::move(blitter); }

void ImageEffect::Validate(const ReadContext& ctx, const std::string& path) const {
    const auto& names = ShaderNames();
    if (std::find(names.begin(), names.end(), shader) == names.end())
        throw SerializationError(
            ctx.Describe(path + ".shader", "unknown image-effect shader '" + shader + "' (Copy or ColorGrade)"));
}

}  // namespace engine
