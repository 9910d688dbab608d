// The service test's table: each test's preparation, what its request carries and what its answer leaves.
#include <boost/date_time/posix_time/posix_time.hpp>
#include <chrono>

#include "APP/Mode/Debug/Network/DebugServiceImpl.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr char kLogName[] = "debug.service";
constexpr char kSuccess[] = "SUCCESS";
constexpr std::uint32_t kCardTypeCode = 256;
constexpr std::uint32_t kCardRegionCode = 0;
constexpr std::uint32_t kDriveCarLimit = 5;
constexpr std::uint32_t kTerminalCarLimit = 100;
constexpr std::uint32_t kGhostArea = 1;  ///< Of the ghost list and the summary.
constexpr std::uint32_t kGhostLevel = 1;
constexpr int kAreaCount = 10;
constexpr std::uint32_t kRampOfArea[kAreaCount] = {0, 4, 6, 10, 14, 17, 21, 22, 23, 27};
constexpr int kRegionCount = 50;  ///< Of a car's ghost-battle progress.
constexpr std::uint32_t kDefaultVolume = 2;
/// The unlock time is logged in the server's zone, nine hours ahead.
constexpr std::time_t kLoggedZoneSeconds = 32400;

// The values that a save's required fields take, which the results themselves leave open.
constexpr bool kSaveTimeUp = false;
constexpr std::uint32_t kTimeAttackTime = 210028;
constexpr std::uint32_t kFirstSectionTime = 30001;
constexpr int kSectionCount = 7;
constexpr std::uint32_t kTimeAttackModel = 0;  ///< Of the time-attack record's query.

struct CarModel {
    const char* carId;
    std::uint32_t manufacturer;
    std::uint32_t model;
    std::uint32_t visualModel;
};

constexpr CarModel kCarModels[] = {
    {"PLC_BNR34", 0, 23, 0},  {"PLC_FD3S", 1, 8, 19},      {"PLC_CT9A8_RS", 2, 15, 28}, {"PLC_GDB", 3, 42, 41},
    {"PLC_JZA80", 4, 44, 51}, {"PLC_G964_38RS", 5, 1, 66}, {"PLC_R964", 6, 4, 69},      {"PLC_ZR1", 7, 55, 72},
};

struct CreateCarRow {
    const char* name;
    const char* carId;
    std::uint32_t tunePower;
    std::uint32_t tuneHandling;
    std::uint32_t title;
    std::uint32_t level;
};

constexpr CreateCarRow kCreateCarRows[] = {{"デフォルト", "PLC_BNR34", 0, 0, 0, 47}};

/// How many values each dress-up field cycles through.
struct DressUpField {
    std::uint32_t (pb::Car::*get)() const;
    void (pb::Car::*set)(std::uint32_t);
    std::uint32_t count;
};

constexpr DressUpField kDressUpFields[] = {
    {&pb::Car::custom_color, &pb::Car::set_custom_color, 10},
    {&pb::Car::wheel, &pb::Car::set_wheel, 2},
    {&pb::Car::wheel_color, &pb::Car::set_wheel_color, 3},
    {&pb::Car::aero, &pb::Car::set_aero, 4},
    {&pb::Car::bonnet, &pb::Car::set_bonnet, 5},
    {&pb::Car::wing, &pb::Car::set_wing, 6},
    {&pb::Car::mirror, &pb::Car::set_mirror, 7},
    {&pb::Car::sticker, &pb::Car::set_sticker, 8},
    {&pb::Car::sticker_color, &pb::Car::set_sticker_color, 9},
    {&pb::Car::neon, &pb::Car::set_neon, 10},
    {&pb::Car::trunk, &pb::Car::set_trunk, 11},
    {&pb::Car::plate, &pb::Car::set_plate, 12},
    {&pb::Car::plate_color, &pb::Car::set_plate_color, 13},
    {&pb::Car::special_sticker, &pb::Car::set_special_sticker, 14},
    {&pb::Car::special_sticker_color, &pb::Car::set_special_sticker_color, 15},
};

std::uint32_t Now() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::uint32_t RampOfArea(int area) {
    return area >= 0 && area < kAreaCount ? kRampOfArea[area] : 0;
}

/// Why an answer is no success: the call's error, or else a response that lacks a required field.
std::string FailureText(const boost::system::error_code& error) {
    return error ? error.message() : "incomplete response";
}

}  // namespace

