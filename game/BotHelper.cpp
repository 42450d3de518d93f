/*
 * Finds a random nearby character or part for a bot by widening a sphere until something other
 * than the searcher is hit. Both public searches go through Find and differ only in layer mask,
 * trigger handling and whether the searcher is left out. Find fills the shared buffer, reduces its
 * colliders to distinct bodies in the shared list and draws one of them.
 */
#include "game/BotHelper.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereOverlapProbe.h"
#include "engine/platform/Random.h"
#include "game/IBotArena.h"

using namespace engine;

namespace arena {

std::array<Collider*, BotHelper::MAX_HITS> BotHelper::_tempColliders{};
// At most MAX_HITS bodies are listed per query and clear keeps the capacity, so adding to the list
// does not reallocate.
std::vector<Transform*> BotHelper::_tempRaycastsGameObjects = [] {
    std::vector<Transform*> list;
    list.reserve(BotHelper::MAX_HITS);
    return list;
}();

GameObject* BotHelper::FindEnemy(Transform* characterTransform, float maxSeekRadius) {
    return Find(characterTransform, maxSeekRadius, CHARACTER_MASK, true);
}

GameObject* BotHelper::FindPart(Transform* characterTransform, float maxSeekRadius) {
    return Find(characterTransform, maxSeekRadius, PART_MASK, false);
}

GameObject* BotHelper::Find(Transform* characterTransform, float maxSeekRadius, int mask, bool enemies) {
    if (!characterTransform) return nullptr;
    const Vector3 center = characterTransform->position();
    const QueryTriggerInteraction triggers =
        enemies ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::UseGlobal;
    // one broadphase walk for the whole search; each radius answers as a sphere query would
    SphereOverlapProbe probe(center, std::max(1.0f, maxSeekRadius), mask, triggers);
    float radius = 1.0f;
    do {
        // the searcher's own colliders take places below the cap, then drop out
        const int count = probe.OverlapExcept(radius, enemies ? characterTransform->gameObject() : nullptr,
                                              _tempColliders.data(), MAX_HITS);
        if (count > 0) {
            _tempRaycastsGameObjects.clear();
            for (int i = 0; i < count; ++i) {
                Collider* collider = _tempColliders[static_cast<size_t>(i)];
                Rigidbody* rigidbody = collider->attachedRigidbody();
                Transform* body = rigidbody ? rigidbody->transform() : collider->transform();
                if (!body) continue;
                if (enemies && body == characterTransform) continue;
                // A body hit through three colliders is listed once, so it is as likely to be
                // drawn as one with a single collider.
                if (std::find(_tempRaycastsGameObjects.begin(), _tempRaycastsGameObjects.end(), body) ==
                    _tempRaycastsGameObjects.end())
                    _tempRaycastsGameObjects.push_back(body);
            }
            // Hits that were all skipped above leave the list empty, and the search goes on with
            // the next radius.
            if (!_tempRaycastsGameObjects.empty()) {
                const int pick = Random::Range(0, static_cast<int>(_tempRaycastsGameObjects.size()));
                return _tempRaycastsGameObjects[static_cast<size_t>(pick)]->gameObject();
            }
        }
        // With a maximum of 2.5 the radii are 1 and 2; with 0.5 the single query still uses 1,
        // hence the probe's lower limit of 1.
        radius += 1.0f;
    } while (radius <= maxSeekRadius);
    return nullptr;
}

Vector3 BotHelper::GetRandomPos() {
    if (auto* arena = FindManager<IBotArena>()) return arena->GetRandomPos();
    return Vector3::zero();
}

}  // namespace arena
