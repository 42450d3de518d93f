#pragma once

#include <string>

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

private:
    std::string _name;
    std::string _country;
};

}  // namespace arena
