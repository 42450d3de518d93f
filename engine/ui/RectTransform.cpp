/*
 * Computes rectangles from anchors and keeps anchoredPosition_ and the Transform's local position
 * in agreement. synced_ holds the local position last matched, so a difference means the Transform
 * was moved directly. pendingAnchored_ reverses the direction: a set value waits to be written by
 * ApplyLayoutIn.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

Rect RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    if (!parent) return {};
    const RectTransform* p = parent->gameObject()->GetComponent<RectTransform>();
    return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
    return RectIn(parentRect());
}

Rect RectTransform::RectIn(const Rect& pr) const {
    // A parent 800 wide with anchors 0.25 to 0.75 and sizeDelta.x 20 gives 800 * 0.5 + 20 = 420; a
    // pivot of 0.5 puts the left edge at -210.
    const float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    const float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return Vector2(pr.x + pr.width * ax, pr.y + pr.height * ay);
}

void RectTransform::Sync(const Rect* parentRect) const {
    // The pending value is newer than the Transform; reading the position now would overwrite it.
    if (pendingAnchored_) return;
    const Vector3 local = transform()->localPosition();
    // exact comparison: the approximate vector equality would swallow slow moves
    if (synced_ && synced_->x == local.x && synced_->y == local.y && synced_->z == local.z) return;
    anchoredPosition_ =
        Vector2(local.x, local.y) - AnchorReference(parentRect ? *parentRect : this->parentRect());
    synced_ = local;
}

void RectTransform::SyncFromTransform() {
    // Both resets are needed: a pending flag or an unchanged position would make Sync return
    // early.
    pendingAnchored_ = false;
    synced_.reset();
    Sync(nullptr);
}

Vector2 RectTransform::anchoredPosition() const {
    Sync(nullptr);
    return anchoredPosition_;
}

void RectTransform::set_anchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    pendingAnchored_ = true;
    ApplyLayout();
}

void RectTransform::ApplyLayout() {
    ApplyLayoutIn(parentRect());
}

Rect RectTransform::ApplyLayoutIn(const Rect& pr) {
    // Must precede the write below, which would otherwise discard a direct move made since the
    // last pass.
    Sync(&pr);
    Vector3 local = transform()->localPosition();
    const Vector2 ref = AnchorReference(pr);
    local.x = ref.x + anchoredPosition_.x;
    local.y = ref.y + anchoredPosition_.y;
    transform()->set_localPosition(local);
    // Recording the written position keeps the next Sync from taking this write for a move.
    synced_ = local;
    pendingAnchored_ = false;
    return RectIn(pr);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint(Vector3(r.x, r.y, 0)), t->TransformPoint(Vector3(r.x, r.yMax(), 0)),
            t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0)),
            t->TransformPoint(Vector3(r.xMax(), r.y, 0))};
}

void RectTransform::Awake() {
    ApplyLayout();
}

}  // namespace engine
