#pragma once

#include <string>
#include <utility>
#include <vector>

namespace arena {

/// Made-up player names in five languages, used to name bots. The lists are content, one
/// NickList asset each (ListResourcePath, e.g. assets/Nicks/en.txt); all of them are read
/// together through Resources, from the asset folder of that moment, on first use and live for
/// the whole run. A list that is missing or unreadable then throws engine::SerializationError
/// naming its file (and the next use tries again). Strings are UTF-8.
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

    /// The keys of ALL_LISTS, in its order.
    static const std::vector<std::string>& ListKeys();
    /// The resource path of the list under `key` ("Nicks/en").
    static std::string ListResourcePath(const std::string& key);

    /// An EN_LIST entry when a float draw in [0, 1] exceeds 0.1, otherwise GetDefaultRandom().
    static std::string GetRandom();
    /// "Player" followed by an integer drawn from [1000, 9999), so 1000 to 9998.
    static std::string GetDefaultRandom();
};

}  // namespace arena
