// The shop's crowns and rankings as the relay reads them back from its database, whose rows may hold anything that a
// damaged file or an older version left. The input is a run of rows: a byte that picks the table, then the row's
// type or area, its rank and the length of its blob, then the blob. Whatever is stored, the lists that the relay
// serves are in order, ranked from 1 without gaps, complete messages, and hold a car once after it has raced.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "APP/Network/Relay/Standings/Crowns.h"
#include "APP/Network/Relay/Standings/Rankings.h"
#include "APP/Network/Store/Database.h"
#include "APP/Network/Store/Storage.h"
#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "fuzz/Support/Messages.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

namespace pb = k529::protobuf;

constexpr char kStoreFolder[] = "save/database00";
constexpr std::uint8_t kCrownRow = 0x80;  ///< Of a row's first byte; else it is a ranking row.
constexpr std::uint32_t kRacingCarId = 7;

using fuzz::Require;

std::string StorePath() {
    for (const auto& entry : std::filesystem::directory_iterator(kStoreFolder)) {
        if (entry.path().extension() == ".db") {
            return entry.path();
        }
    }
    std::abort();
}

/// The known types for small numbers, so that the rows reach the lists; others as they come.
int RankingTypeOf(std::uint8_t byte) {
    constexpr int kTimeAttackTypes = pb::RANKING_TA_KANAGAWAALL + 1;
    if (byte < kTimeAttackTypes) {
        return byte;
    }
    if (byte < kTimeAttackTypes + 2) {
        return pb::RANKING_VS_STAR + byte - kTimeAttackTypes;
    }
    return static_cast<std::int8_t>(byte);
}

void StoreRows(common::ByteSpan input) {
    Sys::Database database;
    database.open(StorePath());
    database.execute("DELETE FROM Ranking");
    database.execute("DELETE FROM CrownCar");
    common::ByteReader reader(input);
    while (!reader.IsAtEnd()) {
        const auto kind = reader.Read<std::uint8_t>();
        const auto key = reader.Read<std::uint8_t>();
        const auto rank = reader.Read<std::uint8_t>();
        const common::ByteSpan blob =
            reader.ReadBytes(std::min<std::size_t>(reader.Read<std::uint8_t>(), reader.Remaining()));
        Sys::Database::Statement insert(database);
        if ((kind & kCrownRow) != 0) {
            insert.prepare("INSERT OR REPLACE INTO CrownCar (area, car_id, car) VALUES (?, ?, ?)");
            insert.bind_int(1, static_cast<std::int8_t>(key));
            insert.bind_int(2, rank);
        } else {
            insert.prepare("INSERT OR REPLACE INTO Ranking (ranking_type, rank, entry) VALUES (?, ?, ?)");
            insert.bind_int(1, RankingTypeOf(key));
            insert.bind_int(2, rank);
        }
        insert.bind_blob(3, blob.data(), blob.size());
        insert.run_to_end();
    }
}

void CheckRanking(const pb::Ranking& ranking, std::uint32_t racedCarId) {
    Require(ranking.IsInitialized());
    std::set<int> types;
    for (const pb::Ranking::List& list : ranking.lists()) {
        Require(types.insert(list.ranking_type()).second);
        const bool isLowerBetter = Sys::Net::Rankings::IsTimeAttack(list.ranking_type());
        int cars = 0;
        for (int row = 0; row < list.top_records_size(); ++row) {
            const pb::Ranking::Entry& entry = list.top_records(row);
            Require(entry.rank() == static_cast<std::uint32_t>(row + 1));
            if (row > 0) {
                const std::uint32_t before = list.top_records(row - 1).result();
                Require(isLowerBetter ? before <= entry.result() : before >= entry.result());
            }
            cars += entry.car_id() == racedCarId ? 1 : 0;
        }
        Require(racedCarId == 0 || cars <= 1);
    }
}

common::Bytes Row(std::uint8_t kind, std::uint8_t key, std::uint8_t rank, const google::protobuf::Message& message) {
    const std::string blob = message.SerializePartialAsString();
    common::ByteWriter row;
    for (const std::uint8_t byte : {kind, key, rank, static_cast<std::uint8_t>(blob.size())}) {
        row.Write(byte);
    }
    row.WriteBytes(common::AsBytes(blob));
    return row.Take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::filesystem::create_directories(kStoreFolder);
    std::filesystem::create_directories("save/database01");
    Sys::Storage().create();

    pb::Ranking::Entry fast;
    fast.set_rank(1);
    fast.set_result(61'000);
    fast.set_car_id(kRacingCarId);
    fast.set_name("NIGHT");
    fast.set_visual_model(4000);
    pb::Ranking::Entry stars = fast;
    stars.set_result(12);
    pb::Car car;
    car.set_car_id(kRacingCarId);
    car.set_name("CROWN");
    car.set_visual_model(7);
    fuzz::CompleteRequired(car);
    common::ByteWriter seed;
    for (const common::Bytes& row : {Row(0, pb::RANKING_TA_C1IN, 1, fast), Row(0, pb::RANKING_TA_C1IN, 2, fast),
                                     Row(0, 19, 1, stars), Row(kCrownRow, 0, 7, car)}) {
        seed.WriteBytes(row);
    }
    fuzz::WriteSeeds(*argc, *argv, {seed.Take()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StoreRows({data, size});

    Sys::Net::Rankings rankings;
    CheckRanking(rankings.BuildRanking(), 0);
    pb::Car car;
    car.set_car_id(kRacingCarId);
    car.set_name("RACED");
    rankings.AddRankingRecord(pb::RANKING_TA_C1IN, 1, car);
    rankings.AddRankingRecord(pb::RANKING_VS_STAR, 1'000, car);
    CheckRanking(rankings.BuildRanking(), kRacingCarId);
    CheckRanking(Sys::Net::Rankings().BuildRanking(), kRacingCarId);

    const common::ManualClock clock;
    const pb::CrownList crowns = Sys::Net::Crowns("280811000001", clock).BuildList();
    Require(crowns.IsInitialized());
    return 0;
}
