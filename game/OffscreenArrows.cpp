/*
 * Keeps one pointer and arrow pair per active bot and refreshes them after the frame's updates.
 * LateUpdate collects the active bots, drops pairs whose bot is no longer among them, lets Track
 * make the missing pairs, and then has Place move, turn, show or hide each arrow. Dropping comes
 * first so that Track compares against live entries only. The pointer gives a direction in the
 * world, the camera projects it to the screen, and EdgePlacement finds where it meets the inset
 * edge.
 */
#include "game/OffscreenArrows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "behaviours/OffscreenIndicator.h"
#include "core/GameManager.h"
#include "engine/math/Rect.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/SampleSceneManager.h"

namespace arena {

using namespace engine;

// Walks from the clamped start to the nearest border in the direction of travel. With size 800 x
// 600, margin 50, start (400, 300) and direction (0.6, 0.8), the right border is 350 / 0.6 = 583
// away and the upper one 250 / 0.8 = 312.5, so the result is (587.5, 550). On false, position and
// degrees are left unwritten.
bool OffscreenArrows::EdgePlacement(Vector2 size, float margin, Vector2 from, Vector2 direction, Vector2& position,
                                    float& degrees) {
    const Vector2 d = direction.normalized();
    if (d == Vector2::zero()) return false;
    // Half the size bounds both limits, so a margin too large for the screen collapses them to the
    // centre: size 80 and margin 48 give 40 and 40. Without this, low could exceed high, which
    // std::clamp does not allow.
    const float lowX = std::min(margin, size.x * 0.5f), highX = std::max(size.x - margin, size.x * 0.5f);
    const float lowY = std::min(margin, size.y * 0.5f), highY = std::max(size.y - margin, size.y * 0.5f);
    const Vector2 start(std::clamp(from.x, lowX, highX), std::clamp(from.y, lowY, highY));
    // A direction of non-zero length has at least one non-zero component, so this start value is
    // always replaced below. Distance and component share their sign in each case, which keeps t
    // from going negative.
    float t = std::numeric_limits<float>::max();
    if (d.x > 0) t = std::min(t, (highX - start.x) / d.x);
    if (d.x < 0) t = std::min(t, (lowX - start.x) / d.x);
    if (d.y > 0) t = std::min(t, (highY - start.y) / d.y);
    if (d.y < 0) t = std::min(t, (lowY - start.y) / d.y);
    position = start + d * t;
    degrees = Vector2::SignedAngle(Vector2::up(), d);
    return true;
}

int OffscreenArrows::shownCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.arrow && e.arrow->activeSelf();
    }));
}

void OffscreenArrows::LateUpdate() {
    SampleSceneManager* director = FindManager<SampleSceneManager>();
    GameObject* user = director ? director->userCharacter() : nullptr;
    if (user && !user->activeInHierarchy()) user = nullptr;
    rivals_.clear();
    if (director)
        for (const auto& bot : director->bots())
            if (GameObject* rival = bot.get(); rival && rival->activeInHierarchy()) rivals_.insert(rival);
    // rivals that left the match (knocked out, or a new match's list) lose their arrows
    for (Entry& e : entries_)
        if (!rivals_.count(e.rival.get())) Drop(e);
    // Drop empties the rival handle, and that is the mark by which finished entries are removed
    // here.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.rival; }),
                   entries_.end());
    if (director) Track(*director, user);
    const Camera* camera = Camera::main();
    for (Entry& e : entries_) Place(e, camera, user);
}

void OffscreenArrows::Track(SampleSceneManager& director, GameObject* user) {
    if (!PointerTemplate || !ArrowTemplate) return;
    tracked_.clear();
    for (const Entry& e : entries_) tracked_.insert(e.rival.get());
    // in the director's order, so the arrows are made in the same order every run
    for (const auto& bot : director.bots()) {
        GameObject* rival = bot.get();
        // Skips inactive bots and those that already have an entry; inserting into tracked_
        // straight away also covers a bot listed twice.
        if (!rival || !rivals_.count(rival) || tracked_.count(rival)) continue;
        tracked_.insert(rival);
        Entry entry;
        entry.rival = rival;
        GameObject* pointer = Instantiate(*PointerTemplate);
        entry.pointer = pointer->GetComponent<OffscreenIndicator>();
        entry.arrow = Instantiate(*ArrowTemplate, transform());
        // Hidden until Place has given it a position later in the same LateUpdate.
        entry.arrow->SetActive(false);
        entries_.push_back(entry);
        if (entry.pointer) {
            // The user may be null at this point; Place sets the owner again once there is one.
            entry.pointer->set_Owner(user);
            entry.pointer->set_Target(rival);
        }
    }
}

void OffscreenArrows::Place(Entry& entry, const Camera* camera, GameObject* user) {
    GameObject* arrow = entry.arrow.get();
    if (!arrow) return;
    OffscreenIndicator* pointer = entry.pointer.get();
    bool show = camera && user && pointer && entry.rival;
    if (show) {
        if (pointer->Owner() != user) pointer->set_Owner(user);
        const Rect view = camera->pixelRect();
        // Aims one unit above the bot's position. A point behind the camera can still have x and y
        // within the view, hence the test of z below.
        const Vector3 seen = camera->WorldToScreenPoint(entry.rival->transform()->position() + Vector3::up());
        const bool inView = seen.z > 0.0f && seen.x >= view.x && seen.x <= view.xMax() && seen.y >= view.y &&
                            seen.y <= view.yMax();
        const Vector3 origin = pointer->transform()->position();
        const Vector3 a = camera->WorldToScreenPoint(origin);
        // Two world points one forward step apart, once projected, give the pointer's direction on
        // the screen.
        const Vector3 b = camera->WorldToScreenPoint(origin + pointer->transform()->forward());
        Vector2 position;
        float degrees = 0.0f;
        // on a large screen the canvas draws the arrow larger than the margin: keep it whole,
        // whichever way it turns
        float margin = EdgeMargin;
        if (auto* rect = arrow->GetComponent<RectTransform>()) {
            const auto corners = rect->GetWorldCorners();
            // Opposite corners span the diagonal, and half of it is the arrow's reach at any
            // angle: 120 x 160 pixels give 100, which then replaces a margin of 48.
            margin = std::max(margin, 0.5f * (corners[2] - corners[0]).magnitude());
        }
        // Both projected points must lie in front of the camera for their difference to mean a
        // direction. EdgePlacement works relative to the view's corner, so view.x and view.y are
        // taken off here and added back below. If both points fall on the same pixel position, it
        // returns false and the arrow is hidden.
        show = !inView && a.z > 0.0f && b.z > 0.0f &&
               EdgePlacement({view.width, view.height}, margin, {a.x - view.x, a.y - view.y}, {b.x - a.x, b.y - a.y},
                             position, degrees);
        if (show) arrow->transform()->SetPositionAndRotation(Vector3(view.x + position.x, view.y + position.y, 0.0f),
                                                              Quaternion::Euler(0.0f, 0.0f, degrees));
    }
    if (arrow->activeSelf() != show) arrow->SetActive(show);
}

void OffscreenArrows::Drop(Entry& entry) {
    if (entry.pointer) Object::Destroy(entry.pointer->gameObject());
    if (entry.arrow) Object::Destroy(entry.arrow.get());
    entry.rival.reset();
}

// The pointers are instantiated without a parent, so they would not go away with this object's
// children and have to be destroyed explicitly.
void OffscreenArrows::OnDestroy() {
    for (Entry& e : entries_) Drop(e);
    entries_.clear();
}

}  // namespace arena
