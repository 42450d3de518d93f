#pragma once

#include <iosfwd>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/MatchRecord.h"
#include "app/MatchRunner.h"

namespace arena {

class Autopilot;
class OutputFile;
class RecordingPointer;

/// The matches of one run on a running engine, whatever loop drives its frames: built after
/// the engine and the component registration and before the start scene loads, it sets the bot
/// count on the design data, seeds the shared generator, puts the pointer source in place (the
/// autopilot's script or a record's events, recorded when asked) and owns the MatchRunner whose
/// BeforeFrame/AfterFrame the loop calls around each frame. Finish writes the totals line and
/// the --report and --record files.
class MatchSession {
public:
    /// Checks a --replay record and takes its seed and flags into `cl`; returns it, or an empty
    /// optional without --replay. A `--player replay:FILE` record is checked and returned the
    /// same way, its flags left out: its pointer input plays under the run's own flags. Throws
    /// RecordError (the record) or UsageError (its flags). Touches nothing on disk.
    static std::optional<MatchRecord> ReadReplay(CommandLine& cl);

    /// Checks the match flags of `cl` (as resolved by ReadReplay) against the design data of the
    /// running engine: a match needs at least one bot, since one with none could only end as a
    /// timeout, and the arena must have room for them. Throws UsageError naming the flag, or
    /// std::runtime_error when the design data cannot be loaded. Touches nothing on disk, so a
    /// run calls it before it uses the data folder.
    static void CheckFlags(const CommandLine& cl);

    /// `cl` as resolved by ReadReplay; throws what CheckFlags throws.
    MatchSession(const CommandLine& cl, std::optional<MatchRecord> replay, std::ostream& out);
    ~MatchSession();
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    /// With --level, writes the start level index to the profile; called once the start scene
    /// has loaded the profile and before the first frame, in which the director reads it.
    void ApplyStartLevel();

    MatchRunner& runner() { return *runner_; }
    uint32_t seed() const { return seed_; }

    /// Prints the totals line, commits the store, writes the report and the record to the
    /// files opened at the start (either may be null). Each is written even when the other
    /// fails; then throws std::runtime_error naming the flag and file of every one that could
    /// not be written.
    void Finish(OutputFile* report, OutputFile* record);

private:
    CommandLine cl_;
    std::ostream& out_;
    uint32_t seed_ = 0;
    std::unique_ptr<Autopilot> autopilot_;
    RecordingPointer* recording_ = nullptr;
    std::unique_ptr<MatchRunner> runner_;
};

}  // namespace arena
