/*
 * Passes each 2D collision start on to the listeners of Callback.
 */
#include "behaviours/ColliderProxy2D.h"

namespace arena {

void ColliderProxy2D::OnCollisionEnter2D(const engine::Collision2D& collision) { Callback.Invoke(collision); }

}  // namespace arena
