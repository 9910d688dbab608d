// The game server's answers as the game takes them, with repeated fields of any length and numbers beyond every
// table. The first byte picks the answer. A loaded car becomes the play's car and goes back to the server in an update
// and in a save of each mode, which carry its id and settings that the screens can show, and which are whole messages
// whenever the loaded car was whole, since the network cannot send anything else. The ghost competition's manager
// takes the car, the player's cars by the chosen index, and the competition's information, and keeps of each list a
// prefix within its capacity.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "common/ByteWriter.h"
#include "fuzz/Support/Messages.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

namespace pb = k529::protobuf;

using fuzz::Require;

/// The highest settings that the screens have pictures for.
constexpr std::uint32_t kLastMeter = 4;
constexpr std::uint32_t kLastVolume = 3;
constexpr std::uint32_t kLastNameplate = 24;
constexpr std::uint32_t kLastNameplateColor = 5;

void CheckSetting(const pb::CarSetting& setting, std::uint32_t carId) {
    Require(setting.car_id() == carId);
    Require(setting.meter() <= kLastMeter && setting.volume() <= kLastVolume);
    Require(setting.nameplate() <= kLastNameplate && setting.nameplate_color() <= kLastNameplateColor);
}

enum Answer : std::uint8_t { kLoadCar, kLoadUser, kCompetitionInfo, kAnswerCount };

common::Bytes Seed(Answer answer, const google::protobuf::Message& response) {
    common::ByteWriter seed;
    seed.Write(answer);
    seed.WriteBytes(common::AsBytes(response.SerializePartialAsString()));
    return seed.Take();
}

/// What was kept is the list's beginning, no longer than the room for it.
template <class Kept, class Given>
void CheckPrefix(const Kept& kept, const Given& given, std::size_t capacity) {
    Require(kept.size() == std::min<std::size_t>(given.size(), capacity));
    // Bit by bit, since a number that is no number equals nothing.
    Require(std::equal(kept.begin(), kept.end(), given.begin(),
                       [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
}

void LoadCar(const pb::LoadCarResponse& response, GhostCompetitionTargetMgr& competition) {
    static const common::ManualClock clock;
    Mode::GameInfo& game = Mode::GameInfo::Initialize(clock);
    Mode::ApplyLoadedCar(game, response);
    competition.SetLoadCarResponse(response);
    if (response.has_competition_parameter()) {
        CheckPrefix(competition.GetLGCIR_Parameters1(), response.competition_parameter().parameters1(),
                    GhostCompetitionTargetMgr::kMaxParameters);
    }

    const std::uint32_t carId = response.car().car_id();
    const pb::UpdateCarRequest update = Mode::MakeUpdateCarRequest(game);
    Require(update.car_id() == carId);
    CheckSetting(update.setting(), carId);
    Require(!response.has_car() || update.IsInitialized());
    for (const Mode::PlayMode mode :
         {Mode::PlayMode::Story, Mode::PlayMode::Target, Mode::PlayMode::TimeAttack, Mode::PlayMode::Versus}) {
        const pb::SaveGameResultRequest save = Mode::MakeSaveRequest(game, mode);
        Require(save.car_id() == carId);
        CheckSetting(save.setting(), carId);
        Require(!response.has_car() || save.IsInitialized());
    }
}

void LoadUser(const pb::LoadUserResponse& response, GhostCompetitionTargetMgr& competition) {
    competition.SetLoadUserResponseUserState(response);
    for (const int carIndex : {-1, 0, response.cars_size() - 1, response.cars_size(), response.car_states_size()}) {
        competition.SetLoadUserResponse(response, carIndex);
    }
}

void LoadCompetitionInfo(const pb::LoadGhostCompetitionInfoResponse& response, GhostCompetitionTargetMgr& competition) {
    competition.SetLoadGhostCompetitionInfoResponse(response);
    if (response.error() == pb::ERR_SUCCESS) {
        CheckPrefix(competition.GetLGCIR_TopResult(), response.top_results(),
                    GhostCompetitionTargetMgr::kMaxTopResults);
        CheckPrefix(competition.GetLGCIR_Parameters1(), response.parameters1(),
                    GhostCompetitionTargetMgr::kMaxParameters);
    }
    competition.GetRemainTimeText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    pb::LoadCarResponse response;
    pb::Car& car = *response.mutable_car();
    car.set_car_id(42);
    car.set_name("NIGHT");
    car.set_visual_model(4000);
    car.set_tune_power(22);
    fuzz::CompleteRequired(car);
    fuzz::CompleteRequired(*response.mutable_setting());
    fuzz::CompleteRequired(response);
    response.mutable_setting()->set_meter(3);
    pb::LoadCarResponse huge = response;
    huge.mutable_car()->set_visual_model(0xFFFFFFFF);
    huge.mutable_car()->set_title(0xFFFFFFFF);
    huge.mutable_setting()->set_meter(0xFFFFFFFF);
    for (int n = 0; n < 1000; ++n) {
        huge.add_rg_progress(0xFFFFFFFF);
    }
    huge.set_earned_title(0xFFFFFFFF);
    pb::LoadGhostCompetitionInfoResponse info;
    info.set_error(pb::ERR_SUCCESS);
    fuzz::CompleteRequired(info);
    for (int n = 0; n < 200; ++n) {
        info.add_top_results(n * 1000);
        info.add_parameters1(static_cast<float>(n));
    }
    pb::LoadGhostCompetitionInfoResponse notANumber = info;
    notANumber.set_parameters1(0, std::numeric_limits<float>::quiet_NaN());
    pb::LoadUserResponse user;
    user.set_error(pb::ERR_SUCCESS);
    fuzz::CompleteRequired(user);
    pb::Car& owned = *user.add_cars();
    owned = car;
    user.add_cars()->CopyFrom(owned);
    fuzz::WriteSeeds(*argc, *argv,
                     {Seed(kLoadCar, response), Seed(kLoadCar, huge), Seed(kLoadUser, user),
                      Seed(kCompetitionInfo, info), Seed(kCompetitionInfo, notANumber)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto parse = [&](google::protobuf::Message& response) {
        return response.ParseFromArray(data + 1, static_cast<int>(size - 1));
    };
    GhostCompetitionTargetMgr competition;
    switch (data[0] % kAnswerCount) {
    case kLoadCar:
        if (pb::LoadCarResponse response; parse(response)) {
            LoadCar(response, competition);
        }
        break;
    case kLoadUser:
        if (pb::LoadUserResponse response; parse(response)) {
            LoadUser(response, competition);
        }
        break;
    default:
        if (pb::LoadGhostCompetitionInfoResponse response; parse(response)) {
            LoadCompetitionInfo(response, competition);
        }
        break;
    }
    return 0;
}
