#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/Character.h"
#include "game/GameStaticDataContainer.h"
#include "game/Joystick.h"
#include "game/Layers.h"
#include "game/Part.h"
#include "game/SampleSceneManager.h"
#include "game/UserController.h"
#include "ui/UiManager.h"

namespace arena {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

/// Whether the main camera frames the point (everything counts without a camera). The framing is
/// the rig's plain one, before the scene's cameras keep clear of the walls or tilt to a stack's
/// top: those change the picture, not the autopilot's choices, so its matches stay the same.
bool OnScreen(Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return true;
    const engine::CameraBrain* brain = camera->GetComponent<engine::CameraBrain>();
    const Vector3 p = brain ? brain->UnadjustedWorldToScreenPoint(world) : camera->WorldToScreenPoint(world);
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(engine::Screen::width()) &&
           p.y <= static_cast<float>(engine::Screen::height());
}

/// The button a person would press on the topmost window: its continue button, else its close button.
engine::Button* ScreenButton(GameObject* window) {
    engine::Button* close = nullptr;
    for (engine::Button* button : window->GetComponentsInChildren<engine::Button>()) {
        if (!button->IsInteractable()) continue;
        const std::string& name = button->gameObject()->name();
        if (name == "ContinueButton") return button;
        if (name == "CloseButton" && !close) close = button;
    }
    return close;
}

/// World units a character covers per frame, roughly: how far ahead of a fleeing one to aim.
constexpr float kLeadPerFrameReach = 0.1f;
constexpr float kMaxLeadFrames = 60.0f;

/// The heading bent away from a wall that is close ahead; never zero.
Vector3 BendFromWalls(Vector3 at, Vector3 heading) {
    if (auto* data = FindManager<GameStaticDataContainer>()) {
        const float hx = data->GameParams.LevelSize.x * 0.5f, hz = data->GameParams.LevelSize.y * 0.5f;
        const float margin = 4.0f;
        Vector3 push;
        if (at.x > hx - margin) push.x -= 1.0f;
        if (at.x < -hx + margin) push.x += 1.0f;
        if (at.z > hz - margin) push.z -= 1.0f;
        if (at.z < -hz + margin) push.z += 1.0f;
        if (push.sqrMagnitude() > 0.0f) heading = (heading + push).normalized();
    }
    if (heading.sqrMagnitude() < 1e-8f) heading = Vector3::forward();
    return heading;
}

/// Half the arena's extents (x, z); the usual arena without design data.
Vector2 ArenaHalfSize() {
    if (auto* data = FindManager<GameStaticDataContainer>())
        return Vector2(data->GameParams.LevelSize.x * 0.5f, data->GameParams.LevelSize.y * 0.5f);
    return Vector2(50.0f, 50.0f);
}

Vector3 Rotated(Vector3 v, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return Vector3(v.x * c - v.z * s, 0.0f, v.x * s + v.z * c);
}


/// Every loose part the main camera shows, flat.
std::vector<Vector3> VisibleParts() {
    std::vector<Vector3> parts;
    for (engine::Behaviour* b : engine::Engine::Get().world().behaviours()) {
        if (b->gameObject()->layer() != Layers::PART) continue;
        auto* p = dynamic_cast<Part*>(b);
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        const Vector3 pos = p->transform()->position();
        if (OnScreen(pos)) parts.push_back(Flat(pos));
    }
    return parts;
}

}  // namespace

/// A visible rival at the last look.
struct Autopilot::Rival {
    uint64_t id = 0;
    Vector3 position;
    /// World units per frame since the previous look (zero when first seen).
    Vector3 velocity;
    int power = 0;
};

std::vector<Autopilot::Rival> Autopilot::SeenRivals() const {
    std::vector<Rival> rivals;
    auto* director = FindManager<SampleSceneManager>();
    if (!director) return rivals;
    for (const auto& bot : director->bots()) {
        if (!bot || !bot->activeInHierarchy()) continue;
        auto* other = bot->GetComponent<Character>();
        if (!other) continue;
        const Vector3 p = bot->transform()->position();
        if (!OnScreen(p)) continue;
        Rival rival{bot->GetInstanceID(), Flat(p), Vector3(), other->Power()};
        auto seen = lastSeen_.find(rival.id);
        if (seen != lastSeen_.end() && seen->second.tick < ticks_)
            rival.velocity = (rival.position - seen->second.position) *
                             (1.0f / static_cast<float>(ticks_ - seen->second.tick));
        rivals.push_back(rival);
    }
    return rivals;
}

