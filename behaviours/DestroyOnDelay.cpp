/*
 * Schedules the owning object's destruction a single time, from Start, with no per-frame countdown
 * here.
 */
#include "behaviours/DestroyOnDelay.h"

#include "engine/object/GameObject.h"

namespace arena {

void DestroyOnDelay::Start() { engine::Object::Destroy(gameObject(), Delay); }

}  // namespace arena
