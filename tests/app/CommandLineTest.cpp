/*
 * Checks how the program's arguments become a CommandLine and that a parsed one can boot the game.
 * Parse either returns the filled structure or throws a UsageError whose text names the flag and
 * the value. Most tests only parse; the last one passes the result to RunGame for a short headless
 * run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "support/TempDir.h"

using namespace arena;

TEST(CommandLine, ParsesFlagsAndCommands) {
    CommandLine cl = CommandLine::Parse({"--headless", "--frames", "12", "--seed", "7", "--data-dir", "/tmp/x"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 12);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/x"));
    // Flags alone leave the command empty. Once a command word appears, it and everything after it
    // go into this list unread.
    EXPECT_TRUE(cl.command.empty());

    CommandLine formula = CommandLine::Parse({"formula", "TRIES/10", "TRIES=30"});
    EXPECT_EQ(formula.command, (std::vector<std::string>{"formula", "TRIES/10", "TRIES=30"}));
    CommandLine negative = CommandLine::Parse({"formula", "-2*3"});
    EXPECT_EQ(negative.command, (std::vector<std::string>{"formula", "-2*3"})) << "after a command nothing is a flag";
}

TEST(CommandLine, BadInputNamesTheFlagAndValue) {
    // The fragment is only a part of the expected message, so the wording around it may change.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The two kinds of --match-time failure differ: 3e38 still fits a float (maximum about 3.4e38)
    // and is refused by the limit, while 1e39 does not fit and is refused as a number. Seed
    // 99999999999 is above the 32-bit maximum 4294967295.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--width", "12"}, "--width"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--warp"}, "unknown flag --warp"},
        {{"--safe-area", "1,2,3"}, "'1,2,3'"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area"},
        {{"--safe-area", "0,-4,0,0"}, "--safe-area"},
        {{"--safe-area", "0, 4,0,0"}, "--safe-area"},
        {{"--phone", "brick"}, "unknown preset 'brick'"},
        // one strict reading for every number: whole text, decimal, finite, in range
        {{"--frames", " 5"}, "--frames: ' 5'"},
        {{"--frames", "5 "}, "--frames: '5 '"},
        {{"--seed", "0x10"}, "--seed: '0x10'"},
        {{"--bots", "+3"}, "--bots: '+3'"},
        {{"--match-time", " 5"}, "--match-time: ' 5'"},
        {{"--match-time", "5 "}, "--match-time: '5 '"},
        {{"--match-time", "0x10"}, "--match-time: '0x10'"},
        {{"--match-time", "inf"}, "--match-time: 'inf'"},
        {{"--match-time", "nan"}, "--match-time: 'nan'"},
        {{"--match-time", "3e38"}, "at most 3600"},
        {{"--match-time", "1e39"}, "--match-time: '1e39'"},
        {{"--match-time", "99999999999999999999"}, "at most 3600"},
        {{"--match-time", "3600.5"}, "at most 3600"},
        {{"--match-time", ""}, "--match-time: ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        try {
            CommandLine::Parse(c.args);
            // Reached only if Parse returns, which counts as a failure for every case here.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, APhonePresetGivesSizeAndSafeAreaUnlessTheyAreGiven) {
    using Insets = CommandLine::SafeAreaInsets;
    CommandLine plain = CommandLine::Parse({"--safe-area", "10,80,20,30"});
    // The four insets keep the order in which they were written. Giving them does not touch the
    // window size, so the width stays at its default of 1280.
    EXPECT_EQ(plain.safeArea, (Insets{10, 80, 20, 30}));
    EXPECT_EQ(plain.width, 1280);

    CommandLine phone = CommandLine::Parse({"--phone", "notch"});
    EXPECT_EQ(phone.width, 1080);
    EXPECT_EQ(phone.height, 2340);
    // The safe area is optional, and this must stop the test when it is absent because the next
    // check reads through it.
    ASSERT_TRUE(phone.safeArea);
    EXPECT_GT(phone.safeArea->top, 0) << "the notch";

    // the explicit flags win whatever their order
    CommandLine mixed = CommandLine::Parse({"--height", "2000", "--phone", "notch", "--safe-area", "0,0,0,0"});
    // Only the width still comes from the preset. The height stays 2000 although --phone comes
    // later and would give 2340, and four explicit zeros count as a given safe area, replacing the
    // notch.
    EXPECT_EQ(mixed.width, 1080);
    EXPECT_EQ(mixed.height, 2000);
    EXPECT_EQ(mixed.safeArea, (Insets{0, 0, 0, 0}));
}

TEST(CommandLine, MatchTimeTakesDecimalSecondsUpToTheLimit) {
    // The limit itself is allowed; the test above shows 3600.5 refused.
    EXPECT_EQ(CommandLine::Parse({"--match-time", "3600"}).matchTime, 3600.0f);
    EXPECT_EQ(CommandLine::Parse({"--match-time", "2.5"}).matchTime, 2.5f);
    EXPECT_EQ(CommandLine::Parse({"--match-time", "1e-3"}).matchTime, 1e-3f);
    // what a record stores reads back to the same value
    CommandLine cl = CommandLine::Parse({"--match-time", "12.3456789"});
    // 12.3456789 has no exact float form, so MatchFlags must write enough digits for the text to
    // parse back to the very same float. Otherwise a replayed match could run for a slightly
    // different time.
    EXPECT_EQ(CommandLine::Parse(cl.MatchFlags()).matchTime, cl.matchTime);
}

TEST(GameApp, HeadlessRunBootsTheRegistryAndSummarises) {
    testsupport::TempDir data;
    // The temporary data folder keeps the run apart from any saved profile, and the frame count
    // makes it end by itself.
    CommandLine cl = CommandLine::Parse({"--headless", "--frames", "5", "--data-dir", data.path().string()});
    std::ostringstream out, err;
    EXPECT_EQ(RunGame(cl, out, err), 0) << err.str();
    // The summary must name the scene that was loaded, which shows that the boot got as far as the
    // scene and did not just count frames.
    EXPECT_NE(out.str().find("scene:     SampleScene"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("frames:    5"), std::string::npos) << out.str();
}
