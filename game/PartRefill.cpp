/*
 * Counts the loose parts of a running match at fixed intervals and drops one more when there are
 * too few. FixedUpdate passes a chain of early exits: the user must be playing, drops must remain,
 * the interval must have passed, and the count must be below the minimum. Validate rejects
 * unusable settings while they are being read.
 */
#include "game/PartRefill.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "game/Layers.h"
#include "game/Part.h"
#include "game/SampleSceneManager.h"
#include "game/UserController.h"

namespace arena {

using namespace engine;

namespace {
const std::string kPartTemplate = "Prefabs/Parts/BasePart";
constexpr int kPartMinHeight = 5;
constexpr int kPartMaxHeightExclusive = 10;
}  // namespace

void PartRefill::Validate(const ReadContext& ctx, const std::string& path) const {
    // NaN compares false with everything, so the test against 0 alone would let it through.
    if (!std::isfinite(Interval) || Interval <= 0.0f)
        throw SerializationError(ctx.Describe(path + ".Interval", "expected a number of seconds above 0"));
    if (MinLooseParts < 0) throw SerializationError(ctx.Describe(path + ".MinLooseParts", "expected 0 or more"));
    if (MaxDrops < 0) throw SerializationError(ctx.Describe(path + ".MaxDrops", "expected 0 or more"));
}

void PartRefill::FixedUpdate() {
    auto* director = FindManager<SampleSceneManager>();
    GameObject* user = director ? director->userCharacter() : nullptr;
    auto* controller = user && user->activeInHierarchy() ? user->GetComponent<UserController>() : nullptr;
    // Leaving before the timer is advanced means that time without a playing user does not count
    // towards the interval.
    if (!controller || !controller->enabled() || _drops >= MaxDrops) return;
    _elapsed += Time::fixedDeltaTime();
    // Many added float steps can end just under Interval; the tolerance avoids waiting one more
    // step for that.
    if (_elapsed + 1e-6f < Interval) return;
    // Reset before the count, so a check that finds enough parts also waits a full interval before
    // the next one.
    _elapsed = 0.0f;

    // loose parts lie in the level container beside this scenery; carried ones are below their carriers
    Transform* arena = transform()->parent();
    if (!arena) return;
    int loose = 0;
    for (Transform* child : arena->children()) {
        GameObject* object = child->gameObject();
        if (object->activeInHierarchy() && object->layer() == Layers::PART && object->GetComponent<Part>()) ++loose;
    }
    if (loose >= MinLooseParts) return;
    auto part = Resources::Load<Prefab>(kPartTemplate);
    if (!part) return;
    GameObject* copy = Instantiate(*part, arena);
    const Vector3 p = director->GetRandomPos();
    const int h = Random::Range(kPartMinHeight, kPartMaxHeightExclusive);
    if (copy) copy->transform()->set_position(Vector3(p.x, static_cast<float>(h), p.z));
    ++_drops;
}

}  // namespace arena
