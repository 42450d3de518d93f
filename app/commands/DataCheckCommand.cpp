/*
 * Checks game content by loading it and collecting each fault as a line of text, so one bad file
 * does not end the run. A single vector of problems passes through the helpers: they append to it,
 * Attempt turns exceptions into entries, and Report prints it and picks the exit code by whether
 * it is empty. With a file argument only that design data is judged, in the running engine or a
 * local one. Without it a private engine is built over the asset folder, and settings load before
 * everything else, because later loads read them and their faults are filtered out of the later
 * results.
 */
#include "app/commands/DataCheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/BotNameGlyphCheck.h"
#include "app/GameApp.h"
#include "data/StaticDataError.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Log.h"
#include "engine/reflect/DataAsset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/TagsAndLayers.h"
#include "game/FakeUserNicks.h"
#include "game/GameStaticDataContainer.h"
#include "game/MatchMomentsSettings.h"
#include "game/NickList.h"

namespace arena {

namespace {

// UNREADABLE stands for "no verdict": bad arguments, an engine already running, or a named file
// that cannot be read as static data. Those paths write to `err` and skip Report, which returns
// only the other two.
constexpr int CLEAN = 0;
constexpr int PROBLEMS = 1;
constexpr int UNREADABLE = 2;

constexpr const char* kTemplateSuffix = ".prefab.json";

// Calls Prefab() on each level so that its template is really looked up. A null result and a
// SerializationError each become one problem prefixed with the level's index and Ident, and the
// loop goes on to the next level. Null entries are skipped.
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

/// Validates a design data file read as `text`. Returns false when the text is not a static
/// data asset at all (the reason is in `unreadable`).
bool DesignDataProblems(const std::string& text, const std::string& label, std::vector<std::string>& problems,
                        std::string& unreadable, std::ostream& out) {
    // Tested before loading to keep two outcomes apart: text that is not JSON returns false, while
    // JSON that fails to load as an asset throws below and becomes an ordinary problem with a true
    // result.
    if (!engine::Json::accept(text)) {
        unreadable = label + ": not valid JSON";
        return false;
    }
    try {
        std::shared_ptr<engine::DataAsset> asset = engine::DataAsset::LoadText(text, label);
        // The cast also gives null for an asset of another type, so well-formed JSON of the wrong
        // kind is reported as unreadable and not as faulty design data.
        if (!std::dynamic_pointer_cast<StaticDataContainer>(asset)) {
            unreadable = label + ": the asset does not hold static data";
            return false;
        }
        // Reached only once the whole asset has loaded, so level templates are not looked at when
        // validation throws. Static data of another container type skips this step but still has
        // its warnings printed.
        if (auto game = std::dynamic_pointer_cast<GameStaticDataContainer>(asset))
            LevelTemplateProblems(*game, label, problems);
        // warnings do not fail the check
        for (const auto& warning : std::static_pointer_cast<StaticDataContainer>(asset)->Warnings())
            out << "warning: " << warning << "\n";
    } catch (const StaticDataError& e) {
        // One StaticDataError carries a list of findings, so a single throw can add several lines.
        problems.insert(problems.end(), e.Problems.begin(), e.Problems.end());
    } catch (const engine::SerializationError& e) {
        // the reader stops at the first structural fault, so there is one to show
        problems.push_back(e.what());
    }
    // True means the text was judged, not that it passed; the caller has to look at `problems` for
    // that.
    return true;
}

/// Runs `check`, turning what it throws into one problem.
template <class F>
void Attempt(std::vector<std::string>& problems, const std::string& label, F&& check) {
    // Entries that `check` pushed before throwing stay in the list; the exception adds one more. A
    // SerializationError's text is taken as it stands, while other standard exceptions get `label`
    // in front so that the line still names its file.
    try {
        check();
    } catch (const engine::SerializationError& e) {
        problems.push_back(e.what());
    } catch (const std::exception& e) {
        problems.push_back(label + ": " + e.what());
    }
}

/// The bot name lists of the asset folder, one problem for each that is missing or unreadable
/// and a warning line for each name a list repeats. Returns the names of the lists that load.
std::vector<std::string> NickListProblems(std::vector<std::string>& problems, size_t& checked, std::ostream& out) {
    std::vector<std::string> names;
    for (const std::string& key : FakeUserNicks::ListKeys()) {
        const std::string path = FakeUserNicks::ListResourcePath(key);
        const std::string file = (engine::Resources::root() / (path + ".txt")).string();
        // Counted before the load, so a missing list is still part of the number of files checked.
        ++checked;
        Attempt(problems, file, [&] {
            std::shared_ptr<NickList> list = engine::Resources::Load<NickList>(path);
            if (!list) {
                problems.push_back(file + ": the bot name list is missing");
                // Leaves only the lambda; the loop goes on with the next key.
                return;
            }
            for (const std::string& repeat : list->Repeats()) out << "warning: " << repeat << "\n";
            names.insert(names.end(), list->names.begin(), list->names.end());
        });
    }
    return names;
}

// Takes `problems` by value because it edits the texts before printing. The exit code depends on
// that vector alone: glyph warnings are written either way and never turn a clean result into a
// failing one.
int Report(std::vector<std::string> problems, const std::string& checked, const std::string& cleanLine,
           const std::vector<std::string>& botNames,
           std::ostream& out) {
    for (auto& problem : problems) {
        // An exception text may span several lines; joining them keeps the output at one line per
        // problem, in step with the count printed at the end.
        std::replace(problem.begin(), problem.end(), '\n', ' ');
        out << problem << "\n";
    }
    WriteBotNameGlyphWarnings(out, botNames);
    if (problems.empty()) {
        out << cleanLine << "\n";
        return CLEAN;
    }
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found in " << checked << "\n";
    return PROBLEMS;
}

int CheckOneFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    // Filled only when no engine exists, since a running one is reused. Being declared first, a
    // local engine lives until the function returns and so outlasts everything loaded below.
    std::optional<engine::Engine> ownEngine;
    if (!engine::Engine::Exists()) ownEngine.emplace();
    RegisterAllComponents();

