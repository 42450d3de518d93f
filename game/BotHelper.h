#pragma once

#include <array>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/Layers.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace arena {

/// The bots' searches. A search grows a sphere around the character, radius 1, 2, 3 … up to
/// the largest whole number not above `maxSeekRadius` (the first query runs even below 1), and
/// stops at the first radius that overlaps any candidate: it then answers one of the candidates
/// found at that radius, drawn uniformly from the shared random generator. At most 10 colliders
/// count per query. A candidate is the object of the body that was hit (its rigid body's object
/// when it has one), each counted once.
/// The hit buffer and the candidate list are shared: main thread only, and a result must be
/// taken before the next search runs. Searches allocate nothing.
class BotHelper {
public:
    static constexpr int PART_MASK = 1 << Layers::PART;            // 1024
    static constexpr int CHARACTER_MASK = 1 << Layers::CHARACTER;  // 256
    static constexpr int MAX_HITS = 10;

    /// Another character (layer CHARACTER, trigger colliders ignored), or null.
    static engine::GameObject* FindEnemy(engine::Transform* characterTransform, float maxSeekRadius);
    /// A loose part (layer PART, triggers as the physics settings say), or null.
    static engine::GameObject* FindPart(engine::Transform* characterTransform, float maxSeekRadius);
    /// A random arena point from the registered IBotArena; the arena's centre (the origin) when
    /// no registry or arena is there.
    static engine::Vector3 GetRandomPos();

private:
    static engine::GameObject* Find(engine::Transform* characterTransform, float maxSeekRadius, int mask, bool enemies);

    static std::array<engine::Collider*, MAX_HITS> _tempColliders;
    static std::vector<engine::Transform*> _tempRaycastsGameObjects;
};

}  // namespace arena
