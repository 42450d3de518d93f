/*
 * Answers which level the static data chooses for each index in a range. The arguments are checked
 * first, so bad ones cost no engine. Then comes an engine if none exists, the component
 * registration and the asset load, and the loop queries the loaded container. Exit codes separate
 * usage errors from data errors.
 */
#include "app/commands/LevelsCommand.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/GameApp.h"
#include "app/StrictNumber.h"
#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "game/GameStaticDataContainer.h"

namespace arena {

namespace {

constexpr int USAGE_ERROR = 2;

// Unparsable and negative text both end as nullopt, so the caller needs a single test.
std::optional<int> ParseIndex(std::string_view text) {
    const std::optional<int> value = StrictNumber<int>(text);
    if (value && *value < 0) return std::nullopt;
    return value;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // With any other count args is not indexed, and both values stay empty, which leads to the
    // usage text.
    std::optional<int> from = args.size() == 2 ? ParseIndex(args[0]) : std::nullopt;
    std::optional<int> to = args.size() == 2 ? ParseIndex(args[1]) : std::nullopt;
    if (!from || !to || *to < *from) {
        err << "usage: stackarena levels FROM TO (level indexes, 0 <= FROM <= TO)\n";
        return USAGE_ERROR;
    }
    // Destroyed on return only when it was made here; declared before `data`, so the container
    // reference is released first.
    std::optional<engine::Engine> ownEngine;
    if (!engine::Engine::Exists()) ownEngine.emplace();
    RegisterAllComponents();

    std::shared_ptr<GameStaticDataContainer> data;
    try {
        data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    } catch (const engine::SerializationError& e) {
        err << "error: " << e.what() << "\n";
        return 1;
    }
    if (!data) {
        err << "error: no static data at resource path \"StaticData\"\n";
        return 1;
    }
    try {
        // The 64-bit counter lets a TO equal to the largest int end the loop, where an int would
        // overflow on the last increment.
        for (int64_t index = *from; index <= *to; ++index) {
            const auto level = data->GetLevelByIndex(static_cast<int>(index));
            out << index << " " << (level ? level->Ident : std::string("<none>")) << "\n";
        }
    } catch (const std::logic_error& e) {
        err << "error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace arena
