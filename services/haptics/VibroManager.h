#pragma once

#include <type_traits>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "services/haptics/IBaseVibroManager.h"

namespace arena {

/// Haptic feedback asked for by kind. On creation it adds the back-end of the target platform to
/// its own object (Android: none at all; iOS: the haptics plug-in; desktop: a game controller's
/// rumble) and initialises it. Switched on at every launch; the switch is not saved.
class VibroManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "VibroManager"; }

    /// Raised after Enabled changed.
    engine::Event<> EnabledChanged;

    bool Enabled() const { return _enabled; }
    /// A new value is stored, then switching off stops the back-end, then EnabledChanged is
    /// raised; writing the current value does nothing.
    void SetEnabled(bool value);

    /// Passes the kind to the back-end while haptics are on; does nothing while off.
    void Vibrate(VibroType type);

    /// Adds the back-end component of `platform` to `object` (not yet initialised).
    static IBaseVibroManager* AddBackend(engine::GameObject* object, engine::RuntimePlatform platform);

    /// Puts a new back-end of type T (added to this object and initialised) in place of the
    /// current one, e.g. to drive another target's back-end on the desktop.
    template <class T>
    T* UseBackend() {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IBaseVibroManager, T>,
                      "a haptics back-end is a component implementing IBaseVibroManager");
        T* backend = gameObject()->template AddComponent<T>();
        _manager = backend;
        _manager->Init();
        return backend;
    }
    IBaseVibroManager* backend() const { return _manager; }

protected:
    void Awake() override;

private:
    void UpdateState();

    IBaseVibroManager* _manager = nullptr;
    bool _enabled = true;
};

}  // namespace arena
