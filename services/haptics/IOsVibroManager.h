#pragma once

#include "services/haptics/BaseVibroManager.h"

namespace arena {

/// The iOS back-end: each kind becomes one call of the haptics plug-in (SdkClients::haptics()),
/// and none at all on a device the plug-in reports as without haptics.
class IOsVibroManager : public BaseVibroManager {
public:
    const char* TypeName() const override { return "IOsVibroManager"; }
    void Vibrate(VibroType type) override;
};

}  // namespace arena
