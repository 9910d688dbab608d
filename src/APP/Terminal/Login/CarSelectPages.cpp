/*
 * Runs three linked screens: the paged list of the player's cars, the detail popup above it and
 * the menu of the loaded car. The choice travels in m_rSelectedCar, whose chosen flag makes the
 * list move that car to the front when it is shown again, instead of just refreshing. Pressing a
 * car sends the load request, and the menu reads the response from the shared request holders.
 * Values that must outlast one call or one page, such as the list position and the marker of a car
 * being made, go through the value store. The control steps turn the countdown into a button
 * press.
 */
#include "APP/Terminal/Login/CarSelectPages.h"

#include <algorithm>
#include <chrono>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

// Messages.
constexpr int kLoadingText = 50046;
constexpr int kDetailText = 40002;
constexpr int kDetailText2 = 40003;
constexpr int kDressUpText = 80129;
constexpr int kDressUpText2 = 41000;
constexpr int kPlayerDataText = 80130;
constexpr int kPlayerDataText2 = 80131;
constexpr int kCompetitionText = 40004;

constexpr int kPopupTextKind = 22;
constexpr int kMenuTextKind = 21;
constexpr int kSmallLogo = 0;
constexpr int kPictureRendered = 0;
// Sent as the picture state while the car has no texture yet; showCar replaces it with
// kPictureRendered once there is one.
constexpr int kPictureWaiting = 7;
constexpr int kDetailPictureButton = 4;
/// From this content level on the ghost competition is open.
constexpr int kFirstCompetitionLevel = 3;
// Serves twice: as the slot the menu car is made in, and as the value later registered against the
// dummy texture. It must stay below kMenuCarSlots for the wait on undrawn slots to cover it.
constexpr std::uint16_t kCarMenuRender = 10;
constexpr std::int16_t kCarMenuFrame = 20;
constexpr int kCarMenuMotion = 1;
constexpr int kMenuCarSlots = 16;

// The car menu's buttons.
enum CarMenuButton : int { kDressUpButton = 1, kPlayerDataButton = 2, kCompetitionButton = 3 };
/// The dress-up button's states.
enum DressUpState : int { kDressUpOpen = 0, kDressUpLocked = 1, kDressUpNone = 2 };
constexpr int kCompetitionOpen = 0;
constexpr int kCompetitionHidden = 2;

/// The stage groups of the race progress, by first and last entry: a group is cleared when all its stages are.
struct StageRange {
    // Both ends are inclusive. A first of -1 marks an unused second range.
    int first;
    int last;
};
// Together the groups name each stage from 0 to 49 once. The fourth needs both of its ranges, 11
// to 13 and 47 to 49; stage 0 forms a group by itself.
constexpr StageRange kStageGroups[][2] = {
    {{0, 0}, {-1, -1}},   {{1, 6}, {-1, -1}},   {{7, 10}, {-1, -1}},  {{11, 13}, {47, 49}}, {{14, 17}, {-1, -1}},
    {{18, 23}, {-1, -1}}, {{24, 29}, {-1, -1}}, {{30, 34}, {-1, -1}}, {{35, 38}, {-1, -1}}, {{39, 46}, {-1, -1}},
};
constexpr int kStageCount = 50;
constexpr std::uint32_t kStageCleared = 2;

ostrel::Value Int(int value) {
    return ostrel::Value(static_cast<ostrel::si32>(value));
}

std::string message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

/// The place in the car order of the player's car with that id, or -1.
int carOrderPosition(const CLocalShared& shared, std::uint32_t carId) {
    // Two lookups: the id gives the index in the loaded cars, then that index is searched in
    // m_vecCarIndex. With ids 7, 9, 12 and the order 2, 0, 1, car 7 has index 0 and so position 1.
    // An id that is not loaded and an index missing from the order both give -1.
    const pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.response();
    for (int index = 0; index < user.cars_size(); ++index) {
        if (user.cars(index).car_id() != carId) {
            continue;
        }
        const auto found =
            std::find(shared.m_vecCarIndex.begin(), shared.m_vecCarIndex.end(), static_cast<std::uint16_t>(index));
        return found != shared.m_vecCarIndex.end() ? static_cast<int>(found - shared.m_vecCarIndex.begin()) : -1;
    }
    return -1;
}