int Autopilot::DecideFrames() const {
    switch (skill_) {
        case PlayerSkill::Novice: return NOVICE_DECIDE_FRAMES;
        case PlayerSkill::Expert: return EXPERT_DECIDE_FRAMES;
        case PlayerSkill::Average: break;
    }
    return DECIDE_FRAMES;
}

float Autopilot::TurnDegrees() const {
    // the novice holds a heading roughly; the others re-aim at the same threshold
    return skill_ == PlayerSkill::Novice ? 2.0f * TURN_DEGREES : TURN_DEGREES;
}

void Autopilot::Tick() {
    ++ticks_;
    if (gesture_ == Gesture::ButtonDown) {
        // the click: lift where the press went down
        pointer_.Release();
        gesture_ = Gesture::None;
        ++buttonPresses_;
        return;
    }
    if (PressScreenButton()) return;

    auto* director = FindManager<SampleSceneManager>();
    GameObject* user = director ? director->userCharacter() : nullptr;
    auto* controller = user && user->activeInHierarchy() ? user->GetComponent<UserController>() : nullptr;
    if (!controller || !controller->enabled()) {
        Lift();
        return;
    }
    Steer(user);
}

bool Autopilot::PressScreenButton() {
    auto* ui = FindManager<UiManager>();
    std::vector<GameObject*> windows = ui ? ui->windows() : std::vector<GameObject*>{};
    engine::Button* button = nullptr;
    if (!windows.empty()) {
        GameObject* top = windows.back();
        if (seenWindow_.get() != top) {
            seenWindow_ = engine::Handle<GameObject>(top);
            seenSince_ = ticks_;
        }
        button = ScreenButton(top);
    } else {
        seenWindow_ = engine::Handle<GameObject>();
    }
    if (!button) return false;
    // a screen with a button is up: the stick is let go first, and the screen is read a moment
    if (gesture_ != Gesture::None) {
        Lift();
        return true;
    }
    if (ticks_ - seenSince_ < static_cast<uint64_t>(SETTLE_FRAMES)) return true;
    auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    pointer_.Press(centre.x, centre.y);
    gesture_ = Gesture::ButtonDown;
    // a press that does not close the screen is tried again after another look
    seenSince_ = ticks_;
    return true;
}

void Autopilot::Lift() {
    if (gesture_ == Gesture::StickDown || gesture_ == Gesture::StickHeld || gesture_ == Gesture::ButtonDown)
        pointer_.Release();
    gesture_ = Gesture::None;
}

void Autopilot::Steer(GameObject* user) {
    if (ticks_ % static_cast<uint64_t>(DecideFrames()) == 0 || wantedHeading_.sqrMagnitude() < 1e-8f)
        wantedHeading_ = ChooseHeading(user);
    switch (gesture_) {
        case Gesture::None: {
            auto* controller = user->GetComponent<UserController>();
            GameObject* stick = controller->Joystick ? controller->Joystick->gameObject() : nullptr;
            if (!stick || !FindFreeSpot(stick, anchor_)) return;
            pointer_.Press(anchor_.x, anchor_.y);
            gesture_ = Gesture::StickDown;
            return;
        }
        case Gesture::StickDown: {
            const Vector3 h = wantedHeading_.normalized();
            pointer_.MoveTo(anchor_.x + h.x * DRAG_PIXELS, anchor_.y + h.z * DRAG_PIXELS);
            heldHeading_ = h;
            gesture_ = Gesture::StickHeld;
            return;
        }
        case Gesture::StickHeld:
            // the stick's base may have trailed the finger, so a new heading is a new drag
            if (Vector3::Angle(wantedHeading_, heldHeading_) > TurnDegrees()) Lift();
            return;
        case Gesture::ButtonDown:
            return;
    }
}

