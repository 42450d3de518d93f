/*
 * Starts the match's music by passing the configured track name to the sound manager found through
 * the registry.
 */
#include "game/MatchMusic.h"

#include "core/GameManager.h"
#include "services/sound/SoundManager.h"

namespace arena {

void MatchMusic::Start() {
    GameManager* registry = GameManager::instance();
    if (!registry || !registry->HasManager<SoundManager>()) return;
    registry->GetManager<SoundManager>()->PlayMusic(Music);
}

}  // namespace arena
