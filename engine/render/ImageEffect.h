#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/ColorGrade.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// One image of a camera's effect chain: a rectangle of a device target (none: the window).
/// `color` (and `depth`, when the camera asks for a depth texture) are the textures an effect
/// samples; the output image has none, as it is only drawn into.
struct RenderImage {
    RenderTargetHandle target;
    int viewport[4] = {0, 0, 0, 0};  ///< x, y from the bottom left, width, height in pixels
    TextureHandle color;
    TextureHandle depth;
    int width() const { return viewport[2]; }
    int height() const { return viewport[3]; }
};

/// The base of full-screen image effects. An enabled effect on an active camera's object makes
/// that camera draw its view into an off-screen image first; after the view is drawn, the
/// renderer calls OnRenderImage of each such effect in component order, the first with the view
/// as `source`, each next one with the image the one before drew, the last with the camera's
/// rectangle of the frame as `destination`. Name labels and canvases are drawn afterwards, over
/// the result. Runs in rendered frames only (never headless), on the main thread.
///
/// `shader` (on the template) names the full-screen shader the effect's material is built with:
/// "Copy" (the image unchanged) or "ColorGrade" (see Shaders::ColorGrade); any other name is a
/// load error. The material's floats reach that shader as uniforms of the same names, its
/// "_MainTex" offset shifts where the source is read.
class ImageEffect : public Behaviour {
public:
    const char* TypeName() const override { return "ImageEffect"; }

    std::string shader = "Copy";

    /// The effect's own material, made on first use with `shader`; the same object afterwards
    /// (a later change of `shader` rebuilds it).
    const std::shared_ptr<Material>& material();

    /// Draws the effect of `source` into `destination`; the base copies it through material().
    virtual void OnRenderImage(const RenderImage& source, const RenderImage& destination);

    /// When the whole effect is a colour grade of each pixel on its own, sets `grade` and says
    /// true. A camera whose only effect this is then has its world drawn graded (ColorGrade),
    /// with no image of its own and no full-screen pass, and OnRenderImage is not called. The
    /// base says false: only an effect that knows what its OnRenderImage draws may say true.
    virtual bool PixelGrade(ColorGrade& grade);

    /// Draws `source`'s colour over the whole of `destination` through `material`'s shader (null:
    /// a plain copy), binding the colour as "_MainTex" and a depth texture, if any, as
    /// "_CameraDepthTexture". Only inside OnRenderImage does it draw; elsewhere it does nothing.
    static void Blit(const RenderImage& source, const RenderImage& destination, const Material* material);

    /// The shader names an effect may give.
    static const std::vector<std::string>& ShaderNames();

    /// What Blit draws with while the renderer runs an effect chain (SceneRenderer sets and
    /// clears it around the calls).
    using Blitter = std::function<void(const RenderImage&, const RenderImage&, const Material*)>;
    static void SetBlitter(Blitter blitter);

    template <class V>
    void Reflect(V& v) {
        v("shader", shader);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    /// What Blit through material() draws, as a grade, when that is one: a "ColorGrade" shader
    /// whose "_MainTex" offset is zero, with the material's three floats (1 where unset).
    bool MaterialGrade(ColorGrade& grade);

private:
    void Validate(const ReadContext& ctx, const std::string& path) const;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
