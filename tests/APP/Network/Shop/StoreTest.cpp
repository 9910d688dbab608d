/*
 * Checks the game's stores on real database files in a scratch folder: the low-level Database and
 * its statements, the Storage with its primary and backup files, the Rankings built from it, and
 * the event and network logs. Each test creates the tables that it needs, since a store refuses
 * work before that. Two tests open a second connection to a store's file and hold a lock there, so
 * that the store's own write has to fail.
 */
#include <gmock/gmock.h>

#include <boost/system/system_error.hpp>

#include "APP/Network/Relay/Standings/Rankings.h"
#include "APP/Network/Store/Database.h"
#include "APP/Network/Store/EventLog.h"
#include "APP/Network/Store/Log.h"
#include "APP/Network/Store/Storage.h"
#include "tests/APP/Network/Shop/ShopSupport.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using Sys::Database;

constexpr char kPrimary[] = "save/database00/k529jp.db";
constexpr char kBackup[] = "save/database01/k529jp.db";

class StoreTest : public testing::Test {
protected:
    StoreTest() { MakeSaveFolders(); }

    // Ranks run from 1, so the entry at index 1 has rank 2. The rows share one result, which lets
    // a test tell by the result which save a loaded row came from; the car id stays unset.
    static pb::Ranking MakeRanking(pb::RankingType type, int rows, uint32_t result) {
        pb::Ranking ranking;
        pb::Ranking::List& list = *ranking.add_lists();
        list.set_ranking_type(type);
        for (int rank = 1; rank <= rows; ++rank) {
            pb::Ranking::Entry& entry = *list.add_top_records();
            entry.set_rank(rank);
            entry.set_result(result);
        }
        return ranking;
    }

    ScratchDirectory m_directory;
    Sys::Storage m_store;
};

TEST_F(StoreTest, AStatementReportsItsFailures) {
    Database database;
    EXPECT_THROW(Database::Statement(database).prepare("SELECT 1"), boost::system::system_error);
    EXPECT_THROW(database.open("missing/a.db"), boost::system::system_error);
    database.open("a.db");
    EXPECT_FALSE(database.execute("nonsense"));
    EXPECT_THROW(database.backup("missing/b.db"), boost::system::system_error);

    Database::Statement statement(database);
    EXPECT_FALSE(statement.prepare("SELECT * FROM absent"));
    EXPECT_THAT([&] { statement.bind_int(1, 0); },
                testing::ThrowsMessage<std::exception>(testing::StrEq("bind_int: Library used incorrectly")));

    ASSERT_TRUE(statement.prepare("SELECT ?, typeof(?)"));
    statement.bind_double(1, 0.5);
    // A null pointer with size 0 must still be bound as an empty blob; typeof would answer null if
    // it were bound as NULL. Parameters count from 1 and columns from 0.
    statement.bind_blob(2, nullptr, 0);
    ASSERT_TRUE(statement.next_row());
    EXPECT_EQ(statement.column_double(0), 0.5);
    EXPECT_STREQ(statement.column_text(1), "blob");
    EXPECT_FALSE(statement.next_row());
}

TEST_F(StoreTest, ComesBackFromWhicheverFileIsWhole) {
    const std::string garbage(8192, 'x');
    const struct {
        const char* name;
        std::function<void()> damage;
        bool survives;
    } cases[] = {
        {"primary overwritten", [&] { WriteFile(kPrimary, garbage); }, true},
        {"primary cut short", [&] { std::filesystem::resize_file(kPrimary, 5000); }, true},
        {"primary lost", [&] { std::filesystem::remove(kPrimary); }, true},
        {"backup overwritten", [&] { WriteFile(kBackup, garbage); }, true},
        {"both overwritten", [&] { WriteFile(kPrimary, garbage), WriteFile(kBackup, garbage); }, false},
        {"destroyed", [&] { EXPECT_TRUE(m_store.destroy()); }, false},
    };
    for (const auto& [name, damage, survives] : cases) {
        SCOPED_TRACE(name);
        // The cases share one store, so each starts from what the last one left. The crown is
        // saved between two creates, and the damage comes after the second; from then on either
        // file alone must be enough to bring it back.
        ASSERT_TRUE(m_store.create());
        ASSERT_TRUE(m_store.save_crown(3, MakeCar(7)));
        ASSERT_TRUE(m_store.create());

        damage();
        ASSERT_TRUE(m_store.create());
        pb::Car car;
        EXPECT_EQ(m_store.load_crown(3, car), survives);
        EXPECT_EQ(car.car_id(), survives ? 7u : 0u);
        EXPECT_TRUE(m_store.save_ranking(MakeRanking(pb::RANKING_VS_STAR, 1, 1)));
    }
}

TEST_F(StoreTest, FailsWithoutItsTablesOrItsFolder) {
    EXPECT_FALSE(m_store.save_crown(0, MakeCar(1)));
    std::filesystem::remove_all("save/database00");
    EXPECT_FALSE(m_store.create());
    EXPECT_FALSE(m_store.destroy());
}

