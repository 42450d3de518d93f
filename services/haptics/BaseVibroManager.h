#pragma once

#include "engine/object/Behaviour.h"
#include "services/haptics/IBaseVibroManager.h"

namespace arena {

/// The do-nothing back-end: the default for targets without haptics of their own.
class BaseVibroManager : public engine::Behaviour, public IBaseVibroManager {
public:
    const char* TypeName() const override { return "BaseVibroManager"; }
    void Init() override {}
    void StopAll() override {}
    void Vibrate(VibroType type) override { (void)type; }
};

}  // namespace arena
