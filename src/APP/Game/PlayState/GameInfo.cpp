// GameInfo: its life, the cabinet's records and the player's.
#include "APP/Game/PlayState/GameInfo.h"

#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Honor/LevelUpProc.h"
#include "APP/Game/PlayState/IoBoard.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Setting/SettingHolder.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr int kSpecialCars[] = {6, 7};

/// The highest tuning total of each of the ghost levels 1 to 8. Level 9 is fully tuned; level 10 also has the wins.
constexpr int kGhostLevelTuning[] = {5, 12, 19, 24, 27, 29, 30, 31};
// One above the eight entries of kGhostLevelTuning, so it is reached from a total of 32.
constexpr int kFullyTunedGhostLevel = 9;
constexpr int kWinsForTopGhostLevel = 200;

constexpr int kMinVersusCabinets = 2;

/// What a car without a team wears in place of a team's name.
constexpr const char* kDefaultTeamName = "ＶＯＲＮＡ";

constexpr int kTopTuneSoundLevel = 9;
constexpr int kTopPowerLevel = 22;
// Tune levels 0 to 3 give tone 17, 4 to 7 give 18, and 8 and 9 give 19.
constexpr int kFirstValveTone = 17;
constexpr int kTuneSoundLevelsPerValve = 4;
constexpr int kPowerLevelForRevSound = 10;

std::unique_ptr<GameInfo> g_pInstance;

// Guards both m_play.slots and m_raceCars, which are indexed by the same slot number.
bool IsSlot(int slot) {
    return slot >= 0 && slot < kRaceSlotCount;
}

}  // namespace

GameInfo& GameInfo::Initialize(const common::Clock& clock) {
    // The constructor is private, so make_unique cannot be used. The instance is stored before
    // SetDefault runs, so that a GetInstance call made from within finds it. References to a
    // former instance dangle from here on.
    g_pInstance.reset(new GameInfo(clock));
    g_pInstance->SetDefault();
    return *g_pInstance;
}

GameInfo& GameInfo::GetInstance() {
    return g_pInstance ? *g_pInstance : Initialize();
}

void GameInfo::Finalize() {
    g_pInstance.reset();
}

// Only a reference to the clock is kept, so the clock must outlive the instance.
GameInfo::GameInfo(const common::Clock& clock)
    : m_clock(clock),
      m_pLinks(std::make_unique<PlayLinks>()),
      m_pNetworkStatus(std::make_unique<NetworkStatus>()),
      m_pPackets(std::make_unique<RacePackets>()) {
    Sys::Setting::GameSetting::GetInstance();  // From its first use on, the local clock follows the settings.
}

// Defined here because the header only declares the types behind the unique_ptrs, and deleting
// them needs their definitions.
GameInfo::~GameInfo() = default;

void GameInfo::SetDefault() {
    Sys::Printf(Sys::kLogInfo, "GameInfo::SetDefault()\n");
    // A new field of Play is forgotten through its initialiser and needs no line of its own here.
    m_play = Play();
    *m_pPackets = RacePackets();
    // Must come before SetUserData, which dresses m_raceCars[0]; on the first call the vector is
    // still empty.
    m_raceCars.assign(kRaceSlotCount, RaceCarInfo());
    SetUserData(UserData());
    SetCourse(0);
    SetCourseDataPath(0);
    // Comes last, so that the defaults are already in place when the link is called.
    m_pLinks->onNewPlay();
}

// ---- The cabinet ----------------------------------------------------------------------------------------------------

bool GameInfo::SetPlaceInfo(const PlaceInfo& place) {
    // Relies on None being the first kind and Terminal the last. A refused place leaves the old
    // one as it was.
    if (place.kind < CabinetKind::None || place.kind > CabinetKind::Terminal) {
        return false;
    }
    m_place = place;
    return true;
}

void GameInfo::LoadSettings() {
    m_pSettings = std::make_unique<Sys::Setting::SettingHolder>();
}

bool GameInfo::IsReady() const {
    return m_pSettings && m_pSettings->IsLoaded();
}

void GameInfo::SetSettingData(const Sys::Setting::SettingData& settings) {
    // Before LoadSettings there is no holder, and the settings go to GameSetting directly.
    if (m_pSettings) {
        m_pSettings->Replace(settings);
    } else {
        Sys::Setting::GameSetting::GetInstance().Set(settings);
    }
}

