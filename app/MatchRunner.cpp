/*
 * Turns a running scene into a list of finished matches by advancing a small state machine after
 * each engine frame. A new main menu makes BeginMatch fill current_ and subscribe to the director,
 * the menu's closing starts the match clock, and the announcement or the time limit makes Finish
 * complete current_, append it to results_ and print it. The length of results_ is the progress
 * counter: it numbers the matches and decides done(). AfterFrame must follow the engine's frame,
 * because it reads the flag the director's callback set during that frame.
 */
#include "app/MatchRunner.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Fnv1a.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"
#include "game/MainMenuWindow.h"
#include "game/SampleSceneManager.h"
#include "ui/UiManager.h"

namespace arena {

namespace {

/// Throws "the match runner is stuck: <what> <limit> game seconds" once `waited` passes `limit`.
void ThrowIfStuck(double waited, double limit, const char* what) {
    // The comparison is strict, so waiting exactly `limit` seconds still passes.
    if (waited > limit)
        throw std::runtime_error(std::string("the match runner is stuck: ") + what + " " +
                                 std::to_string(static_cast<int>(limit)) + " game seconds");
}

// Each overload feeds raw bytes to the inherited Add. Without the using-declaration the overloads
// here would hide that byte version.
class Fnv : public engine::Fnv1a {
public:
    using engine::Fnv1a::Add;
    // Hashes the bit pattern without rounding, so a difference in the last bit changes the digest.
    // -0.0f compares equal to 0.0f but has its sign bit set, so it is overwritten first and equal
    // positions hash equally.
    void Add(float v) {
        if (v == 0.0f) v = 0.0f;  // one zero
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(&bits, sizeof bits);
    }
    void Add(int32_t v) { Add(&v, sizeof v); }
};

// The presence flag goes in first, and an absent or inactive contestant adds nothing more. A
// missing contestant therefore still takes its place in the sequence.
void HashContestant(Fnv& h, engine::GameObject* object) {
    const bool present = object && object->activeInHierarchy();
    h.Add(static_cast<int32_t>(present));
    if (!present) return;
    const engine::Vector3 p = object->transform()->position();
    h.Add(p.x);
    h.Add(p.y);
    h.Add(p.z);
    auto* character = object->GetComponent<Character>();
    // -1 keeps an object without a Character apart from one whose power is 0.
    h.Add(static_cast<int32_t>(character ? character->Power() : -1));
}

/// The level's name for a level index, drawn without disturbing the shared generator (the
/// catalogue reseeds it for indexes past the first pass).
std::string LevelName(int index) {
    auto* data = FindManager<GameStaticDataContainer>();
    if (!data) return "?";
    const engine::Random::State saved = engine::Random::GetState();
    std::string name = "?";
    try {
        if (auto level = data->GetLevelByIndex(index)) name = level->Ident;
    } catch (const std::exception&) {
    }
    // Reached after a swallowed exception too, so a failed lookup also leaves the random sequence
    // as it was, and the name stays "?".
    engine::Random::SetState(saved);
    return name;
}

struct Totals {
    int wins = 0, fails = 0, timeouts = 0;
};

// Whatever is neither "win" nor "fail" counts as a timeout, so the three counts add up to the
// number of results.
Totals CountResults(const std::vector<MatchResult>& results) {
    Totals t;
    for (const MatchResult& r : results) {
        if (r.result == "win") ++t.wins;
        else if (r.result == "fail") ++t.fails;
        else ++t.timeouts;
    }
    return t;
}

engine::GameObject* OpenMenu(UiManager& ui) {
    for (engine::GameObject* window : ui.windows())
        if (window->GetComponent<MainMenuWindow>()) return window;
    return nullptr;
}

}  // namespace

// Shared so that the director's callback can hold a weak reference: after Finish drops the tally,
// a late announcement finds nothing to write to.
struct MatchRunner::Tally {
    /// "win" or "fail" once the director has announced the end, until the frame is over.
    std::string ended;
};

MatchRunner::MatchRunner(Options options, Autopilot* autopilot, std::ostream& out)
    : options_(options), autopilot_(autopilot), out_(out), wallStart_(std::chrono::steady_clock::now()) {
    // The stuck limit for the first menu counts from here, not from game time zero.
    phaseSince_ = engine::Time::time();
}

MatchRunner::~MatchRunner() { StopListening(); }

// An id of 0 means no subscription, which makes repeated calls harmless. The handle is tested
// because a reload may have removed the director already.
void MatchRunner::StopListening() {
    if (director_ && endedListener_) director_->OnMatchEnded.Unsubscribe(endedListener_);
    endedListener_ = 0;
}

void MatchRunner::BeforeFrame() {
    if (autopilot_ && !done()) autopilot_->Tick();
}

void MatchRunner::Step() {
    BeforeFrame();
    engine::Engine::Get().Step();
    AfterFrame();
}

void MatchRunner::AfterFrame() {
    if (done()) return;
    const double now = engine::Time::time();
    auto* director = FindManager<SampleSceneManager>();
    auto* ui = FindManager<UiManager>();
    switch (phase_) {
        case Phase::WaitingForMenu:
        case Phase::Ended:
            // a main menu other than the last one: the scene was (re)loaded and the match prepared
            if (director && ui) {
                engine::GameObject* menu = OpenMenu(*ui);
                // Comparing with the remembered menu keeps one menu from beginning two matches.
                if (menu && menu != menu_.get()) {
                    menu_ = engine::Handle<engine::GameObject>(menu);
                    BeginMatch(director);
                    return;
                }
            }
            // Finish resets phaseSince_, so with a limit of 120 a match that ended at 300 s throws
            // on the first frame past 420 s without a new menu.
            ThrowIfStuck(now - phaseSince_, options_.stuckSeconds, "no main menu of a new match appeared within");
            return;
        case Phase::Menu:
            if (!director_) throw std::runtime_error("the match director went away before its match started");
            // A missing window manager counts as a menu still open, so the stuck limit covers that
            // case as well.
            if (ui && !ui->HasWindow<MainMenuWindow>()) {
                phase_ = Phase::Playing;
                startedAt_ = now;
                return;
            }
            ThrowIfStuck(now - phaseSince_, options_.stuckSeconds, "the main menu stayed open for");
            return;
        case Phase::Playing:
            if (!director_) throw std::runtime_error("the match director went away during its match");
            // the director's announcement is taken at the end of its frame, so every knock-out of
            // that frame counts
            if (tally_ && !tally_->ended.empty()) Finish(tally_->ended);
            else if (now - startedAt_ >= options_.matchSeconds) {
                // Reached only without an announcement, so a win in the very frame the limit
                // expires stays a win. With matchSeconds 180 and a start at 50 s, this is the
                // first frame at or after 230 s.
                Finish("timeout");
                // no screen offers the next match after a timeout; reload as the screens would
                if (!done()) director_->RestartLevel();
            }
            return;
    }
}

void MatchRunner::BeginMatch(SampleSceneManager* director) {
    // Must come before director_ is replaced, or the old director's subscription could no longer
    // be reached.
    StopListening();
    director_ = engine::Handle<SampleSceneManager>(director);
    tally_ = std::make_shared<Tally>();
    current_ = MatchResult{};
    // With two results stored, this is match 3.
    current_.number = static_cast<int>(results_.size()) + 1;
    auto* dynamicData = FindManager<GameDynamicDataContainer>();
    current_.levelIndex = dynamicData ? dynamicData->God().CurrentLevelIndex() : 0;
    current_.levelName = LevelName(current_.levelIndex);
    current_.bots = static_cast<int>(director->bots().size());
    // The callback captures only this weak reference, neither the runner nor an owning pointer, so
    // it cannot prolong the tally's life.
    std::weak_ptr<Tally> tally = tally_;
    endedListener_ = director->OnMatchEnded.Subscribe([tally](const MatchOutcome& outcome) {
        if (auto t = tally.lock()) t->ended = outcome.Result == MatchOutcome::Kind::Win ? "win" : "fail";
    });
    phase_ = Phase::Menu;
    phaseSince_ = engine::Time::time();
}

// `result` may refer to tally_->ended, which dies with tally_.reset(). It is copied into current_
// first and must not be read after the reset.
void MatchRunner::Finish(const std::string& result) {
    const double now = engine::Time::time();
    current_.result = result;
    current_.knockOuts = director_ ? director_->KnockOuts() : 0;
    current_.matchSeconds = now - startedAt_;
    // Taken in the frame the match ends, before any reload can replace the contestants.
    current_.stateHash = StateHash();
    results_.push_back(current_);
    out_ << current_.Line() << std::endl;
    StopListening();
    tally_.reset();
    phase_ = Phase::Ended;
    phaseSince_ = now;
}

// Order matters: the user, then the bots as the director lists them, then the frame number. Two
// runs that reach the same positions in different frames therefore get different digests. Without
// a director the digest covers no bytes.
uint64_t MatchRunner::StateHash() const {
    Fnv h;
    SampleSceneManager* director = director_.get();
    if (!director) return h.value();
    HashContestant(h, director->userCharacter());
    for (const auto& bot : director->bots()) HashContestant(h, bot.get());
    // The mask keeps the low 31 bits, so the cast cannot turn negative: 0x80000005 becomes 5.
    h.Add(static_cast<int32_t>(engine::Time::frameCount() & 0x7fffffff));
    return h.value();
}

double MatchRunner::gameSeconds() const {
    double total = 0.0;
    for (const MatchResult& r : results_) total += r.matchSeconds;
    return total;
}

// Divides the engine's whole clock, menus included, by the wall time: 600 game seconds in 20 wall
// seconds give 30. The guard avoids dividing by zero right after construction.
double MatchRunner::speed() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    return wall > 0.0 ? engine::Time::time() / wall : 0.0;
}

