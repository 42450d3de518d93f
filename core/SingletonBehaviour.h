#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace arena {

/// A component of which one instance lives per process. The first one created becomes
/// `instance()` and runs its start-up routine `Instantiate()`; any later one destroys itself.
/// The instance's object survives scene loads.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    /// The live instance, or null.
    static T* instance() { return instance_.get(); }

protected:
    /// The start-up routine; the base waits one frame and ends.
    virtual engine::Routine Instantiate() { co_await engine::NextFrame{}; }
    static void set_instance(T* value) { instance_ = engine::Handle<T>(value); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (instance() && instance() != self) {
            engine::Object::Destroy(this);
        } else {
            instance_ = engine::Handle<T>(self);
            instance()->StartCoroutine(instance()->Instantiate());
        }
        if (instance()) engine::Object::DontDestroyOnLoad(instance()->gameObject());
    }

private:
    static inline engine::Handle<T> instance_;
};

}  // namespace arena
