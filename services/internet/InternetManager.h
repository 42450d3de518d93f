#pragma once

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"

namespace arena {

/// Watches network reachability on every physics step and announces each change. The reading
/// is the engine's cached reachability (engine::Reachability), so a step costs no system call.
/// Starts false, so with a network the first step announces one change, to true.
class InternetManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "InternetManager"; }

    /// Raised after every change of InternetAvailable.
    engine::Event<> InternetAvailableChanged;

    /// Carrier data or a local network is reachable (as of the last physics step).
    bool InternetAvailable() const { return _internetAvailable; }

protected:
    void FixedUpdate() override;

private:
    void SetInternetAvailable(bool value);

    bool _internetAvailable = false;
};

}  // namespace arena
