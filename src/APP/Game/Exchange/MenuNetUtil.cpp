/*
 * Turns a step name into at most one wait at a time: Start looks the name up, sends the request or
 * finishes on the spot, and Update polls the wait until the answer has been handled. Answers go
 * through Judge into m_result, while the player and car received stay in m_user and m_car for the
 * steps that follow, and the play's own state is written back through GameInfo. The steps
 * therefore build on each other: loading the player comes before creating or loading a car, and
 * creating a car supplies the car id that loading it needs. An empty m_poll is what marks a step
 * as finished, whether it succeeded, failed or had nothing to do.
 */
#include "APP/Game/Exchange/MenuNetUtil.h"

#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Exchange/PlayBookKeep.h"
#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Network/Core/PendingCall.h"
#include "APP/Network/Core/ServerCall.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using Step = MenuNetUtil::Step;

// A lock is sent as the time at which it ends, so this is added to the game's clock: 900 seconds
// from the moment of the request.
constexpr std::time_t kUserLockSeconds = 15 * 60;

// A row whose `saves` is not None is a race save: Start then enters the race in the books and goes
// to Save instead of Begin.
struct StepRow {
    std::string_view name;
    Step step;
    PlayMode saves = PlayMode::None;
};

// A step without a row here cannot be started by name. Each play mode should stand in one row
// only, since the search for "RECORD" takes the first that matches.
constexpr StepRow kSteps[] = {
    {"K042", Step::K042},
    {"K051", Step::K051},
    {"K052", Step::K052},
    {"K052LOCK", Step::K052LOCK},
    {"K053", Step::K053},
    {"K053AFT", Step::K053AFT},
    {"K054", Step::K054},
    {"K055", Step::K055},
    {"K057", Step::K057},
    {"K058", Step::K058},
    {"K061", Step::K061, PlayMode::Story},
    {"K071", Step::K071, PlayMode::Target},
    {"K081", Step::K081},
    {"K083", Step::K083, PlayMode::TimeAttack},
    {"K091", Step::K091, PlayMode::Versus},
    {"K112", Step::K112},
};

// "RECORD" is resolved by mode, so in Story it gives K061. With mode None it must match nothing:
// the rows that save no race also hold None, and without the second test K042 would be taken. An
// unknown name comes back with Step::None.
StepRow FindStep(std::string_view name, PlayMode mode) {
    const auto row = std::ranges::find_if(kSteps, [&](const StepRow& each) {
        return name == "RECORD" ? each.saves == mode && mode != PlayMode::None : each.name == name;
    });
    return row != std::end(kSteps) ? *row : StepRow{name, Step::None};
}

// Only a failure goes to the error log, but the play state is set after a success too, so it
// describes the latest call and not an earlier one.
void ReportOutcome(const Sys::Network::Controller& controller) {
    const boost::system::error_code error = Sys::Network::MakeErrorCode(controller);
    if (controller.Failed()) {
        Sys::ErrorLog::Put(error);
    }
    GameInfo::GetInstance().SetNetworkError(error);
}

// The flags are read as a whole, changed and written back, so the flags that `change` leaves alone
// keep their values.
template <typename Change>
void ChangeFlags(Change change) {
    PlayFlags flags = GameInfo::GetInstance().GetPlayFlags();
    change(flags);
    GameInfo::GetInstance().SetPlayFlags(flags);
}

// Copies only as many times as both sides have room for. With 3 received for 10 places, the last 7
// keep what they held; with 12 received, 2 are dropped.
void CopyTimes(const google::protobuf::RepeatedField<uint32_t>& from, std::span<int> to) {
    std::copy_n(from.begin(), std::min<size_t>(from.size(), to.size()), to.begin());
}

// The car id itself travels as the visual model, and the model is derived from it. ResetCar runs
// before the setters, so nothing it writes can replace them.
pb::Car DescribeNewCar(const MenuNetUtil::NewCar& newCar, const GameInfo& game) {
    pb::Car car;
    ResetCar(car);
    car.set_name(newCar.name);
    car.set_region_id(game.GetPlaceInfo().regionId);
    car.set_manufacturer(newCar.makerId);
    car.set_model(getCarModel(newCar.carId));
    car.set_visual_model(newCar.carId);
    car.set_default_color(newCar.color);
    car.set_tune_power(newCar.tunePower);
    car.set_tune_handling(newCar.tuneHandling);
    return car;
}

}  // namespace

// ---- Running a step -------------------------------------------------------------------------------------------------

