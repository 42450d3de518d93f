/*
 * Measures a chest by opening it over and over through ChestOpening, the same class that serves
 * real grants, and gathers statistics per part from that object's callbacks. Run first replaces
 * the TimeUtils clock with a simulated one and seeds engine::Random; each round then gives the
 * price, opens the chest and moves time on. The callbacks share the loop counter with Run, so each
 * grant is credited to the opening in progress.
 */
#include "rewards/ChestSimulator.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "core/TimeUtils.h"
#include "data/ChestsDataContainer.h"
#include "data/StaticDataContainer.h"
#include "data/UserData.h"
#include "data/chests/ChestStaticData.h"
#include "engine/platform/Random.h"
#include "rewards/ChestOpening.h"

namespace arena {

namespace {

// a fixed simulated start, so stored opening times do not depend on when the run happens
constexpr double SIMULATED_EPOCH_START = 1'700'000'000;

// Counts processor time of the calling thread alone, so time spent sleeping or in other threads
// does not lower the measured rate.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Puts the previous clock back however the run ends.
struct SimulatedClock {
    double now = SIMULATED_EPOCH_START;
    SimulatedClock() {
        // The lambda holds this object's address and reads now at each call, so the object must
        // stay in place while its clock is installed.
        TimeUtils::SetClock([this] { return now; });
    }
    ~SimulatedClock() { TimeUtils::SetClock(nullptr); }
};

}  // namespace

ChestSimulation ChestSimulator::Run(const StaticDataContainer& staticData, const ChestStaticData& chest,
                                    int openings, uint32_t seed, UserData& user, ChestsDataContainer& chests) {
    // Checked before the clock and the random state are touched, so a rejected call changes
    // nothing.
    if (openings <= 0) throw std::invalid_argument("ChestSimulator: the number of openings must be above 0");
    ChestSimulation result;
    result.Chest = chest.Ident;
    result.Openings = openings;
    result.Seed = seed;
    for (size_t i = 0; i < chest.Items.size(); ++i) {
        ChestPartStats stats;
        stats.Index = i;
        // Points into the chest's own items: the chest must outlive the returned result.
        stats.Part = chest.Items[i].get();
        result.Parts.push_back(stats);
    }

    SimulatedClock clock;
    // At least one second, so time advances even without a waiting period: 0 gives 1, 90 gives 90.
    const double step = std::max(1.0, std::ceil(static_cast<double>(chest.PeriodForCollect)));
    ChestOpening opening(staticData, chests);
    opening.LogDraws = false;
    int current = 0;
    opening.OnPartGranted = [&](const ChestStaticData& owner, const ChestPartItem& part, const UserItemData& reward) {
        // Nested chests report their parts here too; comparing addresses keeps only the simulated
        // chest's own.
        if (&owner != &chest) return;
        for (ChestPartStats& stats : result.Parts) {
            if (stats.Part != &part) continue;
            // The first grant sets both bounds, as a minimum left at 0 would never rise. Amounts 5
            // then 3 give minimum 3, maximum 5 and sum 8.
            if (stats.Drawn == 0) {
                stats.FirstOpening = current;
                stats.AmountMin = stats.AmountMax = reward.Amount;
            }
            ++stats.Drawn;
            stats.AmountMin = std::min<int64_t>(stats.AmountMin, reward.Amount);
            stats.AmountMax = std::max<int64_t>(stats.AmountMax, reward.Amount);
            stats.AmountSum += reward.Amount;
            return;
        }
    };
    opening.OnNoRandomPart = [&](const ChestStaticData& owner) {
        if (&owner == &chest) result.NoRandomPart.push_back(current);
    };

    engine::Random::InitState(static_cast<int>(seed));
    std::vector<UserItemData> rewards;
    const double started = ThreadSeconds();
    for (current = 1; current <= openings; ++current) {
        user.AddItems(chest.Price);
        if (opening.Open(chest, user, rewards) == ChestOpeningOutcome::NothingToGrant) {
            ++result.NothingGranted;
            // An opening without a yield leaves the price with the user, so it is taken back here;
            // otherwise the inventory would grow by one price each time.
            user.RemoveItems(chest.Price);
        }
        clock.now += step;
    }
    const double elapsed = ThreadSeconds() - started;
    result.OpeningsPerSecond = elapsed > 0 ? openings / elapsed : 0;
    return result;
}

}  // namespace arena