/// The player's car of that id, or null.
const pb::Car* findCar(const CLocalShared& shared, std::uint32_t carId, int* index = nullptr) {
    const pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.response();
    for (int place = 0; place < user.cars_size(); ++place) {
        if (user.cars(place).car_id() == carId) {
            if (index != nullptr) {
                *index = place;
            }
            return &user.cars(place);
        }
    }
    return nullptr;
}

// The key in the store is the mark that the item was counted. It is set before the bookkeeping is
// looked up, so a use without a manager is not counted later while the key exists.
void countOnceIn(CPageValueStore& store, NumberKey key, std::int16_t item) {
    if (store.exists(key)) {
        return;
    }
    store.setInt(key, 1);
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, item, false);
    }
}

/// Calendar days from the local date of `now` to that of `time`, both in seconds since 1970.
int daysUntil(std::int64_t now, std::int64_t time) {
    const auto date = [](const Sys::Utility::DateTime& value) {
        return std::chrono::sys_days(std::chrono::year(value.GetYear()) /
                                     std::chrono::month(static_cast<unsigned>(value.GetMonth())) /
                                     std::chrono::day(static_cast<unsigned>(value.GetDay())));
    };
    const auto today = date(Sys::Utility::DateTime::FromSeconds(now));
    // Only the target goes through ToTime_t, since now is already local. Callers must pass the raw
    // schedule time, or it would be converted twice.
    const auto day = date(Sys::Utility::DateTime::FromSeconds(Mode::GameInfo::ToTime_t(time)));
    return static_cast<int>((day - today).count());
}

}  // namespace

// ---- Car select ----------------------------------------------------------------------------------------------------

void CC051_5::onInitImpl() {
    m_rShared.m_pageTexts["load_txt00"] = message(kLoadingText);
    // No car is the player's until one is loaded.
    Mode::UserData user = Mode::GameInfo::GetInstance().GetUserData();
    // The id is cleared in a copy of the user data, so the copy has to be written back to take
    // effect.
    user.carId = 0;
    Mode::GameInfo::GetInstance().SetUserData(user);
    m_niMoveState = kMoveNone;
}

bool CC051_5::onWaitImpl() {
    // The page key alone tells that a position was saved, so saveCurPageAndTab must write both
    // keys together.
    if (m_rValueStore.exists(kKeyListPage)) {
        const std::uint16_t tab = m_rValueStore.takeInt(kKeyListTab);
        const std::uint16_t page = m_rValueStore.takeInt(kKeyListPage);
        m_carList.setCurPageNumAndTabNum(page, tab);
    }
    if (m_rSelectedCar.chosen != 0) {
        // Back with a chosen car: its move to the front comes first, and input only after it.
        m_niMoveState = kMoveStart;
        m_bCtrlRun = true;
    } else {
        m_carList.refresh();
    }
    return true;
}

// While a move is under way each call does one step and returns early, so neither the countdown
// nor the picture update is handled until the state is kMoveNone. A move takes three calls; if
// startMove refuses, the state goes straight to kMoveEnd and endMove still runs.
int CC051_5::onCtrlImpl(int reason) {
    switch (m_niMoveState) {
    case kMoveStart:
        m_niMoveState = m_carList.startMove() ? kMoveToFront : kMoveEnd;
        return kCtrlNothing;
    case kMoveToFront:
        m_carList.startMoveToFront();
        m_niMoveState = kMoveEnd;
        return kCtrlNothing;
    case kMoveEnd:
        m_carList.endMove();
        m_niMoveState = kMoveNone;
        // Undoes what onWaitImpl set for the move. Without it the flag would stay on after the car
        // has arrived.
        m_bCtrlRun = false;
        return kCtrlNothing;
    default:
        break;
    }
    if (reason == kReasonCountdown && isMCEventEnable()) {
        stopInput();
        m_comButtons.callFunc("selectBtn", Int(BtnIDFinish), Int(BtnIDFinish));
        return kCtrlPressNext;
    }
    m_carList.updateCarPictures();
    return kCtrlNothing;
}

