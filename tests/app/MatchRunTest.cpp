/*
 * Plays the headless program inside the test process and judges it by exit code, captured text and
 * the files it leaves. Tests build a flag list, often with Matches, hand it to Stackarena and
 * examine the Outcome. One group demands that the lines beginning with "match " repeat exactly,
 * whether the same flags are run twice, a record is replayed, or a record's input is played by a
 * player model. The other group passes damaged records, bad flags and clashing output paths, and
 * wants exit code 2, a telling fragment on the error stream and older files unchanged. Runs whose
 * lines are compared use separate data folders, so progress saved by one cannot reach the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildId.h"
#include "app/GameApp.h"
#include "app/MatchRecord.h"
#include "data/UserPrefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "support/GifDecode.h"
#include "support/OffscreenDrawing.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

// Holds what one run gave back. The helpers parse the captured output afresh at each call, so they
// depend on the exact wording and spacing of the printed lines.
struct Outcome {
    int code = 0;
    std::string out, err;
    /// The per-match lines, without the totals line (whose speed figure is wall-clock).
    std::vector<std::string> matchLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("match ", 0) == 0) lines.push_back(line);
        return lines;
    }
    // Counts lines, not occurrences, that hold the word between double spaces. Looking for "win"
    // therefore needs "  win  " and is not satisfied by a longer word such as "wins".
    int count(const std::string& word) const {
        int n = 0;
        for (const std::string& line : matchLines()) n += line.find("  " + word + "  ") != std::string::npos;
        return n;
    }
};

// Arguments go in without a program name. Both streams are kept apart, because the tests look for
// results in one and for refusals in the other.
Outcome Stackarena(std::vector<std::string> args) {
    Outcome run;
    std::ostringstream out, err;
    run.code = RunStackArena(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// A short run: few bots and short matches keep the suite quick.
std::vector<std::string> Matches(const testsupport::TempDir& data, int matches, int seed, std::vector<std::string> more = {}) {
    // The extra flags are appended last. Some callers repeat --match-time or --bots there to put
    // their own value in place of the 25 seconds or 2 bots given here.
    std::vector<std::string> args{"--headless", "--matches", std::to_string(matches), "--seed", std::to_string(seed),
                                  "--bots",     "2",         "--match-time", "25", "--data-dir", data.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Reads the level index out of the JSON text that a run saved in its data folder. Nothing saved
// counts as index 0, the state before a first win.
int SavedLevelIndex(const std::filesystem::path& dataDir) {
    // The reset comes before a second store is opened on the file that the run has just used.
    engine::Application::ResetStore();
    engine::KeyValueStore store(dataDir / "prefs.sqlite");
    const std::string god = store.GetString(UserPrefs::God);
    if (god.empty()) return 0;
    // A save without this key gives -1, which can never equal a number of wins, so a lost field
    // fails the comparison instead of passing as level 0.
    return nlohmann::json::parse(god).value("_currentLevelIndex", -1);
}

// Binary mode keeps every byte as stored, which the exact comparisons below need. A file that
// cannot be opened reads as an empty string, so a deleted file also fails a comparison with
// non-empty text.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A whole, undamaged record whose flags are `flags`.
std::string WithFlags(std::vector<std::string> flags) {
    MatchRecord record;
    // With this build's own id there is no mismatch to warn about, which leaves the flags as the
    // thing under test.
    record.buildId = BuildId();
    record.seed = 1;
    record.flags = std::move(flags);
    return record.Serialize();
}

}  // namespace

TEST(MatchRun, SameSeedRepeatsOtherSeedDiffersAndWinsAdvanceTheSavedLevel) {
    testsupport::TempDir a, b, c;
    // two seeds whose short two-bot runs each hold a win, so both saved levels are checked
    const Outcome first = Stackarena(Matches(a, 6, 8));
    const Outcome again = Stackarena(Matches(b, 6, 8));
    const Outcome other = Stackarena(Matches(c, 6, 9));
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(first.matchLines().size(), 6u) << first.out;
    // Whole lines are compared, including the hash each one carries, so two runs that merely end
    // with the same results do not pass.
    EXPECT_EQ(first.matchLines(), again.matchLines());
    EXPECT_NE(first.matchLines(), other.matchLines());
    // The expected totals are rebuilt from the match lines. Four wins, one fail and one timeout,
    // for example, must print as "totals  wins 4  fails 1  timeouts 1".
    EXPECT_NE(first.out.find("totals  wins " + std::to_string(first.count("win")) + "  fails " +
                             std::to_string(first.count("fail")) + "  timeouts " + std::to_string(first.count("timeout"))),
              std::string::npos)
        << first.out;
    // A line with some fourth result word would be missed by all three counts, and the totals
    // check above would not show it. The sum of 6 does.
    EXPECT_EQ(first.count("win") + first.count("fail") + first.count("timeout"), 6);
    ASSERT_GT(first.count("win") + other.count("win"), 0) << "without a win the saved level says nothing";
    // Each folder starts empty and each win moves the index up by one, so four wins must leave
    // index 4. Fails and timeouts must not move it.
    EXPECT_EQ(SavedLevelIndex(a.path()), first.count("win"));
    EXPECT_EQ(SavedLevelIndex(c.path()), other.count("win"));
}

TEST(MatchRun, GifFlagSavesTheEndOfTheLastMatchDrawnOffScreenWithoutChangingTheMatches) {
    testsupport::TempDir plainData, gifData;
    const auto file = gifData.path() / "out.gif";
    // The two runs differ only in --gif and their folder, so a change in the match lines could
    // come only from the drawing.
    const Outcome plain = Stackarena(Matches(plainData, 1, 5));
    const Outcome withGif = Stackarena(Matches(gifData, 1, 5, {"--gif", file.string()}));
    // This has to come before the exit code is asserted, so that a machine unable to draw
    // off-screen skips the test instead of failing it.
    if (withGif.err.find("cannot draw off-screen") != std::string::npos) GTEST_SKIP() << withGif.err;
    ASSERT_EQ(withGif.code, 0) << withGif.err;
    EXPECT_EQ(withGif.matchLines(), plain.matchLines());
    EXPECT_NE(withGif.out.find("GIF: " + file.string() + " (400x400, "), std::string::npos) << withGif.out;

    testsupport::DecodedGif gif;
    std::string why;
    ASSERT_TRUE(testsupport::DecodeGif(file, gif, why)) << why;
    EXPECT_EQ(gif.width, 400);
    EXPECT_EQ(gif.height, 400);
    // In the GIF looping extension a repeat count of 0 means that the animation loops for ever.
    EXPECT_TRUE(gif.loops && gif.repeat == 0);
    ASSERT_FALSE(gif.frames.empty());
    EXPECT_LE(gif.frames.size(), 60u);
    // GIF delays are whole hundredths of a second, so a frame time between two of them needs a
    // mix. Two delays of 8 and one of 9, for example, average 8.33.
    for (int delay : gif.delays) EXPECT_TRUE(delay == 8 || delay == 9) << delay;
    EXPECT_GT(testsupport::DistinctColours(gif.frames.back()), 100u) << "the arena is drawn, not a blank frame";
}

TEST(MatchRun, ARecordReplaysTheSameLinesAndTheReportHoldsThem) {
    testsupport::TempDir data, replayData, files;
    const auto record = files.path() / "run.rec";
    const auto report = files.path() / "run.json";
    const Outcome played =
        Stackarena(Matches(data, 2, 11, {"--record", record.string(), "--report", report.string()}));
    ASSERT_EQ(played.code, 0) << played.err;

    // Seed, bot count and number of matches are not given here, so they must come from the record.
    // The new data folder shows that the replay does not lean on what the first run saved.
    const Outcome replayed = Stackarena({"--headless", "--replay", record.string(), "--data-dir", replayData.path().string()});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.matchLines(), played.matchLines());
    // The same build recorded and replays, so the warning about a foreign build must not appear.
    EXPECT_EQ(replayed.err.find("warning"), std::string::npos) << replayed.err;

    const auto doc = nlohmann::json::parse(ReadFile(report));
    ASSERT_EQ(doc["matches"].size(), 2u);
    const std::vector<std::string> lines = played.matchLines();
    // Report entries and printed lines are paired by position. Entry 0 must call itself match 1,
    // and its result and hash must be found in the first printed line.
    for (size_t i = 0; i < 2; ++i) {
        const auto& m = doc["matches"][i];
        EXPECT_EQ(m["match"], static_cast<int>(i) + 1);
        EXPECT_NE(lines[i].find("  " + m["result"].get<std::string>() + "  "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("hash " + m["hash"].get<std::string>()), std::string::npos) << lines[i];
        EXPECT_EQ(m["bots"], 2);
    }
    // The match count is 2, so each match must have been entered under exactly one of the three
    // totals.
    EXPECT_EQ(doc["totals"]["wins"].get<int>() + doc["totals"]["fails"].get<int>() + doc["totals"]["timeouts"].get<int>(), 2);
}

TEST(MatchRun, EachPlayerRepeatsItsMatchAndARecordPlaysAsAPlayerUnderTheRunsFlags) {
    // every model is deterministic: the same flags give the same line, at the level asked for
    for (const char* player : {"novice", "expert"}) {
        SCOPED_TRACE(player);
        testsupport::TempDir a, b;
        const Outcome first = Stackarena(Matches(a, 1, 4, {"--player", player, "--level", "2"}));
        const Outcome again = Stackarena(Matches(b, 1, 4, {"--player", player, "--level", "2"}));
        ASSERT_EQ(first.code, 0) << first.err;
        ASSERT_EQ(first.matchLines().size(), 1u) << first.out;
        EXPECT_EQ(first.matchLines(), again.matchLines());
        // The opening quote right after the number ends it, so level 20 could not pass for level
        // 2.
        EXPECT_EQ(first.matchLines()[0].rfind("match 1  level 2 \"", 0), 0u) << first.out;
    }
    // the pointer input of a recorded run, played by the player model under the same flags,
    // plays that run again; the record's own seed and flags are not taken
    testsupport::TempDir data, again, other, files;
    const auto record = files.path() / "run.rec";
    const Outcome played = Stackarena(Matches(data, 1, 6, {"--level", "1", "--record", record.string()}));
    ASSERT_EQ(played.code, 0) << played.err;
    // Seed, bots, match time and level are repeated by hand, because this player takes only the
    // pointer input from the file. With equal flags the same input must lead to the same match.
    const Outcome replayed = Stackarena(Matches(again, 1, 6, {"--level", "1", "--player", "replay:" + record.string()}));
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.matchLines(), played.matchLines());
    // The input was made on level 1 and is now played on level 4. How that match ends is left
    // open, so only the start of its line is checked.
    const Outcome elsewhere = Stackarena(Matches(other, 1, 6, {"--level", "4", "--player", "replay:" + record.string()}));
    ASSERT_EQ(elsewhere.code, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.matchLines()[0].rfind("match 1  level 4 ", 0), 0u) << elsewhere.out;
    // a record keeps the start level, so --replay plays the same match
    testsupport::TempDir replayData;
    // No --level is passed, so equal lines mean that the level was read from the record.
    const Outcome back = Stackarena({"--headless", "--replay", record.string(), "--data-dir", replayData.path().string()});
    EXPECT_EQ(back.matchLines(), played.matchLines()) << back.err;
}

TEST(MatchRun, ARecordOfAnotherBuildPlaysWithAWarningNamingBoth) {
    testsupport::TempDir data, replayData, files;
    const auto file = files.path() / "run.rec";
    const Outcome played = Stackarena(Matches(data, 1, 3, {"--match-time", "5", "--record", file.string()}));
    ASSERT_EQ(played.code, 0) << played.err;
    // Loading and saving again writes a record that is consistent in itself, with only the build
    // id changed. Altering bytes in the file directly would get it refused as damaged before the
    // ids were compared.
    MatchRecord record = MatchRecord::Load(file);
    record.buildId = "elsewhere-Release";
    record.Save(file);

    const Outcome replayed = Stackarena({"--headless", "--replay", file.string(), "--data-dir", replayData.path().string()});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("elsewhere-Release"), std::string::npos) << replayed.err;
    EXPECT_NE(replayed.err.find(BuildId()), std::string::npos) << replayed.err;
    // The program playing the record is in fact the one that made it, so a foreign id must lead to
    // a warning and nothing else: the lines stay equal.
    EXPECT_EQ(replayed.matchLines(), played.matchLines());
}

TEST(MatchRun, ADamagedOrTruncatedRecordIsRefusedBeforeTheDataFolderIsTouched) {
    testsupport::TempDir data, files;
    const auto good = files.path() / "good.rec";
    // A real but very short run supplies the intact text that the first cases below are cut or
    // altered from.
    ASSERT_EQ(Stackarena(Matches(data, 1, 3, {"--match-time", "3", "--record", good.string()})).code, 0);
    const std::string text = ReadFile(good);
    ASSERT_GT(text.size(), 100u);

    std::string flipped = text;
    // The byte must really change. A '1' becomes '2' and anything else becomes '1'; writing '1'
    // regardless would leave the text intact whenever the middle byte already was one.
    flipped[text.size() / 2] = flipped[text.size() / 2] == '1' ? '2' : '1';
    struct Case {
        const char* name;
        std::string contents;
        const char* fragment;
    };
    // The first five cases are refused for their text. The last three are whole records that are
    // refused for the flags they carry, so a replay has to apply the same limits to recorded flags
    // as to typed ones: a match time of 1e9, for example, is past 3600.
    const Case cases[] = {
        {"truncated", text.substr(0, text.size() / 2), "truncated"},
        {"cut before the end line", text.substr(0, text.rfind("end ")), "truncated"},
        {"one byte changed", flipped, "damaged"},
        {"empty", "", "truncated"},
        {"not a record", "hello\nend 0000000000000000\n", "not a stackarena record"},
        {"more bots than the arena holds", WithFlags({"--matches", "1", "--bots", "5000"}), "room for at most"},
        {"no bots", WithFlags({"--matches", "1", "--bots", "0"}), "--bots 0"},
        {"a match time past the limit", WithFlags({"--matches", "1", "--match-time", "1e9"}), "at most 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir fresh;
        // This path is named but never created by the test, so if it exists after the run, the
        // program made it.
        const auto dataDir = fresh.path() / "data";
        // All cases share one path, since opening it for output empties it. The inner block closes
        // the stream, so the bytes are in the file before the run reads it.
        const auto file = files.path() / "bad.rec";
        { std::ofstream(file, std::ios::binary) << c.contents; }
        const Outcome run = Stackarena({"--headless", "--replay", file.string(), "--data-dir", dataDir.string()});
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        EXPECT_TRUE(run.matchLines().empty());
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << "the data folder was made before the record was checked";
    }
    // A file that is not there fails before there is any text to check, so it has a message of its
    // own.
    const Outcome missing = Stackarena({"--headless", "--replay", (files.path() / "none.rec").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

TEST(MatchRun, OnlyAPlainFileOfBoundedSizeIsReadAsARecord) {
    testsupport::TempDir files;
    // The file opens with a record's first line, so that its size is the reason left for refusing
    // it.
    const auto huge = files.path() / "huge.rec";
    // sparse: its size is known without writing it
    { std::ofstream(huge, std::ios::binary) << "stackarena-record 1\n"; }
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, MatchRecord::kMaxFileBytes + 1);
    struct Case {
        std::filesystem::path file;
        const char* fragment;
    };
    // Reading /dev/zero never reaches an end, so it has to be turned away by its kind, before any
    // attempt to read it whole.
    const Case cases[] = {
        {files.path(), "it is a folder, not a record file"},
        {"/dev/zero", "not a record file"},
        {huge, "larger than the 256 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        testsupport::TempDir fresh;
        const auto dataDir = fresh.path() / "data";
        const Outcome run = Stackarena({"--headless", "--replay", c.file.string(), "--data-dir", dataDir.string()});
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.file.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        // The huge file has no end line, so parsing it would call it truncated. The absence of
        // that word shows that it was refused before its text was looked at.
        EXPECT_EQ(run.err.find("truncated"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dataDir));
    }
}

TEST(MatchRun, BadFlagsGetOneLineAndExitTwo) {
    testsupport::TempDir data;
    const std::string dir = data.path().string();
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // Bots have two limits. 100000 is past both and gets the message about room for 1224; 1001
    // would fit, but is past the 1000 that play well. The test creates no x.rec, because a flag
    // that clashes with --replay must be named whether or not the record can be read.
    const Case cases[] = {
        {{"--headless", "--matches", "0"}, "--matches: '0'"},
        {{"--headless", "--matches", "2", "--bots", "-1"}, "--bots: '-1'"},
        {{"--headless", "--matches", "1", "--bots", "100000", "--data-dir", dir}, "room for at most 1224 bots"},
        {{"--headless", "--matches", "1", "--bots", "1001", "--data-dir", dir}, "--bots 1001: at most 1000 bots play well"},
        {{"--headless", "--matches", "1", "--match-time", "0"}, "--match-time: '0'"},
        {{"--headless", "--matches", "1", "--match-time", "-5"}, "--match-time: '-5'"},
        {{"--headless", "--matches", "1", "--match-time", "soon"}, "--match-time: 'soon'"},
        {{"--headless", "--matches", "1", "--match-time", "1e30"}, "--match-time: '1e30'"},
        {{"--headless", "--matches", "1", "--bots", "0", "--data-dir", dir}, "--bots 0"},
        {{"--headless", "--bots", "0", "--data-dir", dir}, "--bots 0"},
        {{"--headless", "--matches", "1", "--report", dir + "/no/such/folder/r.json", "--data-dir", dir},
         "cannot be written: its folder " + dir + "/no/such/folder does not exist"},
        {{"--headless", "--matches", "1", "--report", dir, "--data-dir", dir}, "is a folder"},
        // found at the start, not after the matches were played
        {{"--headless", "--matches", "1", "--report", "/dev/full", "--data-dir", dir},
         "--report /dev/full: it cannot be written: it is not a regular file"},
        {{"--headless", "--matches", "1", "--record", "/dev/full", "--data-dir", dir},
         "--record /dev/full: it cannot be written: it is not a regular file"},
        {{"--headless", "--replay", "x.rec", "--bots", "3"}, "drop --bots"},
        {{"--headless", "--replay", "x.rec", "--player", "expert"}, "drop --player"},
        {{"--headless", "--matches", "1", "--player", "wizard"}, "--player: 'wizard' is not novice, average, expert"},
        {{"--headless", "--matches", "1", "--player", "replay:"}, "--player: 'replay:'"},
        {{"--headless", "--matches", "1", "--player", "replay:" + dir + "/none.rec", "--data-dir", dir}, dir + "/none.rec"},
        {{"--headless", "--matches", "1", "--level", "-1"}, "--level: '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        const Outcome run = Stackarena(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        // Exactly one newline means one complete line, with no usage text or second error after
        // it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.matchLines().empty());
    }
}

TEST(MatchRun, ARefusedRunLeavesAnOlderReportExactlyAsItWas) {
    testsupport::TempDir data, files;
    const auto report = files.path() / "run.json";
    // Any known text will do, as it is only compared byte for byte after each refused run.
    const std::string older = "{\"older\": \"report\"}";
    { std::ofstream(report, std::ios::binary) << older; }
    // This plain file is later given as the data folder, which makes that folder impossible to
    // use.
    files.Write("a-file", "not a folder");
    struct Case {
        const char* label;
        std::vector<std::string> args;
    };
    // The runs fail for different reasons: a limit, the data folder and the record. Whichever
    // check stops the run, the report must not have been opened for writing by then.
    const Case cases[] = {
        {"more bots than the arena has room for", Matches(data, 1, 3, {"--bots", "100000", "--report", report.string()})},
        {"an unusable data folder",
         {"--headless", "--matches", "1", "--report", report.string(), "--data-dir", (files.path() / "a-file").string()}},
        {"a record that cannot be played", {"--headless", "--replay", (files.path() / "none.rec").string(), "--report",
                                            report.string(), "--data-dir", data.path().string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome run = Stackarena(c.args);
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_EQ(ReadFile(report), older);
        // The two entries are run.json and a-file. A third would be a temporary file left beside
        // the report.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()), {}), 2) << "no temporary left";
    }
}

TEST(MatchRun, AnOutputThatWouldReplaceTheRecordPlayedOrTheOtherOutputIsRefused) {
    testsupport::TempDir data, files;
    const auto record = files.path() / "run.rec";
    ASSERT_EQ(Stackarena(Matches(data, 1, 3, {"--match-time", "3", "--record", record.string()})).code, 0);
    const std::string recorded = ReadFile(record);
    // The record gets two more names. The symbolic link can be followed to its target, but a hard
    // link is an equal entry with no path leading to the other, so it is recognised only by
    // comparing the files themselves.
    std::filesystem::create_symlink(record, files.path() / "link.rec");
    std::filesystem::create_hard_link(record, files.path() / "hard.rec");
    // Nothing exists at this path yet, so there is no file to compare. The case below spells it a
    // second time with a "." step in the middle, which a comparison of the raw text would miss.
    const std::string fresh = (files.path() / "fresh.json").string();
    struct Case {
        const char* label;
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {"the report is the record", {"--replay", record.string(), "--report", record.string()}, "the same file as --replay"},
        {"through a link", {"--replay", record.string(), "--report", (files.path() / "link.rec").string()}, "--replay"},
        {"through a hard link", {"--replay", record.string(), "--report", (files.path() / "hard.rec").string()}, "--replay"},
        {"report and record one new file",
         {"--matches", "1", "--report", fresh, "--record", (files.path() / "." / "fresh.json").string()},
         "the same file as --report"},
        {"the GIF is the record", {"--replay", record.string(), "--gif", (files.path() / "link.rec").string()},
         "is the same file as --replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args{"--headless", "--data-dir", data.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Stackarena(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        EXPECT_TRUE(run.matchLines().empty());
        EXPECT_EQ(ReadFile(record), recorded);
        // The three entries are run.rec, link.rec and hard.rec, so fresh.json must not have been
        // created either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()), {}), 3) << "no temporary left";
    }
}

TEST(MatchRecord, RoundTripsExactlyAndRefusesTrailingText) {
    MatchRecord record;
    record.buildId = "abc-Debug";
    // This seed is above 2147483647, so it would not survive being held as a signed 32-bit number.
    record.seed = 4000000000u;
    record.flags = {"--matches", "3", "--match-time", "12.5"};
    // Equality after the round trip is exact, so the values are awkward on purpose: 640.1f and
    // 0.3333333f have no short exact decimal form, and -1e-7f would become 0 with a few fixed
    // decimals. The jump from 2 to 9 would expose numbers that are counted anew instead of stored.
    record.events = {{1, {engine::PointerEvent::Type::Down, {640.1f, 0.3333333f}, engine::PointerEvent::Device::Touch}},
                     {2, {engine::PointerEvent::Type::Move, {-1e-7f, 719.99f}, engine::PointerEvent::Device::Touch}},
                     {9, {engine::PointerEvent::Type::Up, {3.0f, 4.0f}, engine::PointerEvent::Device::Mouse}}};
    const std::string text = record.Serialize();
    const MatchRecord back = MatchRecord::Parse(text, "mem");
    EXPECT_EQ(back.buildId, record.buildId);
    EXPECT_EQ(back.seed, record.seed);
    EXPECT_EQ(back.flags, record.flags);
    EXPECT_EQ(back.events, record.events);
    // Everything before the added line is a complete record, so the text after its end must itself
    // be the reason for refusal.
    EXPECT_THROW(MatchRecord::Parse(text + "more\n", "mem"), RecordError);
}
