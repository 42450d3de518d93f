// The design-data loader: any text either loads as a data asset or fails with a
// SerializationError (a StaticDataError for data that reads but does not hold together). A
// level catalogue that loads can serve every level index.
#include <memory>
#include <string>

#include "FuzzEngine.h"
#include "FuzzTarget.h"
#include "engine/reflect/SerializationError.h"
#include "engine/reflect/DataAsset.h"
#include "game/GameStaticDataContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::SharedEngine();
    std::shared_ptr<engine::DataAsset> asset;
    try {
        asset = engine::DataAsset::LoadText(fuzzing::Text(data, size), "fuzz.asset.json");
    } catch (const engine::SerializationError&) {
        return 0;
    }
    fuzzing::Check(asset != nullptr, "LoadText returned no asset without an error");
    if (auto game = std::dynamic_pointer_cast<arena::GameStaticDataContainer>(asset)) {
        const int n = static_cast<int>(game->Levels.size());
        // the first pass and the start of two shuffled ones
        for (int index = 0; index < 3 * n + 2; ++index)
            fuzzing::Check(game->GetLevelByIndex(index) != nullptr, "a loaded catalogue has no level for an index");
    }
    return 0;
}
