/*
 * Checks how MenuAttractInfo turns server messages into the records that the attract panels show,
 * and how its queries read the play state. The fill and merge functions take a protobuf message
 * and write into arrays that the test owns, so most cases need no shared record. A recurring rule
 * is that a default stays wherever the message gives nothing usable. The movie and credit tests go
 * through GameInfo instead: they change a copy of its state, set it back and then ask Info.
 */
#include <gtest/gtest.h>

#include <set>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Clock.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using Info = MenuAttractInfo;

// GameInfo runs on the manual clock, a member that is destroyed only after the destructor body has
// finalized GameInfo. Info goes first because its queries read the play state.
class AttractInfo : public test::SystemFixture {
protected:
    AttractInfo() { GameInfo::Initialize(clock); }
    ~AttractInfo() override {
        Info::Destroy();
        GameInfo::Finalize();
    }

    common::ManualClock clock;
};

// A carId of 0 leaves the field unset, which makes an entry without a car. The reference points
// into the list, so the caller can fill in more fields in place.
pb::Ranking::Entry& AddEntry(pb::Ranking::List& list, std::uint32_t rank, std::uint32_t carId) {
    pb::Ranking::Entry& entry = *list.add_top_records();
    entry.set_rank(rank);
    if (carId != 0) {
        entry.set_car_id(carId);
    }
    return entry;
}

TEST_F(AttractInfo, RankRowsKeepTheirDefaultsWhereTheServerSaysNothing) {
    std::array<Info::RankInfo, Info::kRankCount> rows;
    // The result tells whether an entry lacked its car. An empty list has no such entry, so it
    // gives false and leaves the rows at their defaults.
    EXPECT_FALSE(Info::FillRankRecords(pb::Ranking::List(), rows));
    EXPECT_EQ(std::tuple(rows[0].rank, rows[0].level, rows[0].model, rows[0].visualModel),
              std::tuple(0u, 47u, 11u, 11u));
    EXPECT_EQ(std::tuple(rows[19].rank, rows[19].model), std::tuple(19u, 23u));

    pb::Ranking::List list;
    // 86 is the first model refused and 85, in the next entry, is still taken: the two sides of
    // the limit.
    AddEntry(list, 1, 500).set_visual_model(86);
    pb::Ranking::Entry& second = AddEntry(list, 2, 501);
    second.set_visual_model(85);
    second.set_name("ＲＩＶＡＬ");
    second.set_result(83456);
    EXPECT_FALSE(Info::FillRankRecords(list, rows));
    EXPECT_EQ(rows[0].visualModel, 11u) << "a model beyond the cars keeps the default";
    EXPECT_EQ(std::tuple(rows[1].visualModel, rows[1].name, rows[1].result, rows[1].level),
              std::tuple(85u, std::string("ＲＩＶＡＬ"), 83456u, 47u));
    // The list has two entries, so the third row keeps its default rank, which is its index.
    EXPECT_EQ(rows[2].rank, 2u);

    AddEntry(list, 3, 0);
    for (int i = 0; i < 30; ++i) {
        AddEntry(list, 4 + i, 600 + i);
    }
    EXPECT_TRUE(Info::FillRankRecords(list, rows)) << "an entry without a car";
    // Entries 0 to 2 are the ones added singly, and entry 3 + i has the car 600 + i. Row 19 is
    // therefore i = 16, car 616, and the 13 entries after it are dropped.
    EXPECT_EQ(rows[19].carId, 616u) << "the twentieth row is the last";
}

