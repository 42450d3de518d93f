/*
 * Tests a lazy shuffle that copies its source when a walk starts and draws one random index for
 * each position, and the seeded generator that can feed it. A scripted generator dictates the
 * indices and records the bounds it was asked for, which lets tests assert exact orders and draw
 * counts. The seeded generator serves to check how evenly the orders are spread, and the engine's
 * shared one to check the overload that takes no generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/EnumerableExtensions.h"
#include "core/SeededRandom.h"
#include "engine/platform/Random.h"

using namespace arena;

namespace {

// Compile-time checks that the result works with standard range algorithms and view adaptors.
static_assert(std::ranges::input_range<ShuffleRange<int>>);
static_assert(std::ranges::view<ShuffleRange<int>>);

// Answers scripted values (the lower bound once the script runs out) and records each request.
class ScriptedRandom : public IRandom {
public:
    explicit ScriptedRandom(std::vector<int> script = {}) : script_(std::move(script)) {}
    int Next(int minInclusive, int maxExclusive) override {
        // Recorded before answering, so the log also counts draws made after the script has run
        // out.
        calls.emplace_back(minInclusive, maxExclusive);
        return next_ < script_.size() ? script_[next_++] : minInclusive;
    }
    std::vector<std::pair<int, int>> calls;

private:
    std::vector<int> script_;
    size_t next_ = 0;
};

// The forwarding reference takes temporaries and named ranges without copying them, so passing one
// named range twice walks the same object twice.
template <class R>
auto Collect(R&& range) {
    std::vector<std::ranges::range_value_t<R>> out;
    for (const auto& v : range) out.push_back(v);
    return out;
}

using Draws = std::vector<std::pair<int, int>>;

}  // namespace

TEST(Shuffle, EmptySourceYieldsNothingAndDrawsNothing) {
    ScriptedRandom rng;
    EXPECT_TRUE(Collect(EnumerableExtensions::Shuffle(std::vector<int>{}, rng)).empty());
    EXPECT_TRUE(rng.calls.empty());
}

// The last position draws too, although only one index is possible, so n elements cost n draws and
// later users of the generator find it in a predictable state.
TEST(Shuffle, OneElementCostsOneDrawFromZeroToOne) {
    ScriptedRandom rng;
    EXPECT_EQ(Collect(EnumerableExtensions::Shuffle(std::vector<std::string>{"only"}, rng)),
              (std::vector<std::string>{"only"}));
    EXPECT_EQ(rng.calls, (Draws{{0, 1}}));
}

// Position i draws j from i up to the size, yields slot j, then puts the element of slot i into
// slot j. With the script 2, 3, 2, 3 on a b c d: slot 2 yields c and takes a, slot 3 yields d and
// takes b, then slot 2 yields a and slot 3 yields b.
TEST(Shuffle, EachStepPicksFromTheRemainingTailAndMovesTheSkippedElementIn) {
    struct Case {
        std::vector<int> script;
        std::vector<char> expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3}, {'a', 'b', 'c', 'd'}},  // always the front: the source order
        {{3, 3, 3, 3}, {'d', 'a', 'b', 'c'}},  // the front element moves into the picked slot
        {{2, 3, 2, 3}, {'c', 'd', 'a', 'b'}},
        {{1, 1, 3, 3}, {'b', 'a', 'd', 'c'}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.script));
        ScriptedRandom rng(k.script);
        EXPECT_EQ(
            Collect(EnumerableExtensions::Shuffle(std::vector<char>{'a', 'b', 'c', 'd'}, rng)),
            k.expected);
        EXPECT_EQ(rng.calls, (Draws{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    }
}

TEST(Shuffle, TakingKElementsCostsKDraws) {
    const std::vector<int> source{1, 2, 3, 4, 5, 6};
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE(k);
        ScriptedRandom rng;
        // a plain loop rather than std::views::take, which clang 14 cannot compile with
        // libstdc++ 12
        auto shuffled = EnumerableExtensions::Shuffle(source, rng);
        std::vector<int> taken;
        // The iterator is advanced once more after the k-th read; that must not draw, because the
        // element it leaves has already been drawn.
        for (auto it = shuffled.begin(); taken.size() < static_cast<size_t>(k) && it != shuffled.end(); ++it)
            taken.push_back(*it);
        EXPECT_EQ(taken.size(), static_cast<size_t>(k));
        EXPECT_EQ(rng.calls.size(), static_cast<size_t>(k));
    }
    ScriptedRandom rng;
    auto range = EnumerableExtensions::Shuffle(source, rng);
    EXPECT_TRUE(rng.calls.empty()) << "nothing is drawn before the first step";
    auto it = range.begin();
    EXPECT_TRUE(rng.calls.empty());
    (void)*it;
    (void)*it;
    EXPECT_EQ(rng.calls.size(), 1u) << "reading one element twice draws once";
    ++it;
    EXPECT_EQ(rng.calls.size(), 1u);
    ++it;  // stepping over an unread element still draws for it, so the permutation stays whole
    EXPECT_EQ(rng.calls.size(), 2u);
    (void)*it;
    EXPECT_EQ(rng.calls.size(), 3u);
    // The lower bound 2 shows that the element stepped over unread did use up position 1.
    EXPECT_EQ(rng.calls.back(), std::make_pair(2, 6));
}

TEST(Shuffle, EveryWalkRestartsFromAFreshCopyWithTheSameGenerator) {
    std::vector<int> source{10, 20, 30};
    ScriptedRandom rng({2, 2, 2});
    // The pointer overload refers to the caller's list and generator, so both must outlive the
    // range.
    auto range = EnumerableExtensions::Shuffle(&source, &rng);
    source.push_back(40);  // the list is read when a walk starts, not when the range is made

    // Index 2 is picked three times: it yields 30 and takes 10, yields 10 and takes 20, then
    // yields 20. The script is then used up, so the fourth draw answers its lower bound 3 and
    // yields 40. The second walk gets lower bounds throughout, hence the source order.
    EXPECT_EQ(Collect(range), (std::vector<int>{30, 10, 20, 40}));
    EXPECT_EQ(Collect(range), (std::vector<int>{10, 20, 30, 40}))
        << "the second walk draws new numbers";
    EXPECT_EQ(rng.calls, (Draws{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(source, (std::vector<int>{10, 20, 30, 40})) << "the source is never reordered";
}

TEST(Shuffle, MissingArgumentsAreRejectedByName) {
    const std::vector<int> source{1, 2};
    ScriptedRandom rng;
    struct Case {
        const std::vector<int>* source;
        IRandom* rng;
        std::string named;
    };
    const std::vector<Case> cases = {
        {nullptr, &rng, "\"source\""},
        {nullptr, nullptr, "\"source\""},  // the source is checked first
        {&source, nullptr, "\"rng\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.named);
        // Caught by hand because the message has to be inspected. The range is never walked, so
        // the error must come from the call itself.
        try {
            (void)EnumerableExtensions::Shuffle(k.source, k.rng);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(k.named), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(rng.calls.empty());
}

TEST(Shuffle, AGeneratorAnsweringOutsideTheRangeIsAnError) {
    class Broken : public IRandom {
        // Answers the exclusive bound itself, 3 for three elements, which is one past the last
        // valid index.
        int Next(int, int maxExclusive) override { return maxExclusive; }
    } broken;
    auto range = EnumerableExtensions::Shuffle(std::vector<int>{1, 2, 3}, broken);
    // Thrown by the read, since that is where the draw happens.
    EXPECT_THROW((void)*range.begin(), std::out_of_range);
}

TEST(Shuffle, PermutationsOfThreeComeOutEvenly) {
    // The fixed seed makes the counts the same on every run, so the tolerances below cannot fail
    // by chance.
    SeededRandom rng(12345u);
    const std::vector<int> source{0, 1, 2};
    std::map<std::vector<int>, int> seen;
    std::map<int, int> firstPlace;
    constexpr int kRuns = 6000;
    for (int run = 0; run < kRuns; ++run) {
        auto order = Collect(EnumerableExtensions::Shuffle(source, rng));
        ++seen[order];
        ++firstPlace[order[0]];
    }
    ASSERT_EQ(seen.size(), 6u) << "every permutation occurs";
    for (const auto& [order, count] : seen) {
        SCOPED_TRACE(::testing::PrintToString(order));
        EXPECT_NEAR(count, kRuns / 6, 150);  // about 5 standard deviations
    }
    // Each value is expected first 2000 times with a standard deviation of about 37, so 200 is a
    // little over 5 of them.
    for (const auto& [value, count] : firstPlace) EXPECT_NEAR(count, kRuns / 3, 200) << value;
}

TEST(Shuffle, TheDefaultGeneratorIsTheSharedSeededOne) {
    std::vector<int> source(50);
    for (int i = 0; i < 50; ++i) source[static_cast<size_t>(i)] = i;
    engine::Random::InitState(5);
    auto range = EnumerableExtensions::Shuffle(source);
    auto first = Collect(range);
    auto second = Collect(range);
    // A permutation check catches lost or repeated elements, which a comparison of the two orders
    // alone would miss.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), source.begin(), source.end()));
    EXPECT_NE(first, second) << "each walk goes on drawing from the shared sequence";

    engine::Random::InitState(5);
    EXPECT_EQ(Collect(EnumerableExtensions::Shuffle(source)), first) << "same seed, same order";
    // A new range without reseeding gives the second order: what carries over between walks is the
    // generator's state, not anything in the range.
    EXPECT_EQ(Collect(EnumerableExtensions::Shuffle(source)), second);
    engine::Random::InitState(6);
    EXPECT_NE(Collect(EnumerableExtensions::Shuffle(source)), first);
}

TEST(SeededRandom, StaysWithinTheHalfOpenRange) {
    SeededRandom rng(7u);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[rng.Next(-2, 3)];
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 2);
    // An empty range answers its bound, while a reversed one is an error.
    EXPECT_EQ(rng.Next(4, 4), 4);
    EXPECT_THROW(rng.Next(5, 4), std::invalid_argument);
}
