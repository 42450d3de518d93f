#pragma once

#include "engine/object/Behaviour.h"
#include "services/haptics/VibroType.h"

namespace arena {

/// Design-time haptics: asks the registry's VibroManager for its kind when first activated
/// (with VibrateOnStart) or whenever Vibrate() is called.
class Vibration : public engine::Behaviour {
public:
    const char* TypeName() const override { return "Vibration"; }

    VibroType vibroType = VibroType::NotificationSuccess;
    bool VibrateOnStart = true;

    /// Throws std::logic_error "Vibration: the GameManager is not running" without a registry, and
    /// the registry's missing-manager error when no VibroManager is registered.
    void Vibrate();

    template <class V>
    void Reflect(V& v) {
        v("VibroType", vibroType);
        v("VibrateOnStart", VibrateOnStart);
    }

protected:
    void Start() override;
};

}  // namespace arena
