#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class GameObject;
class RectTransform;

/// The root of a tree of interface objects. A root canvas (no canvas above it) in a screen-space
/// mode owns its own pose: its world position is the screen centre and its scale the scale
/// factor, and its RectTransform spans the screen in canvas units (screen size / scale factor),
/// so positions below it are screen pixels in world space. It lays out its tree when enabled and
/// in every LateUpdate. A ScreenSpaceCamera root with a live `worldCamera` spans that camera's
/// viewport instead of the whole screen (scaled for the viewport's size) and is drawn, and hit,
/// below every overlay canvas: camera canvases by their camera's depth, then sortingOrder, then
/// the larger planeDistance further back. Without a camera it is an overlay canvas. A canvas adds
/// a RectTransform to its object when it has none.
class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    /// ConstantPixelSize uses constantScaleFactor; ScaleWithScreenSize compares the screen with
    /// referenceResolution as screenMatchMode says.
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    /// MatchWidthOrHeight matches the width (matchWidthOrHeight 0) or the height (1) or a
    /// log-space blend. Expand scales so the whole reference rectangle fits on the screen: the
    /// canvas is at least the reference in both directions, so a layout made for a landscape
    /// reference keeps every element on a portrait screen, which gains room along its long
    /// side. Shrink scales so the reference covers the screen: the canvas is at most the
    /// reference in both directions.
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    const char* TypeName() const override { return "Canvas"; }
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders draw above lower ones.
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// How far in front of its camera a ScreenSpaceCamera canvas stands (orders canvases of one
    /// camera and order); files must give a positive value.
    float planeDistance = 100.0f;

    /// The camera that draws a ScreenSpaceCamera canvas (a Camera), or null; set by code, such
    /// as a component that binds the canvas to the main camera.
    Behaviour* worldCamera() const { return worldCamera_.get(); }
    void set_worldCamera(Behaviour* camera) { worldCamera_ = Handle<Behaviour>(camera); }

    /// Where a camera draws: its viewport in screen pixels and its depth. The engine sets the
    /// function that answers it for a camera (none when the behaviour is not a live camera).
    struct CameraPlacement {
        Rect pixelRect;
        float depth = 0.0f;
    };
    using CameraPlacementFn = std::function<std::optional<CameraPlacement>(const Behaviour& camera)>;
    static void SetCameraPlacement(CameraPlacementFn placement);
    /// The placement of this root's camera when it is a ScreenSpaceCamera canvas drawn by a live
    /// camera; none otherwise.
    std::optional<CameraPlacement> cameraPlacement() const;
    /// Whether `a` is drawn before (below) `b`; both screen-space or world-space roots. Camera
    /// canvases first by camera depth, then everything by sortingOrder, then camera canvases of
    /// equal order by planeDistance (further first); ties keep the caller's order.
    static bool DrawsBelow(const Canvas& a, const Canvas& b);

    /// Screen pixels per canvas unit; a nested canvas answers its root's, a world-space root 1.
    float scaleFactor() const;
    bool isRootCanvas() const;
    /// The topmost canvas on this object or above it.
    const Canvas* rootCanvas() const;
    /// The nearest canvas on `object` or above it, or null (also for a null object).
    static Canvas* FindInParents(const GameObject* object);

    /// Places a screen-space root on the screen and lays out every RectTransform below.
    void LayoutNow();

    /// The active and enabled screen-space root canvases (overlay and camera modes) from the
    /// bottom to the top in DrawsBelow order, and of equal ones the one enabled earlier first.
    /// Hit testing follows this order.
    static std::vector<Canvas*> ScreenSpaceRootsInDrawOrder();

    template <class V>
    void Reflect(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("scaleMode", scaleMode);
        v("constantScaleFactor", constantScaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("screenMatchMode", screenMatchMode);
        v("planeDistance", planeDistance);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float OwnScaleFactor() const;
    /// The screen area a screen-space root spans: the camera's viewport or the whole screen.
    Rect ScreenArea() const;
    void Validate(const ReadContext& ctx, const std::string& path) const;

    Handle<Behaviour> worldCamera_;
};

}  // namespace engine