// The id ranges follow one another: tabs up to kFirstCarId, cars up to kFirstDetailId, then one
// detail button for each place in a tab. An id outside them, or a place with no car, sets no event
// and plays no sound.
void CC051_5::onPressImpl() {
    CTab& list = m_carList;
    const int id = list.takeSelectedId();
    if (id == CTab::kPrevPageId || id == CTab::kNextPageId) {
        playTerminalSe(kTonePaging);
        setTransEventIdx(id == CTab::kPrevPageId ? kPrevPage : kNextPage);
    } else if (id >= CTab::kFirstTabId && id < CTab::kFirstCarId) {
        playTerminalSe(kTonePaging);
        // Tabs count from 1: kFirstTabId itself gives kFirstTabId - (kFirstTabId - 1) = 1.
        list.applyMoveTab(static_cast<std::uint16_t>(list.getCurPageNum()),
                          static_cast<std::uint16_t>(id - (CTab::kFirstTabId - 1)));
    } else if (id >= CTab::kFirstCarId && id < CTab::kFirstDetailId) {
        const std::optional<std::uint32_t> carId = list.getCarIdAt(static_cast<std::uint16_t>(id), CTab::kFirstCarId);
        if (!carId) {
            return;
        }
        playTerminalSe(kToneDecide);
        // The builder refers to the local carId, so it can only be run before this function
        // returns.
        m_rShared.m_rHolders.m_loadCar.send(&pb::Rpc::load_car,
                                            [&](pb::LoadCarRequest& request) { makeLoadCarRequest(request, *carId); });
        m_rSelectedCar = {*carId, 1};
        setTransEventIdx(kLoadCarSent);
        Sys::Printf(kLogInfoT, "car ID %u\n", *carId);
        saveCurPageAndTab();
    } else if (id >= CTab::kFirstDetailId && id < CTab::kFirstDetailId + CTab::kCarsPerTab) {
        const std::optional<std::uint32_t> carId =
            list.getCarIdAt(static_cast<std::uint16_t>(id), CTab::kFirstDetailId);
        if (!carId) {
            return;
        }
        playTerminalSe(kToneDecide);
        // Chosen is set before the popup opens, and the popup clears it again unless its button 1
        // is pressed.
        m_rSelectedCar = {*carId, 1};
        setTransEventIdx(kOpenWindow);
    }
}

int CC051_5::onPrev() {
    Sys::Printf(kLogInfoT, "CC051_5::%sonPrev()!!\n", "onPrev");
    saveCurPageAndTab();
    return 1;
}

void CC051_5::saveCurPageAndTab() {
    const int page = m_carList.getCurPageNum();
    const int tab = m_carList.getCurTabNum();
    // Page 1 of tab 1 is where nothing needs restoring, so no keys are written and the next
    // onWaitImpl leaves the list's position alone.
    if (page == 1 && tab == 1) {
        return;
    }
    m_rValueStore.setInt(kKeyListPage, static_cast<std::uint16_t>(page));
    m_rValueStore.setInt(kKeyListTab, static_cast<std::uint16_t>(tab));
}

// ---- Car detail ----------------------------------------------------------------------------------------------------

int CC051_5_2::findListPosition() const {
    return carOrderPosition(m_rShared, m_rSelectedCar.carId);
}

// A texture of -1 means that none exists yet; the layout is then left as it is and the waiting
// state is returned. As showCar runs on every control step, the picture appears as soon as the
// texture does.
int CC051_5_2::setCarPicture(std::uint32_t carId) {
    const int texture = Game::CarListManager::GetCarTexture(carId);
    if (texture == -1) {
        return kPictureWaiting;
    }
    setLayoutTexture(m_popup.getMovie(), "c051_05_02_carinfo_car_dummy00.tga", static_cast<std::uint32_t>(texture));
    return kPictureRendered;
}