    const std::string label = file.string();
    std::string text;
    try {
        text = engine::ReadFileText(file);
    } catch (const engine::SerializationError& e) {
        err << "error: " << e.what() << "\n";
        return UNREADABLE;
    }
    std::vector<std::string> problems;
    std::string unreadable;
    if (!DesignDataProblems(text, label, problems, unreadable, out)) {
        err << "error: " << unreadable << "\n";
        return UNREADABLE;
    }
    // only the design data is checked here; the glyph warning covers the lists that load
    std::vector<std::string> botNames;
    {
        // These locals swallow what NickListProblems reports, so a broken or repetitive name list
        // neither prints anything nor changes the exit code here; only the names are kept.
        std::vector<std::string> ignored;
        size_t count = 0;
        std::ostringstream repeats;
        botNames = NickListProblems(ignored, count, repeats);
    }
    return Report(std::move(problems), label, label + ": no problems", botNames, out);
}

/// Files below `root` whose name ends with `suffix`, sorted.
std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& root, const std::string& suffix) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that does not exist gives an empty result, not an error, so an asset folder without
    // scenes passes.
    if (!std::filesystem::is_directory(root, ec)) return files;
    // The error_code overloads keep the walk from throwing; an error while opening or advancing
    // ends it, and the files found so far are returned.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must be longer than the suffix, which keeps the subtraction below from wrapping
        // and leaves out a file named just like the suffix. For "Tank.prefab.json" (16 characters)
        // and a 12-character suffix the comparison starts at position 4.
        if (it->is_regular_file(ec) && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the report come out in the same order on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

/// The scene names of scenes/BuildSettings.json, each with a problem for a name listed twice or
/// without its file. An absent list is an empty one, as for the engine.
std::vector<std::string> SceneList(std::vector<std::string>& problems) {
    // Holds only names that passed both tests, so the caller can look each one up again and get a
    // file. When the list itself fails to load it stays empty and Attempt records the one problem.
    std::vector<std::string> names;
    const std::filesystem::path file = engine::SceneList::ProjectFile();
    if (file.empty()) return names;
    Attempt(problems, file.string(), [&] {
        const engine::SceneList list = engine::SceneList::LoadFile(file);
        engine::ReadContext ctx;
        ctx.file = file.string();
        for (size_t i = 0; i < list.scenes.size(); ++i) {
            const std::string field = "scenes[" + std::to_string(i) + "]";
            const std::string& name = list.scenes[i];
            // Compares with accepted names only. A scene without a file never gets into `names`,
            // so listing it twice gives two "no scene file" problems and no "listed twice".
            if (std::find(names.begin(), names.end(), name) != names.end())
                problems.push_back(ctx.Describe(field, "scene '" + name + "' is listed twice"));
            else if (engine::Resources::Find("scenes/" + name, {".json"}).empty())
                problems.push_back(ctx.Describe(field, "no scene file scenes/" + name + ".json"));
            else
                names.push_back(name);
        }
    });
    return names;
}

int CheckAllContent(const std::filesystem::path& root, std::ostream& out, std::ostream& err) {
    if (engine::Engine::Exists()) {
        err << "error: data check builds the content in an engine of its own; none may be running\n";
        return UNREADABLE;
    }
    std::vector<std::string> problems;
    size_t checked = 0;

    // a scratch engine over the same asset folder; creation steps never run in it, so nothing
    // reaches the data folder
    engine::EngineOptions options;
    options.assetsRoot = root;
    engine::Engine scratch(options);
    RegisterAllComponents();
    // Catches faults that loaders log as errors without throwing. The callback holds a reference
    // to `problems`, so it must be removed before that vector goes away.
    const int logSubscription = engine::Log::Subscribe([&problems](engine::LogType type, const std::string& message) {
        if (type == engine::LogType::Error) problems.push_back(message);
    });
    // Declared after `problems` and `scratch`, so it is destroyed before both on every way out:
    // errors logged while the engine shuts down no longer reach the vector.
    struct Unsubscribe {
        int id;
        ~Unsubscribe() { engine::Log::Unsubscribe(id); }
    } unsubscribe{logSubscription};

    // settings first: the loaders below read them
    if (!engine::TagsAndLayers::ProjectFile().empty()) {
        // A settings file that is absent is neither counted nor a problem.
        ++checked;
        Attempt(problems, engine::TagsAndLayers::ProjectFile().string(), [] { engine::TagsAndLayers::Project(); });
    }
    if (const auto physics = engine::Resources::Find("ProjectSettings/Physics", {".json"}); !physics.empty()) {
        ++checked;
        Attempt(problems, physics.string(), [&physics] { engine::PhysicsSettings::LoadFile(physics); });
    }
    // a faulty settings file fails every object that reads it; it is reported once, above
    const std::vector<std::string> settingsFaults = problems;

    // Unlike the settings, this file is required: there is no test for its presence, and a failed
    // read becomes a problem through Attempt. The result is then exit code 1, where the
    // single-file check returns 2.
    const std::filesystem::path design = root / "StaticData.asset.json";
    ++checked;
    Attempt(problems, design.string(), [&] {
        std::string unreadable;
        if (!DesignDataProblems(engine::ReadFileText(design), design.string(), problems, unreadable, out))
            problems.push_back(unreadable);
    });

    // the match moments: a run plays a faulty value as its default, the check names it
    MatchMomentsSettings::RegisterAssetType();
    if (const auto moments = engine::Resources::Find(MatchMomentsSettings::RESOURCE, MatchMomentsSettings::Extensions());
        !moments.empty()) {
        ++checked;
        Attempt(problems, moments.string(), [&] {
            auto settings = engine::Resources::Load<MatchMomentsSettings>(MatchMomentsSettings::RESOURCE);
            for (std::string& problem : settings->CheckRanges(false)) problems.push_back(std::move(problem));
        });
    }

    const std::vector<std::string> botNames = NickListProblems(problems, checked, out);

    for (const auto& file : FilesEndingWith(root, kTemplateSuffix)) {
        ++checked;
        // Turns the file into a resource path, relative with forward slashes and without the
        // suffix: "levels/Tank.prefab.json" below the root becomes "levels/Tank".
        std::string path = std::filesystem::relative(file, root).generic_string();
        path.resize(path.size() - std::string(kTemplateSuffix).size());
        // loading builds the template once without running any step
        Attempt(problems, file.string(), [&] {
            // The walk has already found the file, so null means that the resource lookup does not
            // reach it under this path.
            if (!engine::Resources::Load<engine::Prefab>(path))
                problems.push_back(file.string() + ": not found under the resource path '" + path + "'");
        });
    }

    std::vector<std::string> listed = SceneList(problems);
    // Joins the listed scenes with those lying in the folder, so unlisted scenes are checked too.
    // The set keeps equal paths once, which spares a listed scene a second build.
    std::set<std::filesystem::path> scenes;
    for (const auto& name : listed) scenes.insert(engine::Resources::Find("scenes/" + name, {".json"}));
    for (const auto& file : FilesEndingWith(root / "scenes", ".json"))
        if (file.filename() != "BuildSettings.json") scenes.insert(file);
    for (const auto& file : scenes) {
        ++checked;
        Attempt(problems, file.string(), [&] {
            engine::Json nodes = engine::SceneLoader::ReadSceneFile(file);
            // Each built object is destroyed at once, so one scene's objects do not pile up in the
            // scratch engine while the next is built.
            for (engine::GameObject* go : engine::SceneLoader::Build(nodes, file.string(), nullptr, false))
                engine::Object::DestroyImmediate(go);
        });
    }

    // A later problem counts as a consequence when it contains the full text of a settings fault.
    // With the fault "F", a template failing with "x: F" is dropped.
    const auto followsFromSettings = [&settingsFaults](const std::string& problem) {
        return std::any_of(settingsFaults.begin(), settingsFaults.end(),
                           [&problem](const std::string& fault) { return problem.find(fault) != std::string::npos; });
    };
    // Entries are only ever appended, so the settings faults are still the first ones. Starting
    // behind them is essential, as each contains its own text and would be erased: with 2 settings
    // faults among 5 problems, only indexes 2 to 4 can go.
    problems.erase(std::remove_if(problems.begin() + static_cast<std::ptrdiff_t>(settingsFaults.size()),
                                  problems.end(), followsFromSettings),
                   problems.end());
    return Report(std::move(problems), root.string(),
                  root.string() + ": no problems in " + std::to_string(checked) + " files", botNames, out);
}

}  // namespace

int RunDataCheckCommand(const std::vector<std::string>& args, const std::filesystem::path& assetsRoot,
                        std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        err << "usage: stackarena data check [FILE]\n";
        return UNREADABLE;
    }
    // The named file is used as given; `assetsRoot` plays no part in this branch.
    if (args.size() == 2) return CheckOneFile(args[1], out, err);
    return CheckAllContent(assetsRoot, out, err);
}

}  // namespace arena