bool MenuNetUtil::Start(std::string_view name, int value) {
    // The name is copied into a string because a string_view need not end in a zero, which %s
    // requires.
    Sys::Printf(Sys::kLogInfo, "MenuNetUtil::Start[%s] %d\n", std::string(name).c_str(), value);
    const GameInfo& game = GameInfo::GetInstance();
    const StepRow row = FindStep(name, game.GetPlayMode());
    m_step = row.step;
    m_result = {};
    // Dropping the wait and superseding its calls abandons the previous step. This happens before
    // the name is checked, so an unknown name abandons it as well.
    m_poll = nullptr;
    m_calls.Supersede();

    if (m_step == Step::None) {
        Sys::Printf(Sys::kLogError, "MenuNetUtil::Start[%s] is no step\n", std::string(name).c_str());
        m_result.failed = true;
        return true;
    }
    // Stands before the offline return and before any request, so a race counts even if it is not
    // sent to the server.
    if (row.saves != PlayMode::None) {
        CountRace(row.saves);
    }
    // Assumed failed until a successful answer clears it in LoadTimeAttackRecord. Offline mode, a
    // lost answer, a refusal and an abandoned step thus all leave the flag set.
    if (m_step == Step::K081) {
        ChangeFlags([](PlayFlags& flags) { flags.rankingFailed = true; });
    }

    // No wait has been set and the result is still blank, so the step is at its sync point without
    // a failure.
    if (game.GetNetworkStatus().GetOfflineMode()) {
        return true;
    }
    if (row.saves != PlayMode::None) {
        Save(row.saves);
    } else {
        Begin();
    }
    return true;
}

// A case that returns without setting a wait ends its step at once. The race saves do not come
// here, as Start hands them to Save.
void MenuNetUtil::Begin() {
    const GameInfo& game = GameInfo::GetInstance();
    const UserData& user = game.GetUserData();
    switch (m_step) {
    case Step::K042:
        NetService::GetInstance()->LoadCrownList();
        return AwaitService(&NetService::GetCrownListState);
    case Step::K051:
        return LoadPlayer();
    case Step::K052:
    case Step::K052LOCK:
        return SetUserLock(m_step == Step::K052LOCK);
    case Step::K053:
    case Step::K053AFT:
    case Step::K055:
        return LoadCar(m_step != Step::K053AFT);
    case Step::K054:
        return CreateCar();
    case Step::K057:
        if (user.netCarId != 0) {
            NetService::GetInstance()->LoadGameHistory(user.netCarId);
            AwaitService(&NetService::GetGameHistoryState);
        }
        return;
    case Step::K058:
        if (user.netCarId != 0) {
            Command(&pb::Rpc::update_car, MakeUpdateCarRequest(game));
        } else {
            // Without a car id there is nothing to update. That is a failure for a player with a
            // card, but normal for a guest.
            m_result.failed = user.cardPlay;
        }
        return;
    case Step::K081:
        return LoadTimeAttackRecord();
    case Step::K112:
        return CheckVendorCard();
    default:
        return;
    }
}

void MenuNetUtil::Update() {
    // Taken out first, because its handler may put the step's next wait in its place.
    if (std::function<bool()> poll = std::exchange(m_poll, nullptr); poll && !poll()) {
        // Only an unfinished wait is put back. A poll that sets a new wait must therefore return
        // true, or the new one would be overwritten here. The local copy also keeps the running
        // function alive while its handler assigns m_poll.
        m_poll = std::move(poll);
    }
}

// Sends the request and makes its answer the step's only wait, so a second call has to be made
// from the handler of the first. `onAnswer` runs for any answer that arrives, refusals included,
// and must judge the error code itself; `vital` matters only when the call failed.
template <typename Request, typename Response, typename Handler>
void MenuNetUtil::Call(Method<Request, Response> method, const Request& request, Handler onAnswer, bool vital) {
    const auto call = m_calls.Begin<Response>();
    Sys::Net::SendToServer(*call, method, request);
    m_poll = [this, call, onAnswer, vital] {
        if (!call->IsDone()) {
            return false;
        }
        ReportOutcome(call->GetController());
        if (!call->GetController().Failed()) {
            onAnswer(call->GetResponse());
        } else if (vital) {
            m_result.failed = true;
        }
        return true;
    };
}

// Here a locked, banned or moved-on player is a failure too, besides setting its own flag.
template <typename Request, typename Response>
void MenuNetUtil::Command(Method<Request, Response> method, const Request& request) {
    Call(method, request, [this](const Response& response) { m_result.failed = !Judge(response.error()); });
}