void CC051_5_2::showCar() {
    const pb::Car* car = findCar(m_rShared, m_rSelectedCar.carId);
    if (car == nullptr) {
        Sys::Printf(kLogErrorT, "CC051_5_2: car %u is not the player's\n", m_rSelectedCar.carId);
        m_popup.setBtnStates("1:2,2:0");
        return;
    }
    // The shown position counts from 1. A car missing from the order has position -1 and so is
    // passed as 0.
    std::string rank = setCarInfoTexAndSt(*car, m_rShared.m_pageTexts, kPopupTextKind, 0,
                                          static_cast<std::uint16_t>(findListPosition() + 1));
    // The button states below read two characters, so a short rank is filled up from the left: "7"
    // becomes "07".
    while (rank.size() < 2) {
        rank.insert(rank.begin(), '0');
    }
    const int picture = setCarPicture(car->car_id());
    m_popup.getMovie().CleanFontCache();
    // The fourth entry carries the picture state and then the two rank characters. Rank "07"
    // without a texture gives "1:0,2:0,4:7:0:7"; rank "12" with one gives "1:0,2:0,4:0:1:2".
    m_popup.setBtnStates("1:0,2:0," + std::to_string(kDetailPictureButton) + ":" + std::to_string(picture) + ":" +
                         rank[0] + ":" + rank[1]);
}

bool CC051_5_2::onWaitImpl() {
    showCar();
    // The logo is set once here, while showCar is repeated on every control step.
    if (const pb::Car* car = findCar(m_rShared, m_rSelectedCar.carId); car != nullptr) {
        setCarLogoTexture(m_popup.getMovie(), "cmn_car_logo_s00.tga", *car, kSmallLogo);
    }
    m_rShared.m_pageTexts["text_mes00"] = message(kDetailText);
    m_rShared.m_pageTexts["text_mes01"] = message(kDetailText2);
    return true;
}

int CC051_5_2::onCtrlImpl(int reason) {
    showCar();
    if (reason == kReasonCountdown && isMCEventEnable()) {
        stopInput();
        // Button 2 refuses: onPressImpl clears the chosen flag for any id but 1, so running out of
        // time moves no car.
        m_popup.callFunc("selectBtn", Int(2), Int(2));
        return kCtrlPressNext;
    }
    // The car list stays loaded under the popup and goes on rendering its pictures.
    if (m_rTranData.m_pLayouts != nullptr && !m_rTranData.m_pLayouts->empty()) {
        // The cast yields null when the front layout is not the car list, and the update is then
        // skipped.
        if (auto* list = dynamic_cast<CTab*>(m_rTranData.m_pLayouts->front()); list != nullptr) {
            list->updateCarPictures();
        }
    }
    return kCtrlNothing;
}

void CC051_5_2::onPressImpl() {
    const int id = m_popup.takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id == 1) {
        // The chosen flag stays: the car select brings the car to the front.
        setTransEventIdx(kCompiledOk);
        return;
    }
    // With the flag at 0 the car select refreshes its list instead of starting the move.
    m_rSelectedCar.chosen = 0;
    setTransEventIdx(kCompiledNo);
}

// ---- Car menu ------------------------------------------------------------------------------------------------------

int CC051_6::dressUpState(const pb::LoadCarResponse& car, bool specialCar) {
    if (specialCar) {
        return kDressUpNone;
    }
    if (car.owned_dressup_parts() != 0 || car.rg_clear_count() != 0) {
        return kDressUpOpen;
    }
    // The loops below index up to stage 49, so a list of any other length must be turned away
    // first.
    if (car.rg_progress_size() != kStageCount) {
        return kDressUpLocked;
    }
    for (const auto& group : kStageGroups) {
        bool cleared = true;
        for (const StageRange& range : group) {
            // The test on range.first skips the unused {-1, -1}, which would otherwise run once
            // and read stage -1. A skipped range leaves cleared as it was.
            for (int stage = range.first; range.first >= 0 && stage <= range.last; ++stage) {
                cleared = cleared && car.rg_progress(stage) == kStageCleared;
            }
        }
        if (cleared) {
            return kDressUpOpen;
        }
    }
    return kDressUpLocked;
}

