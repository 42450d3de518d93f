#pragma once

namespace engine {

class Window;

/// Wires a window into the running engine: its pointer into the InputSystem (as touch or mouse
/// events), its drawable size and density into Screen, at once and on every resize; its cursor becomes
/// the current CursorDevice. Call once
/// the engine exists; the window must not outlive the engine's world while connected.
void ConnectWindow(Window& window);

}  // namespace engine