// The request must have been started before: any state but Checking ends the step at the next
// Update. The request belongs to NetService, so superseding m_calls does not cancel it.
void MenuNetUtil::AwaitService(ESystemState (NetService::*getState)() const) {
    m_poll = [this, getState, service = NetService::GetInstance()] {
        const ESystemState state = (*service.*getState)();
        m_result.failed = state == ESystemState_NG;
        return state != ESystemState_Checking;
    };
}

/// Notes the refusals that the menus tell the player of. True for a success.
bool MenuNetUtil::Judge(pb::ErrorCode error) {
    // All three flags are written each time, so a later answer in the same step replaces the
    // refusal noted by an earlier one.
    m_result.userLocked = error == pb::ERR_USER_LOCKED;
    m_result.cardBanned = error == pb::ERR_ID_BANNED;
    m_result.userSucceeded = error == pb::ERR_USER_SUCCEEDED;
    return error == pb::ERR_SUCCESS;
}

/// Loading the card's owner, a refusal that the menus tell the player of is an answer, and no failure.
bool MenuNetUtil::JudgePlayer(pb::ErrorCode error) {
    // ERR_USER_LOCKED gives false with `failed` unset, so the caller stops but the menus see no
    // connection error. An error outside the three refusals gives false with `failed` set.
    const bool succeeded = Judge(error);
    m_result.failed = !succeeded && !m_result.IsRefusal();
    return succeeded;
}

// ---- The player -----------------------------------------------------------------------------------------------------

void MenuNetUtil::LoadPlayer() {
    // Cleared before anything can fail, so that the previous card's owner is not taken for this
    // one's.
    m_user.Clear();
    if (m_parameters.card.chipId.empty()) {
        m_result.failed = true;
        return;
    }
    const pb::LoadUserRequest request = MakeLoadUserRequest(m_parameters.card, kMaxCars, false);
    Call(&pb::Rpc::load_user, request, [this](const pb::LoadUserResponse& response) {
        // Kept before it is judged, because the menus read from a refusal how long a locked player
        // must wait.
        m_user = response;
        // The request already asks for no more than kMaxCars, and this holds the list to it: of 7
        // cars, the 2 from index 5 on are removed.
        if (m_user.cars_size() > kMaxCars) {
            m_user.mutable_cars()->DeleteSubrange(kMaxCars, m_user.cars_size() - kMaxCars);
        }
        // A card that the server has never seen is registered with its first car.
        if (!JudgePlayer(response.error() == pb::ERR_NOT_FOUND ? pb::ERR_SUCCESS : response.error())) {
            return;
        }
        StoreAccount();
        // A new card's answer is let through as a success, so the presence of a user id is what
        // tells a known player from a new one.
        ChangeFlags([this](PlayFlags& flags) { flags.cardKnown = m_user.has_user_id(); });
        // Called last, when the account and the flags are already in the play state.
        if (const auto& listener = NetService::GetInstance()->GetLinks().onPlayerLoaded) {
            listener(m_user);
        }
    });
}

// Asks for no cars and leaves the play's account alone, but the answer does replace the player
// held in m_user.
void MenuNetUtil::CheckVendorCard() {
    m_user.Clear();
    Call(&pb::Rpc::load_user, MakeLoadUserRequest(m_parameters.card, 0, false),
         [this](const pb::LoadUserResponse& response) {
             m_user = response;
             JudgePlayer(response.error() == pb::ERR_NOT_FOUND ? pb::ERR_SUCCESS : response.error());
         });
}

/// Also after a car was chosen, since the menus reset the user data in between. What this play has won stays.
void MenuNetUtil::StoreAccount() const {
    UserData user = GameInfo::GetInstance().GetUserData();
    user.cardPlay = true;
    user.userId = m_user.user_id();
    user.teamId = m_user.team_id();
    user.ownedCarCount = static_cast<int>(m_user.num_of_owned_cars());
    // Bits are only added: with 0101 here and 0010 from the server, the result is 0111, so a
    // tutorial seen in this play is not forgotten.
    user.tutorials |= m_user.tutorials();
    // Capped while still unsigned, so a huge count cannot turn negative in the cast. The larger
    // count then wins: 3 from the server against 4 held here stays 4.
    const uint32_t rights = std::min<uint32_t>(m_user.hp600_count(), UserData::kMaxHp600Count);
    user.hp600Count = std::max(user.hp600Count, static_cast<int>(rights));
    GameInfo::GetInstance().SetUserData(user);

    ChangeFlags([&card = m_parameters.card](PlayFlags& flags) {
        flags.byPhone = card.isPhone;
        flags.byPartnerCard = card.IsPartnerCard();
    });
}

