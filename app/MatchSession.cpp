/*
 * Prepares one run of matches from the command line and an optional record, then writes its
 * outputs. ReadReplay comes first, as it rewrites the flags the later steps read; the constructor
 * then checks them, seeds the generator, installs the pointer source and creates the runner.
 * ApplyStartLevel needs the scene's managers, and Finish comes after the last match. The input
 * system owns the pointer source, while the autopilot and recording_ only refer to objects inside
 * it, so that source must stay installed during the run.
 */
#include "app/MatchSession.h"

#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

#include "app/Autopilot.h"
#include "app/BuildId.h"
#include "app/MatchRun.h"
#include "app/OutputFile.h"
#include "app/RecordingPointer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "core/GameManager.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"

namespace arena {

// `cl` is both input and output: a --replay record overwrites the flags that shape the matches. An
// empty result means that the autopilot plays.
std::optional<MatchRecord> MatchSession::ReadReplay(CommandLine& cl) {
    // a record as the player: its pointer input only, under this run's own flags
    if (auto file = cl.PlayerRecord()) return MatchRecord::Load(*file);
    if (!cl.replay) return std::nullopt;
    MatchRecord record = MatchRecord::Load(*cl.replay);
    CommandLine flags;
    try {
        flags = CommandLine::Parse(record.flags);
    } catch (const UsageError& e) {
        // Rethrown as RecordError because that is the type RunMatches catches around this call; a
        // UsageError would escape it.
        throw RecordError("the record " + cl.replay->string() + " cannot be played: its flags are bad: " + e.what());
    }
    // Only the match-shaping values are replaced, so output files and the data folder stay as
    // given for this run. The seed comes from the record's own field, not from its flag list.
    cl.matches = flags.matches;
    cl.bots = flags.bots;
    cl.seed = record.seed;
    cl.matchTime = flags.matchTime;
    cl.level = flags.level;
    return record;
}

namespace {

std::shared_ptr<GameStaticDataContainer> DesignData() {
    auto staticData = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    // Callers dereference the result without a test, so a failed load has to stop here.
    if (!staticData) throw std::runtime_error("the design data \"StaticData\" could not be loaded (see the log above)");
    return staticData;
}

}  // namespace

void MatchSession::CheckFlags(const CommandLine& cl) {
    // Without --bots the design data's own count stands, and nothing is loaded for the check.
    if (!cl.bots) return;
    if (*cl.bots == 0) throw UsageError("--bots 0: a match needs at least one bot (with none it could only time out)");
    const auto& size = DesignData()->GameParams.LevelSize;
    // A 20 by 30 arena gives 600 / 4 = 150 places, one of them the user's, so 149 bots fit.
    const int capacity = ArenaBotCapacity(size.x, size.y);
    if (*cl.bots > capacity)
        throw UsageError("--bots " + std::to_string(*cl.bots) + ": the arena (" + std::to_string(static_cast<int>(size.x)) +
                         " x " + std::to_string(static_cast<int>(size.y)) + ") has room for at most " +
                         std::to_string(capacity) + " bots");
    // Tested after the room, so a small arena reports its own limit. A 100 by 100 arena has room
    // for 2499 bots, yet 1001 is refused here while 1000 passes.
    if (*cl.bots > MAX_BOTS)
        throw UsageError("--bots " + std::to_string(*cl.bots) + ": at most " + std::to_string(MAX_BOTS) +
                         " bots play well (a larger crowd plays slower than real time)");
}

MatchSession::MatchSession(const CommandLine& cl, std::optional<MatchRecord> replay, std::ostream& out)
    : cl_(cl), out_(out) {
    // the design data the registry will use: the bot count is set on it before the scene reads it
    CheckFlags(cl);
    if (cl.bots) DesignData()->GameParams.BotsCount = static_cast<uint32_t>(*cl.bots);
    // A drawn seed is kept in seed_ so that Finish can record it; otherwise a run without --seed
    // could not be replayed.
    seed_ = cl.seed ? *cl.seed : std::random_device{}();
    engine::Random::InitState(static_cast<int>(seed_));

    // the pointer: the autopilot's script, or the record's events, optionally recorded
    std::unique_ptr<engine::PointerSource> source;
    if (replay) {
        // The script has one device for all its events, taken from the first. The empty case is
        // split off because front() needs an element.
        auto scripted = std::make_unique<engine::ScriptedPointer>(
            replay->events.empty() ? engine::PointerEvent::Device::Touch : replay->events.front().event.device);
        // The whole record is queued up front by frame number. autopilot_ stays null on this path,
        // so the runner does not tick one.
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
        // A value other than "novice" or "expert" plays as average.
        const PlayerSkill skill = cl.player == "novice"   ? PlayerSkill::Novice
                                  : cl.player == "expert" ? PlayerSkill::Expert
                                                          : PlayerSkill::Average;
        // The autopilot keeps a reference to the script. The move below hands over ownership
        // without moving the object, so the reference stays valid.
        autopilot_ = std::make_unique<Autopilot>(*scripted, skill);
        source = std::move(scripted);
    }
    if (cl.record) {
        // Wraps whichever source was chosen, so a replay can be recorded again. The raw pointer is
        // taken before the move because Finish reads the events through it.
        auto wrapped = std::make_unique<RecordingPointer>(std::move(source));
        recording_ = wrapped.get();
        source = std::move(wrapped);
    }
    engine::InputSystem::Get().SetSource(std::move(source));

    MatchRunner::Options options;
    options.matches = cl.matches.value_or(1);
    options.matchSeconds = cl.matchTime;
    runner_ = std::make_unique<MatchRunner>(options, autopilot_.get(), out_);
}

MatchSession::~MatchSession() = default;

// Goes through the manager registry, so RunMatches calls it after the start scene has loaded.
// Without --level the saved level stands.
void MatchSession::ApplyStartLevel() {
    if (cl_.level) RequireManager<GameDynamicDataContainer>("--level").God().set_CurrentLevelIndex(*cl_.level);
}

void MatchSession::Finish(OutputFile* report, OutputFile* record) {
    out_ << runner_->TotalsLine() << std::endl;
    // the last win's level index is in the store but its delayed commit may not have run yet
    engine::Application::SaveStore();
    // Failures are collected and thrown together at the end, so a report that cannot be written
    // does not keep the record from being written.
    std::string problems;
    auto write = [&](OutputFile& file, const std::string& bytes) {
        std::string problem;
        if (!file.Write(bytes, &problem)) problems += (problems.empty() ? "" : "; ") + problem;
    };
    if (report) write(*report, runner_->ReportJson());
    if (record && recording_) {
        MatchRecord made;
        made.buildId = BuildId();
        made.seed = seed_;
        CommandLine shaped = cl_;
        // Puts the seed really used into the flags, so they agree with made.seed even when it was
        // drawn at random.
        shaped.seed = seed_;
        made.flags = shaped.MatchFlags();
        made.events = recording_->events();
        write(*record, made.Serialize());
    }
    if (!problems.empty()) throw std::runtime_error(problems);
}

}  // namespace arena
