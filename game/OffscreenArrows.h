#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/physics/FieldRule.h"
#include "engine/scene/Prefab.h"

namespace engine {
class Camera;
}

namespace arena {

class OffscreenIndicator;
class SampleSceneManager;

/// Arrows at the screen's edge pointing at the rivals the main camera does not see. Sits on a
/// full-screen object of an overlay canvas. After every frame's updates, for each active bot of
/// the director it keeps a world pointer (an instance of PointerTemplate, whose
/// OffscreenIndicator follows the user's character and looks at that bot) and an arrow (an
/// instance of ArrowTemplate under this object, drawn pointing up when unturned). While the
/// bot is in view, or there is no user or no camera, its arrow is hidden; otherwise the arrow
/// sits where the pointer's direction, seen on the screen from the user's character, meets the
/// screen's edge less EdgeMargin pixels (more where the arrow is drawn larger than that, so it
/// stays whole on the screen), turned along that direction. A bot that leaves the
/// match takes its pointer and arrow with it. Visual only: nothing here touches the match.
class OffscreenArrows : public engine::Behaviour {
public:
    const char* TypeName() const override { return "OffscreenArrows"; }

    std::shared_ptr<engine::Prefab> PointerTemplate;
    std::shared_ptr<engine::Prefab> ArrowTemplate;
    float EdgeMargin = 48.0f;

    /// Where a ray from `from` along `direction` leaves the screen of `size` pixels inset by
    /// `margin` (`from` is first pulled inside that rectangle), and the arrow's turn about z in
    /// degrees (0 points up). False for a direction of no length.
    static bool EdgePlacement(engine::Vector2 size, float margin, engine::Vector2 from, engine::Vector2 direction,
                              engine::Vector2& position, float& degrees);

    /// The arrows currently shown, for pictures and tests.
    int shownCount() const;

    template <class V>
    void Reflect(V& v) {
        v("PointerTemplate", PointerTemplate);
        v("ArrowTemplate", ArrowTemplate);
        v("EdgeMargin", EdgeMargin);
        engine::FieldRule::Require(v, EdgeMargin >= 0.0f, "EdgeMargin", "EdgeMargin must not be negative");
    }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Handle<engine::GameObject> rival;
        engine::Handle<OffscreenIndicator> pointer;
        engine::Handle<engine::GameObject> arrow;
    };
    void Track(SampleSceneManager& director, engine::GameObject* user);
    void Place(Entry& entry, const engine::Camera* camera, engine::GameObject* user);
    static void Drop(Entry& entry);

    std::vector<Entry> entries_;
    // this frame's active bots and those with an entry; kept to reuse their storage
    std::unordered_set<const engine::GameObject*> rivals_;
    std::unordered_set<const engine::GameObject*> tracked_;
};

}  // namespace arena