void MenuNetUtil::SetUserLock(bool locked) {
    const GameInfo& game = GameInfo::GetInstance();
    pb::UpdateUserLockRequest request;

    // The game-over screen has reset the play state by the time the script unlocks the player that we loaded.
    if (const uint32_t userId = m_user.has_user_id() ? m_user.user_id() : game.GetUserData().userId; userId != 0) {
        request.set_user_id(userId);
    } else if (m_parameters.carId != 0) {
        m_parameters.card.WriteTo(request);  // Registered in this play.
    } else {
        return;
    }
    // At game time 10000 a lock ends at 10900, and locking again moves the end forward. Zero lifts
    // the lock.
    request.set_unlock_at(locked ? game.GetTime() + kUserLockSeconds : 0);
    Command(&pb::Rpc::update_user_lock, request);
}

// ---- The car --------------------------------------------------------------------------------------------------------

void MenuNetUtil::CreateCar() {
    const GameInfo& game = GameInfo::GetInstance();
    // A player already loaded is named by user id, so the card's chip id is needed only for a new
    // one.
    if (!isPlayerCar(m_parameters.newCar.carId) || (!m_user.has_user_id() && m_parameters.card.chipId.empty())) {
        m_result.failed = true;
        return;
    }
    pb::CreateCarRequest request;
    if (m_user.has_user_id()) {
        request.set_user_id(m_user.user_id());
    } else {
        m_parameters.card.WriteTo(request);
    }
    *request.mutable_car() = DescribeNewCar(m_parameters.newCar, game);
    request.set_transmission(m_parameters.newCar.manualTransmission);
    // The ready-tuned car, which a friend gave the card, comes with its first twenty levels spent, ten to each side.
    const bool readyTuned = game.GetPlayFlags().hp600CardUsed;
    // Must follow the copying of the new car, whose tune levels it replaces.
    if (readyTuned) {
        request.mutable_car()->set_tune_power(SettingInfo::kReadyTunedLevel);
        request.mutable_car()->set_tune_handling(SettingInfo::kReadyTunedLevel);
    }
    request.set_method(readyTuned ? pb::CAR_HP600 : pb::CAR_NEW);
    request.set_timestamp(game.GetTime());

    Call(&pb::Rpc::create_car, request, [this](const pb::CreateCarResponse& response) {
        // Zero stands for "no car" throughout these steps, so a success that brings no id is still
        // a failure.
        if (!Judge(response.error()) || response.car_id() == 0) {
            m_result.failed = true;
            return;
        }
        m_parameters.carId = response.car_id();
        m_parameters.searchCode = response.search_code();
        // The player is not loaded again, so the new car is counted here, before StoreAccount
        // copies the number into the user data: 2 owned become 3.
        m_user.set_num_of_owned_cars(m_user.num_of_owned_cars() + 1);
        StoreAccount();

        // Read afresh after StoreAccount; a copy taken earlier would undo what it has just
        // written.
        UserData user = GameInfo::GetInstance().GetUserData();
        user.netCarId = response.car_id();
        user.searchCode = response.search_code();
        GameInfo::GetInstance().SetUserData(user);
        CountRegistration();
    });
}

void MenuNetUtil::LoadCar(bool withHistory) {
    m_car.Clear();
    if (m_parameters.carId == 0) {
        m_result.failed = true;
        return;
    }
    pb::LoadCarRequest request;
    request.set_car_id(m_parameters.carId);
    Call(&pb::Rpc::load_car, request, [this, withHistory](const pb::LoadCarResponse& response) {
        // The visual model serves as a car id, so it must lie below kCarIdCount. A rejected answer
        // is not kept, and m_car stays empty.
        if (!Judge(response.error()) || !response.has_car() || response.car().visual_model() >= kCarIdCount) {
            m_result.failed = true;
            return;
        }
        m_car = response;
        StoreAccount();
        // The history is not waited for; K057 does that. The car id is read when the answer
        // arrives, so the parameters must not change while the step runs.
        if (withHistory) {
            NetService::GetInstance()->LoadGameHistory(m_parameters.carId);
        }
    });
}

// Leaves `ghost` untouched when it returns false. The result tested is that of the last step of
// any kind, so a later failure hides the challenger too.
bool MenuNetUtil::GetChallengerGhost(pb::GhostCar& ghost) const {
    if (IsBusy() || m_result.failed || !m_car.has_challenger()) {
        return false;
    }
    ghost = m_car.challenger();
    return true;
}

