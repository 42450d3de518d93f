#pragma once

#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Text.h"

namespace arena {

class UserData;

/// Shows the amount of one resource of the profile in a text label and follows every change of
/// the profile while enabled (it reaches the profile through the registry's
/// DynamicDataContainer; without one it shows nothing and listens to nothing).
///
/// With HideOnZero an amount of 0 deactivates the counter's own object, which stops it
/// listening. So that it comes back when the amount is no longer 0, a hidden counter
/// keeps one listener of its own on the profile (taken when it hides, dropped when it shows
/// again or is destroyed) that reactivates the object at the first change that leaves an amount
/// other than 0; the enable step then shows the new amount.
class ResourceCounter : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ResourceCounter"; }
    ~ResourceCounter() override;

    engine::Handle<engine::Text> Field;
    std::string ResourceIdent;
    bool HideOnZero = false;

    /// Shows the amount and sets the object active unless HideOnZero and the amount is 0.
    void UpdateCount();

    template <class V>
    void Reflect(V& v) {
        v("Field", Field);
        v("ResourceIdent", ResourceIdent);
        v("HideOnZero", HideOnZero);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WatchWhileHidden();
    void StopWatching();

    UserData* _god = nullptr;
    int _subscription = 0;
    UserData* _watched = nullptr;
    int _watch = 0;
};

}  // namespace arena