TEST_F(AttractInfo, CrownsOfOneCarMergeIntoOneRecordShowingItsLatestPlay) {
    std::array<pb::Car, Info::kCrownCount> cars;
    // The same car holds both areas, with the later time on area 5, so the name shows which of the
    // two plays the merge has kept.
    for (int area : {2, 5}) {
        cars[area].set_car_id(77);
        cars[area].set_name(area == 5 ? "ＬＡＴＥＲ" : "ＥＡＲＬＩＥＲ");
        cars[area].set_last_played_at(area == 5 ? 2000 : 1000);
    }
    cars[3].set_car_id(78);  // Held, but without a time: the area's made-up holder stands in.
    std::array<Info::CrownInfo, Info::kCrownCount> records;
    const int count = Info::MergeCrowns(cars, records);
    std::array<Info::CrownInfo, Info::kCrownCount> dummies;
    // Each area with a default holder would give one record; two areas in one record make the
    // count smaller by exactly one.
    ASSERT_EQ(count, Info::SetDummyCrownList(dummies) - 1) << "areas 2 and 5 share one record";

    int merged = -1;
    std::uint32_t masks = 0;
    for (int i = 0; i < count; ++i) {
        masks |= records[i].areaMask;
        if (records[i].car.car_id() == 77) {
            merged = i;
        }
    }
    ASSERT_GE(merged, 0);
    EXPECT_EQ(records[merged].areaMask, (1u << 2) | (1u << 5));
    EXPECT_EQ(records[merged].car.name(), "ＬＡＴＥＲ");
    // The merged record stands where area 2, its first area, would be, so area 3 follows directly.
    EXPECT_EQ(records[merged + 1].areaMask, 1u << 3);
    EXPECT_FALSE(records[merged + 1].car.has_car_id());
    EXPECT_TRUE(records[merged + 1].car.has_visual_model());
    // The expected mask is gathered from the default list itself. Merging may join areas in one
    // record, but it must not lose any of them.
    EXPECT_EQ(masks, [&] {
        std::uint32_t all = 0;
        for (int i = 0; i < Info::SetDummyCrownList(dummies); ++i) {
            all |= dummies[i].areaMask;
        }
        return all;
    }());
}

