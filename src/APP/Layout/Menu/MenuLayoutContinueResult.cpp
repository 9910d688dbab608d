// The continue screen's steps before its question: the first check, the run result, the wait for the save; and the
// game over. Also the play counting and the event mode's names.
#include <algorithm>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutContinue.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Network/Core/Network.h"
#include "APP/Setting/BookKeep/BookKeepItems.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace {

using Mode::GameInfo;

constexpr int kOutcomeIndex = 0;
constexpr int kPlayerHeader = 1;
constexpr int kGameOverFadeFrames = 60;
// Given in frames and turned into milliseconds where ModeGameOver stops the music; at 60 frames
// per second, 350 frames would be 5833 ms.
constexpr int kBgmFadeFrames = 350;
constexpr int kUserBgmVolume = 2;
constexpr int kNoCardStatus = 1;
// Serves twice for the event names: fewer messages than this and GatherEventNames gives up, and
// CollectEventNames reads no more than this many.
constexpr int kDriveCabinets = 4;

// The network error message's kinds.
constexpr int kSaveFailed = 0;
// Chosen by CheckRecordSaved when the save that ended was step K091 and this player won under the
// winner-stays rule.
constexpr int kVersusSaveFailed = 4;

constexpr int kTargetReset = 2;

// The value is written ahead of the screen's end: ModeGetTitleCheck2 clears it, the run result
// sets 1 for a winner who stays, and the game over puts it back to 0.
void SetOutcome(int value) {
    LayoutScriptMgr::GetInstance().SetIndexVal(kOutcomeIndex, value);
}

const Mode::RaceRecord& Race() {
    return GameInfo::GetInstance().GetUserData().race;
}

}  // namespace

// Builds the method pointer and the logged name from one token, so the two cannot drift apart.
// FinishCheck gets both as arguments and so calls StartStep directly.
#define START_STEP(step) StartStep(&MenuLayoutContinue::step, #step)

// The rank counts from zero, so 0 is first place.
bool MenuLayoutContinue::IsWinner() {
    return GameInfo::GetInstance().GetPlayResult().nRank == 0;
}

// The event mode overrides the cabinet's rule: with eventMode above 0 the answer is false even if
// winsAndRemains is set.
bool MenuLayoutContinue::IsWinsAndRemains() {
    const Mode::PlaceInfo& place = GameInfo::GetInstance().GetPlaceInfo();
    return place.eventMode <= 0 && place.winsAndRemains;
}

// Worked example: 12345 writes 5, 4, 3, 2, 1 into total_dstn_num0 to 4 and 0 into 5 to 7, and
// tdstn_keta becomes 4 because the number exceeds 9, 99, 999 and 9999 but not 99999. Zero gives
// eight zeros and 0 places.
void MenuLayoutContinue::SetTotalDistance(int distance) {
    if (!menu::HasContent(m_runResult)) {
        return;
    }
    // A negative distance counts as one of the largest.
    const unsigned shown = std::min(static_cast<unsigned>(distance), static_cast<unsigned>(kMaxShownDistance));
    unsigned rest = shown;
    // The leading zeros are written too, so no digit of an earlier, longer number stays behind;
    // tdstn_keta separately tells the movie how many places the number has.
    for (int digit = 0; digit < kDistanceDigits; ++digit) {
        const std::string name = "total_dstn_num" + std::to_string(digit);
        menu::SetInt(m_runResult, name.c_str(), static_cast<int>(rest % 10));
        rest /= 10;
    }
    int places = 0;
    // Compares the distance before the cut to the maximum, but the bound on places stops at 7, so
    // an oversized or negative distance still fits the eight digits and the limit cannot overflow.
    for (unsigned limit = 9; places < kDistanceDigits - 1 && static_cast<unsigned>(distance) > limit;
         limit = limit * 10 + 9) {
        ++places;
    }
    menu::SetInt(m_runResult, "tdstn_keta", places);
}

// The layout target is handed over on each call, before the render is known to be ready; only the
// answer depends on readiness. ModeRanResult therefore calls this every frame and ignores the
// answer.
bool MenuLayoutContinue::SetCarPicture() {
    m_carWorks.SetLayoutTarget(&m_runResult, "car_dummy00.tga");
    return m_carWorks.IsReady();
}

