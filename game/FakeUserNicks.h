#pragma once

#include <string>
#include <utility>
#include <vector>

namespace arena {

/// Built-in made-up player names in five languages, used to name bots; all lists are built
/// together on first use and live for the whole run. Strings are UTF-8.
class FakeUserNicks {
public:
    using NameList = std::vector<std::string>;
    /// Language key with its list, kept in insertion order.
    using ListTable = std::vector<std::pair<std::string, const NameList*>>;

    /// 90 Russian-language nicknames in Cyrillic script.
    static const NameList& RU_LIST();
    /// 22 Ukrainian given names in Cyrillic script.
    static const NameList& UK_LIST();
    /// 313 Latin-script nicknames, first names and surnames; two entries occur twice.
    static const NameList& EN_LIST();
    /// 100 Chinese nicknames of two to four Han characters.
    static const NameList& ZH_LIST();
    /// 100 common Japanese family names in kanji.
    static const NameList& JA_LIST();
    /// "en", "ru", "uk", "zh", "ja" with their lists, in that order; position 0 is "en".
    static const ListTable& ALL_LISTS();

    /// An EN_LIST entry when a float draw in [0, 1] exceeds 0.1, otherwise GetDefaultRandom().
    static std::string GetRandom();
    /// "Player" followed by an integer drawn from [1000, 9999), so 1000 to 9998.
    static std::string GetDefaultRandom();
};

}  // namespace arena
