#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace arena {
using namespace engine;

/// A component of which one instance lives per process. The first one created becomes
/// `instance()` and runs its start-up routine `Instantiate()`; any later one destroys itself
/// immediately in its creation step (the component only, not its object), so AddComponent
/// answers null for it and no handle, lookup or step reaches it afterwards.
/// The instance's object survives scene loads.
template <class T>
class SingletonBehaviour : public Behaviour {
public:
    /// The live instance, or null.
    static T* instance() { return instance_.get(); }

protected:
    /// The start-up routine; the base waits one frame and ends.
    virtual Routine Instantiate() { co_await NextFrame{}; }
    static void set_instance(T* value) { instance_ = Handle<T>(value); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (instance() && instance() != self) {
            // at once, not at the end of the frame: nothing may find or call the duplicate after
            // this step, and its own later steps (OnEnable, Start) never run. `this` is gone
            // after the call, so only static state is used below.
            Object::DestroyImmediate(this);
        } else {
            instance_ = Handle<T>(self);
            instance()->StartCoroutine(instance()->Instantiate());
        }
        if (instance()) Object::DontDestroyOnLoad(instance()->gameObject());
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace arena
