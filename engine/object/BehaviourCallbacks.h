#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/SafeCall.h"

namespace engine {

/// Calls `call(behaviour)` on each active and enabled behaviour of `receiver`, in component
/// order, as the physics worlds deliver contact and trigger callbacks. The behaviours are taken
/// into `scratch` first, as a callback may add or remove components. The walk ends once the
/// receiver is destroyed or inactive, or once `otherAlive()` says the other party is gone; a
/// callback that throws is logged as `step` of the receiver and the walk goes on.
template <class OtherAlive, class Call>
void CallBehaviours(const char* step, const Handle<GameObject>& receiver, std::vector<Handle<Behaviour>>& scratch,
                    OtherAlive otherAlive, Call call) {
    GameObject* self = receiver.get();
    if (!self || !self->activeInHierarchy()) return;
    scratch.clear();
    for (const auto& c : self->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) scratch.emplace_back(b);
    const auto name = [&] { return receiver ? receiver->name() : std::string("a destroyed object"); };
    for (const auto& h : scratch) {
        // an earlier callback may have destroyed or deactivated either party
        if (!receiver || !self->activeInHierarchy() || !otherAlive()) return;
        Behaviour* b = h.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        SafeCall(step, name, [&] { call(*b); });
    }
}

}  // namespace engine
