#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// What a camera renders besides its image, for its full-screen effects to read (flags, may be
/// combined). Depth (and DepthNormals, which includes it) gives the effects' source image a
/// depth texture: the view's depth buffer as a 24-bit texture, 0 at the near plane and 1 at the
/// far one (not linear in distance). No normals and no motion vectors are drawn: DepthNormals
/// adds nothing to Depth, and MotionVectors alone makes no texture. Without an image effect on
/// the camera the flags change nothing drawn; with one, a camera that renders a depth texture
/// draws its view without multisampling (a multisampled depth cannot be read as a texture).
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (static_cast<int>(mode) & static_cast<int>(flag)) != 0;
}

/// A perspective view from the object's pose: it looks along the transform's forward (+z) with
/// its up, ignoring the object's scale. Screen points are pixels of the engine's Screen with
/// (0, 0) at the bottom-left; the camera draws into `rect`, a viewport given as fractions of the
/// screen. Cameras draw in increasing `depth` (ties in creation order), each clearing its
/// viewport to `backgroundColor` first. Everything here is plain math over the transform and the
/// screen size, so it answers the same with or without a renderer.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    const char* TypeName() const override { return "Camera"; }

    /// Vertical field of view in degrees; files must give 1..179.
    float fieldOfView = 60.0f;
    /// On a viewport taller than wide, fieldOfView is the horizontal one instead (the shorter
    /// side's), so a portrait screen sees across what a landscape one sees from top to bottom
    /// rather than a narrow slice of it.
    bool fieldOfViewOnShorterSide = false;
    /// The vertical field of view the lens has at this width-over-height ratio (degrees).
    float VerticalFieldOfView(float aspectRatio) const;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Viewport in fractions of the screen: x, y of the bottom-left corner, width, height.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    /// Draw order: lower depths draw first, higher ones over them.
    float depth = 0.0f;
    /// Flags 0..7; see DepthTextureMode.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    /// Whether the camera's image effects get a depth texture (Depth or DepthNormals is set).
    bool rendersDepthTexture() const {
        return HasFlag(depthTextureMode, DepthTextureMode::Depth) ||
               HasFlag(depthTextureMode, DepthTextureMode::DepthNormals);
    }

    /// The first active and enabled camera tagged "MainCamera", else the first active and
    /// enabled camera, else null (creation order decides "first").
    static Camera* main();
    /// Every active and enabled camera, in draw order (depth, then creation order).
    static std::vector<Camera*> allCameras();

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the pixel viewport (1 when it is empty).
    float aspect() const;

    /// GL-style projection for this camera's lens and the given width-over-height ratio.
    Matrix4x4 projectionMatrix(float aspectRatio) const;
    /// Projection for the camera's own viewport aspect.
    Matrix4x4 projectionMatrix() const { return projectionMatrix(aspect()); }
    /// World to view space; view space looks down -z with +y up (so visible points have
    /// negative view z). Kept until the camera's world pose changes (same bits as afresh).
    Matrix4x4 worldToCameraMatrix() const;

    /// Pixel position of a world point; z is its distance in front of the camera along the
    /// view direction (negative behind it, where x and y are mirrored and not meaningful).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world, float aspectRatio) const;
    /// WorldToScreenPoint as if the camera stood at `position` turned by `rotation`.
    Vector3 WorldToScreenPointFrom(Vector3 world, Vector3 position, Quaternion rotation) const;
    /// Screen point (pixels, z = distance in front of the camera) back to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Ray from the near plane through the given pixel, pointing away from the camera.
    Ray ScreenPointToRay(Vector2 screen) const;

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView);
        v("fieldOfViewOnShorterSide", fieldOfViewOnShorterSide);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("rect", rect);
        v("backgroundColor", backgroundColor);
        v("depth", depth);
        v("depthTextureMode", depthTextureMode);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

private:
    void Validate(const ReadContext& ctx, const std::string& path) const;
    Vector3 ViewToScreenPoint(Vector3 view, float aspectRatio) const;
    struct Registry;
    Registry* registry_ = nullptr;
    // worldToCameraMatrix() of the pose it was last computed for
    mutable Vector3 viewPosition_;
    mutable Quaternion viewRotation_;
    mutable Matrix4x4 view_;
    mutable bool viewValid_ = false;
};

}  // namespace engine
