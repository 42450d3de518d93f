#pragma once

#include "engine/math/Matrix4x4.h"

namespace engine {

class Animator;

/// The procedural pose of a primitive avatar for the animator's current state, in the avatar's
/// own space (origin at the feet): a breathing idle, a bouncing lean for "Run", a hop-and-spin
/// for "Dance", a stretch in the air for "Jump" and "Fall". Any other state breathes as idle;
/// no animator gives the identity. Pure: reads the animator, changes nothing.
Matrix4x4 AvatarPose(Animator* animator);

}  // namespace engine
