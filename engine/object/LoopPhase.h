#pragma once

namespace engine {

/// Phases of a frame in which engine subsystems hook themselves (see PlayerLoop).
enum class LoopPhase { Input, PhysicsStep, AfterUpdate, CameraRig, Render, AfterRender };

}  // namespace engine
