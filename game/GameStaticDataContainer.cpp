/*
 * Picks levels and arena points from the design-time data and checks that data after loading.
 * Level choice runs through the catalogue once and then through shuffled passes whose order
 * follows from the pass number, so no history has to be stored. GetLevelByIndex and GetRandomPos
 * share one random generator, which makes the order of calls matter. ResolveAndValidate gathers
 * problems as texts, and its checks on the exclusion list are what the level choice relies on.
 */
#include "game/GameStaticDataContainer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/platform/Random.h"

namespace arena {

using namespace engine;

std::shared_ptr<LevelStaticData> GameStaticDataContainer::GetLevelByIndex(int index) const {
    if (index < 0)
        throw std::out_of_range("GetLevelByIndex: negative level index " + std::to_string(index));
    const int n = static_cast<int>(Levels.size());
    if (index < n) return Levels[index];

    const int e = static_cast<int>(ExcludedLevelIndexesFromReuse.size());
    // With 5 levels, 1 of them excluded, index 11 gives k = 6 and c = 4, so position = 2 and pass
    // = 1: the third draw of pass 1.
    const int k = index - n;
    const int c = n - e;
    if (c < 1) throw std::logic_error("GetLevelByIndex: no level is left to reuse");
    const int position = k % c;
    // whole-number division is the floor of k / c for k >= 0, without float rounding at large k
    const int pass = k / c;

    std::vector<std::shared_ptr<LevelStaticData>> pool;
    for (const auto& level : Levels) {
        // a level's number is the place of its first occurrence in the catalogue
        const auto first = std::find(Levels.begin(), Levels.end(), level);
        const int number = static_cast<int>(first - Levels.begin()) + 1;
        if (std::find(ExcludedLevelIndexesFromReuse.begin(), ExcludedLevelIndexesFromReuse.end(),
                      number) == ExcludedLevelIndexesFromReuse.end())
            pool.push_back(level);
    }

    // Seeding with the pass number makes all indexes of a pass replay the same draws. Without it,
    // neighbouring indexes would see different shuffles and a level could come up twice in one
    // pass.
    Random::InitState(pass);
    for (int draw = 0; !pool.empty(); ++draw) {
        const int r = Random::Range(0, static_cast<int>(pool.size()));
        if (draw == position) return pool[r];
        // A drawn level leaves the pool, so later draws of this pass cannot return that entry
        // again.
        pool.erase(pool.begin() + r);
    }
    // only reachable with exclusions that load validation rejects (repeats, numbers out of range)
    throw std::logic_error(
        "GetLevelByIndex: the exclusion list does not match the level catalogue");
}

Vector3 GameStaticDataContainer::GetRandomPos() const {
    // The arena is centred on the origin: an extent of 100 gives -50 to 50.
    const float halfX = GameParams.LevelSize.x / 2;
    const float halfZ = GameParams.LevelSize.y / 2;
    // x is drawn before z; swapping the two would change the points that follow from a given seed.
    const float x = Random::Range(-halfX, halfX);
    const float z = Random::Range(-halfZ, halfZ);
    return Vector3(x, 0, z);
}

std::vector<std::string> GameStaticDataContainer::ResolveAndValidate() {
    std::vector<std::string> problems = StaticDataContainer::ResolveAndValidate();
    const std::string prefix = ProblemPrefix();

    const Vector2 size = GameParams.LevelSize;
    // Written as a negated "all is well" test, so NaN and infinite extents are reported along with
    // zero and negative ones.
    if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0))
        problems.push_back(prefix + "GameParams.LevelSize: both extents must be positive");

    std::map<std::string, size_t> firstIdent;
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i]) {
            problems.push_back(prefix + "Levels[" + std::to_string(i) +
                               "]: an entry may not be null");
            // The Ident check below reads through the pointer, so a null entry has to stop here.
            continue;
        }
        // emplace keeps the earlier entry, so a third use of an Ident is still reported against
        // the first.
        auto [it, inserted] = firstIdent.emplace(Levels[i]->Ident, i);
        if (!inserted)
            problems.push_back(prefix + "Levels[" + std::to_string(i) + "] (Ident '" +
                               Levels[i]->Ident + "'): Ident: repeats Levels[" +
                               std::to_string(it->second) + "]");
    }
    if (Levels.empty())
        problems.push_back(prefix + "Levels: the catalogue needs at least one level");

    const int n = static_cast<int>(Levels.size());
    std::map<int32_t, size_t> seen;
    // Stays true while the numbers are in range and distinct, since the count check at the end
    // means nothing otherwise: with 3 levels, {1, 1, 2} has three entries yet leaves level 3
    // reusable.
    bool listSound = true;
    for (size_t k = 0; k < ExcludedLevelIndexesFromReuse.size(); ++k) {
        const int32_t number = ExcludedLevelIndexesFromReuse[k];
        const std::string where =
            prefix + "ExcludedLevelIndexesFromReuse[" + std::to_string(k) + "]: ";
        if (number < 1 || number > n) {
            problems.push_back(where + "level number " + std::to_string(number) +
                               " is outside 1.." + std::to_string(n));
            listSound = false;
        } else if (auto [it, inserted] = seen.emplace(number, k); !inserted) {
            problems.push_back(where + "level number " + std::to_string(number) +
                               " repeats entry " + std::to_string(it->second));
            listSound = false;
        }
    }
    // n > 0 keeps an empty catalogue, already reported above, from adding a second message here.
    if (listSound && n > 0 && static_cast<int>(ExcludedLevelIndexesFromReuse.size()) >= n)
        problems.push_back(
            prefix +
            "ExcludedLevelIndexesFromReuse: every level is excluded; at least one must stay "
            "reusable");
    return problems;
}

}  // namespace arena