TEST_F(AttractInfo, TheTeamOrderIsShuffledByTheSeedAlone) {
    // With one team there is nothing to exchange, whatever the seed, so the table stays in its
    // order.
    EXPECT_EQ(Info::ShuffleTeams(1, 99), (std::array<int, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Info::ShuffleTeams(3, 1234), Info::ShuffleTeams(3, 1234));
    const std::array<int, 5> three = Info::ShuffleTeams(3, 1234);
    // Compared as a set, because the order of the first three depends on the seed and only their
    // membership is fixed.
    EXPECT_EQ(std::set<int>(three.begin(), three.begin() + 3), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(std::tuple(three[3], three[4]), std::tuple(3, 4)) << "the draws range over the teams only";

    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        for (int shown : Info::ShuffleTeams(60, seed)) {
            EXPECT_TRUE(shown >= 0 && shown < 50) << "a list of sixty teams stays inside the order table";
        }
    }
}

// Builds a team that passes as complete, home place included. It was created three days before its
// update, and as the first day counts too, its activity comes to 4 days. The names and visual
// models follow the member index, so a member in the wrong slot is noticed.
pb::ActiveTeamList::ActiveTeam& AddTeam(pb::ActiveTeamList& list, const std::string& name, int members) {
    pb::ActiveTeamList::ActiveTeam& team = *list.add_active_teams();
    team.set_updated_at(1700000000);
    team.set_num_of_stickers(12);
    pb::Team& block = *team.mutable_team();
    block.set_name(name);
    block.set_num_of_members(members);
    block.set_num_of_member_cars(members);
    block.set_leader_region_id(13);
    block.set_created_at(1700000000 - 3 * 86400);
    block.mutable_home_place()->set_shop_name("ＳＨＯＰ");
    for (int i = 0; i < members; ++i) {
        pb::Car& car = *team.add_members()->mutable_car();
        car.set_name("ＭＥＭＢＥＲ" + std::to_string(i));
        car.set_visual_model(i);
    }
    return team;
}

TEST_F(AttractInfo, TeamsFromTheServerFillTheirSlotsAndTheRestAreTheDefaults) {
    std::array<Info::TeamListInfo, Info::kTeamCount> records;
    pb::ActiveTeamList ten;
    AddTeam(ten, "ＴＥＮ", 10);
    Info::FillTeamLists(ten, 5, records);
    // Source 2 marks a team from the server and source 1 a default one.
    EXPECT_EQ(std::tuple(records[0].teamName, records[0].source, records[0].activityDays, records[0].shopName),
              std::tuple(std::string("ＴＥＮ"), 2u, 4u, std::string("ＳＨＯＰ")));
    EXPECT_EQ(records[0].members[9].name, "ＭＥＭＢＥＲ9");
    for (int slot = 1; slot < Info::kTeamCount; ++slot) {
        EXPECT_EQ(records[slot].source, 1u) << slot;
    }
    EXPECT_EQ(records[1].teamName, "ＺＯＬＴ２");
    EXPECT_EQ(records[1].members[9].name, "") << "the default team of slot 1 has nine names";
    EXPECT_EQ(records[4].members[3].car.visual_model(), 51u);
    EXPECT_GE(records[4].activityDays, 1u);

    // A smaller team in the same slot shows no names of the team before it.
    for (Info::TeamListInfo& record : records) {
        Info::TeamListInfo::Clear(record);
    }
    pb::ActiveTeamList four;
    // The arrays are reused on purpose: member 4 had a name in the team of ten and must now be
    // empty.
    AddTeam(four, "ＦＯＵＲ", 4);
    Info::FillTeamLists(four, 5, records);
    EXPECT_EQ(records[0].members[3].name, "ＭＥＭＢＥＲ3");
    EXPECT_EQ(records[0].members[4].name, "");

    pb::ActiveTeamList homeless;
    // Without a home place the team is refused as a whole, and slot 0 falls back to its default
    // team with source 1.
    AddTeam(homeless, "ＮＯＷＨＥＲＥ", 3).mutable_team()->clear_home_place();
    Info::FillTeamLists(homeless, 5, records);
    EXPECT_EQ(std::tuple(records[0].teamName, records[0].source), std::tuple(std::string("ＺＯＬＴ１"), 1u));
}

TEST_F(AttractInfo, TheVersusMessageFollowsThePlayableCabinets) {
    // The row is the number of playable cabinets, the column the number in versus. Three playable
    // with two in versus, for example, is row 3, column 2, and gives message 5.
    constexpr int kTable[5][4] = {{4, 4, 4, 4}, {4, 4, 4, 4}, {3, 3, 4, 4}, {1, 1, 5, 4}, {0, 0, 2, 6}};
    for (int playable = 0; playable <= 4; ++playable) {
        for (int inVersus = 0; inVersus <= 3; ++inVersus) {
            EXPECT_EQ(Info::AttractMessageTypeFor(playable, inVersus), kTable[playable][inVersus])
                << playable << " " << inVersus;
        }
        // Four in versus lies beyond the table's columns and gives 4 for every row.
        EXPECT_EQ(Info::AttractMessageTypeFor(playable, 4), 4);
    }
}

TEST_F(AttractInfo, TheAttractMovieGoesRoundThreeMovies) {
    GameInfo& game = GameInfo::GetInstance();
    // The last pair starts from an id that is no movie: 7 has to come back to 0 and not go on to
    // 8.
    for (const auto& [from, to] : {std::pair(0, 1), {1, 2}, {2, 0}, {7, 0}}) {
        ModeState state = game.GetModeState();
        state.attractMovieId = static_cast<std::uint8_t>(from);
        // A neighbouring field with a value of its own shows that the advance writes back the
        // whole state and changes only the movie id.
        state.attractRankingId = 5;
        game.SetModeState(state);
        Info::AdvanceAttractMovie();
        EXPECT_EQ(game.GetModeState().attractMovieId, to) << from;
        EXPECT_EQ(game.GetModeState().attractRankingId, 5);
    }
}

TEST_F(AttractInfo, RecordsOutsideTheirRangesAreNone) {
    EXPECT_EQ(Info::GetRankInfo(20), nullptr);
    EXPECT_EQ(Info::GetRankInfo(-1), nullptr);
    EXPECT_NE(Info::GetRankInfo(19), nullptr);
    EXPECT_EQ(Info::GetCrownInfo(10), nullptr);
    EXPECT_EQ(Info::GetTeamListInfo(5), nullptr);
    EXPECT_EQ(Info::GetPlayerInfo(0, 3), nullptr);
    // No ranking has been filled in this test, and the flag then reads 1.
    EXPECT_EQ(Info::IsRankingIncomplete(), 1);
}

TEST_F(AttractInfo, TheCreditQueriesReadThePlayState) {
    GameInfo& game = GameInfo::GetInstance();
    CreditRecord credits = game.GetEventSetting();
    credits.freePlay = false;
    credits.gameCost = 2;
    credits.coinCredits = 1;
    credits.serviceCredits = 2;
    credits.startingUp = false;
    game.SetEventSetting(credits);
    EXPECT_EQ(std::tuple(Info::GetCreditCount(), Info::GetGameCost(), Info::HasGameCredit(), Info::IsFreePlay()),
              std::tuple(3, 2, 1, 0));
    // Coin and service credits add up: 1 + 2 covered the cost of 2 before, while the single coin
    // credit left here does not, so coins are still needed.
    credits.serviceCredits = 0;
    game.SetEventSetting(credits);
    EXPECT_EQ(Info::HasGameCredit(), 0);
    EXPECT_GT(Info::GetNeedCoinCount(), 0);

    game.GetNetworkStatus().SetOfflineMode(true);
    EXPECT_EQ(Info::GetCardMessageState(0), 1) << "offline, no card can be read";
}

}  // namespace
}  // namespace Mode
