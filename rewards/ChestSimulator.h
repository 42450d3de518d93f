#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace arena {

class ChestPartItem;
class ChestStaticData;
class ChestsDataContainer;
class StaticDataContainer;
class UserData;

/// What one part of the simulated chest did over the openings.
struct ChestPartStats {
    /// The part's place in the chest's Items.
    size_t Index = 0;
    const ChestPartItem* Part = nullptr;
    /// Openings that granted it (constant parts: every opening that went through).
    int64_t Drawn = 0;
    int64_t AmountMin = 0;
    int64_t AmountMax = 0;
    double AmountSum = 0;
    /// 1-based opening at which it was first granted; 0 when never.
    int FirstOpening = 0;

    double AmountMean() const { return Drawn ? AmountSum / static_cast<double>(Drawn) : 0; }
};

/// The outcome of ChestSimulator::Run.
struct ChestSimulation {
    std::string Chest;
    int Openings = 0;
    uint32_t Seed = 0;
    /// Every part of the chest, in Items order.
    std::vector<ChestPartStats> Parts;
    /// 1-based openings at which none of the chest's random parts could be drawn.
    std::vector<int> NoRandomPart;
    /// Openings that yielded nothing at all (price kept, not counted).
    int NothingGranted = 0;
    /// Simulated openings per second of processor time on this thread (the only figure that
    /// changes between runs with the same seed).
    double OpeningsPerSecond = 0;
};

/// Opens one chest many times for one simulated user, whose chest counters and inventory advance
/// as a real user's would: before each opening the user is given the price (as a store purchase
/// does), and the epoch clock moves on by the chest's waiting period (at least one second), so
/// the run never reads the wall clock. Draws come from engine::Random seeded with `seed`; draw
/// log lines are not written. Changes `user` and `chests`, which the caller owns.
class ChestSimulator {
public:
    static ChestSimulation Run(const StaticDataContainer& staticData, const ChestStaticData& chest,
                               int openings, uint32_t seed, UserData& user, ChestsDataContainer& chests);
};

}  // namespace arena