const DebugService::Impl::TestRow DebugService::Impl::kTestRows[] = {
    {kTestRegisterSystemInfo, "register_system_info", &Impl::PrepareSystemInfo},
    {kTestRegisterGhostTrail, "register_ghost_trail", &Impl::PrepareTrail},
    {kTestLoadUser, "load_user", &Impl::PrepareLoadUser},
    {kTestUpdateUserLock, "update_user_lock", nullptr},
    {kTestLoadCar, "load_car", nullptr},
    {kTestCreateCar, "create_car", &Impl::PrepareCreateCar},
    {kTestLoadGameHistory, "load_game_history", nullptr},
    {kTestUpdateCar, "update_car", &Impl::PrepareUpdateCar},
    {kTestSaveStory, "save_game_result", &Impl::PrepareSave},
    {kTestSaveTimeAttack, "save_game_result", &Impl::PrepareSave},
    {kTestSaveVersus, "save_game_result", &Impl::PrepareSave},
    {kTestSaveGhostBattle, "save_game_result", &Impl::PrepareSave},
    {kTestLoadRevenges, "load_revenges", nullptr},
    {kTestLoadGhostBattleHistory, "load_ghost_battle_history", nullptr},
    {kTestLoadGhostBattleInfo, "load_ghost_battle_info", nullptr},
    {kTestLoadTimeAttackRecord, "load_time_attack_record", &Impl::PrepareCourse},
    {kTestSaveTerminalResult, "save_terminal_result", &Impl::PrepareTerminalResult},
    {kTestPing, "ping", &Impl::PreparePing},
    {kTestCreateUser, "create_user", nullptr},
    {kTestRegisterOpponentGhost, "register_opponent_ghost", nullptr},
    {kTestPlaceList, "place_list", nullptr},
    {kTestGhostList, "ghost_list", nullptr},
    {kTestGhostTrail, "ghost_trail", nullptr},
    {kTestGhostSummary, "ghost_summary", &Impl::PrepareGhostSummary},
};

void DebugService::Impl::RunTest(int test) {
    if (test < 1 || test > kTestCount) {
        if (test > kTestCount + 1) {
            Sys::Printf(Sys::kLogError, " %s: unknown test(%d)\n", kLogName, test);
        }
        return;
    }
    if (m_aiStates[test] == kRunning) {
        return;
    }
    const auto row = std::ranges::find(kTestRows, test, &TestRow::test);
    if (row == std::end(kTestRows)) {
        return;  // A number without a test.
    }
    m_aiStates[test] = kRunning;
    m_niPreparing = test;
    if ((row->prepare != nullptr && !(this->*row->prepare)()) || !Request(row->operation)) {
        m_aiStates[test] = kIdle;
    }
}

// ---- Common

template <class CardRequest>
void DebugService::Impl::FillCard(CardRequest& request) const {
    request.set_card_chip_id(m_chipId);
    request.set_access_code(m_accessCode);
    request.set_card_type_code(kCardTypeCode);
    request.set_card_region_code(kCardRegionCode);
    request.set_device(m_accessCode.empty() ? pb::DEVICE_PHONE : pb::DEVICE_CARD);
}

bool DebugService::Impl::Judge(int test, const google::protobuf::Message& response, bool hasNoError,
                               const char* failureFormat) {
    if (!GetError() && hasNoError && response.IsInitialized()) {
        Succeed(test);
        return true;
    }
    m_aiStates[test] = kFailed;
    m_lastResult = FailureText(GetError());
    Sys::Printf(Sys::kLogError, failureFormat, kLogName, m_lastResult.c_str());
    return false;
}

void DebugService::Impl::Succeed(int test) {
    m_aiStates[test] = kSucceeded;
    m_lastResult = kSuccess;
}

const pb::Car* DebugService::Impl::ChosenCar() const {
    if (m_niCarIndex < 0 || m_niCarIndex >= m_user.cars_size()) {
        return nullptr;
    }
    return &m_user.cars(m_niCarIndex);
}

int DebugService::Impl::RunningSave() const {
    for (const int test : {kTestSaveStory, kTestSaveTimeAttack, kTestSaveVersus, kTestSaveGhostBattle}) {
        if (m_aiStates[test] == kRunning) {
            return test;
        }
    }
    return 0;
}

// ---- 1: register_system_info

bool DebugService::Impl::PrepareSystemInfo() {
    Sys::Network::GetSystemInfo(m_systemInfo);
    return true;
}

bool DebugService::Impl::FillRegisterSystemInfo(pb::RegisterSystemInfoRequest& request) {
    if (!m_systemInfo.request.IsInitialized()) {
        return false;
    }
    request = m_systemInfo.request;
    return true;
}