TEST_F(StoreTest, SavesARankingWholeOrNotAtAll) {
    ASSERT_TRUE(m_store.create());
    ASSERT_TRUE(m_store.save_ranking(MakeRanking(pb::RANKING_VS_STAR, 3, 10)));
    ASSERT_TRUE(m_store.save_ranking(MakeRanking(pb::RANKING_VS_STAR, 2, 20)));
    ASSERT_TRUE(m_store.save_ranking(MakeRanking(pb::RANKING_TA_C1IN, 1, 30)));

    pb::Ranking incomplete = MakeRanking(pb::RANKING_VS_STAR, 2, 40);
    // The first row is valid and the second has no rank, so a save that kept what it had written
    // before the failure would leave a 40 at rank 1.
    incomplete.mutable_lists(0)->mutable_top_records(1)->clear_rank();
    EXPECT_FALSE(m_store.save_ranking(incomplete));
    {
        Database reader;
        reader.open(kPrimary);
        // The open transaction keeps its read lock after the SELECT, so the store cannot commit.
        // The lock goes with reader at the end of the block, before the ranking is loaded.
        ASSERT_TRUE(reader.execute("BEGIN; SELECT * FROM Ranking"));
        EXPECT_FALSE(m_store.save_ranking(MakeRanking(pb::RANKING_VS_STAR, 2, 50))) << "the commit is held up";
    }

    pb::Ranking loaded;
    ASSERT_TRUE(m_store.load_ranking(loaded));
    std::vector<uint32_t> results;
    for (const pb::Ranking::List& list : loaded.lists()) {
        for (const pb::Ranking::Entry& entry : list.top_records()) {
            results.push_back(entry.result());
        }
    }
    // Rows are replaced by type and rank: the 20s took ranks 1 and 2 from the first save and left
    // its 10 at rank 3. The list of RANKING_TA_C1IN comes first although it was saved last.
    EXPECT_THAT(results, testing::ElementsAre(30, 20, 20, 10));
}

TEST_F(StoreTest, ACarThatADamagedFileRanksTwiceIsRankedOnceByItsBestRow) {
    constexpr uint32_t kCarId = 7;
    ASSERT_TRUE(m_store.create());
    pb::Ranking stored = MakeRanking(pb::RANKING_TA_C1IN, 3, 60'000);
    // Ranks 1 and 3 name the same car, with 60000 and 61000; in this ranking the lower result is
    // the better.
    for (const int row : {0, 2}) {
        stored.mutable_lists(0)->mutable_top_records(row)->set_car_id(kCarId);
    }
    stored.mutable_lists(0)->mutable_top_records(2)->set_result(61'000);
    ASSERT_TRUE(m_store.save_ranking(stored));

    const auto rowsOfCar = [&](const pb::Ranking& ranking) {
        std::vector<uint32_t> results;
        for (const pb::Ranking::Entry& entry : ranking.lists(pb::RANKING_TA_C1IN).top_records()) {
            if (entry.car_id() == kCarId) {
                results.push_back(entry.result());
            }
        }
        return results;
    };
    Sys::Net::Rankings rankings;
    EXPECT_THAT(rowsOfCar(rankings.BuildRanking()), testing::ElementsAre(60'000u));
    pb::Car car;
    car.set_car_id(kCarId);
    rankings.AddRankingRecord(pb::RANKING_TA_C1IN, 59'000, car);
    EXPECT_THAT(rowsOfCar(rankings.BuildRanking()), testing::ElementsAre(59'000u));
    // A new object reads the files again, so this also shows that the 59000 was stored.
    EXPECT_THAT(rowsOfCar(Sys::Net::Rankings().BuildRanking()), testing::ElementsAre(59'000u));
}

TEST_F(StoreTest, TheEventLogAnswersTheLastResponseOfAName) {
    Sys::EventLog log;
    EXPECT_FALSE(log.putRequest("ping"));
    ASSERT_TRUE(log.createTable());
    EXPECT_FALSE(log.createTable());

    const std::string binary("a\0b", 3);
    EXPECT_TRUE(log.putResponse("ping", "500", "first"));
    EXPECT_TRUE(log.putResponse("ping", "200", binary));
    EXPECT_TRUE(log.putRequest("ping", "request"));
    EXPECT_TRUE(log.putRequest("other"));

    std::string status;
    std::string content;
    EXPECT_TRUE(log.getLastResponse("ping", status, content));
    EXPECT_FALSE(log.getLastResponse("other", status, content));
    EXPECT_EQ(status, "200");
    EXPECT_EQ(content, binary);
}

TEST_F(StoreTest, TheNetworkLogExportsAndPrunesItsRecords) {
    common::ManualClock clock{common::Clock::UtcTime()};
    Sys::Net::Log log(clock);
    EXPECT_FALSE(log.put("1", "ping", 200, 1ms, ""));
    EXPECT_FALSE(log.clear(0));
    ASSERT_TRUE(log.create());

    ASSERT_TRUE(log.put("1", "https://server/resource/ranking?a=1", 200, 12ms, ""));
    clock.Advance(24h + 1s);
    ASSERT_TRUE(log.put("2", "no uri", 500, 3ms, R"(a "b")"));
    // The second record is 86401 seconds after the first. In the export a URL is cut down to its
    // path, text that is no URL gives an empty field, and quotes within a field are doubled.
    const std::string second = "1970-01-02 00:00:01,2,,500,3,\"a \"\"b\"\"\"\r\n";
    std::ostringstream all;
    EXPECT_TRUE(log.get(all, 0));
    EXPECT_EQ(all.str(), "1970-01-01 00:00:00,1,/resource/ranking,200,12,\r\n" + second);

    // The first record is over a day old by the manual clock and goes; the second, put at the
    // present moment, stays.
    EXPECT_TRUE(log.clear(0));
    std::ostringstream rest;
    EXPECT_TRUE(log.get(rest, 0));
    EXPECT_FALSE(log.get(rest, clock.UtcSeconds() + 1));
    EXPECT_EQ(rest.str(), second);

    Database other;
    other.open("save/database00/net_log.db");
    ASSERT_TRUE(other.execute("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(log.clear(0)) << "it gives up on a file that stays locked";
}

}  // namespace
}  // namespace test
