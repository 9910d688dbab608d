// kPageCompetitionMenu, where the competition stands, and what the competition's pages share.
#include <ctime>
#include <iterator>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Competition/CompetitionTexts.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/CompetitionRequests.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"

namespace tlayout {

// Falls back to the default message, so callers can read fields without a check and get zeros and
// empty strings. The reference points into the shared holder and lasts only as long as its
// response.
const pb::Car& CCompetitionPage::loadedCar() const {
    const pb::LoadCarResponse& loaded = m_rShared.m_rHolders.m_loadCar.response();
    return loaded.has_car() ? loaded.car() : pb::Car::default_instance();
}

// A page without the common button ignores the countdown here instead of dereferencing null.
int CCompetitionPage::pressFinishAtCountdown(int reason) {
    if (m_pComButton == nullptr) {
        return kCtrlNothing;
    }
    return pressAtCountdown(reason, *m_pComButton, {BtnIDFinish});
}

// The player's car reaches makePowerText through the game's shared user data and not as an
// argument, so carId is set just for that call. Afterwards it is 0, whatever it held before, so
// callers must not count on an earlier value.
std::string CCompetitionPage::makeCarStatusTextBesidePlayersCar(const pb::Car& shown) const {
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::UserData user = game.GetUserData();
    user.carId = static_cast<int>(loadedCar().visual_model());
    game.SetUserData(user);
    const std::string text = makePowerText(static_cast<int>(shown.visual_model()), static_cast<int>(shown.tune_power()),
                                           static_cast<int>(shown.tune_handling()));
    // The user data is fetched again rather than written back from the first copy, so that a
    // change made to it during the call is kept and only carId is reset.
    user = game.GetUserData();
    user.carId = 0;
    game.SetUserData(user);
    return text;
}

namespace {

constexpr std::uint16_t kTargetCar = 10;  ///< The menu car that shows the target.
constexpr std::int16_t kTargetFrame = 20;
constexpr int kTargetMotion = 1;
// Counted in calls of onPreCtrl, not in time.
constexpr int kTargetStillFrames = 60;

}  // namespace

// The keys name the texts to fill, so pages with different layouts can share this. The array of
// titles sets the number of title lines: line n of the honor text goes to titles[n].
void CCompetitionPage::setTargetCarTexts(const pb::Car& car, const TargetCarKeys& keys) {
    setPageText(keys.name, car.name());
    setPageText(keys.region, getRegionNameText(static_cast<int>(car.region_id())));
    for (int line = 0; line < static_cast<int>(std::size(keys.titles)); ++line) {
        const char* title = Mode::HonorProc::GetHonorText(car.title(), line);
        // A missing or empty title line is written as one space, so a line left from the car shown
        // before is replaced.
        setPageText(keys.titles[line], title != nullptr && *title != '\0' ? title : " ");
    }
    setPageText(keys.status, makeCarStatusTextBesidePlayersCar(car));
    setPageText(keys.shop, car.last_played_place().shop_name());
    const std::time_t played = static_cast<std::time_t>(car.last_played_at());
    std::tm fields{};
    Sys::Utility::LocalTime(&played, &fields);
    // "2024.03.05" takes 10 characters and the terminator, which fits in 16. Month and day are
    // zero-padded here, unlike in makeCompePeriodText.
    char date[16] = {};
    std::strftime(date, sizeof date, "%Y.%m.%d", &fields);
    setPageText(keys.date, date);
    setPageText(keys.team, car.team_name());
}

// This only orders the car. The caller has to wait until the car display reports ready before it
// calls showTargetPicture.
void CCompetitionPage::makeTargetCar(const pb::Car& car) {
    MenuCarEntry entry;
    entry.slot = kTargetCar;
    entry.param.setParamProCar(car, false, true);
    m_rCar2D.mkMenuCars({entry}, 0);
}

// A layout is passed when the picture has to be bound to it, null when an earlier binding is to be
// kept. The slot must be the one makeTargetCar used, or the layout would show another car.
void CCompetitionPage::showTargetPicture(CTLayoutBasic* layout) {
    if (layout != nullptr) {
        m_rCar2D.regist(layout, {{"cardummy_t00.tga", kTargetCar}});
    }
    m_rCar2D.setFrame(kTargetFrame);
    m_rCar2D.setMotion(kTargetMotion);
    // Restarts the countdown that onPreCtrl works off, so each newly shown car gets the full 60
    // calls.
    m_niStillRenders = kTargetStillFrames;
}

// Sets the motion again on each of the next 60 calls after showTargetPicture, then leaves the car
// alone.
void CCompetitionPage::onPreCtrl() {
    if (m_niStillRenders > 0) {
        --m_niStillRenders;
        m_rCar2D.setMotion(kTargetMotion);
    }
}

void CCompetitionPage::setRootInt(CTLayoutBasic& layout, const char* name, int value) {
    Sys::Printf(Sys::kLogInfoT, "%s(%s:%d)\n", "setGlobalVal", name, value);
    layout.setInt(name, value);
}

// Shared by layouts with and without a plate. With withPlate false, the maker and the team name
// are not written at all, so those names need not exist in the layout.
void CCompetitionPage::fillPlateOwner(CTLayoutBasic& layout, bool withPlate) {
    constexpr int kPlateSpeed = 250;  ///< The speed figure that every plate shows.
    constexpr int kPlateMaker = 4;
    if (withPlate) {
        setRootInt(layout, "maker_select00", kPlateMaker);
    }
    setRootInt(layout, "plate_speed_sel00", kPlateSpeed);
    const pb::Car car = loadedCar();
    if (withPlate) {
        setPageText("_sc_team_name00", car.team_name());
    }
    const char* title = Mode::HonorProc::GetHonorText(car.title(), 0);
    // The title is shown only in the REGION_JP edition. Elsewhere, or when the car has no title, a
    // space takes its place.
    const bool domestic = Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
    setPageText("_sc_shogo00", domestic && title != nullptr && *title != '\0' ? title : " ");
    setPageText("_sc_user_00", car.name());
    setPageText("_sc_car_status_00",
                makePowerText(static_cast<int>(car.visual_model()), static_cast<int>(car.tune_power()),
                              static_cast<int>(car.tune_handling())));
    const int classId = Mode::GameInfo::GetClassName(static_cast<int>(car.level())).id;
    Sys::Printf(Sys::kLogInfoT, "CC110_3::onWaitImpl() class : %d:%d\n", classId / 10, classId % 10);
    // The class is drawn as two digits from two variables: id 12 sets 1 and 2, id 7 sets 0 and 7.
    setRootInt(layout, "plate_class_sel00", classId / 10);
    setRootInt(layout, "plate_class_sel01", classId % 10);
}

namespace {

enum PhaseButton : int { kRankingButton = 1, kPlateButton = 2, kOpponentButton = 3, kInformationButton = 4 };

// The first entry must stay first: makeCompetitionInfoText uses its message by index when there is
// no competition manager. Its text key is also the one that setCompetitionInfoText writes.
constexpr CompetitionText kPhaseTexts[] = {
    {"text_whole_1st_info00", 80587}, {"text_btn00_00", 80606}, {"text_btn00_01", 24258},
    {"text_btn01_00", 56000},         {"text_btn01_01", 24258}, {"text_btn02_00", 56001},
    {"text_btn02_01", 56002},         {"text_btn03_00", 80607}, {"text_btn03_01", 24258},
};

// The phase text's messages.
constexpr int kBeforeQualifying = 80602;
// The qualifying and the final each have a pair of messages, one that goes with a day count and
// one for the last day, when the count would be 0.
constexpr int kQualifyingDays = 80603;
constexpr int kQualifyingLastDay = 41001;
constexpr int kFinalDays = 80604;
constexpr int kFinalLastDay = 41002;
constexpr int kCompetitionOver = 56003;
constexpr int kDaysSuffix = 80660;

// Only the low 24 bits count as plates: 0x000001 passes the mask, 0x1000000 does not.
constexpr std::uint32_t kPlateBits = (1u << 24) - 1;

/// A day count and its message: "あと" d "日" in the domestic edition, d " days left ..." in English.
std::string DaysText(int message, int days) {
    const std::string count = std::to_string(days);
    // The word order follows the locale, not the region code that fillPlateOwner checks. For 3
    // days English puts "3" in front of the message; other locales put it between the message and
    // the suffix.
    if (Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_EN) {
        return count + competitionMessage(message);
    }
    return competitionMessage(message) + count + competitionMessage(kDaysSuffix);
}

}  // namespace

// The manager's phase settles the special cases first, then the clock is compared with the
// schedule. The boundaries are tested from the latest to the earliest, so each test needs only a
// lower bound; reordering them would let an earlier stage hide a later one.
std::string CC110_1::makeCompetitionInfoText() {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    if (competition == nullptr) {
        return competitionMessage(kPhaseTexts[0].message);
    }
    const std::time_t now = Mode::GameInfo::GetInstance().GetLocalTimeT();
    const GhostCompetitionPhase phase = competition->GetCompetitionStates();
    // The interval has to be checked before the range test below, which lets kCompetitionFinal
    // through to the clock comparison.
    if (phase == kCompetitionFinal && competition->IsIntervalTime(true)) {
        return competitionMessage(kResultsDecidedText);
    }
    // This range test relies on the enum values running in order from before the qualifying to the
    // final.
    if (phase < kCompetitionBeforeQualifying || phase > kCompetitionFinal) {
        return competitionMessage(kCompetitionOver);
    }
    const CompetitionSchedule& schedule = competition->GetCompetitionSchedule();
    // The schedule's times are converted with localWallClock because now is local time as well;
    // comparing raw values would shift each boundary by the time zone.
    const std::time_t qualifyingStart = localWallClock(schedule.qualifying_period_start_at);
    const std::time_t qualifyingClose = localWallClock(schedule.qualifying_period_close_at);
    const std::time_t finalStart = localWallClock(schedule.competition_start_at);
    const std::time_t finalClose = localWallClock(schedule.competition_close_at);
    Sys::Printf(Sys::kLogInfoT, "GetCompetitionSkejule startAt %d endAt %d\n", schedule.qualifying_period_start_at,
                schedule.qualifying_period_close_at);
    Sys::Printf(Sys::kLogInfoT, "GetCompetitionSkejule startAt %d endAt %d\n", schedule.competition_start_at,
                schedule.competition_close_at);
    if (now >= finalClose) {
        return competitionMessage(kCompetitionOver);
    }
    if (now >= finalStart) {
        const int days = Mode::GameInfo::GetDayDiff(finalClose, now);
        // A difference of 0 days means the final closes today, so the last-day message replaces a
        // count of 0. A difference of 3 goes to DaysText as 3.
        if (days == 0) {
            return competitionMessage(kFinalLastDay);
        }
        Sys::Printf(Sys::kLogInfoT, "本選ーーーーーーー設定%d\n", days);
        return DaysText(kFinalDays, days);
    }
    // Reached only before the final starts, so this is the gap in which the qualifying is closed
    // and its results stand.
    if (now >= qualifyingClose) {
        return competitionMessage(kResultsDecidedText);
    }
    if (now >= qualifyingStart) {
        const int days = Mode::GameInfo::GetDayDiff(qualifyingClose, now);
        if (days == 0) {
            return competitionMessage(kQualifyingLastDay);
        }
        Sys::Printf(Sys::kLogInfoT, "予選ーーーーーーー設定%d\n", days);
        return DaysText(kQualifyingDays, days);
    }
    // No last-day form before the qualifying: its first day counts 0.
    const int days = Mode::GameInfo::GetDayDiff(qualifyingStart, now);
    Sys::Printf(Sys::kLogInfoT, "開催前ーーーーーーー設定%d\n", days);
    return DaysText(kBeforeQualifying, days);
}

// Kept apart from onWaitImpl so that the phase text can be renewed without rewriting the button
// texts.
void CC110_1::setCompetitionInfoText() {
    setPageText("text_whole_1st_info00", makeCompetitionInfoText());
}

bool CC110_1::onWaitImpl() {
    if (m_rValueStore.exists(kKeyNamePlatePageLeft)) {
        // The plate page's pictures stay until the visit comes back here.
        if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
            resource != nullptr) {
            resource->UnloadNamePlateTexture(kCompetitionLoadAwards);
            resource->UnloadConventionTexture(kCompetitionLoadAwards);
        }
        Sys::Printf(Sys::kLogInfoT, "CC110_3::onTermImpl() end\n");
        // Taking the key makes the unloading happen once for each return from the plate page.
        m_rValueStore.takeInt(kKeyNamePlatePageLeft);
    }
    for (const CompetitionText& text : kPhaseTexts) {
        setPageText(text.key, competitionMessage(text.message));
    }
    // Must follow the loop, which has just written the table's default message to the same text.
    setCompetitionInfoText();
    const std::uint32_t plates = m_rShared.m_rHolders.m_loadCar.response().owned_nameplates();
    // Plates get state 0 if at least one of the 24 plate bits is set, else 1. The opponent button
    // gets 0 once a competition id exists, else 8. With neither, the string is "1:0,2:1,3:8,4:0".
    const int plateState = (plates & kPlateBits) != 0 ? 0 : 1;
    const int opponentState = getLatestGhostCompetitionId() != 0 ? 0 : 8;
    m_selector.setBtnStatesText("1:0,2:" + std::to_string(plateState) + ",3:" + std::to_string(opponentState) + ",4:0");
    return true;
}

