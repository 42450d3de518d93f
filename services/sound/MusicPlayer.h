#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "services/sound/SMMusic.h"
#include "services/sound/SMMusicFadingOut.h"
#include "services/sound/SoundManagerSettings.h"

namespace arena {

/// The sound manager's one music track and its cross-fades. A track ("SoundManager/Music/<name>",
/// loaded at once) loops on a child "Music: <name>" of the given parent and fades in from 0 to
/// the corrected music volume while every earlier track fades out from its volume to 0, all over
/// MusicFadeTime unscaled seconds; a faded-out track's object is destroyed. A missing clip still
/// makes a (silent) current track. Refusals are logged as information. The settings are passed
/// to each call, so the player never holds a settings object of its own.
class MusicPlayer {
public:
    /// Starts `name`, fading the current track out; refused when empty or already current.
    void Play(const std::string& name, engine::Transform* parent, const SoundManagerSettings& settings);
    /// Fades the current track out and forgets its name.
    void Stop(const SoundManagerSettings& settings);
    /// Advances the fades by one frame: the tracks fading out first, then the current one.
    void Update(float unscaledDeltaTime);

    /// Puts the current track at the corrected music volume at once, ending its fade-in.
    void ApplyVolume(const SoundManagerSettings& settings);
    void ApplyMute(const SoundManagerSettings& settings);

    const std::optional<SMMusic>& music() const { return _music; }
    const std::vector<SMMusicFadingOut>& fadingsOut() const { return _musicFadingsOut; }
    const std::string& currentName() const { return _currentMusicName; }

private:
    std::optional<SMMusic> _music;
    std::string _currentMusicName;
    std::vector<SMMusicFadingOut> _musicFadingsOut;
};

}  // namespace arena
