/*
 * Tests the nickname lists and the random draws made from them. A strict UTF-8 decoder turns each
 * entry into code points, and small script predicates then judge its alphabet. The draw tests
 * first seed the shared engine::Random, which makes them repeatable: some measure shares over many
 * draws, others compare single results with a replay or a fixed table. The fixed tables depend on
 * the order of the draws, the order of the language table and the content of the lists, so a
 * change to these can show up as different names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "game/FakeUserData.h"
#include "game/FakeUserNicks.h"

using arena::FakeUserData;
using arena::FakeUserNicks;

namespace {

// Strict UTF-8 decoding: overlong forms, surrogates, out-of-range values and truncated
// sequences all make the whole string invalid.
std::optional<std::vector<char32_t>> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // char may be signed, and a negative value would make every byte from 0x80 up look like
        // ASCII below.
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // Smallest code point that needs this many bytes; a smaller result means an overlong form.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last byte of the sequence is at i + extra, and it has to exist before the loop reads
        // it. For E2 82, extra is 2 and 0 + 2 >= 2, so it is rejected.
        if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: F0 9F 94 A5 gives 0, 0x1F, 0x7D4 and then
            // 0x1F525.
            cp = (cp << 6) | (next & 0x3F);
        }
        // C0 AF decodes to 0x2F, below its minimum of 0x80, and ED A0 80 decodes to the surrogate
        // 0xD800, so both stop here.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Code points above 0xFFFF need a surrogate pair in UTF-16 and so count as two units.
std::size_t Utf16Units(const std::vector<char32_t>& codePoints) {
    std::size_t units = 0;
    for (char32_t cp : codePoints) units += cp > 0xFFFF ? 2 : 1;
    return units;
}

// The basic Cyrillic block, which also holds the Ukrainian letters such as Є, І and Ґ.
bool IsCyrillic(char32_t cp) {
    return cp >= 0x0400 && cp <= 0x04FF;
}

// Covers the main ideograph block and Extension A. Kana is outside both, so a Japanese name with
// hiragana or katakana fails.
bool IsHan(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           cp == 0x3005;  // the iteration mark belongs to the Han script (as in 佐々木)
}

bool IsAsciiLetter(char32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
}

bool IsLatinLetter(char32_t cp) {
    return IsAsciiLetter(cp) || (cp >= 0x00C0 && cp <= 0x024F && cp != 0x00D7 && cp != 0x00F7);
}

bool IsAsciiNonLetter(char32_t cp) {
    return cp >= 0x20 && cp < 0x7F && !IsAsciiLetter(cp);
}

// Decorations seen in nicknames: Latin-1 signs, general punctuation, arrows, shapes, stars,
// hearts, dingbats and pictographs. None of these is a letter of any script.
bool IsDecoration(char32_t cp) {
    // The no-break space U+00A0 is just below the first range and the variation selector U+FE0F
    // lies outside all three, so neither is accepted as a decoration.
    return (cp >= 0x00A1 && cp <= 0x00BF) || (cp >= 0x2010 && cp <= 0x2BFF) ||
           (cp >= 0x1F300 && cp <= 0x1FAFF);
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const std::vector<std::string>& ListFor(const std::string& key) {
    for (const auto& [listKey, names] : FakeUserNicks::ALL_LISTS()) {
        if (listKey == key) return *names;
    }
    // An unknown key yields an empty list, so the caller's Contains check fails instead of
    // crashing. It is static because a reference is returned.
    static const std::vector<std::string> none;
    return none;
}

bool IsDefaultName(const std::string& name) {
    // Ten bytes are the six of "Player" plus four digits. The digits are checked before std::stoi,
    // which therefore cannot throw.
    if (name.size() != 10 || name.rfind("Player", 0) != 0) return false;
    if (!std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const int number = std::stoi(name.substr(6));
    return number >= 1000 && number <= 9998;
}

struct NamedList {
    const char* key;
    const std::vector<std::string>& names;
};

// The tests look at entries by key, so the order here has no meaning; the table order that the
// draws depend on is checked separately.
std::vector<NamedList> EveryList() {
    return {{"ru", FakeUserNicks::RU_LIST()},
            {"uk", FakeUserNicks::UK_LIST()},
            {"en", FakeUserNicks::EN_LIST()},
            {"zh", FakeUserNicks::ZH_LIST()},
            {"ja", FakeUserNicks::JA_LIST()}};
}

}  // namespace

TEST(FakeUserNicks, TheTestDecoderRejectsMalformedTextAndCountsSurrogatePairs) {
    const auto fire = DecodeUtf8("a\xF0\x9F\x94\xA5");  // "a" + U+1F525
    ASSERT_TRUE(fire.has_value());
    EXPECT_EQ(Utf16Units(*fire), 3u);
    const auto cyrillic = DecodeUtf8("Ёж");
    ASSERT_TRUE(cyrillic.has_value());
    EXPECT_EQ(Utf16Units(*cyrillic), 2u);
    // In order: an overlong slash, a three-byte form cut short, a surrogate, a byte that can start
    // nothing, and a continuation byte without a lead.
    for (const std::string bad : {"\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xFF", "a\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DecodeUtf8(bad).has_value());
    }
}

TEST(FakeUserNicks, ListsHaveTheirStatedSizes) {
    // An index is drawn within the list's size, so adding or removing a name can also shift the
    // seeded results in the golden tables.
    const std::map<std::string, std::size_t> expected = {
        {"ru", 90}, {"uk", 22}, {"en", 313}, {"zh", 100}, {"ja", 100}};
    for (const NamedList& list : EveryList()) {
        SCOPED_TRACE(list.key);
        EXPECT_EQ(list.names.size(), expected.at(list.key));
    }
}

TEST(FakeUserNicks, EveryEntryIsValidUtf8NonEmptyTrimmedAndAtMostNineteenUtf16Units) {
    for (const NamedList& list : EveryList()) {
        for (const std::string& name : list.names) {
            SCOPED_TRACE(std::string(list.key) + ": " + name);
            const auto codePoints = DecodeUtf8(name);
            ASSERT_TRUE(codePoints.has_value());
            ASSERT_FALSE(codePoints->empty());
            EXPECT_LE(Utf16Units(*codePoints), 19u);
            EXPECT_NE(codePoints->front(), U' ');
            EXPECT_NE(codePoints->back(), U' ');
        }
    }
}

TEST(FakeUserNicks, EachListIsWrittenInItsOwnScript) {
    for (const std::string& name : FakeUserNicks::RU_LIST()) {
        SCOPED_TRACE("ru: " + name);
        const auto cps = DecodeUtf8(name).value();
        // Needed beside the all_of check, which a name of digits alone would pass.
        EXPECT_TRUE(std::any_of(cps.begin(), cps.end(), IsCyrillic));
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), [](char32_t cp) {
            return IsCyrillic(cp) || IsAsciiNonLetter(cp) || IsDecoration(cp);
        }));
    }
    for (const std::string& name : FakeUserNicks::UK_LIST()) {
        SCOPED_TRACE("uk: " + name);
        const auto cps = DecodeUtf8(name).value();
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), IsCyrillic));
    }
    for (const std::string& name : FakeUserNicks::EN_LIST()) {
        SCOPED_TRACE("en: " + name);
        const auto cps = DecodeUtf8(name).value();
        EXPECT_TRUE(std::any_of(cps.begin(), cps.end(), IsLatinLetter));
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), [](char32_t cp) {
            return IsLatinLetter(cp) || IsAsciiNonLetter(cp);
        }));
    }
    for (const std::string& name : FakeUserNicks::ZH_LIST()) {
        SCOPED_TRACE("zh: " + name);
        const auto cps = DecodeUtf8(name).value();
        EXPECT_GE(cps.size(), 2u);
        EXPECT_LE(cps.size(), 4u);
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), IsHan));
    }
    for (const std::string& name : FakeUserNicks::JA_LIST()) {
        SCOPED_TRACE("ja: " + name);
        const auto cps = DecodeUtf8(name).value();
        EXPECT_TRUE(std::all_of(cps.begin(), cps.end(), IsHan));
    }
}

// With two names stored twice, the 313 English entries hold 311 different names. As draws go by
// index, a repeated name comes up about twice as often as another.
TEST(FakeUserNicks, ExactlyTwoEnglishEntriesRepeatAndNoOtherListRepeats) {
    for (const NamedList& list : EveryList()) {
        SCOPED_TRACE(list.key);
        std::map<std::string, int> counts;
        for (const std::string& name : list.names) ++counts[name];
        std::vector<std::pair<std::string, int>> repeated;
        for (const auto& entry : counts) {
            if (entry.second > 1) repeated.push_back(entry);
        }
        if (std::string(list.key) == "en") {
            ASSERT_EQ(repeated.size(), 2u);
            EXPECT_EQ(repeated[0].second, 2);
            EXPECT_EQ(repeated[1].second, 2);
        } else {
            EXPECT_TRUE(repeated.empty());
        }
    }
}

TEST(FakeUserNicks, AllListsHoldEveryListUnderItsKeyInInsertionOrder) {
    const FakeUserNicks::ListTable& all = FakeUserNicks::ALL_LISTS();
    // English has to be at position 0, because the draw's override picks that position.
    const std::vector<std::pair<std::string, const std::vector<std::string>*>> expected = {
        {"en", &FakeUserNicks::EN_LIST()},
        {"ru", &FakeUserNicks::RU_LIST()},
        {"uk", &FakeUserNicks::UK_LIST()},
        {"zh", &FakeUserNicks::ZH_LIST()},
        {"ja", &FakeUserNicks::JA_LIST()}};
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(all[i].first, expected[i].first);
        EXPECT_EQ(all[i].second, expected[i].second);
    }
}

TEST(FakeUserNicks, DefaultNameIsPlayerWithANumberFrom1000To9998) {
    engine::Random::InitState(20240611);
    bool sawLowest = false;
    bool sawHighest = false;
    for (int i = 0; i < 100000; ++i) {
        const std::string name = FakeUserNicks::GetDefaultRandom();
        ASSERT_TRUE(IsDefaultName(name)) << name;
        sawLowest = sawLowest || name == "Player1000";
        sawHighest = sawHighest || name == "Player9998";
    }
    // with 100000 draws over 8999 values both ends are all but certain to appear
    EXPECT_TRUE(sawLowest);
    EXPECT_TRUE(sawHighest);
}

TEST(FakeUserNicks, RandomNickIsAnEnglishNameNineTimesInTen) {
    engine::Random::InitState(777);
    const int draws = 20000;
    int defaults = 0;
    for (int i = 0; i < draws; ++i) {
        const std::string name = FakeUserNicks::GetRandom();
        if (IsDefaultName(name)) {
            ++defaults;
        } else {
            ASSERT_TRUE(Contains(FakeUserNicks::EN_LIST(), name)) << name;
        }
    }
    EXPECT_NEAR(static_cast<double>(defaults) / draws, 0.1, 0.015);
}

TEST(FakeUserData, EnglishIsDrawnSixTimesInTenAndEveryOtherLanguageOnceInTen) {
    engine::Random::InitState(12345);
    const int draws = 20000;
    std::map<std::string, int> byCountry;
    for (int i = 0; i < draws; ++i) {
        const FakeUserData user = FakeUserData::GetRandom();
        ++byCountry[user.Country()];
        // the name must come from the list of the language it reports, e.g. "uk" from UK_LIST
        ASSERT_TRUE(Contains(ListFor(user.Country()), user.Name()))
            << user.Country() << ": " << user.Name();
    }
    ASSERT_EQ(byCountry.size(), 5u);
    // Half of the draws are forced to English and the other half are spread evenly over five
    // languages: 0.5 + 0.5 / 5 = 0.6 for English and 0.5 / 5 = 0.1 for each other one.
    const std::map<std::string, double> expected = {
        {"en", 0.6}, {"ru", 0.1}, {"uk", 0.1}, {"zh", 0.1}, {"ja", 0.1}};
    for (const auto& [country, share] : expected) {
        SCOPED_TRACE(country);
        EXPECT_NEAR(static_cast<double>(byCountry[country]) / draws, share, 0.02);
    }
}

TEST(FakeUserData, DrawsPositionThenOverrideThenIndexFromTheSharedGenerator) {
    for (int seed : {1, 2, 3, 99, 4242, 31337}) {
        SCOPED_TRACE(seed);
        for (int round = 0; round < 50; ++round) {
            // Seeding twice with the same value lets the steps below replay the draws GetRandom
            // just made. The six seeds and 50 rounds give 300 different starting points.
            engine::Random::InitState(seed + round * 1000);
            const FakeUserData user = FakeUserData::GetRandom();

            engine::Random::InitState(seed + round * 1000);
            // The upper bound is exclusive, so the position is 0 to 4. It is drawn even when the
            // override discards it; leaving it out would shift the draws after it.
            int position = engine::Random::Range(0, 5);
            if (engine::Random::value() < 0.5f) position = 0;
            const auto& [key, names] = FakeUserNicks::ALL_LISTS()[position];
            // Drawn last because its bound is the size of the list just chosen.
            const int index = engine::Random::Range(0, static_cast<int>(names->size()));
            EXPECT_EQ(user.Country(), key);
            EXPECT_EQ(user.Name(), (*names)[index]);
        }
    }
}

// Expected draws computed independently of this code from the generator's definition
// (xorshift128 from the seed, multiply-shift ranges, 24-bit reals) and the shipped lists.
TEST(FakeUserData, GoldenTableOfNamesPerSeed) {
    struct Case {
        int seed;
        std::vector<std::pair<std::string, std::string>> users;  // country, name
    };
    const Case cases[] = {
        {1, {{"ja", "高木"}, {"uk", "Євген"}, {"en", "MoonBeam"}, {"en", "Bacon"}, {"ru", "Профессор"},
             {"uk", "Оксана"}}},
        {7, {{"en", "Parker"}, {"en", "Mike_77"}, {"uk", "Олена"}, {"ja", "後藤"}, {"en", "Sneaky Pete"},
             {"en", "GhostStep"}}},
        {2024, {{"en", "Sir Lancelot"}, {"en", "Morgan"}, {"uk", "Юлія"}, {"zh", "懒猫"}, {"en", "Glitter"},
                {"ja", "小島"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Seeded once per row: the users come from one running sequence, so an extra or missing
        // draw disturbs the names after it.
        engine::Random::InitState(c.seed);
        std::vector<std::pair<std::string, std::string>> got;
        for (size_t i = 0; i < c.users.size(); ++i) {
            const FakeUserData user = FakeUserData::GetRandom();
            got.emplace_back(user.Country(), user.Name());
        }
        EXPECT_EQ(got, c.users);
    }
}

TEST(FakeUserNicks, GoldenTableOfNicksPerSeed) {
    struct Case {
        int seed;
        std::vector<std::string> nicks;
    };
    // The row for seed 11 starts with a default name, so both outcomes of GetRandom are covered.
    const Case cases[] = {
        {3, {"Megan", "Brown", "Sneaky Pete", "Hawk", "Cheese", "CaptainChaos"}},
        {11, {"Player2838", "Clark", "Lord Waffles", "Mr Potato", "Nicholas", "Brianna"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        engine::Random::InitState(c.seed);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.nicks.size(); ++i) got.push_back(FakeUserNicks::GetRandom());
        EXPECT_EQ(got, c.nicks);
    }
}

TEST(FakeUserData, AFreeNameIsTheDrawnOneOrTheNextUnusedOfItsList) {
    const auto& en = FakeUserNicks::EN_LIST();
    const std::string first = en[0], second = en[1], third = en[2];
    auto takenOf = [](std::vector<std::string> names) {
        // The list is captured by value, since the predicate outlives the parameter it is built
        // from.
        return [names](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    };
    struct Case {
        const char* label;
        FakeUserData drawn;
        std::vector<std::string> taken;
        std::string expected;
    };
    // The search goes forward from the drawn name: with entries 0 and 1 taken, entry 2 is the
    // answer, and from the last entry it goes on at entry 0. "Nobody" is in no list, so it has no
    // next entry and stays even though it is taken.
    const Case cases[] = {
        {"free", FakeUserData(first, "en"), {second}, first},
        {"taken: the next", FakeUserData(first, "en"), {first}, second},
        {"the next taken too", FakeUserData(first, "en"), {first, second}, third},
        {"the last wraps to the first", FakeUserData(en.back(), "en"), {en.back()}, first},
        {"a name of no list stays", FakeUserData("Nobody", "en"), {"Nobody"}, "Nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FakeUserData::FreeName(c.drawn, takenOf(c.taken)), c.expected);
    }
    // A predicate that is always true checks that the search ends after going round the list.
    EXPECT_EQ(FakeUserData::FreeName(FakeUserData(first, "en"), [](const std::string&) { return true; }), first)
        << "with every name taken the drawn one stays";
}
