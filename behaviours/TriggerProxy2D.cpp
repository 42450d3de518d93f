/*
 * Passes the engine's 2D trigger-enter call on to Callback's listeners.
 */
#include "behaviours/TriggerProxy2D.h"

namespace arena {

void TriggerProxy2D::OnTriggerEnter2D(engine::Collider2D& other) { Callback.Invoke(other); }

}  // namespace arena
