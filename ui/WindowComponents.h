#pragma once

namespace arena {

/// Registers the window manager and the window classes for scene and template files.
void RegisterWindowComponents();

}  // namespace arena
