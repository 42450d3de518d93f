/*
 * Hands the whole owning game object, not just this component, to Destroy.
 */
#include "behaviours/DestroyOnClick.h"

#include "engine/object/GameObject.h"

namespace arena {

void DestroyOnClick::OnMouseDown() {
    engine::Object::Destroy(gameObject());
}

}  // namespace arena
