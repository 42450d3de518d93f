#include "game/FakeUserData.h"

#include <utility>

#include "engine/platform/Random.h"
#include "game/FakeUserNicks.h"

namespace arena {

FakeUserData::FakeUserData(std::string name, std::string country)
    : _name(std::move(name)), _country(std::move(country)) {}

FakeUserData FakeUserData::GetRandom() {
    const FakeUserNicks::ListTable& lists = FakeUserNicks::ALL_LISTS();
    int position = engine::Random::Range(0, static_cast<int>(lists.size()));
    // half of all draws are forced to English on top of its fair share, giving it 0.6 overall
    if (engine::Random::value() < 0.5f) {
        position = 0;
    }
    const auto& [key, names] = lists[static_cast<std::size_t>(position)];
    const int index = engine::Random::Range(0, static_cast<int>(names->size()));
    return FakeUserData((*names)[static_cast<std::size_t>(index)], key);
}

}  // namespace arena
