/*
 * Scales each screen-space root canvas to the area it covers and lays out the tree below it.
 * OnEnable and LateUpdate both run LayoutNow, which poses the root from ScreenArea and
 * OwnScaleFactor and then hands rectangles down through LayoutBelow. Nested canvases return early
 * there and are placed as part of their root's tree. A shared list of enabled canvases feeds the
 * draw order, and the function given to SetCameraPlacement influences both that order and the
 * area.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/SerializationError.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// Active and enabled canvases in the order they were enabled; a canvas leaves on disable, which
// also runs when it is destroyed.
std::vector<Canvas*>& EnabledCanvases() {
    // Holds raw, non-owning pointers, so a canvas has to leave before its memory goes.
    static std::vector<Canvas*> canvases;
    return canvases;
}

// `nodeRect` is the node's rectangle as its children's parentRect() answers it; handing it down
// keeps each object from walking up to the canvas again for its parent's rectangle
void LayoutBelow(Transform* node, const Rect& nodeRect) {
    // The group arranges its node before the loop applies the children's layout. AnyExists spares
    // the component lookup on each node while there are no groups.
    if (VerticalLayoutGroup::AnyExists())
        if (auto* group = node->gameObject()->GetComponent<VerticalLayoutGroup>()) group->Arrange();
    for (Transform* child : node->children()) {
        RectTransform* rt = child->gameObject()->GetComponent<RectTransform>();
        // A child without a RectTransform passes an empty rectangle on, so whatever lies below it
        // is laid out against zero size.
        LayoutBelow(child, rt ? rt->ApplyLayoutIn(nodeRect) : Rect());
    }
}

Canvas::CameraPlacementFn& Placement() {
    static Canvas::CameraPlacementFn placement;
    return placement;
}

}  // namespace

// Passing an empty function makes cameraPlacement() answer none, and camera canvases then act as
// overlays.
void Canvas::SetCameraPlacement(CameraPlacementFn placement) {
    Placement() = std::move(placement);
}

std::optional<Canvas::CameraPlacement> Canvas::cameraPlacement() const {
    if (renderMode != RenderMode::ScreenSpaceCamera || !isRootCanvas()) return std::nullopt;
    const Behaviour* camera = worldCamera_.get();
    if (!camera || !camera->isActiveAndEnabled() || !Placement()) return std::nullopt;
    return Placement()(*camera);
}

Rect Canvas::ScreenArea() const {
    // A viewport under one pixel on either side falls back to the whole screen, which keeps the
    // scale factor away from zero. The canvas still sorts as a camera canvas, since DrawsBelow
    // asks cameraPlacement() directly.
    if (const std::optional<CameraPlacement> p = cameraPlacement(); p && p->pixelRect.width >= 1.0f &&
                                                                     p->pixelRect.height >= 1.0f)
        return p->pixelRect;
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::DrawsBelow(const Canvas& a, const Canvas& b) {
    const std::optional<CameraPlacement> ca = a.cameraPlacement(), cb = b.cameraPlacement();
    // Having a camera outranks sortingOrder: a camera canvas of order 10 still lies below an
    // overlay of order 0.
    if (ca.has_value() != cb.has_value()) return ca.has_value();
    if (ca && ca->depth != cb->depth) return ca->depth < cb->depth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (ca && a.planeDistance != b.planeDistance) return a.planeDistance > b.planeDistance;
    // Equal canvases must answer false both ways, as the sort needs a strict ordering.
    return false;
}

Canvas* Canvas::FindInParents(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

const Canvas* Canvas::rootCanvas() const {
    // Keeps overwriting the result up to the top of the hierarchy, so the highest canvas wins, not
    // the nearest. Whether that canvas is enabled is not checked.
    const Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::OwnScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    float s = constantScaleFactor;
    if (scaleMode == ScaleMode::ScaleWithScreenSize) {
        const Rect area = ScreenArea();
        // For a 1600x900 area and an 800x600 reference the ratios are 2 and 1.5. Expand takes 1.5,
        // a canvas about 1067x600 units; Shrink takes 2, a canvas of 800x450.
        const float byWidth = area.width / referenceResolution.x;
        const float byHeight = area.height / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                s = std::min(byWidth, byHeight);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(byWidth, byHeight);
                break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float logWidth = std::log2(byWidth);
                const float logHeight = std::log2(byHeight);
                // Blending logarithms gives a geometric mean: ratios 4 and 1 at 0.5 become 2,
                // where a plain average would give 2.5.
                s = std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
                break;
            }
        }
    }
    // settings changed by code to nonsense must not divide the layout by zero
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

float Canvas::scaleFactor() const {
    return rootCanvas()->OwnScaleFactor();
}

void Canvas::LayoutNow() {
    if (!isRootCanvas()) return;
    Transform* t = transform();
    RectTransform* rt = GetComponent<RectTransform>();
    if (renderMode != RenderMode::WorldSpace && rt) {
        const float s = OwnScaleFactor();
        const Rect area = ScreenArea();
        const float w = area.width;
        const float h = area.height;
        t->SetPositionAndRotation(Vector3(area.x + w * 0.5f, area.y + h * 0.5f, 0.0f), Quaternion::identity());
        // The parent's world scale is divided out so that the canvas ends up at scale s: with s =
        // 3 under a parent scaled by 2, the local scale is 1.5. A parent axis near zero counts as
        // 1 to avoid dividing by zero.
        Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
        auto inv = [](float f) { return std::fabs(f) > 1e-12f ? 1.0f / f : 1.0f; };
        t->set_localScale(
            Vector3(s * inv(parentScale.x), s * inv(parentScale.y), s * inv(parentScale.z)));
        // With both anchors on one point, sizeDelta is the full size. A 1920x1080 area at s = 2
        // gives 960x540 units, centred on the position set above by the middle pivot.
        rt->anchorMin = Vector2::zero();
        rt->anchorMax = Vector2::zero();
        rt->pivot = Vector2(0.5f, 0.5f);
        rt->sizeDelta = Vector2(w / s, h / s);
        rt->SyncFromTransform();
    }
    // World-space roots come straight here, keeping the pose and size they were given.
    LayoutBelow(t, rt ? rt->rect() : Rect());
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& all = EnabledCanvases();
    // The search keeps a canvas from being listed, and so drawn or hit, twice.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    LayoutNow();
}

Canvas::~Canvas() {
    // also when an object is deleted without its disable step (engine shutdown)
    OnDisable();
}

void Canvas::OnDisable() {
    auto& all = EnabledCanvases();
    // Erasing does nothing when the canvas is not listed, so the destructor can call this after a
    // normal disable.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Canvas*> Canvas::ScreenSpaceRootsInDrawOrder() {
    std::vector<Canvas*> roots;
    // Mode and root status are tested on each call, so a canvas that was reparented or switched to
    // another mode is sorted correctly without being enabled again.
    for (Canvas* c : EnabledCanvases())
        if (!c->IsDestroyed() && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas())
            roots.push_back(c);
    // The sort must be stable: ties then keep the list's order, earliest enabled first.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return DrawsBelow(*a, *b); });
    return roots;
}

void Canvas::LateUpdate() {
    LayoutNow();
}

void Canvas::Validate(const ReadContext& ctx, const std::string& path) const {
    // Throws, so only the first bad field is reported.
    auto fail = [&](const char* field, const std::string& problem) {
        throw SerializationError(ctx.Describe(path + "." + field, problem));
    };
    // The enum is checked as a number because a file may hold one that matches no enumerator.
    const int mode = static_cast<int>(renderMode);
    if (mode < 0 || mode > 2)
        fail("renderMode",
             "expected 0 (ScreenSpaceOverlay), 1 (ScreenSpaceCamera) or 2 (WorldSpace)");
    const int scale = static_cast<int>(scaleMode);
    if (scale < 0 || scale > 1)
        fail("scaleMode", "expected 0 (ConstantPixelSize) or 1 (ScaleWithScreenSize)");
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
    // the range checks below do the same.
    if (!(constantScaleFactor > 0.0f)) fail("constantScaleFactor", "must be positive");
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        fail("referenceResolution", "both sides must be positive");
    if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f))
        fail("matchWidthOrHeight", "must lie in 0..1");
    const int match = static_cast<int>(screenMatchMode);
    if (match < 0 || match > 2)
        fail("screenMatchMode", "expected 0 (MatchWidthOrHeight), 1 (Expand) or 2 (Shrink)");
    if (!(planeDistance > 0.0f) || !std::isfinite(planeDistance)) fail("planeDistance", "must be positive");
}

}  // namespace engine