bool DebugService::Impl::OnRegisterSystemInfo(const pb::RegisterSystemInfoResponse& response) {
    if (Judge(kTestRegisterSystemInfo, response, response.error() == pb::ERR_SUCCESS,
              " %s: register_system_info: failed(%s)\n")) {
        m_systemRecord = response;
        Sys::Printf(Sys::kLogInfo, " %s: register_system_info: region_id=%d, place_id=%s\n", kLogName,
                    static_cast<int>(response.region_id()), response.place_id().c_str());
    }
    return true;
}

// ---- 2: register_ghost_trail

bool DebugService::Impl::PrepareTrail() {
    m_trailText.clear();
    return true;
}

bool DebugService::Impl::FillRegisterGhostTrail(pb::RegisterGhostTrailRequest& request) {
    if (!m_car.IsInitialized() || !HasCar() || m_ulGhostSessionId == 0 || !m_save.IsInitialized() ||
        !m_save.has_rg_result()) {
        return false;
    }
    request.set_ghost_session_id(m_ulGhostSessionId);
    pb::GhostCar& ghost = *request.mutable_ghost();
    *ghost.mutable_car() = m_car.car();
    ghost.set_area(m_save.rg_result().area());
    ghost.set_ramp(RampOfArea(m_niArea));
    ghost.set_nonhuman(false);
    request.set_trail(m_trailText);
    return true;
}

bool DebugService::Impl::OnRegisterGhostTrail(const pb::RegisterGhostTrailResponse& response) {
    if (Judge(kTestRegisterGhostTrail, response, response.error() == pb::ERR_SUCCESS,
              " %s: register_ghost_trail: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: register_ghost_trail: success\n", kLogName);
    }
    m_niArea = (m_niArea + 1) % kAreaCount;
    return true;
}

// ---- 3: load_user

bool DebugService::Impl::PrepareLoadUser() {
    m_niCarIndex = -1;
    if (m_systemInfo.request.IsInitialized()) {
        m_uiCarLimit = m_systemInfo.request.terminal_type() == pb::T_DRIVE ? kDriveCarLimit : kTerminalCarLimit;
    }
    return true;
}

bool DebugService::Impl::FillLoadUser(pb::LoadUserRequest& request) {
    FillCard(request);
    request.set_rom_version(Sys::VersionInfo::GetInstance().GetVersion());
    request.set_max_cars(m_uiCarLimit);
    return true;
}

bool DebugService::Impl::OnLoadUser(const pb::LoadUserResponse& response) {
    if (!Judge(kTestLoadUser, response, response.error() == pb::ERR_SUCCESS, " %s: load_user: failed(%s)\n")) {
        m_user.Clear();
        return true;
    }
    m_user = response;
    Sys::Printf(Sys::kLogInfo, " %s: load_user: car_size=%d\n", kLogName, m_user.cars_size());
    if (m_user.cars_size() > 0) {
        m_niCarIndex = 0;
        m_niLevel = kLevelCar;
    }
    return true;
}

// ---- 4: update_user_lock

bool DebugService::Impl::FillUpdateUserLock(pb::UpdateUserLockRequest& request) {
    const std::uint32_t now = Now();
    FillCard(request);
    request.set_unlock_at(now + kUnlockDelay);
    const boost::posix_time::ptime shown =
        boost::posix_time::from_time_t(static_cast<std::time_t>(now + kUnlockDelay) + kLoggedZoneSeconds);
    Sys::Printf(Sys::kLogInfo, " %s: update_user_lock: unlock_at=%s\n", kLogName,
                boost::posix_time::to_simple_string(shown).c_str());
    return true;
}

bool DebugService::Impl::OnUpdateUserLock(const pb::UpdateUserLockResponse& response) {
    if (Judge(kTestUpdateUserLock, response, response.error() == pb::ERR_SUCCESS,
              " %s: update_user_lock: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: update_user_lock: success\n", kLogName);
    }
    return true;
}

// ---- 5: load_car

bool DebugService::Impl::FillLoadCar(pb::LoadCarRequest& request) {
    const pb::Car* chosen = ChosenCar();
    if (chosen == nullptr || !chosen->has_car_id()) {
        return false;
    }
    request.set_car_id(chosen->car_id());
    return true;
}

