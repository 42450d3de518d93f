#pragma once

#include "services/haptics/BaseVibroManager.h"

namespace arena {

/// The Android back-end: gives no feedback at all.
class AndroidVibroManager : public BaseVibroManager {
public:
    const char* TypeName() const override { return "AndroidVibroManager"; }
    void Init() override {}
    void StopAll() override {}
};

}  // namespace arena
