#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/StaticDataContainer.h"
#include "engine/math/Vector3.h"
#include "game/GameParamsStaticData.h"
#include "game/LevelStaticData.h"

namespace arena {

/// The game's design-time data: the framework's plus match parameters and the level catalogue.
class GameStaticDataContainer : public StaticDataContainer {
public:
    GameParamsStaticData GameParams;
    /// The level catalogue in play order.
    std::vector<std::shared_ptr<LevelStaticData>> Levels;
    /// 1-based numbers of levels played only on the first pass; each in 1..Levels.size(), no
    /// repeats, and at least one level must stay reusable.
    std::vector<int32_t> ExcludedLevelIndexesFromReuse;

    template <class V>
    void Reflect(V& v) {
        StaticDataContainer::Reflect(v);
        v("GameParams", GameParams);
        v("Levels", Levels);
        v("ExcludedLevelIndexesFromReuse", ExcludedLevelIndexesFromReuse);
    }

    /// The level to play for a 0-based level index: the catalogue in order first, then endless
    /// passes over the reusable levels, each pass a permutation fixed by its pass number. Past
    /// the first pass it reseeds the shared Random generator with the pass number and leaves it
    /// after its draws, so later draws of the same preparation follow from the index. Throws
    /// std::out_of_range for a negative index and std::logic_error when no level is reusable.
    std::shared_ptr<LevelStaticData> GetLevelByIndex(int index) const;

    /// A random arena point: x from [-LevelSize.x/2, LevelSize.x/2], then z from
    /// [-LevelSize.y/2, LevelSize.y/2] (both inclusive, shared Random generator), y = 0.
    engine::Vector3 GetRandomPos() const;

    /// Adds the level checks (exclusion list, sizes, duplicate Idents) to the framework's.
    std::vector<std::string> ResolveAndValidate() override;
};

}  // namespace arena