// The state follows the time: 1 before qualifying, 2 or 3 during it, 4 or 5 until the competition
// closes, 6 afterwards, and 0 if there has been no competition. States 3 and 5 stand for the last
// day, when no number is given. If qualifying closes on the 10th at 22:00, the 8th gives 2 with
// "2" and noon on the 10th gives 3.
CC051_6::Popup CC051_6::competitionPopup() {
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    if (manager == nullptr) {
        return {};
    }
    const int phase = manager->GetCompetitionStates();
    if (phase == kCompetitionNone) {
        return {manager->GetLatestCompetitionId() < 1 ? 0 : 6, {}};
    }
    if (phase == kCompetitionClosed || phase == kCompetitionEnded) {
        return {6, {}};
    }
    const CompetitionSchedule& schedule = manager->GetCompetitionSchedule();
    const std::int64_t now = Mode::GameInfo::GetInstance().GetLocalTime().ToSeconds();
    // The schedule's times, in local seconds as "now" is.
    const auto local = [](std::int32_t time) { return static_cast<std::int64_t>(Mode::GameInfo::ToTime_t(time)); };
    // Tested before the periods, so the last day count below is never negative.
    if (now >= local(schedule.competition_close_at)) {
        return {6, {}};
    }
    if (now < local(schedule.qualifying_period_start_at)) {
        return {1, std::to_string(daysUntil(now, schedule.qualifying_period_start_at))};
    }
    if (now < local(schedule.qualifying_period_close_at)) {
        const int days = daysUntil(now, schedule.qualifying_period_close_at);
        return days != 0 ? Popup{2, std::to_string(days)} : Popup{3, {}};
    }
    const int days = daysUntil(now, schedule.competition_close_at);
    return days != 0 ? Popup{4, std::to_string(days)} : Popup{5, {}};
}

void CC051_6::setCompetitionPopup(const std::string& key) {
    const Popup popup = competitionPopup();
    if (popup.state < 0) {
        return;
    }
    // States without a day count write an empty text, which removes a number left from an earlier
    // state. State 0 leaves the text alone.
    if (popup.state != 0) {
        m_rShared.m_pageTexts[key] = popup.days;
    }
    m_carMenu.setInt("whole_1st_popup00", popup.state);
}

void CC051_6::onInitImpl() {
    const pb::LoadCarResponse& loaded = m_rShared.m_rHolders.m_loadCar.response();
    const int position = carOrderPosition(m_rShared, loaded.car().car_id());
    int index = -1;
    const pb::Car* car = findCar(m_rShared, loaded.car().car_id(), &index);
    setCarInfoTexAndSt(loaded.car(), m_rShared.m_pageTexts, kMenuTextKind, 0, static_cast<std::uint16_t>(position + 1));
    // Bounded by the actual size too, since a response may hold fewer than 50 entries.
    for (int stage = 0; stage < std::min(kStageCount, loaded.rg_progress_size()); ++stage) {
        Sys::Printf(kLogInfoT, "rg_data  rg_progress[%d] %d \n", stage, loaded.rg_progress(stage));
    }
    const bool special = Mode::GameInfo::GetInstance().IsSpecialCar(
        static_cast<int>((car != nullptr ? *car : loaded.car()).visual_model()));
    const GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    // The button also shows between competitions, as long as a latest id above 0 exists. With no
    // competition and dress-up open the states become "1:0,2:0,3:2".
    const bool competition =
        Sys::VersionInfo::GetInstance().GetContentLevel() >= kFirstCompetitionLevel && manager != nullptr &&
        (manager->GetCompetitionStates() != kCompetitionNone || manager->GetLatestCompetitionId() > 0);
    m_carMenu.setBtnStatesText("1:" + std::to_string(dressUpState(loaded, special)) +
                               ",2:0,3:" + std::to_string(competition ? kCompetitionOpen : kCompetitionHidden));
    m_rShared.m_pageTexts["text_btn00_00"] = message(kDressUpText);
    m_rShared.m_pageTexts["text_btn00_01"] = message(kDressUpText2);
    m_rShared.m_pageTexts["text_btn01_00"] = message(kPlayerDataText);
    m_rShared.m_pageTexts["text_btn01_01"] = message(kPlayerDataText2);
    m_rShared.m_pageTexts["text_btn02_00"] = message(kCompetitionText);
    if (auto sound = SoundManager::GetInstance(); sound != nullptr) {
        sound->SetVolumeUserBGM(static_cast<int>(loaded.setting().volume()));
    }
}

