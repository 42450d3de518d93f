#pragma once

#include <algorithm>
#include <string>

#include "game/FakeUserNicks.h"

namespace arena {

/// One made-up player: a name and the language key of the list the name came from.
class FakeUserData {
public:
    FakeUserData(std::string name, std::string country);

    const std::string& Name() const { return _name; }
    /// Language key of the list the name was drawn from ("en", "ru", "uk", "zh" or "ja").
    const std::string& Country() const { return _country; }

    /// A name from FakeUserNicks::ALL_LISTS(): "en" with probability 0.6, each other key 0.1;
    /// draws, in order, an integer position, a float in [0, 1] and an index from engine::Random.
    static FakeUserData GetRandom();

    /// `drawn`'s name, or when `taken` says it is in use, the next name of the same list that is
    /// not (wrapping round); the drawn name when every one is. Draws nothing.
    template <class Taken>
    static std::string FreeName(const FakeUserData& drawn, Taken&& taken);

private:
    std::string _name;
    std::string _country;
};

template <class Taken>
std::string FakeUserData::FreeName(const FakeUserData& drawn, Taken&& taken) {
    if (!taken(drawn.Name())) return drawn.Name();
    for (const auto& [key, names] : FakeUserNicks::ALL_LISTS()) {
        if (key != drawn.Country()) continue;
        const auto at = std::find(names->begin(), names->end(), drawn.Name());
        if (at == names->end()) break;
        const auto start = static_cast<std::size_t>(at - names->begin());
        for (std::size_t step = 1; step < names->size(); ++step) {
            const std::string& name = (*names)[(start + step) % names->size()];
            if (!taken(name)) return name;
        }
    }
    return drawn.Name();
}

}  // namespace arena
