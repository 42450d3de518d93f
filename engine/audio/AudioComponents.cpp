/*
 * Registers AudioSource under the same string that its TypeName returns.
 */
#include "engine/audio/AudioSource.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

}  // namespace engine