void GameInfo::SetCloseTimes(const Sys::Setting::SettingData& settings) {
    // The weekdays start with Sunday at index 0, the numbering of tm_wday.
    m_closeTimes = {
        .closeType = settings.mCloseType,
        .weekday = {settings.mCloseSun, settings.mCloseMon, settings.mCloseTue, settings.mCloseWed, settings.mCloseThu,
                    settings.mCloseFri, settings.mCloseSat},
        .everyDay = settings.mCloseDay,
    };
}

void GameInfo::SetNetworkError(const boost::system::error_code& error) {
    m_pNetworkStatus->SetLastError(error);
}

void GameInfo::UpdateVantuStatus() {
    m_vantuStatus = m_pLinks->getVantuStatus();
}

// ---- The player -----------------------------------------------------------------------------------------------------

void GameInfo::SetUserData(const UserData& user) {
    UserData& stored = m_play.user;
    // Needs the old dress-up to find what has changed, so it has to run before the record is
    // overwritten.
    ChangeDressUp(m_raceCars[0].car, stored.dressUp, user.dressUp);
    stored = user;
    stored.regionName = GetRegionName(stored.regionId);
    stored.classInfo.mClassName = GetClassName(stored.classInfo.mClassID).text;
    // Passes the stored tuning back to itself for the sake of what is derived: car id, horsepower
    // and TuneUpLv. The player's car id must be stored by now.
    SetClassInfo(stored.tuning);
    SetCarID(0, stored.carId, static_cast<int>(stored.dressUp.aero), stored.dressUp.wheel != 0);
}

void GameInfo::SetRaceRecord(const RaceRecord& record) {
    m_play.user.race = record;
    // Even storing an unchanged copy clears this mark, so it has to be set after the record, not
    // before.
    m_play.flags.raceCounted = false;
}

void GameInfo::SetStoryPlayInfo(const StoryPlayInfo& story) {
    const uint32_t clearedBefore = m_play.user.story.ClearBits;
    m_play.user.story = story;
    // Going from 0 to 0x3 checks nothing, as when a record is first filled in; going from 0x3 to
    // 0x7 runs both checks. They run after the story is stored, so they find the new bits.
    if (clearedBefore != 0 && story.ClearBits != 0 && story.ClearBits != clearedBefore) {
        HonorProc::CheckStoryHonor();
        LevelUpProc::CheckStoryLevelUp();
    }
}

void GameInfo::SetCarDressUp(const DressUp& dressUp) {
    m_play.user.dressUp = dressUp;
    SetDressUp(m_raceCars[0].car, dressUp);
    // SetCarID rewrites the whole slot, so the current car id is handed in again.
    SetCarID(0, GetCarID(0), static_cast<int>(dressUp.aero), dressUp.wheel != 0);
}

void GameInfo::SetClassInfo(const SettingInfo& tuning) {
    UserData& user = m_play.user;
    user.tuning = tuning;
    // Set before CalcHorsePower, so that the calculation works on the player's own car.
    user.tuning.carId = user.carId;
    user.tuning.CalcHorsePower();
    // Never lowered here: with TuneUpLv at 12, a tuning that totals 9 leaves it at 12.
    user.TuneUpLv = std::max(user.TuneUpLv, user.tuning.GetTotal());
}

bool GameInfo::PowerUp(bool newLevel) {
    // Raises a copy and stores it through SetClassInfo, which brings the horsepower and TuneUpLv
    // up to date.
    SettingInfo tuning = m_play.user.tuning;
    const bool raised = tuning.PowerUp(newLevel);
    SetClassInfo(tuning);
    return raised;
}

bool GameInfo::HandlingUp(bool newLevel) {
    SettingInfo tuning = m_play.user.tuning;
    const bool raised = tuning.HandlingUp(newLevel);
    SetClassInfo(tuning);
    return raised;
}

int GameInfo::GetGhostLevel() const {
    const int total = m_play.user.tuning.GetTotal();
    // Counts the levels whose highest total has been passed. A total of 13 is above 5 and 12,
    // which gives level 3; 12 itself still gives level 2. A total of 32 passes all eight and gives
    // 9, or 10 with 200 wins.
    const int level =
        1 + static_cast<int>(std::ranges::count_if(kGhostLevelTuning, [=](int top) { return top < total; }));
    const bool isTop = level == kFullyTunedGhostLevel && m_play.user.target.mRg_Win_Count >= kWinsForTopGhostLevel;
    return isTop ? level + 1 : level;
}

