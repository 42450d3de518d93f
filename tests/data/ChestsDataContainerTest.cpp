/*
 * Checks the chest counters through their getters, their change event and their JSON text. The
 * fixture holds one container and counts the events it raises, while Chest and PartOf build the
 * small arguments the calls take. Reads answer 0 for an unknown chest and leave no trace;
 * IncreaseChest and IncreaseChestPartCount create a missing record and raise one event per call.
 * Text shows the whole state, so the tests can also see record order and records that should not
 * exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TimeUtils.h"
#include "data/ChestsDataContainer.h"
#include "data/JsonUtils.h"
#include "data/chests/ChestPartItem.h"
#include "data/chests/ChestStaticData.h"

namespace arena {
namespace {

ChestStaticData Chest(const std::string& ident) {
    ChestStaticData chest;
    chest.Ident = ident;
    return chest;
}

// Kind and Ident together form the counter's key: Resource and "coins" become Resource_coins in
// the stored text.
ChestPartItem PartOf(ChestPartItemType type, const std::string& ident) {
    ChestPartItem part;
    part.Type = type;
    part.Ident = ident;
    return part;
}

class ChestState : public ::testing::Test {
protected:
    ChestState() {
        chests.ChestsDataChangedEvent.Subscribe([this] { ++events; });
    }
    std::string Text() const { return JsonUtils::ToJson(chests); }

    ChestsDataContainer chests;
    int events = 0;
};

TEST_F(ChestState, AskingAboutAChestNeverOpenedGivesZerosAndCreatesNothing) {
    const ChestStaticData daily = Chest("daily");
    const ChestPartItem coins = PartOf(ChestPartItemType::Resource, "coins");
    EXPECT_EQ(chests.GetChestCounts(daily), 0);
    EXPECT_EQ(chests.GetChestTries(daily), 0);
    EXPECT_EQ(chests.GetChestLastUpdateTime(daily), 0u);
    EXPECT_EQ(chests.GetChestPartCounts(daily, coins), 0);
    EXPECT_EQ(Text(), R"({"_chests":[]})");

    chests.IncreaseChest(daily);
    EXPECT_EQ(chests.GetChestPartCounts(daily, coins), 0) << "a chest record without the part";
    // The text is checked in two pieces because LastUpdateTime, which stands between them, depends
    // on the clock.
    EXPECT_NE(Text().find(R"("Tries":1,"Count":1,)"), std::string::npos) << Text();
    EXPECT_NE(Text().find(R"("partsCounts":[]}]})"), std::string::npos) << Text();
    EXPECT_EQ(events, 1);
}

TEST_F(ChestState, AFirstPartDrawCreatesAnUnopenedChestRecord) {
    const ChestStaticData daily = Chest("daily");
    chests.IncreaseChestPartCount(daily, PartOf(ChestPartItemType::Resource, "coins"));
    // The whole text can be compared here, because drawing a part does not stamp LastUpdateTime
    // and it stays at 0.
    EXPECT_EQ(Text(), R"({"_chests":[{"Ident":"daily","Tries":0,"Count":0,"LastUpdateTime":0,)"
                      R"("partsCounts":[{"Ident":"Resource_coins","Count":1}]}]})");
    EXPECT_EQ(chests.GetChestCounts(daily), 0);
    EXPECT_EQ(chests.GetChestTries(daily), 0);
    EXPECT_EQ(events, 1);
}

TEST_F(ChestState, PartKeysCombineKindAndIdentPerChest) {
    const ChestStaticData daily = Chest("daily");
    const ChestStaticData weekly = Chest("weekly");
    const ChestPartItem resourceX = PartOf(ChestPartItemType::Resource, "X");
    const ChestPartItem chestX = PartOf(ChestPartItemType::Chest, "X");
    ChestPartItem resourceXAgain = PartOf(ChestPartItemType::Resource, "X");
    resourceXAgain.MinAmount = 5;  // another part of the same kind and Ident

    // The three calls on daily give Resource_X 2 and Chest_X 1, because MinAmount is no part of
    // the key; the weekly call gets a record of its own. Four calls make four events.
    chests.IncreaseChestPartCount(daily, resourceX);
    chests.IncreaseChestPartCount(daily, chestX);
    chests.IncreaseChestPartCount(daily, resourceXAgain);
    chests.IncreaseChestPartCount(weekly, chestX);

    EXPECT_EQ(chests.GetChestPartCounts(daily, resourceX), 2)
        << "same kind and Ident share a counter";
    EXPECT_EQ(chests.GetChestPartCounts(daily, chestX), 1);
    EXPECT_EQ(chests.GetChestPartCounts(weekly, chestX), 1) << "each chest counts its own draws";
    EXPECT_EQ(chests.GetChestPartCounts(weekly, resourceX), 0);
    EXPECT_EQ(chests.GetChestPartCounts(Chest("Daily"), resourceX), 0) << "Idents compare exactly";
    EXPECT_EQ(
        Text(),
        R"({"_chests":[{"Ident":"daily","Tries":0,"Count":0,"LastUpdateTime":0,"partsCounts":[)"
        R"({"Ident":"Resource_X","Count":2},{"Ident":"Chest_X","Count":1}]},)"
        R"({"Ident":"weekly","Tries":0,"Count":0,"LastUpdateTime":0,"partsCounts":[)"
        R"({"Ident":"Chest_X","Count":1}]}]})");
    EXPECT_EQ(events, 4);
}

TEST_F(ChestState, OpeningsCountTogetherAndStampTheLatestTime) {
    const ChestStaticData daily = Chest("daily");
    const ChestStaticData other = Chest("other");
    chests.IncreaseChest(other);
    // The clock is read on both sides of the two openings, so the stamp must lie between the
    // readings even if a second passes meanwhile. The other chest is opened earlier and must stay
    // at 1.
    const uint32_t before = TimeUtils::EpochNow();
    chests.IncreaseChest(daily);
    chests.IncreaseChest(daily);
    const uint32_t after = TimeUtils::EpochNow();

    EXPECT_EQ(chests.GetChestCounts(daily), 2);
    EXPECT_EQ(chests.GetChestTries(daily), 2);
    EXPECT_GE(chests.GetChestLastUpdateTime(daily), before);
    EXPECT_LE(chests.GetChestLastUpdateTime(daily), after);
    EXPECT_EQ(chests.GetChestCounts(other), 1);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(Text().find(R"({"_chests":[{"Ident":"other")"), 0u) << "records keep creation order";
}

TEST_F(ChestState, AStoredDocumentReplacesTheRecordsAndKeepsTheirOrder) {
    chests.IncreaseChest(Chest("gone"));
    // Fields a record leaves out start at 0, so "a" comes in with no counters and its one opening
    // below makes 1. That opening has to find the loaded record and change it in place, which
    // keeps "b" first in the text.
    JsonUtils::FromJsonOverwrite(
        R"({"_chests":[{"Ident":"b","Tries":7,"Count":3,"LastUpdateTime":99},{"Ident":"a"}]})",
        chests);
    EXPECT_EQ(chests.GetChestCounts(Chest("gone")), 0);
    EXPECT_EQ(chests.GetChestTries(Chest("b")), 7) << "stored counters may differ from each other";
    EXPECT_EQ(chests.GetChestCounts(Chest("b")), 3);
    EXPECT_EQ(chests.GetChestLastUpdateTime(Chest("b")), 99u);
    chests.IncreaseChest(Chest("a"));
    EXPECT_EQ(Text().find(R"({"_chests":[{"Ident":"b")"), 0u);
    EXPECT_EQ(chests.GetChestCounts(Chest("a")), 1);
}

}  // namespace
}  // namespace arena