bool DebugService::Impl::OnLoadCar(const pb::LoadCarResponse& response) {
    if (!Judge(kTestLoadCar, response, response.error() == pb::ERR_SUCCESS, " %s: load_car: failed(%s)\n")) {
        return true;
    }
    // A car other than the one asked for is no answer to the question.
    const pb::Car* chosen = ChosenCar();
    const std::uint32_t carId = response.car().car_id();
    if (chosen == nullptr || !response.has_car() || chosen->car_id() != carId) {
        m_aiStates[kTestLoadCar] = kFailed;
        Sys::Printf(Sys::kLogError, " %s: load_car: car_id=%d\n", kLogName, static_cast<int>(carId));
        return true;
    }
    m_car = response;
    Sys::Printf(Sys::kLogInfo, " %s: load_car: car_id=%d\n", kLogName, static_cast<int>(carId));
    return true;
}

// ---- 6: create_car

bool DebugService::Impl::PrepareCreateCar() {
    if (m_niCreateCarRow < 0) {
        return false;
    }
    if (m_niCreateCarRow >= static_cast<int>(std::size(kCreateCarRows))) {
        m_niCreateCarRow = 0;
    }
    const CreateCarRow& row = kCreateCarRows[m_niCreateCarRow];
    m_car.Clear();
    if (!m_systemRecord.IsInitialized()) {
        return false;  // Without a region for it; the record stays cleared.
    }
    pb::Car& car = *m_car.mutable_car();
    car.set_region_id(m_systemRecord.region_id());
    car.set_name(row.name);
    const auto model = std::ranges::find_if(
        kCarModels, [&](const CarModel& entry) { return std::string_view(entry.carId) == row.carId; });
    const bool isKnown = model != std::end(kCarModels);
    car.set_manufacturer(isKnown ? model->manufacturer : 0);
    car.set_model(isKnown ? model->model : 0);
    car.set_visual_model(isKnown ? model->visualModel : 0);
    car.set_default_color(0);
    for (const DressUpField& field : kDressUpFields) {
        (car.*field.set)(0);
    }
    car.set_tune_power(row.tunePower);
    car.set_tune_handling(row.tuneHandling);
    car.set_title(row.title);
    car.set_level(row.level);
    for (const auto setter :
         {&pb::LoadCarResponse::set_tuning_point,        &pb::LoadCarResponse::set_dressup_point,
          &pb::LoadCarResponse::set_dressup_level,       &pb::LoadCarResponse::set_odometer,
          &pb::LoadCarResponse::set_play_count,          &pb::LoadCarResponse::set_owned_custom_colors,
          &pb::LoadCarResponse::set_owned_dressup_parts, &pb::LoadCarResponse::set_vs_play_count,
          &pb::LoadCarResponse::set_vs_burst_count,      &pb::LoadCarResponse::set_vs_star_count,
          &pb::LoadCarResponse::set_rg_play_count,       &pb::LoadCarResponse::set_rg_win_count,
          &pb::LoadCarResponse::set_zolt_coin,           &pb::LoadCarResponse::set_rg_block,
          &pb::LoadCarResponse::set_rg_clear_count,      &pb::LoadCarResponse::set_st_clear_bits,
          &pb::LoadCarResponse::set_st_clear_div_count,  &pb::LoadCarResponse::set_st_clear_count,
          &pb::LoadCarResponse::set_st_consecutive_wins, &pb::LoadCarResponse::set_st_consecutive_wins_max,
          &pb::LoadCarResponse::set_owned_meters,        &pb::LoadCarResponse::set_owned_bgm}) {
        (m_car.*setter)(0);
    }
    m_car.set_vs_cool_or_wild(0);
    m_car.set_vs_smooth_or_rough(0);
    m_car.set_st_lose_bits(0);
    m_car.set_st_lose(false);
    for (int region = 0; region < kRegionCount; ++region) {
        m_car.add_rg_progress(0);
    }
    pb::CarSetting& setting = *m_car.mutable_setting();
    setting.set_view(true);
    setting.set_transmission(true);
    setting.set_retire(false);
    setting.set_meter(0);
    setting.set_volume(kDefaultVolume);
    setting.set_bgm(0);
    return true;
}

bool DebugService::Impl::FillCreateCar(pb::CreateCarRequest& request) {
    if (m_user.IsInitialized()) {
        if (m_user.has_user_id()) {
            request.set_user_id(m_user.user_id());
        } else if (m_user.has_quilcard_am_id()) {
            request.set_quilcard_am_id(m_user.quilcard_am_id());
        } else {
            FillCard(request);
        }
    } else if (!m_chipId.empty() || !HasAccount()) {
        FillCard(request);
    } else {
        request.set_quilcard_am_id(m_currentAccount->first);
        request.set_access_code(m_currentAccount->second);
    }
    *request.mutable_car() = m_car.car();
    request.set_transmission(m_car.setting().transmission());
    request.set_method(pb::CAR_NEW);
    request.set_timestamp(Now());
    return true;
}