// Works on a copy and writes it back whole, so the other target settings survive and only the
// select method changes.
void MenuLayoutContinue::ResetTargetGhost() {
    GameInfo& game = GameInfo::GetInstance();
    Mode::TargetInfo target = game.GetTargetInfo();
    target.mSelectMethod = kTargetReset;
    game.SetTargetGhostInfo(target);
}

// Common exit of both first checks. The target ghost and the list of won honours are cleared
// before the next step starts, so neither carries over from this play.
void MenuLayoutContinue::FinishCheck(Step next, const char* nextName, const char* startLog, const char* endLog) {
    Sys::Printf(Sys::kLogInfoD, startLog, m_niCheckSubState);
    ResetTargetGhost();
    Mode::HonorProc::ResetGetHonorList();
    StartStep(next, nextName);
    Sys::Printf(Sys::kLogInfoD, endLog, m_niCheckSubState);
}

// ---- The first check ----------------------------------------------------------------------------------------------

void MenuLayoutContinue::ModeEventModeCheck() {
    // One state is handled per call. A card play goes start, saving, saved; a play without a card
    // goes from start straight to kEventCheckNoCard and never starts K052.
    switch (m_niCheckSubState) {
    case kEventCheckStart:
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetHeaderLock(false);
        }
        Mode::MenuNetUtil::EventToBookKeep();
        if (!m_setup.cardUser) {
            m_niCheckSubState = kEventCheckNoCard;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeEventModeCheck  K052 -> no card end flow\n");
        } else {
            m_niCheckSubState = kEventCheckSaving;
            if (m_setup.net != nullptr) {
                m_setup.net->Start("K052", -1);
            }
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeEventModeCheck  K052 start \n");
        }
        break;
    case kEventCheckSaving:
        // Without a net object nothing was started, so the save counts as ended and the check
        // cannot hang here.
        if (m_setup.net == nullptr || m_setup.net->IsSyncPoint()) {
            m_niCheckSubState = kEventCheckSaved;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeEventModeCheck  K052 end \n");
        }
        break;
    case kEventCheckSaved:
    case kEventCheckNoCard:
        // Both ways lead straight to the game over: an event play gets no run result and no
        // continue question.
        FinishCheck(&MenuLayoutContinue::ModeGameOver, "ModeGameOver", " MenuLayoutContinue::ModeEventModeCheck %d  \n",
                    " MenuLayoutContinue::ModeEventModeCheck %d End \n");
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ModeGetTitleCheck() {
    // Each call advances one state. A card play finishes on the fifth call (0, 1, 2, 3, 5), one
    // without a card on the third (0, 1, 5), as it has no record to save.
    switch (m_niCheckSubState) {
    case kTitleCheckStart:
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetHeaderLock(false);
        }
        m_niCheckSubState = kTitleCheckCard;
        if (!m_setup.cardUser) {
            Mode::MenuNetUtil::InitBookKeep();
        }
        break;
    case kTitleCheckCard:
        m_niCheckSubState = m_setup.cardUser ? kTitleCheckRecord : kTitleCheckDone;
        break;
    case kTitleCheckRecord:
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetHeaderLock(false);
        }
        m_niCheckSubState = kTitleCheckRecording;
        // Only starts the save. Its end and any failure are looked at in LeaveRunResult, which
        // turns to ModeRecordWait if the save is still running or has failed.
        if (m_setup.net != nullptr) {
            m_setup.net->Start("RECORD", -1);
        }
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGetTitleCheck  RECORD start \n");
        break;
    case kTitleCheckRecording:
        // The save goes on while the run result is shown.
        m_niCheckSubState = kTitleCheckDone;
        break;
    case kTitleCheckDone:
        FinishCheck(&MenuLayoutContinue::ModeGetTitleCheck2, "ModeGetTitleCheck2",
                    " MenuLayoutContinue::ModeGetTitleCheck %d  \n",
                    " MenuLayoutContinue::ModeGetTitleCheck %d End \n");
        break;
    default:
        break;
    }
}

