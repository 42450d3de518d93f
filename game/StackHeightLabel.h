#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/Text.h"

namespace arena {

/// A HUD label that shows the user's stack height: the Power of the director's user character,
/// written to `Label` whenever it differs from what the label shows (0 while there is no user).
class StackHeightLabel : public engine::Behaviour {
public:
    const char* TypeName() const override { return "StackHeightLabel"; }

    engine::Handle<engine::Text> Label;

    template <class V>
    void Reflect(V& v) {
        v("Label", Label);
    }

protected:
    void LateUpdate() override;

private:
    int _shown = -1;
};

}  // namespace arena
