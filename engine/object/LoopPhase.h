#pragma once

namespace engine {

/// Phases of a frame in which engine subsystems hook themselves (see PlayerLoop).
/// AfterRender stays last: Subsystems keeps one hook list per phase up to it.
enum class LoopPhase { Input, PhysicsStep, AfterUpdate, CameraRig, Render, AfterRender };

}  // namespace engine
