#pragma once

namespace engine {

/// How a 2D body moves. Dynamic bodies move by gravity, forces and contacts; kinematic ones
/// only by their velocity or their transform and push dynamic ones aside; static ones never
/// move by themselves. Contacts and triggers need at least one dynamic body in the pair.
enum class RigidbodyType2D {
    Dynamic = 0,
    Kinematic = 1,
    Static = 2,
};

}  // namespace engine
