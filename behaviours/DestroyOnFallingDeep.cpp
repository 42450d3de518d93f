/*
 * Compares world height with DeathLine in each physics step and leaves the removal itself to a
 * virtual call.
 */
#include "behaviours/DestroyOnFallingDeep.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace arena {

void DestroyOnFallingDeep::FixedUpdate() {
    // Strictly below: an object exactly at DeathLine stays.
    if (transform()->position().y < DeathLine) Destroy();
}

void DestroyOnFallingDeep::Destroy() { engine::Object::Destroy(gameObject()); }

}  // namespace arena
