#pragma once

#include "data/StaticDataContainer.h"

namespace arena {

/// The game's design-time data: match parameters and the level catalogue.
class GameStaticDataContainer : public StaticDataContainer {
public:
    template <class V>
    void Reflect(V& v) {
        StaticDataContainer::Reflect(v);
    }
};

}  // namespace arena
