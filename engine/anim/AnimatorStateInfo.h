#pragma once

#include <string>

namespace engine {

/// The state an Animator layer is in. It is also what a procedural pose reads each frame:
/// the state's name and how far through it the avatar is.
struct AnimatorStateInfo {
    std::string name;  ///< empty when the animator has no controller
    float normalizedTime =
        0.0f;             ///< time in the state / its length; grows past 1 (loops, held ends)
    float length = 0.0f;  ///< seconds
    bool loop = false;

    bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine
