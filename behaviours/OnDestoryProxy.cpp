/*
 * Turns the engine's OnDestroy call into a Callback event for outside listeners.
 */
#include "behaviours/OnDestoryProxy.h"

namespace arena {

void OnDestoryProxy::OnDestroy() { Callback.Invoke(); }

}  // namespace arena
