/*
 * Finds the graphics under a screen point and turns the primary button's state into calls on a
 * Button. Hits are gathered per canvas in drawing order and read from the back, so the last drawn
 * wins. Update keeps the pressed button in pressed_ from press to release, and ButtonOf maps each
 * hit graphic to the button that answers for it. The hit tests are static and use no instance
 * state; g_current only tells whether an event system exists.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

EventSystem* g_current = nullptr;

bool Contains(const Graphic& graphic, Vector2 point) {
    const RectTransform* rt = graphic.GetComponent<RectTransform>();
    if (!rt) return false;
    // Testing in the object's own space lets a rotated or scaled rectangle work. With size 100x100
    // and a centred pivot, local x must fall within about -50 to 50.
    const Vector3 local = graphic.transform()->InverseTransformPoint(Vector3(point.x, point.y, 0.0f));
    return rt->rect().Contains(Vector2(local.x, local.y));
}

/// Appends the hit graphics of the tree below `node` in drawing order (pre-order).
void CollectHits(const Transform* node, Vector2 point, std::vector<Graphic*>& out) {
    const GameObject* go = node->gameObject();
    // An inactive object ends the walk for its whole subtree, whereas a graphic skipped below
    // still has its children visited.
    if (!go->activeInHierarchy()) return;
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->IsDestroyed() || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // The rectangle goes first, so the walk up through the groups runs only for graphics under
        // the point.
        if (!Contains(*g, point) || !CanvasGroup::EffectiveBlocksRaycasts(go)) continue;
        out.push_back(g);
    }
    for (const Transform* child : node->children()) CollectHits(child, point, out);
}

/// The nearest active and enabled button on `graphic`'s object or above it.
Button* ButtonOf(const Graphic* graphic) {
    // Disabled buttons are passed over and the search goes on upwards, but a non-interactable one
    // is returned, which lets Update drop the press there.
    for (const Transform* t = graphic ? graphic->transform() : nullptr; t; t = t->parent())
        for (Button* b : t->gameObject()->GetComponents<Button>())
            if (!b->IsDestroyed() && b->isActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
    g_current = this;
}

EventSystem::~EventSystem() {
    // A newer instance may have taken the slot; it must stay registered.
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() {
    return g_current;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<Graphic*> hits;
    const std::vector<Canvas*> canvases = Canvas::ScreenSpaceRootsInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> inCanvas;
        CollectHits((*it)->transform(), screenPosition, inCanvas);
        // Both orders are reversed: canvas A drawing a1, a2 and then B drawing b1, b2 gives b2,
        // b1, a2, a1.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 screenPosition) {
    const std::vector<Canvas*> canvases = Canvas::ScreenSpaceRootsInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> inCanvas;
        CollectHits((*it)->transform(), screenPosition, inCanvas);
        if (!inCanvas.empty()) return inCanvas.back();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUIElement(const GameObject* except) {
    if (!current()) return false;
    const Vector3 p = Input::mousePosition();
    return IsPointerOverUIElement(Vector2(p.x, p.y), except);
}

bool EventSystem::IsPointerOverUIElement(Vector2 screenPosition, const GameObject* except) {
    const Graphic* hit = Raycast(screenPosition);
    if (!hit) return false;
    // Only the top-most hit is compared, so a hit at or below `except` answers false even if other
    // elements lie beneath it.
    if (except)
        for (const Transform* t = hit->transform(); t; t = t->parent())
            if (t->gameObject() == except) return false;
    return true;
}

void EventSystem::Update() {
    const Vector3 p3 = Input::mousePosition();
    const Vector2 p(p3.x, p3.y);
    if (Input::GetMouseButtonDown(0)) {
        // a press whose release was never seen (the source changed) ends without a click
        if (Button* stale = pressed_.get()) {
            // Cleared before the callback, so pressedButton() is already null while the button
            // reacts.
            pressed_.reset();
            stale->OnPointerUp(false);
        }
        Button* button = ButtonOf(Raycast(p));
        if (button && button->IsInteractable()) {
            pressed_ = Handle<Button>(button);
            button->OnPointerDown();
        }
    } else if (Input::GetMouseButton(0)) {
        // Sliding off reports false but keeps pressed_, so coming back before the release still
        // clicks.
        if (Button* button = pressed_.get()) button->OnPointerHover(ButtonOf(Raycast(p)) == button);
    }
    // Not an else branch: a press and release within one frame must run both steps.
    if (Input::GetMouseButtonUp(0)) {
        if (Button* button = pressed_.get()) {
            pressed_.reset();
            button->OnPointerUp(ButtonOf(Raycast(p)) == button);
        }
    }
}

}  // namespace engine
