#pragma once

#include "services/haptics/VibroType.h"

namespace arena {

/// A haptics back-end of VibroManager.
class IBaseVibroManager {
public:
    virtual ~IBaseVibroManager() = default;
    /// Once, right after the back-end was created.
    virtual void Init() = 0;
    /// Stops any feedback still running (haptics were switched off).
    virtual void StopAll() = 0;
    virtual void Vibrate(VibroType type) = 0;
};

}  // namespace arena