Vector3 Autopilot::PatrolPoint() const {
    float hx = 25.0f, hz = 25.0f;
    if (auto* data = FindManager<GameStaticDataContainer>()) {
        hx = data->GameParams.LevelSize.x * 0.3f;
        hz = data->GameParams.LevelSize.y * 0.3f;
    }
    const float xs[] = {hx, hx, -hx, -hx};
    const float zs[] = {hz, -hz, -hz, hz};
    return Vector3(xs[patrol_ % 4], 0.0f, zs[patrol_ % 4]);
}

Vector3 Autopilot::PatrolPoint(float reach) const {
    const Vector2 half = ArenaHalfSize();
    const float hx = half.x * reach, hz = half.y * reach;
    const float xs[] = {hx, hx, -hx, -hx};
    const float zs[] = {hz, -hz, -hz, hz};
    return Vector3(xs[patrol_ % 4], 0.0f, zs[patrol_ % 4]);
}

bool Autopilot::FindFreeSpot(GameObject* joystick, Vector2& spot) const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // the lower middle first, where a thumb rests, then a coarse sweep of the screen
    const float fx[] = {0.5f, 0.3f, 0.7f, 0.5f, 0.2f, 0.8f};
    const float fy[] = {0.3f, 0.3f, 0.3f, 0.5f, 0.6f, 0.6f};
    for (int i = 0; i < 6; ++i) {
        Vector2 p(w * fx[i], h * fy[i]);
        if (!engine::EventSystem::IsPointerOverUIElement(p, joystick)) {
            spot = p;
            return true;
        }
    }
    return false;
}

Vector3 Autopilot::ChooseHeading(GameObject* user) {
    if (skill_ == PlayerSkill::Novice) return ChooseHeadingNovice(user);
    if (skill_ == PlayerSkill::Expert) return ChooseHeadingExpert(user);
    auto* me = user->GetComponent<Character>();
    const Vector3 at = Flat(user->transform()->position());
    const int power = me ? me->Power() : 0;

    std::vector<std::pair<uint64_t, Vector3>> seenNow;
    Vector3 flee;
    float preyDistance = std::numeric_limits<float>::max();
    Vector3 prey;
    for (const Rival& r : SeenRivals()) {
        seenNow.push_back({r.id, r.position});
        const Vector3 to = r.position - at;
        const float d = to.magnitude();
        // equals pass each other unharmed, so only the stronger are fled from
        if (r.power > power) {
            if (d < DANGER_DISTANCE && d > 1e-4f) flee = flee - to * (1.0f / (d * d));
        } else if (r.power < power && d < preyDistance) {
            preyDistance = d;
            // aim where it is going: its motion since the last look, carried over the gap
            prey = to + r.velocity * std::min(d / kLeadPerFrameReach, kMaxLeadFrames);
        }
    }

    float partDistance = std::numeric_limits<float>::max();
    Vector3 part;
    for (engine::Behaviour* b : engine::Engine::Get().world().behaviours()) {
        // the layer test first: it is cheap and leaves out every behaviour but the loose parts'
        if (b->gameObject()->layer() != Layers::PART) continue;
        auto* p = dynamic_cast<Part*>(b);
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        const Vector3 pos = p->transform()->position();
        if (!OnScreen(pos)) continue;
        const Vector3 to = Flat(pos) - at;
        const float d = to.magnitude();
        if (d < partDistance) {
            partDistance = d;
            part = to;
        }
    }

    lastSeen_.clear();
    for (const auto& [id, position] : seenNow) lastSeen_[id] = Sighting{position, ticks_};

    Vector3 heading;
    if (flee.sqrMagnitude() > 0.0f) heading = flee.normalized();
    else if (preyDistance < std::numeric_limits<float>::max() && (preyDistance < partDistance || power > 0))
        heading = prey.normalized();
    else if (partDistance < std::numeric_limits<float>::max())
        heading = part.normalized();
    else {
        // nothing in sight: look around the arena, one quarter after another
        Vector3 waypoint = PatrolPoint();
        if ((waypoint - at).magnitude() < 5.0f) {
            ++patrol_;
            waypoint = PatrolPoint();
        }
        heading = (waypoint - at).normalized();
    }

    return BendFromWalls(at, heading);
}

