#pragma once

namespace engine {

/// The global listener: its pause holds every source that does not ignore it; its volume
/// scales everything. Main thread.
class AudioListener {
public:
    static bool pause();
    static void set_pause(bool value);
    static float volume();
    /// Clamped to [0, 1].
    static void set_volume(float value);
};

}  // namespace engine
