/*
 * Plays the configured music track at start when a sound manager is registered.
 */
#include "game/MatchMusic.h"

#include "core/GameManager.h"
#include "services/sound/SoundManager.h"

namespace arena {

void MatchMusic::Start() {
    if (auto* sounds = FindManager<SoundManager>()) sounds->PlayMusic(Music);
}

}  // namespace arena