// Until the run result has content the step is not changed, so the next call tries again; clearing
// the result and the outcome repeatedly does no harm.
void MenuLayoutContinue::ModeGetTitleCheck2() {
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGetTitleCheck2\n");
    m_niResult = kResultNone;
    SetOutcome(0);
    if (menu::HasContent(m_runResult)) {
        m_carWorks.SetMotionFrame(20);
        AddMenuLayoutText("b111_1_crrdis_text00", menu::Message(34000));
        AddMenuLayoutText("b111_1_ttdis_text00", menu::Message(34001));
        menu::SetInt(m_runResult, "get_dstn_num", Race().mTripmeter);
        // The odometer already includes this run, so the run is taken off to get the total before
        // it: odometer 1250 and tripmeter 30 show 1220 and 30, and the count then moves the 30
        // across.
        SetTotalDistance(Race().mOdometer - Race().mTripmeter);
        // A neutral value for now: the real alert depends on whether versus was started, which
        // ShowRunResult settles first.
        menu::SetInt(m_runResult, "get_rr_alertmsg", kAlertNone);
        START_STEP(ModeRanResult);
    }
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGetTitleCheck2 end\n");
}

// ---- The run result -----------------------------------------------------------------------------------------------

void MenuLayoutContinue::ModeRanResult() {
    // Repeated in each state, since the car's render may be finished only after the panel has come
    // in.
    SetCarPicture();
    // Read once per call and used by two states: in the count it jumps to the final figures, in
    // the hold it ends the wait early. A missing input device counts as not pressed.
    const bool pedal = m_pInput != nullptr && m_pInput->IsCursorPedal1Trigger();
    switch (m_niSubState) {
    case kRunResultIn:
        ShowRunResult();
        break;
    case kRunResultCount:
        CountDistance(pedal);
        break;
    case kRunResultHold:
        // Starts from kResultWaitFrames, so without the pedal the panel leaves on the 30th call.
        // The cover and the background car are sent out together with it.
        --m_niResultWait;
        if (m_niResultWait <= 0 || pedal) {
            m_runResult.Out();
            if (MenuLayoutCover* cover = Cover()) {
                cover->Out();
            }
            if (m_setup.backgroundCar != nullptr) {
                m_setup.backgroundCar->Out();
            }
            m_niSubState = kRunResultOut;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeRanResult 05\n");
        }
        break;
    case kRunResultOut:
        LeaveRunResult();
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ShowRunResult() {
    // Must come before the winner test and RunResultAlert, because both read m_bVersus. The flag
    // is only ever raised here, not lowered.
    if (IsVersusStarted()) {
        m_bVersus = true;
    }
    if (IsVersusWinnerStaying()) {
        SetOutcome(1);
    }
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeRanResult 02\n");
    m_runResult.In();
    if (MenuLayoutCover* cover = Cover()) {
        // A locked header keeps its present type. The first checks have released the lock, so
        // normally the player header is set here.
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(kPlayerHeader);
        }
        cover->SetUserInfo(MenuLayoutCover::kHideFooter);
        cover->In();
    }
    if (m_setup.backgroundCar != nullptr) {
        m_setup.backgroundCar->In();
    }
    // The state moves on before the content test, so a panel without content loses only its
    // figures and the sequence still runs to its end.
    m_niSubState = kRunResultCount;
    m_niDistanceAdded = 0;
    if (!menu::HasContent(m_runResult)) {
        return;
    }
    m_niTotalShown = Race().mOdometer - Race().mTripmeter;
    menu::SetInt(m_runResult, "get_dstn_num", Race().mTripmeter);
    SetTotalDistance(m_niTotalShown);
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeRanResult 03\n");
    menu::SetInt(m_runResult, "get_rr_alertmsg", RunResultAlert());
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeRanResult 04\n");
}

int MenuLayoutContinue::RunResultAlert() const {
    const GameInfo& game = GameInfo::GetInstance();
    const Mode::UserData& user = game.GetUserData();
    // Under the winner-stays rule a versus play counts as able to continue even for the loser;
    // IsWinner is not asked here.
    const bool continuePossible =
        LayoutScriptMgr::GetInstance().IsContinueEnable() || (m_bVersus && IsWinsAndRemains());
    // The order is the priority: a staying winner is told so first, then a play that cannot
    // continue, and only a play that can continue may hear of the custom colour.
    if (IsVersusWinnerStaying()) {
        return kAlertWinnerStays;
    }
    if (!continuePossible) {
        return kAlertNoContinue;
    }
    // An open customColorFlow is enough by itself. An earned colour needs more than 59 plays, so
    // the 60th play passes and the 59th does not. A special car is never offered one.
    if (!game.IsSpecialCar() &&
        (user.customColorFlow || (user.earnedCustomColor && user.playCount > kPlaysPerAward - 1))) {
        return kAlertCustomColor;
    }
    return kAlertNone;
}

void MenuLayoutContinue::CountDistance(bool pedal) {
    // Counting begins only when the panel and the cover have both fully come in, so the player
    // sees it from the first unit.
    if (!m_runResult.IsInEnd() || !menu::IsCoverInEnd(Cover())) {
        return;
    }
    // The counter stops at the limit, and it is the clock for both the counting rhythm and the end
    // of this state.
    if (m_niFrames < m_niFrameLimit) {
        ++m_niFrames;
    }
    // Taken before this frame's unit is added, for the test at the end of the count.
    const int totalBefore = m_niTotalShown;
    const int trip = Race().mTripmeter;
    // Units move at frames 3, 6, 9 and so on. With the limit at 240 that is at most 80 units, so a
    // trip of 5 is through at frame 15 and a trip of 100 still has 20 left when time runs out.
    if (m_niDistanceAdded != trip && m_niFrames > 2 && m_niFrames % 3 == 0) {
        // One unit of distance moves from this run into the total every third frame.
        menu::PlayTone(menu::kToneCount);
        ++m_niTotalShown;
        SetTotalDistance(m_niTotalShown);
        ++m_niDistanceAdded;
        menu::SetInt(m_runResult, "get_dstn_num", trip - m_niDistanceAdded);
    }
    if (pedal || m_niFrames >= m_niFrameLimit) {
        // Puts the final figures in place when the pedal or the time limit cut the count short. If
        // the total had already arrived, the digits are right and stay as they are.
        if (totalBefore < Race().mOdometer) {
            SetTotalDistance(Race().mOdometer);
            menu::SetInt(m_runResult, "get_dstn_num", 0);
        }
        m_niResultWait = kResultWaitFrames;
        m_niSubState = kRunResultHold;
    }
}

void MenuLayoutContinue::LeaveRunResult() {
    if (!m_runResult.IsOutEnd() || !menu::IsCoverOutEnd(Cover())) {
        return;
    }
    // The sub-state and the frame counter are shared by the steps, so both return to zero before
    // the next one starts.
    m_niSubState = kRunResultIn;
    m_niFrames = 0;
    // No net object counts as saved. A save that has ended with a connection error does not, since
    // ModeRecordWait is also where the error is shown.
    const bool saved = m_setup.net == nullptr || (m_setup.net->IsSyncPoint() && !m_setup.net->IsConnectionErr());
    if (!saved) {
        START_STEP(ModeRecordWait);
    } else if (IsVersusWinnerStaying()) {
        START_STEP(ModeWaitTuusin);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeRanResult 07\n");
        SetOutcome(1);
        // A staying winner is not asked: the continue flag is raised on the versus link and the
        // play goes to the wait step instead of the question.
        m_versus.setContinueFlag(true);
    } else {
        START_STEP(ModeContinue);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeRanResult 06\n");
    }
}

void MenuLayoutContinue::ModeRecordWait() {
    switch (m_niSubState) {
    case kRecordWaitIn:
        m_connectionWait.In();
        // The notice stays for at least 120 frames even if the save ends at once, so it does not
        // merely flash up.
        m_niRecordWait = kRecordWaitFrames;
        m_niSubState = kRecordWaitSync;
        break;
    case kRecordWaitSync:
        CheckRecordSaved();
        break;
    case kRecordWaitError: {
        MenuLayoutNetErrMsg* message = m_setup.common != nullptr ? m_setup.common->netErrMsg : nullptr;
        // With no message object there is nothing to wait for, so the step goes on instead of
        // stopping here for good.
        if (message == nullptr || message->IsEnd()) {
            m_connectionWait.Out();
            m_niSubState = kRecordWaitOut;
        }
        break;
    }
    case kRecordWaitOut:
        if (!m_connectionWait.IsOutEnd()) {
            break;
        }
        m_niSubState = kRecordWaitIn;
        // Tested before the network error, so a staying winner goes on to the versus wait even
        // after a failed save. The outcome 1 was already set in ShowRunResult.
        if (IsVersusWinnerStaying()) {
            m_versus.setContinueFlag(true);
            START_STEP(ModeWaitTuusin);
        } else if (m_bNetworkError) {
            // A failed save offers no continue.
            START_STEP(ModeCardDrop);
        } else {
            START_STEP(ModeContinue);
        }
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::CheckRecordSaved() {
    // Runs down while the save is still going, so it sets a minimum and adds no delay: a save that
    // takes 200 frames is passed as soon as it ends, provided the notice has come in.
    if (m_niRecordWait > 0) {
        --m_niRecordWait;
    }
    const bool synced = m_setup.net == nullptr || m_setup.net->IsSyncPoint();
    if (!synced || m_niRecordWait > 0 || !m_connectionWait.IsInEnd()) {
        return;
    }
    // The kind is picked before the failure is known, but it is shown only if there was one.
    const bool versusSave = m_setup.net != nullptr && m_setup.net->GetStep() == Mode::MenuNetUtil::Step::K091;
    m_niMessageKind = versusSave && IsWinsAndRemains() && IsWinner() ? kVersusSaveFailed : kSaveFailed;
    const bool failed = m_setup.net != nullptr && m_setup.net->IsConnectionErr();
    if (!failed) {
        m_connectionWait.Out();
        m_niSubState = kRecordWaitOut;
        return;
    }
    MenuLayoutNetErrMsg* message = m_setup.common != nullptr ? m_setup.common->netErrMsg : nullptr;
    if (message != nullptr) {
        message->Show(m_niMessageKind);
    }
    m_niSubState = kRecordWaitError;
    // Remembered beyond this step: ModeRecordWait reads it to choose the card drop, and the owner
    // can ask for it through IsNetworkError.
    m_bNetworkError = true;
    if (IsVersusWinnerStaying()) {
        // The record that could not be saved must not count: the totals before the race come back.
        GameInfo& game = GameInfo::GetInstance();
        // A copy is changed and set back as a whole. The star change is zeroed as well, so that it
        // agrees with the restored star count.
        Mode::BattleRecord battle = game.GetUserData().battle;
        battle.mVS_Play_Count = battle.before.playCount;
        battle.mVS_Burst_Count = battle.before.burstCount;
        battle.StarCount = battle.before.starCount;
        battle.mVS_Cool_or_Wild = battle.before.coolOrWild;
        battle.mVS_Smooth_or_Rough = battle.before.smoothOrRough;
        battle.IncAndDecStarCount = 0;
        game.SetBattleInfo(battle);
    }
}

// ---- The game over ------------------------------------------------------------------------------------------------

void MenuLayoutContinue::ModeGameOver() {
    GameInfo& game = GameInfo::GetInstance();
    // Repeated on each call, so the credit display stays away through the whole game over,
    // whichever state it is in.
    HideCredit();
    switch (m_niSubState) {
    case kGameOverIn:
        ShowGameOver();
        break;
    case kGameOverShown:
        // Two conditions in turn: first the frame limit runs out, then the panel must have
        // finished coming in before it may leave.
        if (m_niFrames < m_niFrameLimit) {
            ++m_niFrames;
            break;
        }
        if (m_gameOver.IsInEnd()) {
            if (m_setup.common != nullptr && m_setup.common->background != nullptr) {
                m_setup.common->background->SetDisp(false);
            }
            m_gameOver.Out();
            m_niSubState = kGameOverOut;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGameOver 01\n");
        }
        break;
    case kGameOverOut:
        if (m_gameOver.IsOutEnd()) {
            m_niSubState = kGameOverFade;
            m_niFrames = kGameOverFadeFrames;
            if (SoundManager* sound = SoundManager::GetInstance()) {
                sound->stopBGM(kBgmFadeFrames * 1000 / menu::kFramesPerSecond);
            }
            // The play state is reset only after the panel has gone, because ShowGameOver takes
            // the name and the race result from it.
            game.SetDefault();
            Sys::Fade::StartFade(Sys::Fade::kBlackOut);
            // Read after SetDefault, so the copy holds the settings as the reset left them; taken
            // earlier, it would write the old ones back.
            Mode::CabinetSetting setting = game.GetCabinetSetting();
            setting.innerCardReady = false;
            game.SetCabinetSetting(setting);
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGameOver initialize data  02\n");
        }
        break;
    case kGameOverFade:
        // Counts down here, unlike the shown state, and leaves on the 60th call, which gives the
        // fade its time before ModeEnd takes over.
        if (--m_niFrames <= 0) {
            m_niSubState = kGameOverIn;
            m_niFrames = 0;
            m_niResult = kResultNoContinue;
            SetOutcome(0);
            START_STEP(ModeEnd);
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGameOver initialize data  03\n");
            if (SoundManager* sound = SoundManager::GetInstance()) {
                sound->SetVolumeUserBGM(kUserBgmVolume);
            }
        }
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ShowGameOver() {
    GameInfo& game = GameInfo::GetInstance();
    const int cardStatus = m_setup.cardUser ? 0 : kNoCardStatus;
    // The event panel shows the player's name and placing; the normal one shows the card status
    // with its two messages. The card status plays no part in the event branch.
    if (m_bEventMode) {
        AddMenuLayoutText("user_name00", game.GetUserData().name.c_str());
        const Mode::BattleRecord& battle = game.GetUserData().battle;
        const Mode::PlaceInfo& place = game.GetPlaceInfo();
        Sys::Printf(Sys::kLogInfo, "MenuLayoutContinue::ModeGameOver() \n");
        Sys::Printf(Sys::kLogInfo, "position_num[%d], race_entry_num[%d], player_no00[%d]\n", battle.mResult,
                    battle.mVS_Burst_Count, place.pcbId);
        menu::SetInt(m_gameOver, "position_num", battle.mResult);
        menu::SetInt(m_gameOver, "race_entry_num", place.nameCount - 2);
        menu::SetInt(m_gameOver, "player_no00", place.pcbId);
    } else {
        menu::SetInt(m_gameOver, "chk_cardstatus00", cardStatus);
        AddMenuLayoutText("b111_5_qlcrd_msg00", menu::Message(34002));
        AddMenuLayoutText("b111_5_qlcrd_msg01", menu::Message(34003));
    }
    LayoutScriptMgr::GetInstance().ResetContinueNum();
    // The play's time of use ends here.
    LayoutScriptMgr::SetBookKeep(Sys::BookKeep::kDriveOpe, Sys::BookKeep::Ope::kUsageTime, LayoutScriptMgr::kStopTimer,
                                 false, true);
    Sys::Printf(Sys::kLogInfo, "MenuLayoutContinue::ModeGameOver end DATA_ID_DRIVE_OPE_TOTAL_PLAY_TIME\n");
    // Withdraws the flag that a staying winner's play may have raised on the versus link, since
    // this play ends here.
    m_versus.setContinueFlag(false);
    m_gameOver.In();
    m_niSubState = kGameOverShown;
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeGameOver\n");
    // Earlier steps use the same counter and limit, so both are set afresh for the shown state.
    m_niFrames = 0;
    m_niFrameLimit = kFrameLimit;
}

// ---- Counting the play --------------------------------------------------------------------------------------------

void MenuLayoutContinue::AddPlayCount() {
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::AddPlayCount  \n");
    GameInfo& game = GameInfo::GetInstance();
    // An event play changes neither the play count nor the awards.
    if (game.GetPlaceInfo().IsEventMode()) {
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::AddPlayCount()  tCab.IsEventMode() is True\n");
        return;
    }
    Mode::UserData user = game.GetUserData();
    const bool card = user.cardPlay;
    LayoutScriptMgr& scripts = LayoutScriptMgr::GetInstance();
    // Asks the owner directly instead of reading m_bVersus, which is raised only later, when the
    // run result is shown.
    const bool winnerStays = IsVersusStarted() && IsWinsAndRemains() && IsWinner();
    const bool counted = !winnerStays;
    if (counted) {
        ++user.playCount;
    }
    // Taken before the count is raised, so the award that reaches the maximum is still granted and
    // only the later ones are refused.
    const bool capped = user.hp600Count >= Mode::UserData::kMaxHp600Count;
    // Example with a card and no open flow: play 59 becomes 60, the colour is earned, hp600Count
    // goes up by one and the flow opens. A staying winner is excluded, so a count resting on 60
    // does not grant the award again.
    if (counted && user.playCount % kPlaysPerAward == 0) {
        user.earnedCustomColor = card;
        if (!user.customColorFlow) {
            if (!capped) {
                ++user.hp600Count;
                if (card) {
                    scripts.SetHp600Card(true);
                }
            }
            user.customColorFlow = card;
        } else {
            // The flow was still open from an earlier award, so hp600Count is not raised a second
            // time.
            user.customColorFlow = card;
            if (!capped) {
                scripts.SetHp600Card(true);
            }
        }
    } else if (user.customColorFlow) {
        // Between awards an open flow is carried on: after the award at play 60, play 61 with a
        // card offers it again without raising hp600Count. A play without a card closes it.
        user.earnedCustomColor = card;
        user.customColorFlow = card;
        if (!capped) {
            scripts.SetHp600Card(true);
        }
    } else {
        user.customColorFlow = false;
    }
    // The changes were made on a copy and take effect only here.
    game.SetUserData(user);
}

void MenuLayoutContinue::GatherEventNames() {
    GameInfo& game = GameInfo::GetInstance();
    Mode::PlaceInfo place = game.GetPlaceInfo();
    // Clears the copy only; the stored names stay until the new set has been accepted below.
    place.ClearNames();
    std::vector<k529::protobuf::Message> messages;
    if (!Sys::Network::GetLanMessages(messages) || messages.size() < kDriveCabinets) {
        return;
    }
    place.nameCount = CollectEventNames(messages, place);
    // A smaller set never replaces a larger one: with four names stored and three found, as when a
    // cabinet has moved on, the four stay. An equal number is taken, so newer names can come in.
    if (game.GetPlaceInfo().nameCount <= place.nameCount) {
        game.SetPlaceInfo(place);
    }
}

// Works only on its arguments, so it can run without any game state. It does not clear the slots:
// one that no message fills keeps what the caller left in it.
int MenuLayoutContinue::CollectEventNames(const std::vector<k529::protobuf::Message>& messages,
                                          Mode::PlaceInfo& place) {
    int count = 0;
    const int cabinets = std::min(static_cast<int>(messages.size()), kDriveCabinets);
    for (int cabinet = 0; cabinet < cabinets; ++cabinet) {
        const k529::protobuf::Message& message = messages[cabinet];
        // A message lacking any of these three parts is passed over, because the mode, the name
        // and the place are read from them below.
        if (!message.has_drive_cabinet_state() || !message.has_car() || !message.has_information()) {
            continue;
        }
        const int state = message.information().mode_state();
        // The race end and the continue screen count too, so the names remain available when
        // cabinets leave the race at different moments.
        const bool racing = state == k529::protobuf::ModeState_Vs_Race ||
                            state == k529::protobuf::ModeState_Vs_RaceEnd ||
                            state == k529::protobuf::ModeState_Vs_Continue;
        if (message.drive_cabinet_state().event_mode() <= 0 || !racing) {
            continue;
        }
        // Another cabinet's place is not trusted: one outside the slots is left out. The slot cuts a long name at a
        // character.
        const int rank = message.information().vs_rank();
        if (rank < 0 || rank >= Mode::PlaceInfo::kNameSlots) {
            continue;
        }
        // The slot is the finishing place, not the cabinet number: a car ranked 2 on cabinet 0
        // goes into names[2].
        place.names[rank] = message.car().name();
        ++count;
    }
    return count;
}
