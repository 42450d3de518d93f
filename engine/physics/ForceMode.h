#pragma once

namespace engine {

/// How Rigidbody::AddForce applies its vector.
enum class ForceMode {
    Force = 0,           ///< continuous force (newtons) over the next step; mass matters
    Impulse = 1,         ///< instant change of momentum; mass matters
    VelocityChange = 2,  ///< instant change of velocity; mass ignored
    Acceleration = 5,    ///< continuous acceleration over the next step; mass ignored
};

}  // namespace engine