void GameInfo::SetDefaultGhostCar(k529::protobuf::GhostCar& ghost) const {
    m_pLinks->pickDefaultGhost(ghost, GetGhostLevel());
}

bool GameInfo::IsSpecialCar(int carId) const {
    return std::ranges::count(kSpecialCars, carId < 0 ? m_play.user.carId : carId) > 0;
}

void GameInfo::SetVersusReady(bool ready) {
    m_play.versusReady = ready;
    // Ready alone is not enough: the wish to continue must stand as well.
    m_pLinks->sendVersusState(ready && m_play.versusContinue);
}

void GameInfo::SetVersusContinue(bool wanted) {
    // The wish is dropped when fewer than two cabinets are counted at the time of the call.
    m_play.versusContinue = wanted && m_pLinks->getVersusCount() >= kMinVersusCabinets;
    m_pLinks->sendVersusState(m_play.versusContinue);
}

// ---- The race's cars ------------------------------------------------------------------------------------------------

int GameInfo::GetCarID(int slot) const {
    return IsSlot(slot) ? m_play.slots[slot].carId : kNoCar;
}

bool GameInfo::SetCarID(int slot, int carId, int aero, bool tireOption) {
    if (!IsSlot(slot)) {
        return false;
    }
    // An invalid car id also clears aero and tire option, and still answers true; false is only
    // for a bad slot.
    m_play.slots[slot] = isCarId(carId) ? RaceSlot{carId, aero, tireOption} : RaceSlot();
    return true;
}

RaceCarInfo GameInfo::GetRaceCarInfo(int slot) const {
    RaceCarInfo info(k529::protobuf::Car{});
    GetRaceCarInfo(slot, info);
    return info;
}

void GameInfo::GetRaceCarInfo(int slot, RaceCarInfo& info) const {
    if (!IsSlot(slot)) {
        Sys::Printf(Sys::kLogError, "GetRaceCarInfo:index is over %d\n", slot);
        info = RaceCarInfo();
        return;
    }
    info = m_raceCars[slot];
    // The player's data is laid over the copy at each read, and m_raceCars[0] stays as it was. An
    // empty name, a netCarId of 0 or an empty slot leaves the stored value showing, while tuning,
    // class, title and counts are always replaced.
    if (slot == 0) {
        const UserData& user = m_play.user;
        if (!user.name.IsEmpty()) {
            info.car.set_name(user.name.c_str());
        }
        if (user.netCarId != 0) {
            info.car.set_car_id(user.netCarId);
        }
        if (IsRaceCarEntry(0)) {
            info.car.set_visual_model(GetCarID(0));
        }
        info.car.set_tune_power(user.tuning.power);
        info.car.set_tune_handling(user.tuning.handling);
        info.car.set_level(user.classInfo.mClassID);
        info.car.set_title(user.titles.current.code);
        info.car.set_team_sticker(user.teamSticker);
        info.starCount = user.battle.StarCount;
        info.consecutiveWins = user.battle.mConsecutiveWins;
        info.ownedMeters = user.story.ownedMeters;
    }
}

bool GameInfo::SetRaceCarInfo(int slot, const RaceCarInfo& info) {
    if (!IsSlot(slot)) {
        return false;
    }
    m_raceCars[slot] = info;
    // Only the stored car gets the default name; the caller's record is not touched.
    if (info.car.team_name().empty()) {
        m_raceCars[slot].car.set_team_name(kDefaultTeamName);
    }
    return true;
}

EngineSoundInfo GameInfo::GetEngineSoundInfo(int slot) const {
    if (!IsRaceCarEntry(slot)) {
        return {};
    }
    // Capped while still unsigned, so a huge value cannot turn negative in the cast. Power 10
    // gives tune level 10 * 9 / 22 = 4, valve tone 18 and the rev sound; power 9 gives level 3,
    // tone 17 and no rev sound. For slot 0 this is the player's current tuning.
    const int power = static_cast<int>(std::min<uint32_t>(GetRaceCarInfo(slot).car.tune_power(), kTopPowerLevel));
    const int tuneLevel = power * kTopTuneSoundLevel / kTopPowerLevel;
    return {
        .engineType = getCarModel(GetCarID(slot)),
        .tuneLevel = tuneLevel,
        .valveType = kFirstValveTone + tuneLevel / kTuneSoundLevelsPerValve,
        .useRev = power >= kPowerLevelForRevSound,
    };
}

}  // namespace Mode
