#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchResult.h"
#include "engine/object/Handle.h"

namespace arena {

class Autopilot;
class SampleSceneManager;
}  // namespace arena
namespace engine {
class GameObject;
}  // namespace engine
namespace arena {

/// Plays whole matches back to back in the running "SampleScene" and reports each one. It knows
/// the match director only through its public side: the director the registry holds, its
/// contestants and knock-out count, its end-of-match announcement, the main menu open in the
/// window manager and RestartLevel.
///
/// A match begins when the director has opened a new main menu (each scene load prepares one),
/// starts when that menu closes, and ends at the end of the frame in which the director announces
/// a win or a fail or, after `matchSeconds` of game time, as a timeout (the runner then reloads
/// the scene itself, as no screen offers it). Every step reads game time only; the wall clock is
/// read for the speed figure alone.
///
/// Frame by frame: BeforeFrame (the autopilot's input, when there is one), then the caller runs
/// the engine's frame, then AfterFrame. Step does all three for a loop of its own.
class MatchRunner {
public:
    struct Options {
        int matches = 1;
        double matchSeconds = 180.0;
        /// Game seconds a menu or reload may take before the run is declared stuck.
        double stuckSeconds = 120.0;
    };

    /// `autopilot` may be null (a replay feeds the pointer itself); `out` gets one line per match.
    MatchRunner(Options options, Autopilot* autopilot, std::ostream& out);
    ~MatchRunner();

    void BeforeFrame();
    /// Throws std::runtime_error when the run is stuck (no menu, no start, no reload in time).
    void AfterFrame();
    /// BeforeFrame, one engine frame, AfterFrame.
    void Step();
    bool done() const { return static_cast<int>(results_.size()) >= options_.matches; }

    const std::vector<MatchResult>& results() const { return results_; }
    /// Game seconds played in matches so far (menus and reloads excluded).
    double gameSeconds() const;
    /// Game seconds per wall second since construction.
    double speed() const;
    /// "totals  wins W  fails F  timeouts T  speed X game s per wall s".
    std::string TotalsLine() const;
    /// The results and totals as a JSON document.
    std::string ReportJson() const;

private:
    enum class Phase { WaitingForMenu, Menu, Playing, Ended };
    struct Tally;

    void BeginMatch(SampleSceneManager* director);
    /// Drops the subscription to the current director's announcement.
    void StopListening();
    void Finish(const std::string& result);
    uint64_t StateHash() const;

    Options options_;
    Autopilot* autopilot_;
    std::ostream& out_;
    Phase phase_ = Phase::WaitingForMenu;
    engine::Handle<SampleSceneManager> director_;
    int endedListener_ = 0;
    engine::Handle<engine::GameObject> menu_;
    std::shared_ptr<Tally> tally_;
    MatchResult current_;
    double phaseSince_ = 0.0;
    double startedAt_ = 0.0;
    std::vector<MatchResult> results_;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace arena
