/*
 * Repeats a small profile change and its commit, reporting the coin total after each one. The run
 * starts headless through RunStart, takes the profile from the data container and then loops: add
 * a coin, step a frame, save the store, print. A printed total therefore never runs ahead of the
 * save.
 */
#include "app/SaveChurn.h"

#include <exception>
#include <ostream>

#include "app/RunStart.h"
#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/chests/ChestPartItemType.h"
#include "engine/platform/Application.h"

namespace arena {

namespace {
constexpr const char* kCoins = "coins";
}  // namespace

int RunSaveChurn(const CommandLine& cl, const std::filesystem::path& assetsRoot, std::ostream& out,
                 std::ostream& err) {
    engine::EngineOptions options;
    options.deterministic = true;
    options.assetsRoot = assetsRoot;
    RunStart start(options);
    if (auto problem = start.LoadStartScene()) {
        err << "stackarena: " << *problem << std::endl;
        return 1;
    }
    // Managers exist only after the start scene has loaded, so this lookup must follow
    // LoadStartScene.
    UserData& profile = RequireManager<DynamicDataContainer>("SaveChurn").God();
    engine::KeyValueStore& store = engine::Application::Store();
    // std::endl flushes, so a line already printed survives a kill of the process.
    out << "loaded coins " << profile.GetItemAmount(ChestPartItemType::Resource, kCoins) << std::endl;
    try {
        // The caller must have set saveChurn, as it is dereferenced unchecked. Starting from 5
        // coins, a count of 3 prints 6, 7 and 8.
        for (int i = 0; i < *cl.saveChurn; ++i) {
            profile.AddItemAmount(ChestPartItemType::Resource, kCoins, 1);
            start.engine().Step();
            // the commit point itself rather than the save manager's delay, so the line below
            // is printed only once the change is in the file
            store.Save();
            out << "saved coins " << profile.GetItemAmount(ChestPartItemType::Resource, kCoins) << std::endl;
        }
    } catch (const std::exception& e) {
        err << "stackarena: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace arena