// Works over several calls, with kKeyMakingCar telling the two halves apart. The first half waits
// until none of the 16 menu slots is drawn, then starts making the car; the second waits for
// loading to end and binds the result to the menu. Without a display manager neither wait holds
// the page up.
bool CC051_6::onWaitImpl() {
    if (!m_rValueStore.exists(kKeyMakingCar)) {
        CarDispManager* cars = CarDispManager::GetInstance();
        for (int slot = 0; cars != nullptr && slot < kMenuCarSlots; ++slot) {
            if (!cars->IsMenuCarNoDraw(slot)) {
                return false;
            }
        }
        int index = -1;
        const pb::Car* car = findCar(m_rShared, m_rSelectedCar.carId, &index);
        if (car == nullptr) {
            // The loaded car is the one to show when the list no longer names the chosen one.
            car = &m_rShared.m_rHolders.m_loadCar.response().car();
        }
        MenuCarEntry entry;
        entry.slot = kCarMenuRender;
        entry.param.setParamProCar(*car, false, true);
        m_rValueStore.setInt(kKeyCarRenderSlot, kCarMenuRender);
        m_rValueStore.setInt(kKeyChosenCarIndex, static_cast<std::uint16_t>(std::max(index, 0)));
        // Without this mark the next call would start making the car again instead of waiting for
        // it.
        m_rValueStore.setInt(kKeyMakingCar, 1);
        m_rCar2D.mkMenuCars({entry}, 0);
        return false;
    }
    if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr && cars->IsLoading()) {
        return false;
    }
    // The value is not needed; taking it removes the mark, so that a later visit makes its car
    // afresh.
    m_rValueStore.takeInt(kKeyMakingCar);
    m_rCar2D.regist(&m_carMenu, {{"c051_06_car_dummy00.tga", m_rValueStore.getInt(kKeyCarRenderSlot)}});
    m_rCar2D.setFrame(kCarMenuFrame);
    m_rCar2D.setMotion(kCarMenuMotion);
    const pb::LoadUserResponse& user = m_rShared.m_rHolders.m_loadUser.response();
    const int index = m_rValueStore.getInt(kKeyChosenCarIndex);
    const pb::Car& car = index < user.cars_size() ? user.cars(index) : m_rShared.m_rHolders.m_loadCar.response().car();
    setCarLogoTexture(m_carMenu.getMovie(), "cmn_car_logo_s00.tga", car, kSmallLogo);
    if (Sys::VersionInfo::GetInstance().GetContentLevel() >= kFirstCompetitionLevel) {
        setCompetitionPopup("text_popup_date_count00");
    }
    return true;
}

int CC051_6::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown && isMCEventEnable()) {
        stopInput();
        m_comButtons.callFunc("selectBtn", Int(BtnIDFinish), Int(BtnIDFinish));
        return kCtrlPressNext;
    }
    // The car turns along its flight.
    m_rCar2D.addFrame(1);
    m_rCar2D.setMotion(kCarMenuMotion);
    return kCtrlNothing;
}

void CC051_6::countOnce(NumberKey key, std::int16_t item) {
    countOnceIn(m_rValueStore, key, item);
}

void CC051_6::onPressImpl() {
    const int id = m_carMenu.takeSelectedId();
    playTerminalSe(kToneDecide);
    switch (id) {
    case kDressUpButton:
        setTransEventIdx(kCompiledOk);
        break;
    case kPlayerDataButton: {
        // The history is asked for by the id in the load response, the same car whose data the
        // menu shows, and not by m_rSelectedCar.
        m_rShared.m_rHolders.m_loadGameHistory.send(
            &pb::Rpc::load_game_history, [&](pb::LoadGameHistoryRequest& request) {
                makeLoadGameHistoryRequest(request, m_rShared.m_rHolders.m_loadCar.response().car().car_id());
            });
        setTransEventIdx(kCompiledSecondChoice);
        countOnce(kKeyUsedCarData, Sys::BookKeep::TTOpe::kCarData);
        break;
    }
    case kCompetitionButton:
        countOnce(kKeyUsedCompetitionRanking, Sys::BookKeep::TTOpe::kCompetitionRanking);
        setTransEventIdx(kCompiledExtraChoice);
        break;
    default:
        break;
    }
}

// A press in the list left chosen at 1, and unless it is reset here CC051_5::onWaitImpl would
// start the move.
int CC051_6::onPrev() {
    // Back to the list without the move of a chosen car, and without the coin lock of the base's back.
    m_rSelectedCar.chosen = 0;
    return 1;
}

}  // namespace tlayout
