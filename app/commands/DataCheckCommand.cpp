#include "app/commands/DataCheckCommand.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "app/GameApp.h"
#include "data/StaticDataError.h"
#include "engine/Engine.h"
#include "engine/resources/DataAsset.h"
#include "engine/resources/Resources.h"
#include "game/GameStaticDataContainer.h"

namespace arena {

namespace {

constexpr int CLEAN = 0;
constexpr int PROBLEMS = 1;
constexpr int UNREADABLE = 2;

void LevelTemplateProblems(const GameStaticDataContainer& data, const std::string& file,
                           std::vector<std::string>& problems) {
    for (size_t i = 0; i < data.Levels.size(); ++i) {
        const auto& level = data.Levels[i];
        if (!level) continue;
        const std::string where =
            file + ": Levels[" + std::to_string(i) + "] (Ident '" + level->Ident + "'): Prefab: ";
        try {
            if (!level->Prefab())
                problems.push_back(where + "no template at '" + level->Path() + "'");
        } catch (const engine::SerializationError& e) {
            problems.push_back(where + e.what());
        }
    }
}

}  // namespace

int RunDataCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        err << "usage: stackarena data check [FILE]\n";
        return UNREADABLE;
    }
    std::optional<engine::Engine> ownEngine;
    if (!engine::Engine::Exists()) ownEngine.emplace();
    RegisterAllComponents();

    const std::filesystem::path file = args.size() == 2
                                           ? std::filesystem::path(args[1])
                                           : engine::Resources::root() / "StaticData.asset.json";
    const std::string label = file.string();

    std::string text;
    try {
        text = engine::ReadFileText(file);
    } catch (const engine::SerializationError& e) {
        err << "error: " << e.what() << "\n";
        return UNREADABLE;
    }
    if (!engine::Json::accept(text)) {
        err << "error: " << label << ": not valid JSON\n";
        return UNREADABLE;
    }

    std::vector<std::string> problems;
    try {
        std::shared_ptr<engine::DataAsset> asset = engine::DataAsset::LoadText(text, label);
        if (!std::dynamic_pointer_cast<StaticDataContainer>(asset)) {
            err << "error: " << label << ": the asset does not hold static data\n";
            return UNREADABLE;
        }
        if (auto game = std::dynamic_pointer_cast<GameStaticDataContainer>(asset))
            LevelTemplateProblems(*game, label, problems);
        for (const auto& warning : std::static_pointer_cast<StaticDataContainer>(asset)->Warnings())
            out << "warning: " << warning << "\n";
    } catch (const StaticDataError& e) {
        problems = e.Problems;
    } catch (const engine::SerializationError& e) {
        // the reader stops at the first structural fault, so there is one to show
        problems.push_back(e.what());
    }

    for (const auto& problem : problems) out << problem << "\n";
    if (problems.empty()) {
        out << label << ": no problems\n";
        return CLEAN;
    }
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    return PROBLEMS;
}

}  // namespace arena