// The card and the new car's choices stay. With m_user empty, SetUserLock falls back on the user
// id in the play state, and with no car id it no longer names the player by card.
void MenuNetUtil::ClearResponses() {
    m_user.Clear();
    m_car.Clear();
    m_parameters.carId = 0;
    m_parameters.searchCode.clear();
    NetService::GetInstance()->ClearGameHistory();
}

// ---- The races ------------------------------------------------------------------------------------------------------

void MenuNetUtil::LoadTimeAttackRecord() {
    const GameInfo& game = GameInfo::GetInstance();
    pb::LoadTimeAttackRecordRequest request;
    if (game.GetUserData().netCarId != 0) {
        request.set_car_id(game.GetUserData().netCarId);
    }
    request.set_course(game.GetCourseID());
    request.set_model(getCarModel(game.GetCarID(0)));

    Call(&pb::Rpc::load_time_attack_record, request, [this](const pb::LoadTimeAttackRecordResponse& response) {
        if (!Judge(response.error())) {
            m_result.failed = true;
            return;
        }
        GameInfo& state = GameInfo::GetInstance();
        // Starts from a fresh record that keeps only the initial course, so a shorter answer
        // cannot leave another course's times behind.
        TimeAttackInfo info{.initialCourse = state.GetTimeAttackInfo().initialCourse};
        CopyTimes(response.whole_ranking(), info.wholeRanking);
        CopyTimes(response.model_ranking(), info.modelRanking);
        CopyTimes(response.personal_best_section_times(), info.personalBestSections);
        info.personalBest = static_cast<int>(response.personal_best_time());

        // A guest races against the best run of this play.
        TimeAttackRecord last = state.GetUserData().timeAttack;
        // A time of zero means no run, and a run on another course does not count.
        if (state.GetUserData().netCarId == 0 && last.mCourse == state.GetCourseID() && last.mTime > 0) {
            info.personalBest = last.mTime;
            info.personalBestSections = last.mSectionTime;
        }
        // Worked out after the guest's own run was considered, so a guest's second run on a course
        // is no longer a first play.
        last.mbFirstPlayCourse = info.personalBest <= 0;
        state.SetTimeAttackRecord(last);
        state.SetTimeAttackInfo(info);
        ChangeFlags([](PlayFlags& flags) { flags.rankingFailed = false; });
    });
}

void MenuNetUtil::Save(PlayMode mode) {
    const GameInfo& game = GameInfo::GetInstance();
    // As with K058, a guest has nothing to save, while a card player without a car id has failed.
    if (game.GetUserData().netCarId == 0) {
        m_result.failed = game.GetUserData().cardPlay;
        return;
    }
    const pb::SaveGameResultRequest request = MakeSaveRequest(game, mode);
    // Only a target race needs more than a verdict, since its trail may follow in a second call.
    if (mode == PlayMode::Target) {
        Call(&pb::Rpc::save_game_result, request, std::bind_front(&MenuNetUtil::FinishTargetSave, this));
    } else {
        Command(&pb::Rpc::save_game_result, request);
    }
}

void MenuNetUtil::FinishTargetSave(const pb::SaveGameResultResponse& response) {
    // Done before the verdict, so the lock is given back even if the server refuses the result.
    NetService::GetInstance()->FlushGhostLock();
    m_result.failed = !Judge(response.error());

    // After a race that was broken off, the buffer may still hold the opponent's trail.
    const GameInfo& game = GameInfo::GetInstance();
    const bool hasTrail = ReachedGoal(game.GetUserData().race) && game.GetGhostSize() > 0;
    // The second call sets a new wait from within the first one's handler, so the step stays busy
    // until the trail is answered too.
    if (!m_result.failed && response.has_ghost_session_id() && hasTrail) {
        // The result is safe, so a lost trail does not end the play.
        Call(
            &pb::Rpc::register_ghost_trail, MakeTrailRequest(game, response.ghost_session_id()),
            [](const pb::RegisterGhostTrailResponse&) {}, false);
    }
}

// For a race that no saving step enters: Start already makes the same count for those steps, so
// using both would count twice.
void MenuNetUtil::InitBookKeep() {
    CountRace(GameInfo::GetInstance().GetPlayMode());
}

void MenuNetUtil::EventToBookKeep() {
    CountEventRace();
}

}  // namespace Mode