Vector3 Autopilot::ChooseHeadingNovice(GameObject* user) {
    auto* me = user->GetComponent<Character>();
    const Vector3 at = Flat(user->transform()->position());
    const int power = me ? me->Power() : 0;
    Vector3 flee;
    float preyDistance = NOVICE_REACH;
    Vector3 prey;
    for (const Rival& r : SeenRivals()) {
        const Vector3 to = r.position - at;
        const float d = to.magnitude();
        if (r.power > power) {
            if (d < NOVICE_DANGER_DISTANCE && d > 1e-4f) flee = flee - to * (1.0f / (d * d));
        } else if (r.power < power && d < preyDistance) {
            // straight at where it stands: no lead
            preyDistance = d;
            prey = to;
        }
    }
    float partDistance = NOVICE_REACH;
    Vector3 part;
    for (const Vector3& p : VisibleParts()) {
        const float d = (p - at).magnitude();
        if (d < partDistance) {
            partDistance = d;
            part = p - at;
        }
    }
    Vector3 heading;
    if (flee.sqrMagnitude() > 0.0f) heading = flee.normalized();
    else if (preyDistance < NOVICE_REACH && preyDistance < partDistance) heading = prey.normalized();
    else if (partDistance < NOVICE_REACH) heading = part.normalized();
    else {
        Vector3 waypoint = PatrolPoint();
        if ((waypoint - at).magnitude() < 5.0f) {
            ++patrol_;
            waypoint = PatrolPoint();
        }
        heading = (waypoint - at).normalized();
    }
    // the wandering: a slow sway off the heading, from the frame count alone
    const float sway = NOVICE_SWAY_DEGREES * std::sin(static_cast<float>(ticks_) * 0.013f) *
                       std::cos(static_cast<float>(ticks_) * 0.0071f);
    return BendFromWalls(at, Rotated(heading, sway));
}

