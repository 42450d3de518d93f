/*
 * Copies the user's volumes and mutes between the settings object and the application's key-value
 * store. Mutes are stored as the integers 0 and 1, and volumes without their correction factors,
 * so changing a correction in the asset leaves the user's choice intact.
 */
#include "services/sound/SoundManagerSettings.h"

#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace arena {

using namespace engine;

void SoundManagerSettings::LoadSettings() {
    KeyValueStore& store = Application::Store();
    _volumeMusic = store.GetFloat(MUSIC_VOLUME_KEY, 1.0f);
    _volumeSound = store.GetFloat(SOUND_VOLUME_KEY, 1.0f);
    _mutedMusic = store.GetInt(MUSIC_MUTE_KEY, 0) == 1;
    _mutedSound = store.GetInt(SOUND_MUTE_KEY, 0) == 1;
}

void SoundManagerSettings::SaveSettings() {
    KeyValueStore& store = Application::Store();
    store.SetFloat(MUSIC_VOLUME_KEY, _volumeMusic);
    store.SetFloat(SOUND_VOLUME_KEY, _volumeSound);
    store.SetInt(MUSIC_MUTE_KEY, _mutedMusic ? 1 : 0);
    store.SetInt(SOUND_MUTE_KEY, _mutedSound ? 1 : 0);
    try {
        // Commits all four values together; a failure stays here, so the volume and mute setters
        // still go on to apply the change.
        store.Save();
    } catch (const std::exception& e) {
        // the store keeps the change pending for its next commit
        Log::Info(std::string("SoundManager: settings not saved yet: ") + e.what());
    }
}

}  // namespace arena