// The countdown is only logged here; every reason is passed on, and pressFinishAtCountdown decides
// what to do with it.
int CC110_1::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown) {
        Sys::Printf(Sys::kLogInfoT, "CC181_1_1 onCtrlImpl タイムアウト\n");
    }
    return pressFinishAtCountdown(reason);
}

void CC110_1::onPressImpl() {
    // The sound comes before the choice is examined, so it is also heard when the press leads
    // nowhere.
    playTerminalSe(kToneDecide);
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    switch (m_selector.takeSelectedId()) {
    case kRankingButton: {
        const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
        if (competition == nullptr) {
            return;
        }
        const GhostCompetitionPhase phase = competition->GetCompetitionStates();
        // With no competition under way, the ranking shown is that of the latest one held, which
        // is why the id comes from a different function.
        const bool current = phase != kCompetitionNone;
        const int competitionId = current ? getGhostCompetitionId() : getLatestGhostCompetitionId();
        // An id that is not valid sends no request and sets no transition, so the player stays on
        // the menu.
        if (!isCompetitionId(competitionId)) {
            Sys::Printf(Sys::kLogInfoT, "CC110_1 no competition to rank\n");
            return;
        }
        requestLoadGhostCompetitionRanking(holders.m_loadGhostCompetitionRanking,
                                           {loadedCar().car_id(), competitionId});
        // kCompetitionNone is neither of these phases, so a past ranking takes the same transition
        // as the final, T110Wait_f. During the qualifying it is T1102Wait_f.
        const bool beforeFinal = phase == kCompetitionBeforeQualifying || phase == kCompetitionQualifying;
        Sys::Printf(Sys::kLogInfoT, !current      ? "本選終了　過去ランキング表示です\n"
                                    : beforeFinal ? "予選中　通信\n"
                                                  : "本選中　通信\n");
        // Before and during the qualifying the communication page fetches the target as well.
        setTransEventIdx_no_boost(beforeFinal ? TERMINAL_EVENT_T1102Wait_f : TERMINAL_EVENT_T110Wait_f);
        return;
    }
    case kPlateButton:
        setTransEventIdx_no_boost(kTableSecondChoice);
        return;
    case kOpponentButton: {
        // The opponent page starts at index latest - 1, which is this same id, so the target
        // requested here matches the competition it shows first.
        const int competitionId = getLatestGhostCompetitionId();
        if (!isCompetitionId(competitionId)) {
            return;
        }
        // The request goes out before the transition, because the opponent page reads the target
        // from this holder as soon as it starts to wait.
        requestGhostCompetitionTarget(holders.m_ghostCompetitionTarget, {competitionId, 0, 1});
        setTransEventIdx_no_boost(TERMINAL_EVENT_T111Wait_f);
        return;
    }
    case kInformationButton:
        setTransEventIdx_no_boost(kTableFourthChoice);
        return;
    default:
        return;
    }
}

}  // namespace tlayout