std::string MatchRunner::TotalsLine() const {
    const Totals t = CountResults(results_);
    char text[256];
    std::snprintf(text, sizeof text, "totals  wins %d  fails %d  timeouts %d  speed %.1f game s per wall s", t.wins,
                  t.fails, t.timeouts, speed());
    return text;
}

// The ordered JSON type keeps keys in insertion order, so reports of different runs line up when
// compared.
std::string MatchRunner::ReportJson() const {
    nlohmann::ordered_json doc;
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    for (const MatchResult& r : results_) {
        // Sixteen zero-padded digits and the terminator need 17 bytes. The hash is written as a
        // string because JSON readers that hold numbers as doubles lose digits above 2^53.
        char hash[24];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.stateHash));
        matches.push_back({{"match", r.number},
                           {"levelIndex", r.levelIndex},
                           {"level", r.levelName},
                           {"bots", r.bots},
                           {"result", r.result},
                           {"knockOuts", r.knockOuts},
                           {"matchSeconds", r.matchSeconds},
                           {"hash", hash}});
    }
    doc["matches"] = matches;
    const Totals t = CountResults(results_);
    doc["totals"] = {
        {"wins", t.wins}, {"fails", t.fails}, {"timeouts", t.timeouts}, {"gameSecondsPerWallSecond", speed()}};
    return doc.dump(2) + "\n";
}

}  // namespace arena
