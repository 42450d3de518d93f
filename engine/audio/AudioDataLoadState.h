#pragma once

namespace engine {

/// Whether a clip's sound data is in memory.
enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

}  // namespace engine
