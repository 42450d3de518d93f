#pragma once

#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"
#include "game/GenericGameManager.h"

namespace arena {

/// The game's registry: the framework's list, then one frame later the game's own managers.
class GM : public GenericGameManager<GameStaticDataContainer, GameDynamicDataContainer> {
public:
    const char* TypeName() const override { return "GM"; }

protected:
    engine::Routine Instantiate() override;
};

}  // namespace arena
