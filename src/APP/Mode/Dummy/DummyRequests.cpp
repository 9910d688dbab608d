// What the sequence's requests carry, and what their answers leave behind.
#include <chrono>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Mode/Dummy/DummyImpl.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr char kLogName[] = "dummy";
constexpr int kRegionCount = 50;
constexpr std::uint32_t kNewCarLevel = 47;
constexpr std::uint32_t kDefaultVolume = 2;
constexpr char kDefaultCarName[] = "ＺＺＺＺＺ";
constexpr std::uint32_t kRampOfArea[] = {0, 4, 6, 10, 14, 17, 21, 22, 23, 27};

std::uint32_t Now() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// IsInitialized() is false while a required field is missing, so a partial answer counts as failed
// even if its code reads as success. The hooks that use this merge an answer only afterwards, and
// report a failure through the step's state: they return true either way.
bool Succeeded(const google::protobuf::Message& response, pb::ErrorCode error) {
    return response.IsInitialized() && error == pb::ERR_SUCCESS;
}

template <class Request>
void FillCard(Request& request, const Dummy::Impl::DummyCard& card) {
    request.set_card_chip_id(card.chipId);
    request.set_access_code(card.accessCode);
    request.set_card_type_code(card.typeCode);
    request.set_card_region_code(card.regionCode);
    request.set_device(card.accessCode.empty() ? pb::DEVICE_PHONE : pb::DEVICE_CARD);
}

}  // namespace

std::uint32_t Dummy::Impl::RampOfArea(int area) {
    // An area outside the table gives 0, the same as area 0, so -1 and 10 don't read past its
    // ends; area 7 gives 22.
    return area >= 0 && area < static_cast<int>(std::size(kRampOfArea)) ? kRampOfArea[area] : 0;
}

// Refusing an empty card keeps it from being sent; StartLoadUser() then returns to idle.
// m_uiMaxCars is the limit that it worked out just before from the terminal type.
bool Dummy::Impl::FillLoadUser(pb::LoadUserRequest& request) {
    if (m_card.chipId.empty()) {
        return false;
    }
    FillCard(request, m_card);
    request.set_rom_version(Sys::VersionInfo::GetInstance().GetVersion());
    request.set_max_cars(m_uiMaxCars);
    request.set_create_user(true);
    return true;
}