bool DebugService::Impl::OnCreateCar(const pb::CreateCarResponse& response) {
    if (Judge(kTestCreateCar, response, response.error() == pb::ERR_SUCCESS, " %s: create_car: failed(%s)\n")) {
        m_car.mutable_car()->set_car_id(response.car_id());
        m_car.mutable_car()->set_search_code(response.search_code());
        Sys::Printf(Sys::kLogInfo, " %s: create_car: car_id=%d, search_code=%s\n", kLogName,
                    static_cast<int>(response.car_id()), response.search_code().c_str());
    }
    ++m_niCreateCarRow;
    return true;
}

// ---- 7, 13 to 16: the car's histories

bool DebugService::Impl::FillLoadGameHistory(pb::LoadGameHistoryRequest& request) {
    if (!HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_game_history: car_id=%d\n", kLogName, static_cast<int>(request.car_id()));
    return true;
}

bool DebugService::Impl::OnLoadGameHistory(const pb::LoadGameHistoryResponse& response) {
    if (Judge(kTestLoadGameHistory, response, response.error() == pb::ERR_SUCCESS,
              " %s: load_game_history: failed(%s)\n")) {
        m_history = response;
        Sys::Printf(Sys::kLogInfo, " %s: load_game_history: ta_records(%d)\n", kLogName, response.ta_records_size());
        Sys::Printf(Sys::kLogInfo, " %s: load_game_history: ghost_history(%d)\n", kLogName,
                    response.ghost_history_size());
    }
    return true;
}

bool DebugService::Impl::FillLoadRevenges(pb::LoadRevengesRequest& request) {
    if (!HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_revenges: car_id=%d\n", kLogName, static_cast<int>(request.car_id()));
    return true;
}

bool DebugService::Impl::OnLoadRevenges(const pb::LoadRevengesResponse& response) {
    if (Judge(kTestLoadRevenges, response, response.error() == pb::ERR_SUCCESS, " %s: load_revenges: failed(%s)\n")) {
        m_revenges = response;
        Sys::Printf(Sys::kLogInfo, " %s: load_revenges: ghosts(%d)\n", kLogName, response.ghosts_size());
    }
    return true;
}

bool DebugService::Impl::FillLoadGhostBattleHistory(pb::LoadGhostBattleHistoryRequest& request) {
    if (!HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_ghost_battle_history: car_id=%d\n", kLogName,
                static_cast<int>(request.car_id()));
    return true;
}

bool DebugService::Impl::OnLoadGhostBattleHistory(const pb::LoadGhostBattleHistoryResponse& response) {
    if (Judge(kTestLoadGhostBattleHistory, response, response.error() == pb::ERR_SUCCESS,
              " %s: load_ghost_battle_history: failed(%s)\n")) {
        m_battleHistory = response;
        Sys::Printf(Sys::kLogInfo, " %s: load_ghost_battle_history: cars(%d)\n", kLogName, response.cars_size());
    }
    return true;
}

bool DebugService::Impl::FillLoadGhostBattleInfo(pb::LoadGhostBattleInfoRequest& request) {
    if (!HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_ghost_battle_info: car_id=%d\n", kLogName,
                static_cast<int>(request.car_id()));
    return true;
}

bool DebugService::Impl::OnLoadGhostBattleInfo(const pb::LoadGhostBattleInfoResponse& response) {
    if (Judge(kTestLoadGhostBattleInfo, response, response.error() == pb::ERR_SUCCESS,
              " %s: load_ghost_battle_info: failed(%s)\n")) {
        m_battleInfo = response;
        Sys::Printf(Sys::kLogInfo, " %s: load_ghost_battle_info: stickers(%d)\n", kLogName, response.stickers_size());
    }
    return true;
}

bool DebugService::Impl::PrepareCourse() {
    m_uiCourse = 0;
    return true;
}

bool DebugService::Impl::FillLoadTimeAttackRecord(pb::LoadTimeAttackRecordRequest& request) {
    if (!HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    request.set_course(m_uiCourse);
    request.set_model(kTimeAttackModel);
    Sys::Printf(Sys::kLogInfo, " %s: load_time_attack_record: car_id=%d, course=%d\n", kLogName,
                static_cast<int>(request.car_id()), static_cast<int>(m_uiCourse));
    return true;
}

bool DebugService::Impl::OnLoadTimeAttackRecord(const pb::LoadTimeAttackRecordResponse& response) {
    if (Judge(kTestLoadTimeAttackRecord, response, response.error() == pb::ERR_SUCCESS,
              " %s: load_time_attack_record: failed(%s)\n")) {
        m_timeAttack = response;
        Sys::Printf(Sys::kLogInfo, " %s: load_time_attack_record: whole_ranking(%d)\n", kLogName,
                    response.whole_ranking_size());
    }
    return true;
}

// ---- 8: update_car

bool DebugService::Impl::PrepareUpdateCar() {
    if (!HasCar()) {
        return false;
    }
    pb::Car& car = *m_car.mutable_car();
    for (const DressUpField& field : kDressUpFields) {
        (car.*field.set)(((car.*field.get)() + 1) % field.count);
    }
    return true;
}

bool DebugService::Impl::FillUpdateCar(pb::UpdateCarRequest& request) {
    if (!m_car.car().has_car_id()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    *request.mutable_car() = m_car.car();
    request.set_owned_custom_colors(m_car.owned_custom_colors());
    request.set_timestamp(Now());
    return true;
}

bool DebugService::Impl::OnUpdateCar(const pb::UpdateCarResponse& response) {
    if (Judge(kTestUpdateCar, response, response.error() == pb::ERR_SUCCESS, " %s: update_car: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: update_car: success\n", kLogName);
    }
    return true;
}

// ---- 9 to 12: save_game_result

bool DebugService::Impl::PrepareSave() {
    const int test = m_niPreparing;
    if (!m_car.IsInitialized() || !HasCar()) {
        return false;
    }
    const std::uint32_t now = Now();
    if (test == kTestSaveGhostBattle) {
        m_ulGhostSessionId = 0;
        m_car.set_dressup_level(m_car.dressup_level() + 1);
    }
    m_car.set_play_count(m_car.play_count() + 1);
    m_car.mutable_car()->set_last_played_at(now);
    m_save.Clear();
    m_save.set_car_id(m_car.car().car_id());
    m_save.set_played_at(now);
    m_save.set_retired(false);
    m_save.set_timeup(kSaveTimeUp);
    const char* line = nullptr;
    switch (test) {
    case kTestSaveStory: {
        m_save.set_game_mode(pb::MODE_STORY);
        m_save.set_play_count(m_car.play_count());
        pb::SaveGameResultRequest::StoryResult& story = *m_save.mutable_st_result();
        story.set_tuning_point(m_car.tuning_point() + 1);
        story.set_st_play_count(m_car.st_play_count());
        line = " %s: save_story_result: car_id=%d\n";
        break;
    }
    case kTestSaveTimeAttack: {
        m_save.set_game_mode(pb::MODE_TIME_ATTACK);
        m_save.set_play_count(m_car.play_count());
        pb::SaveGameResultRequest::TimeAttackResult& run = *m_save.mutable_ta_result();
        run.set_time(kTimeAttackTime);
        run.set_course(0);
        using SectionSetter = void (pb::SaveGameResultRequest::TimeAttackResult::*)(std::uint32_t);
        constexpr SectionSetter kSections[kSectionCount] = {
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_1_time,
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_2_time,
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_3_time,
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_4_time,
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_5_time,
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_6_time,
            &pb::SaveGameResultRequest::TimeAttackResult::set_section_7_time,
        };
        for (int section = 0; section < kSectionCount; ++section) {
            (run.*kSections[section])(kFirstSectionTime + static_cast<std::uint32_t>(section));
        }
        line = " %s: save_time_attack_result: car_id=%d\n";
        break;
    }
    case kTestSaveVersus: {
        m_save.set_game_mode(pb::MODE_VS_BATTLE);
        m_save.set_play_count(m_car.vs_play_count());
        pb::SaveGameResultRequest::VersusBattleResult& versus = *m_save.mutable_vs_result();
        versus.set_result(1);
        versus.set_survived(true);
        versus.add_opponent_car_id(kOpponentCarId);
        versus.set_vs_play_count(m_car.vs_play_count());
        line = " %s: save_versus_battle_result: car_id=%d\n";
        break;
    }
    case kTestSaveGhostBattle: {
        m_save.set_game_mode(pb::MODE_GHOST_BATTLE);
        m_save.set_play_count(m_car.rg_play_count());
        pb::SaveGameResultRequest::GhostBattleResult& battle = *m_save.mutable_rg_result();
        battle.set_result(1);
        battle.set_opponent_car_id(kOpponentCarId);
        battle.set_area(static_cast<std::uint32_t>(m_niArea));
        battle.set_revenged(false);
        battle.set_selection_method(pb::GHOST_SELECT_BY_LEVEL);
        battle.set_dressup_level(m_car.dressup_level());
        battle.set_rg_play_count(m_car.rg_play_count());
        line = " %s: save_ghost_battle_result: car_id=%d\n";
        break;
    }
    default:
        return false;
    }
    Sys::Printf(Sys::kLogInfo, line, kLogName, static_cast<int>(m_save.car_id()));
    return true;
}

bool DebugService::Impl::FillSaveGameResult(pb::SaveGameResultRequest& request) {
    request = m_save;
    if (request.game_mode() == pb::MODE_TIME_ATTACK) {
        Sys::Printf(Sys::kLogInfo, " %s: save_game_result: time_attack\n", kLogName);
    } else {
        Sys::Printf(Sys::kLogInfo, " %s: save_game_result: car_id=%d\n", kLogName, static_cast<int>(request.car_id()));
    }
    return true;
}

bool DebugService::Impl::OnSaveGameResult(const pb::SaveGameResultResponse& response) {
    const int test = RunningSave();
    if (test == 0) {
        return true;  // No save test asked for it.
    }
    if (!Judge(test, response, response.error() == pb::ERR_SUCCESS, " %s: save_game_result: failed(%s)\n")) {
        return true;
    }
    Sys::Printf(Sys::kLogInfo, " %s: save_game_result: success\n", kLogName);
    if (test == kTestSaveGhostBattle && response.has_ghost_session_id()) {
        m_ulGhostSessionId = response.ghost_session_id();
        Sys::Printf(Sys::kLogInfo, " %s: save_game_result: ghost_session_id=%d\n", kLogName,
                    static_cast<int>(static_cast<std::uint32_t>(m_ulGhostSessionId)));
        m_niTest = kTestRegisterGhostTrail;  // The next decide registers the run's trail.
    }
    return true;
}

// ---- 17: save_terminal_result

bool DebugService::Impl::PrepareTerminalResult() {
    if (!m_systemInfo.request.IsInitialized() || m_systemInfo.request.terminal_type() != pb::T_TERMINAL ||
        !m_user.IsInitialized()) {
        return false;
    }
    m_carOrder.clear();
    for (int car = m_user.cars_size() - 1; car >= 0; --car) {
        m_carOrder.push_back(m_user.cars(car).car_id());
    }
    return true;
}

bool DebugService::Impl::FillSaveTerminalResult(pb::SaveTerminalResultRequest& request) {
    if (!m_user.IsInitialized()) {
        return false;
    }
    request.set_user_id(m_user.user_id());
    request.set_timestamp(Now());
    for (const std::uint32_t carId : m_carOrder) {
        request.add_car_order(carId);
    }
    Sys::Printf(Sys::kLogInfo, " %s: save_terminal_result: car_order(%d)\n", kLogName, request.car_order_size());
    return true;
}

bool DebugService::Impl::OnSaveTerminalResult(const pb::SaveTerminalResultResponse& response) {
    if (Judge(kTestSaveTerminalResult, response, response.error() == pb::ERR_SUCCESS,
              " %s: save_terminal_result: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: save_terminal_result: success\n", kLogName);
    }
    return true;
}

// ---- 18: ping

bool DebugService::Impl::PreparePing() {
    ++m_niPing;
    return true;
}

bool DebugService::Impl::FillPing(pb::PingRequest& request) {
    request.set_ping(static_cast<std::uint32_t>(m_niPing));
    return true;
}

bool DebugService::Impl::OnPing(const pb::PingResponse& response) {
    const bool isEcho = response.pong() == static_cast<std::uint32_t>(m_niPing);
    if (Judge(kTestPing, response, response.error() == pb::ERR_SUCCESS && isEcho, " %s: ping: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: ping(%d)\n", kLogName, static_cast<int>(response.pong()));
    }
    return true;
}

// ---- 20: create_user

bool DebugService::Impl::FillCreateUser(pb::CreateUserRequest& request) {
    if (HasAccount()) {
        request.set_quilcard_am_id(m_currentAccount->first);
    } else if (m_chipId.empty()) {
        return false;
    } else {
        FillCard(request);
    }
    request.set_timestamp(Now());
    return true;
}

bool DebugService::Impl::OnCreateUser(const pb::CreateUserResponse& response) {
    if (!Judge(kTestCreateUser, response, response.error() == pb::ERR_SUCCESS, " %s: create_user: failed(%s)\n")) {
        m_user.Clear();
        return true;
    }
    if (response.has_access_code()) {
        m_user.set_access_code(response.access_code());
    }
    if (response.has_quilcard_am_id()) {
        m_user.set_quilcard_am_id(response.quilcard_am_id());
    }
    if (response.has_personal_id()) {
        m_user.set_personal_id(response.personal_id());
    }
    m_user.set_user_id(response.user_id());
    Sys::Printf(Sys::kLogInfo, " %s: create_user: user_id=%d\n", kLogName, static_cast<int>(response.user_id()));
    return true;
}

// ---- 24: register_opponent_ghost

bool DebugService::Impl::FillRegisterOpponentGhost(pb::RegisterOpponentGhostRequest& request) {
    if (!m_car.IsInitialized() || !HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    request.set_special_ghost_id(kOpponentCarId);
    return true;
}

bool DebugService::Impl::OnRegisterOpponentGhost(const pb::RegisterOpponentGhostResponse& response) {
    if (Judge(kTestRegisterOpponentGhost, response, response.error() == pb::ERR_SUCCESS,
              " %s: register_opponent_ghost: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: register_opponent_ghost: success\n", kLogName);
    }
    return true;
}

// ---- 36 to 40: resources

bool DebugService::Impl::FillPlaceList(pb::PlaceListQuery&) {
    return true;  // Every region's.
}

bool DebugService::Impl::OnPlaceList(const pb::PlaceList& response) {
    Sys::Printf(Sys::kLogInfo, " %s: place_list\n", kLogName);
    if (Judge(kTestPlaceList, response, true, " %s: place_list failed(%s)\n")) {
        m_places = response;
        Sys::Printf(Sys::kLogInfo, " %s: place_list size=%d\n", kLogName, response.places_size());
    }
    return true;
}

bool DebugService::Impl::FillGhostList(pb::GhostListQuery& request) {
    if (!m_car.IsInitialized() || !HasCar()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    request.set_area(kGhostArea);
    return true;
}

bool DebugService::Impl::OnGhostList(const pb::GhostList& response) {
    if (Judge(kTestGhostList, response, true, " %s: ghost_list failed(%s)\n")) {
        m_ghosts = response;
        Sys::Printf(Sys::kLogInfo, " %s: ghost_list size=%d\n", kLogName, response.ghosts_size());
    }
    return true;
}

bool DebugService::Impl::FillGhostTrail(pb::GhostTrailQuery& request) {
    if (!m_car.IsInitialized()) {
        return true;  // Empty, so that the service refuses it as incomplete.
    }
    const pb::GhostCar* ghost = m_car.has_challenger()       ? &m_car.challenger()
                                : m_car.has_opponent_ghost() ? &m_car.opponent_ghost()
                                                             : nullptr;
    if (ghost == nullptr) {
        return false;
    }
    request.set_car_id(ghost->car().car_id());
    if (ghost->has_area()) {
        request.set_area(ghost->area());
        return true;
    }
    if (ghost == &m_car.opponent_ghost() && m_car.has_opponent_trail_id()) {
        request.set_trail_id(m_car.opponent_trail_id());
        return true;
    }
    return false;
}

bool DebugService::Impl::OnGhostTrail(const pb::GhostTrail& response) {
    if (Judge(kTestGhostTrail, response, true, " %s: ghost_trail failed(%s)\n")) {
        m_trail = response;
        Sys::Printf(Sys::kLogInfo, " %s: ghost_trail size=%d\n", kLogName, static_cast<int>(response.trail().size()));
    }
    return true;
}

bool DebugService::Impl::PrepareGhostSummary() {
    m_ghostQuery.Clear();
    m_ghostQuery.set_ghost_level(kGhostLevel);
    m_ghostQuery.set_area(kGhostArea);
    return true;
}

bool DebugService::Impl::FillGhostSummary(pb::GhostSummaryQuery& request) {
    // One region's best, or every region's ghosts of one level and area.
    const bool byRegion = m_ghostQuery.has_region_id() && !m_ghostQuery.has_ghost_level() && !m_ghostQuery.has_area();
    const bool byLevel = !m_ghostQuery.has_region_id() && m_ghostQuery.has_ghost_level() && m_ghostQuery.has_area();
    if (!byRegion && !byLevel) {
        return false;
    }
    request = m_ghostQuery;
    return true;
}

bool DebugService::Impl::OnGhostSummary(const pb::GhostSummary& response) {
    if (Judge(kTestGhostSummary, response, true, " %s: ghost_summary: failed(%s)\n")) {
        Sys::Printf(Sys::kLogInfo, " %s: ghost_summary size=%d\n", kLogName, response.ghosts_size());
    }
    return true;
}

}  // namespace Mode
