#include "app/MatchRun.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "app/Autopilot.h"
#include "app/BuildId.h"
#include "app/GameApp.h"
#include "app/MatchRecord.h"
#include "app/MatchRunner.h"
#include "app/RecordingPointer.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/GameStaticDataContainer.h"

namespace arena {

namespace {

/// An output file opened up front, so a path that cannot be written is refused before play.
std::optional<std::ofstream> OpenOutput(const std::optional<std::filesystem::path>& path, const char* flag,
                                        std::ostream& err, bool& ok) {
    if (!path) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
        err << "stackarena: " << flag << " " << path->string() << ": is a folder, not a file\n";
        ok = false;
        return std::nullopt;
    }
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    if (!file) {
        err << "stackarena: " << flag << " " << path->string() << ": the file cannot be written\n";
        ok = false;
        return std::nullopt;
    }
    return file;
}

}  // namespace

int ArenaBotCapacity(float sizeX, float sizeZ) {
    const double room = std::floor(static_cast<double>(sizeX) * sizeZ / ROOM_PER_CONTESTANT);
    return room < 1.0 ? 0 : static_cast<int>(std::min(room - 1.0, 1e9));
}

int RunMatches(const CommandLine& given, std::ostream& out, std::ostream& err) {
    CommandLine cl = given;
    std::optional<MatchRecord> replay;
    if (cl.replay) {
        // checked whole before anything else happens, the data folder included
        try {
            replay = MatchRecord::Load(*cl.replay);
            CommandLine flags = CommandLine::Parse(replay->flags);
            cl.matches = flags.matches;
            cl.bots = flags.bots;
            cl.seed = replay->seed;
            cl.matchTime = flags.matchTime;
        } catch (const RecordError& e) {
            err << "stackarena: " << e.what() << "\n";
            return 2;
        } catch (const UsageError& e) {
            err << "stackarena: the record " << cl.replay->string() << " cannot be played: its flags are bad: "
                << e.what() << "\n";
            return 2;
        }
        if (replay->buildId != BuildId())
            err << "stackarena: warning: the record " << cl.replay->string() << " was made by build " << replay->buildId
                << ", this is build " << BuildId() << "; the matches may play differently\n";
    }

    bool ok = true;
    auto reportFile = OpenOutput(cl.report, "--report", err, ok);
    auto recordFile = OpenOutput(cl.record, "--record", err, ok);
    if (!ok) return 2;

    const uint32_t seed = cl.seed ? *cl.seed : std::random_device{}();
    if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);

    engine::EngineOptions options;
    options.deterministic = true;
    engine::Engine engine(options);
    RegisterAllComponents();

    // the design data the registry will use: the bot count is set on it before the scene reads it
    auto staticData = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    if (!staticData) {
        err << "stackarena: the design data \"StaticData\" could not be loaded (see the log above)\n";
        return 1;
    }
    if (cl.bots) {
        const auto& size = staticData->GameParams.LevelSize;
        const int capacity = ArenaBotCapacity(size.x, size.y);
        if (*cl.bots > capacity) {
            err << "stackarena: --bots " << *cl.bots << ": the arena (" << size.x << " x " << size.y
                << ") has room for at most " << capacity << " bots\n";
            return 2;
        }
        staticData->GameParams.BotsCount = static_cast<uint32_t>(*cl.bots);
    }
    engine::Random::InitState(static_cast<int>(seed));

    // the pointer: the autopilot's script, or the record's events, optionally recorded
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<engine::PointerSource> source;
    if (replay) {
        auto scripted = std::make_unique<engine::ScriptedPointer>(
            replay->events.empty() ? engine::PointerEvent::Device::Touch : replay->events.front().event.device);
        for (const MatchRecord::FrameEvent& e : replay->events) {
            const engine::Vector2 p = e.event.position;
            switch (e.event.type) {
                case engine::PointerEvent::Type::Down: scripted->Down(e.frame, p.x, p.y); break;
                case engine::PointerEvent::Type::Move: scripted->Move(e.frame, p.x, p.y); break;
                case engine::PointerEvent::Type::Up: scripted->Up(e.frame, p.x, p.y); break;
            }
        }
        source = std::move(scripted);
    } else {
        auto scripted = std::make_unique<engine::ScriptedPointer>();
        autopilot = std::make_unique<Autopilot>(*scripted);
        source = std::move(scripted);
    }
    RecordingPointer* recording = nullptr;
    if (recordFile) {
        auto wrapped = std::make_unique<RecordingPointer>(std::move(source));
        recording = wrapped.get();
        source = std::move(wrapped);
    }
    engine::InputSystem::Get().SetSource(std::move(source));

    MatchRunner::Options runOptions;
    runOptions.matches = cl.matches.value_or(1);
    runOptions.matchSeconds = cl.matchTime;
    MatchRunner runner(runOptions, autopilot.get(), out);
    if (!engine.scenes().LoadNow("SampleScene")) {
        err << "stackarena: the start scene \"SampleScene\" could not be loaded (see the log above)\n";
        return 1;
    }
    while (!runner.done()) runner.Step();
    out << runner.TotalsLine() << std::endl;
    // the last win's level index is in the store but its delayed commit may not have run yet
    engine::Application::SaveStore();

    if (reportFile) {
        *reportFile << runner.ReportJson();
        reportFile->close();
        if (!*reportFile) {
            err << "stackarena: --report " << cl.report->string() << ": the file could not be written\n";
            return 1;
        }
    }
    if (recordFile) {
        MatchRecord record;
        record.buildId = BuildId();
        record.seed = seed;
        CommandLine shaped = cl;
        shaped.seed = seed;
        record.flags = shaped.MatchFlags();
        record.events = recording->events();
        *recordFile << record.Serialize();
        recordFile->close();
        if (!*recordFile) {
            err << "stackarena: --record " << cl.record->string() << ": the file could not be written\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace arena
