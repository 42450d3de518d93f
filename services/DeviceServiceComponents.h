#pragma once

namespace arena {

/// Makes the haptics, slow-motion, tutorial, rate-us, connectivity, GIF and quality-adaptation
/// components nameable in scene and template files. Idempotent.
void RegisterDeviceServiceComponents();

}  // namespace arena