// Merges into the m_user that StartLoadUser() cleared. With at least one car the first becomes the
// current one; otherwise m_niCarIndex stays -1, and UserLoaded() has one created.
bool Dummy::Impl::OnLoadUser(const pb::LoadUserResponse& response) {
    if (!Succeeded(response, response.error())) {
        Sys::Printf(Sys::kLogError, " %s: load_user: failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqLoadUser] = kFailed;
        m_user.Clear();
        return true;
    }
    m_aiStates[kSeqLoadUser] = kSucceeded;
    m_user.MergeFrom(response);
    Sys::Printf(Sys::kLogInfo, " %s: load_user: car_size=%d\n", kLogName, m_user.cars_size());
    if (m_user.cars_size() > 0) {
        m_niCarIndex = 0;
    }
    return true;
}

bool Dummy::Impl::FillLoadCar(pb::LoadCarRequest& request) {
    // Covers the -1 of a user without cars, an index past the list and a car without an id. A
    // refusal makes RequestStep() fail the step, which ends the play offline.
    if (m_niCarIndex < 0 || m_niCarIndex >= m_user.cars_size() || !m_user.cars(m_niCarIndex).has_car_id()) {
        return false;
    }
    request.set_car_id(m_user.cars(m_niCarIndex).car_id());
    return true;
}

bool Dummy::Impl::OnLoadCar(const pb::LoadCarResponse& response) {
    if (!Succeeded(response, response.error())) {
        Sys::Printf(Sys::kLogError, " %s: load_car: failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqLoadCar] = kFailed;
        return true;
    }
    // The answer must carry the very car that was asked for: with car 12 requested, an answer with
    // car 34 or with no id fails the step and leaves m_car untouched, so that no result is saved
    // for a wrong car.
    const bool isOurs = m_niCarIndex >= 0 && m_niCarIndex < m_user.cars_size() && response.car().has_car_id() &&
                        response.car().car_id() == m_user.cars(m_niCarIndex).car_id();
    Sys::Printf(isOurs ? Sys::kLogInfo : Sys::kLogError, " %s: load_car: car_id=%d\n", kLogName,
                static_cast<int>(response.car().car_id()));
    if (!isOurs) {
        m_aiStates[kSeqLoadCar] = kFailed;
        return true;
    }
    m_aiStates[kSeqLoadCar] = kSucceeded;
    m_car.MergeFrom(response);
    return true;
}

// Names the owner by the best id at hand: the user id, then quilcard_am_id, then the raw card. In
// the sequence the first applies, since UserLoaded() comes here only with a user id. The car and
// transmission are those that MakeDefaultCar() put into m_car.
bool Dummy::Impl::FillCreateCar(pb::CreateCarRequest& request) {
    const bool complete = m_user.IsInitialized();
    if (complete && m_user.has_user_id()) {
        request.set_user_id(m_user.user_id());
    } else if (complete && m_user.has_quilcard_am_id()) {
        request.set_quilcard_am_id(m_user.quilcard_am_id());
    } else {
        FillCard(request, m_card);
    }
    *request.mutable_car() = m_car.car();
    request.set_transmission(m_car.setting().transmission());
    request.set_method(pb::CAR_NEW);
    request.set_timestamp(Now());
    return true;
}

bool Dummy::Impl::OnCreateCar(const pb::CreateCarResponse& response) {
    if (!Succeeded(response, response.error())) {
        Sys::Printf(Sys::kLogError, " %s: create_car: failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqCreateCar] = kFailed;
        return true;
    }
    m_aiStates[kSeqCreateCar] = kSucceeded;
    // m_car still holds the defaults that were sent; with the server's ids and a success code it
    // serves from here on like an answer to load_car, and later requests take the car id from it.
    pb::Car& car = *m_car.mutable_car();
    car.set_car_id(response.car_id());
    car.set_search_code(response.search_code());
    m_car.set_error(pb::ERR_SUCCESS);
    Sys::Printf(Sys::kLogInfo, " %s: create_car: car_id=%d, search_code=%s\n", kLogName,
                static_cast<int>(response.car_id()), response.search_code().c_str());
    return true;
}

bool Dummy::Impl::FillLoadGameHistory(pb::LoadGameHistoryRequest& request) {
    if (!m_car.has_car()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_game_history: car_id=%d\n", kLogName, static_cast<int>(request.car_id()));
    return true;
}

// No step waits for this state. CarReady() reads it to avoid a second request while one is
// running, and StartLoadUser() resets it once it has finished.
bool Dummy::Impl::OnLoadGameHistory(const pb::LoadGameHistoryResponse& response) {
    if (!Succeeded(response, response.error())) {
        Sys::Printf(Sys::kLogError, " %s: load_game_history: failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqGameHistory] = kFailed;
        return true;
    }
    m_aiStates[kSeqGameHistory] = kSucceeded;
    m_history.MergeFrom(response);
    Sys::Printf(Sys::kLogInfo, " %s: load_game_history: ta_records(%d)\n", kLogName, response.ta_records_size());
    Sys::Printf(Sys::kLogInfo, " %s: load_game_history: ghost_history(%d)\n", kLogName, response.ghost_history_size());
    return true;
}

bool Dummy::Impl::FillLoadRevenges(pb::LoadRevengesRequest& request) {
    if (!m_car.has_car()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_revenges: car_id=%d\n", kLogName, static_cast<int>(request.car_id()));
    return true;
}

// Not found is taken as an ordinary result: it counts as success and leaves m_revenges as
// ClearGhostBattleData() emptied it. Success and failure both lead to the ghost summary.
bool Dummy::Impl::OnLoadRevenges(const pb::LoadRevengesResponse& response) {
    if (!response.IsInitialized()) {
        Sys::Printf(Sys::kLogError, " %s: load_revenges: failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqRevenges] = kFailed;
    } else if (response.error() == pb::ERR_NOT_FOUND) {
        m_aiStates[kSeqRevenges] = kSucceeded;
        Sys::Printf(Sys::kLogInfo, " %s: load_revenges: not found\n", kLogName);
    } else if (response.error() != pb::ERR_SUCCESS) {
        m_aiStates[kSeqRevenges] = kFailed;
        Sys::Printf(Sys::kLogError, " %s: load_revenges: bad request\n", kLogName);
    } else {
        m_aiStates[kSeqRevenges] = kSucceeded;
        m_revenges.MergeFrom(response);
        Sys::Printf(Sys::kLogInfo, " %s: load_revenges: ghosts(%d)\n", kLogName, response.ghosts_size());
    }
    return true;
}

bool Dummy::Impl::FillLoadGhostBattleInfo(pb::LoadGhostBattleInfoRequest& request) {
    if (!m_car.has_car()) {
        return false;
    }
    request.set_car_id(m_car.car().car_id());
    Sys::Printf(Sys::kLogInfo, " %s: load_ghost_battle_info: car_id=%d\n", kLogName,
                static_cast<int>(request.car_id()));
    return true;
}

bool Dummy::Impl::OnLoadGhostBattleInfo(const pb::LoadGhostBattleInfoResponse& response) {
    if (!Succeeded(response, response.error())) {
        Sys::Printf(Sys::kLogError, " %s: load_ghost_battle_info: failed(%s)\n", kLogName,
                    GetError().message().c_str());
        m_aiStates[kSeqGhostBattleInfo] = kFailed;
        return true;
    }
    m_aiStates[kSeqGhostBattleInfo] = kSucceeded;
    m_battleInfo.MergeFrom(response);
    Sys::Printf(Sys::kLogInfo, " %s: load_ghost_battle_info: stickers(%d)\n", kLogName, response.stickers_size());
    return true;
}

bool Dummy::Impl::FillSaveGameResult(pb::SaveGameResultRequest& request) {
    request = m_result;
    if (request.game_mode() == pb::MODE_TIME_ATTACK) {
        Sys::Printf(Sys::kLogInfo, " %s: save_game_result: time_attack\n", kLogName);
    } else {
        Sys::Printf(Sys::kLogInfo, " %s: save_game_result: car_id=%d\n", kLogName, static_cast<int>(request.car_id()));
    }
    return true;
}

bool Dummy::Impl::OnSaveGameResult(const pb::SaveGameResultResponse& response) {
    // Only an answer that the step waits for may change the state and the session id; a late one,
    // after the sequence has moved on, is logged and otherwise dropped.
    const bool running = m_aiStates[kSeqSaveResult] == kRunning;
    if (!Succeeded(response, response.error())) {
        Sys::Printf(Sys::kLogError, " %s: save_game_result: failed(%s)\n", kLogName, GetError().message().c_str());
        if (running) {
            m_aiStates[kSeqSaveResult] = kFailed;
        }
        return true;
    }
    Sys::Printf(Sys::kLogInfo, " %s: save_game_result: success\n", kLogName);
    if (running) {
        m_aiStates[kSeqSaveResult] = kSucceeded;
        if (response.has_ghost_session_id()) {
            m_ulGhostSessionId = response.ghost_session_id();
            Sys::Printf(Sys::kLogInfo, " %s: save_game_result: ghost_session_id=%d\n", kLogName,
                        static_cast<int>(static_cast<std::uint32_t>(m_ulGhostSessionId)));
        }
    }
    return true;
}

bool Dummy::Impl::FillRegisterGhostTrail(pb::RegisterGhostTrailRequest& request) {
    // All that the request draws on must be there: the car, the server's session id, which is 0
    // until a save brought one, and the battle result with its area. A refusal fails the step
    // through RequestStep().
    if (!m_car.IsInitialized() || m_ulGhostSessionId == 0 || !m_result.IsInitialized() || !m_result.has_rg_result()) {
        return false;
    }
    request.set_ghost_session_id(m_ulGhostSessionId);
    pb::GhostCar& ghost = *request.mutable_ghost();
    pb::Car& car = *ghost.mutable_car();
    // A copy, so that clearing the name, model, region and other fields below strips them from the
    // request alone and m_car keeps them. What isn't cleared travels along, such as the car id,
    // level and tuning.
    car = m_car.car();
    car.clear_region_id();
    car.clear_name();
    car.clear_search_code();
    car.clear_manufacturer();
    car.clear_model();
    car.clear_visual_model();
    car.clear_default_color();
    car.clear_last_played_place();
    ghost.set_area(m_result.rg_result().area());
    // m_niArea is also what save_ghost_battle_result() wrote into the result, so area and ramp
    // agree: area 7 goes with ramp 22.
    ghost.set_ramp(RampOfArea(m_niArea));
    // This is the trail read from the file at the start, not the one that ghost_trail brought into
    // m_trail.
    request.set_trail(m_trailBuffer);
    return true;
}

bool Dummy::Impl::OnRegisterGhostTrail(const pb::RegisterGhostTrailResponse&) {
    if (GetError()) {
        Sys::Printf(Sys::kLogError, " %s: register_ghost_trail: failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqRegisterTrail] = kFailed;
        return true;
    }
    m_aiStates[kSeqRegisterTrail] = kSucceeded;
    Sys::Printf(Sys::kLogInfo, " %s: register_ghost_trail: success\n", kLogName);
    return true;
}

bool Dummy::Impl::FillGhostTrail(pb::GhostTrailQuery& request) {
    request.set_car_id(m_uiOpponentCarId);
    request.set_area(static_cast<std::uint32_t>(m_niArea));
    return true;
}

// No error code is checked here: an incomplete message is the failure, after which the race is run
// without a trail.
bool Dummy::Impl::OnGhostTrail(const pb::GhostTrail& response) {
    if (!response.IsInitialized()) {
        Sys::Printf(Sys::kLogError, " %s: ghost_trail failed(%s)\n", kLogName, GetError().message().c_str());
        m_aiStates[kSeqGhostTrail] = kFailed;
        return true;
    }
    m_aiStates[kSeqGhostTrail] = kSucceeded;
    m_trail.MergeFrom(response);
    Sys::Printf(Sys::kLogInfo, " %s: ghost_trail size=%d\n", kLogName, static_cast<int>(response.trail().size()));
    return true;
}

// Two forms are accepted: a region alone, or a level and an area together. PrepareSummary() sets
// level 1 and area 7, the second form; a region plus a level, or an area alone, is refused and the
// step fails.
bool Dummy::Impl::FillGhostSummary(pb::GhostSummaryQuery& request) {
    const bool byRegion =
        m_summaryQuery.has_region_id() && !m_summaryQuery.has_ghost_level() && !m_summaryQuery.has_area();
    const bool byLevel =
        !m_summaryQuery.has_region_id() && m_summaryQuery.has_ghost_level() && m_summaryQuery.has_area();
    if (!byRegion && !byLevel) {
        return false;
    }
    request = m_summaryQuery;
    return true;
}

bool Dummy::Impl::OnGhostSummary(const pb::GhostSummary& response) {
    if (!response.IsInitialized() || response.ghosts_size() == 0) {
        // An answer without ghosts is no failure of the call, but leaves nobody to race.
        const std::string reason = GetError() ? GetError().message() : std::string("no ghosts");
        Sys::Printf(Sys::kLogError, " %s: ghost_summary: %s\n", kLogName, reason.c_str());
        m_aiStates[kSeqGhostSummary] = kFailed;
        return true;
    }
    m_aiStates[kSeqGhostSummary] = kSucceeded;
    m_summary.MergeFrom(response);
    Sys::Printf(Sys::kLogInfo, " %s: ghost_summary size=%d\n", kLogName, response.ghosts_size());
    return true;
}

// ---- Preparations

void Dummy::Impl::MakeDefaultCar() {
    // Builds a whole record for a user without a car, in m_car as if load_car had answered;
    // FillCreateCar() sends its car and transmission, the rest stays here. Zeros are set
    // explicitly because an unset required field counts as missing, and save_ghost_battle_result()
    // refuses a record that isn't initialized.
    m_car.Clear();
    pb::Car& car = *m_car.mutable_car();
    car.set_name(kDefaultCarName);
    car.set_manufacturer(static_cast<std::uint32_t>(getCarSpec(0).maker));
    car.set_model(static_cast<std::uint32_t>(getCarModel(0)));
    car.set_visual_model(0);
    car.set_default_color(0);
    // The list deduces a single pointer type, so only setters with the same signature can join it;
    // one taking another type would not compile and needs its own call.
    for (const auto setter :
         {&pb::Car::set_custom_color, &pb::Car::set_wheel, &pb::Car::set_wheel_color, &pb::Car::set_aero,
          &pb::Car::set_bonnet, &pb::Car::set_wing, &pb::Car::set_mirror, &pb::Car::set_sticker,
          &pb::Car::set_sticker_color, &pb::Car::set_neon, &pb::Car::set_trunk, &pb::Car::set_plate,
          &pb::Car::set_plate_color, &pb::Car::set_special_sticker, &pb::Car::set_special_sticker_color,
          &pb::Car::set_tune_power, &pb::Car::set_tune_handling, &pb::Car::set_title}) {
        (car.*setter)(0);
    }
    car.set_level(kNewCarLevel);
    for (const auto setter : {&pb::LoadCarResponse::set_tuning_point,
                              &pb::LoadCarResponse::set_dressup_point,
                              &pb::LoadCarResponse::set_dressup_level,
                              &pb::LoadCarResponse::set_odometer,
                              &pb::LoadCarResponse::set_play_count,
                              &pb::LoadCarResponse::set_owned_custom_colors,
                              &pb::LoadCarResponse::set_owned_dressup_parts,
                              &pb::LoadCarResponse::set_vs_play_count,
                              &pb::LoadCarResponse::set_vs_burst_count,
                              &pb::LoadCarResponse::set_vs_star_count,
                              &pb::LoadCarResponse::set_vs_star_count_max,
                              &pb::LoadCarResponse::set_rg_play_count,
                              &pb::LoadCarResponse::set_rg_win_count,
                              &pb::LoadCarResponse::set_zolt_coin,
                              &pb::LoadCarResponse::set_rg_block,
                              &pb::LoadCarResponse::set_rg_clear_count,
                              &pb::LoadCarResponse::set_rg_consecutive_losses,
                              &pb::LoadCarResponse::set_st_play_count,
                              &pb::LoadCarResponse::set_st_clear_bits,
                              &pb::LoadCarResponse::set_st_clear_div_count,
                              &pb::LoadCarResponse::set_st_clear_count,
                              &pb::LoadCarResponse::set_st_consecutive_wins,
                              &pb::LoadCarResponse::set_st_consecutive_wins_max,
                              &pb::LoadCarResponse::set_owned_meters,
                              &pb::LoadCarResponse::set_owned_bgm,
                              &pb::LoadCarResponse::set_owned_nameplates}) {
        (m_car.*setter)(0);
    }
    m_car.set_earned_custom_color(false);
    m_car.set_vs_cool_or_wild(0);
    m_car.set_vs_smooth_or_rough(0);
    m_car.set_st_lose_bits(0);
    m_car.set_st_lose(false);
    // rg_progress is a list and gets one zero per region, 50 in all; the Clear() at the top keeps
    // it from growing with each call.
    for (int region = 0; region < kRegionCount; ++region) {
        m_car.add_rg_progress(0);
    }
    pb::CarSetting& setting = *m_car.mutable_setting();
    setting.set_view(true);
    setting.set_transmission(false);
    setting.set_retire(false);
    setting.set_meter(0);
    setting.set_volume(kDefaultVolume);
    setting.set_bgm(0);
    setting.set_nameplate(0);
    setting.set_nameplate_color(0);
}

// Builds m_result from m_car and the opponent chosen before, then sends it. False means that
// nothing was sent: either the car record is incomplete, in which case nothing has changed, or
// Request() refused.
bool Dummy::Impl::save_ghost_battle_result() {
    if (!m_car.IsInitialized()) {
        return false;
    }
    // Raised before it is copied, so this race is counted: 12 loaded plays are sent as 13, in both
    // play count fields. The raised value lasts until the next StartLoadUser() clears m_car.
    m_car.set_rg_play_count(m_car.rg_play_count() + 1);
    // A session id left by an earlier race would make ResultSaved() register a trail for it again.
    m_ulGhostSessionId = 0;
    m_car.mutable_car()->set_last_played_at(Now());

    m_result.Clear();
    m_result.set_car_id(m_car.car().car_id());
    m_result.set_game_mode(pb::MODE_GHOST_BATTLE);
    m_result.set_played_at(Now());
    m_result.set_play_count(m_car.rg_play_count());
    // Without trail data the race is reported as retired and out of time.
    const bool noTrail = m_trailBuffer.empty();
    m_result.set_retired(noTrail);
    m_result.set_timeup(noTrail);
    pb::SaveGameResultRequest::GhostBattleResult& battle = *m_result.mutable_rg_result();
    battle.set_result(-1);
    battle.set_opponent_car_id(m_uiOpponentCarId);
    battle.set_area(static_cast<std::uint32_t>(m_niArea));
    battle.set_revenged(false);
    battle.set_selection_method(pb::GHOST_SELECT_BY_LEVEL);
    battle.set_rg_play_count(m_car.rg_play_count());
    battle.set_dressup_level(m_car.dressup_level());

    Sys::Printf(Sys::kLogInfo, " %s: save_ghost_battle_result: car_id=%d\n", kLogName,
                static_cast<int>(m_car.car().car_id()));
    // Must come before the request, since OnSaveGameResult() ignores the outcome of an answer
    // unless the step is running.
    m_aiStates[kSeqSaveResult] = kRunning;
    return Request("save_game_result");
}

bool Dummy::Impl::PickOpponentGhost() {
    if (!m_summary.IsInitialized()) {
        return false;
    }
    m_niArea = kSummaryArea;
    m_uiOpponentCarId = 0;
    for (const pb::GhostCar& ghost : m_summary.ghosts()) {
        if (ghost.has_area()) {
            m_niArea = static_cast<int>(ghost.area());
        }
        if (ghost.car().has_car_id()) {
            m_uiOpponentCarId = ghost.car().car_id();
        }
        // The first ghost marked as not nonhuman wins; one without the mark doesn't count as
        // human. With car 11 nonhuman and car 12 human the result is car 12 and true. If none
        // qualifies the answer is false, the race goes without a trail, and the last car id seen
        // stays as the opponent in the saved result.
        if (ghost.has_nonhuman() && !ghost.nonhuman()) {
            return true;
        }
    }
    return false;
}

}  // namespace Mode