Vector3 Autopilot::ChooseHeadingExpert(GameObject* user) {
    auto* me = user->GetComponent<Character>();
    const Vector3 at = Flat(user->transform()->position());
    const int power = me ? me->Power() : 0;
    const Vector2 half = ArenaHalfSize();

    // wedged (in a corner, against a part it cannot reach): out towards the middle for a while
    if (ticks_ >= stuckCheckTick_ + static_cast<uint64_t>(EXPERT_STUCK_FRAMES)) {
        if ((at - stuckCheckAt_).magnitude() < 2.0f) unstickUntil_ = ticks_ + static_cast<uint64_t>(EXPERT_STUCK_FRAMES);
        stuckCheckAt_ = at;
        stuckCheckTick_ = ticks_;
    }
    if (ticks_ < unstickUntil_ && at.magnitude() > 1.0f) return (at * -1.0f).normalized();

    const std::vector<Rival> rivals = SeenRivals();
    lastSeen_.clear();
    for (const Rival& r : rivals) lastSeen_[r.id] = Sighting{r.position, ticks_};
    // weaker rivals are remembered where last seen; one seen again stronger, one looked for and
    // not found there, and an old sighting are forgotten
    for (const Rival& r : rivals) {
        if (r.power < power) preyMemory_[r.id] = Sighting{r.position, ticks_};
        else preyMemory_.erase(r.id);
    }
    for (auto it = preyMemory_.begin(); it != preyMemory_.end();) {
        const bool inSight = lastSeen_.count(it->first) != 0;
        const bool stale = ticks_ - it->second.tick > static_cast<uint64_t>(EXPERT_MEMORY_FRAMES);
        const bool searched = !inSight && (it->second.position - at).magnitude() < 5.0f;
        it = stale || searched ? preyMemory_.erase(it) : std::next(it);
    }

    // the stronger ones: run from the close ones, keep clear of what they are near
    Vector3 flee;
    auto nearStronger = [&](Vector3 point) {
        for (const Rival& r : rivals)
            if (r.power > power && (r.position - point).magnitude() < EXPERT_KEEP_CLEAR) return true;
        return false;
    };
    for (const Rival& r : rivals) {
        if (r.power <= power) continue;
        // where it will be shortly counts, so one coming this way is fled from sooner
        const Vector3 to = r.position + r.velocity * 10.0f - at;
        const float d = to.magnitude();
        if (d < EXPERT_DANGER_DISTANCE && d > 1e-4f) flee = flee - to * (1.0f / (d * d));
    }
    if (flee.sqrMagnitude() > 0.0f) {
        Vector3 heading = flee.normalized();
        // slide along a wall rather than into the corner it makes with the chaser
        const float margin = 6.0f;
        if ((at.x > half.x - margin && heading.x > 0.0f) || (at.x < -half.x + margin && heading.x < 0.0f))
            heading = Vector3(0.0f, 0.0f, heading.z >= 0.0f ? 1.0f : -1.0f);
        if ((at.z > half.y - margin && heading.z > 0.0f) || (at.z < -half.y + margin && heading.z < 0.0f))
            heading = Vector3(heading.x >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
        return BendFromWalls(at, heading);
    }

    // the user's own reach per frame, to meet a fleeing rival where their paths cross
    const float reach = std::max(1e-3f, (me ? me->speed : 8.0f) * std::max(engine::Time::deltaTime(), 1e-3f));
    float bestTime = std::numeric_limits<float>::max();
    Vector3 target;
    bool chasing = false;
    for (const Rival& r : rivals) {
        if (r.power >= power) continue;
        const Vector3 p = r.position - at;
        const Vector3 v = r.velocity;
        // |p + v t| = reach t: the first frame count t at which the user can be where it is
        const float a = Vector3::Dot(v, v) - reach * reach;
        const float b = 2.0f * Vector3::Dot(p, v);
        const float c = Vector3::Dot(p, p);
        float t = std::sqrt(c) / reach;
        if (std::fabs(a) > 1e-6f) {
            const float disc = b * b - 4.0f * a * c;
            if (disc >= 0.0f) {
                const float root = std::sqrt(disc);
                const float t1 = (-b - root) / (2.0f * a), t2 = (-b + root) / (2.0f * a);
                const float lo = std::min(t1, t2), hi = std::max(t1, t2);
                if (lo > 0.0f) t = lo;
                else if (hi > 0.0f) t = hi;
            }
        }
        t = std::min(t, 4.0f * kMaxLeadFrames);
        Vector3 meet = r.position + v * t;
        // it cannot run through a wall: it is met where it would reach one
        meet.x = std::clamp(meet.x, -half.x + 1.0f, half.x - 1.0f);
        meet.z = std::clamp(meet.z, -half.y + 1.0f, half.y - 1.0f);
        if (nearStronger(meet) || nearStronger(r.position)) continue;
        const float time = (meet - at).magnitude() / reach;
        if (time < bestTime) {
            bestTime = time;
            target = meet - at;
            chasing = true;
        }
    }

    float partDistance = std::numeric_limits<float>::max();
    Vector3 part;
    for (const Vector3& p : VisibleParts()) {
        if (nearStronger(p)) continue;
        const float d = (p - at).magnitude();
        if (d < partDistance) {
            partDistance = d;
            part = p - at;
        }
    }

    // the remembered prey nearest to the user
    float memoryDistance = std::numeric_limits<float>::max();
    Vector3 remembered;
    if (power > 0)
        for (const auto& [id, sighting] : preyMemory_) {
            const float d = (sighting.position - at).magnitude();
            if (d < memoryDistance && !nearStronger(sighting.position)) {
                memoryDistance = d;
                remembered = sighting.position - at;
            }
        }

    constexpr float kPatrolReach = 0.6f;
    Vector3 heading;
    // a rival within reach is worth more than a part: it counts towards the win
    if (chasing) {
        // going after prey, the wall ahead is where it is caught: no bend
        if (target.sqrMagnitude() > 1e-8f) return target.normalized();
        heading = target;
    } else if (partDistance < std::numeric_limits<float>::max()) {
        // a part by a wall is walked up to, not bent away from
        if (partDistance < 8.0f) return part.normalized();
        heading = part.normalized();
    } else if (memoryDistance < std::numeric_limits<float>::max()) {
        heading = remembered.normalized();
    } else {
        Vector3 waypoint = PatrolPoint(kPatrolReach);
        if ((waypoint - at).magnitude() < 5.0f) {
            ++patrol_;
            waypoint = PatrolPoint(kPatrolReach);
        }
        heading = (waypoint - at).normalized();
    }
    return BendFromWalls(at, heading);
}

}  // namespace arena
