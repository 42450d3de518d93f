/*
 * Forwards the global listener's pause and volume to the mixer of the current world's audio
 * system, so this class holds no state itself.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

bool AudioListener::pause() { return AudioSystem::Get().mixer().listenerPause(); }
void AudioListener::set_pause(bool value) { AudioSystem::Get().mixer().set_listenerPause(value); }
float AudioListener::volume() { return AudioSystem::Get().mixer().listenerVolume(); }
void AudioListener::set_volume(float value) { AudioSystem::Get().mixer().set_listenerVolume(value); }

}  // namespace engine
