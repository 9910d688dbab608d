/*
 * Runs the display and the end of a race against a target opponent. InitConsole creates the
 * elements and sets the start scene, IsLoading is polled while they load, and Update then steps
 * the music and finish phases before passing the resulting state to the elements. The finish phase
 * links the parts: Decide moves it on from the race's outcome, and Update and IsFinished read it.
 * When the result or time-up screen has ended, IsFinished settles honours and, after a result,
 * level-ups and the regional challenge's progress. One-shot flags, cleared in InitConsole, keep
 * that settling from repeating when Update is called again.
 */
#include "APP/Layout/Hud/Console/TargetConsole.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Honor/LevelUpProc.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Layout/Hud/Screens/RaceLayoutAdvantage.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr const char* kFinishPlace = "TargetConsole FinishPhase";
constexpr const char* kBgmPlace = "TargetConsole BGMPhase";
// Goes with the hold phase after a time-up; a retirement passes 0 instead.
constexpr float kTimeUpHold = 1.0f;
constexpr int kChallengeMethod = 1;     ///< The target's select method of a regional challenge.
constexpr int kCompetitionMethod = 11;  ///< A ghost of the competition.

using RaceScreens::CreateAndStep;

// Takes both the elements held by value and the screens behind pointers. The text is printed
// through "%s", so a percent sign in it is harmless, and it has to bring its own newline.
template <class Element>
void RemoveAndStep(Element& element, const char* log) {
    RaceScreens::RemoveAndStep(element);
    Sys::Printf(Sys::kLogInfo, "%s", log);
}

// Reads the target info afresh on every call, so the select method has to stay unchanged until the
// race has been settled.
bool IsChallenge() {
    return Mode::GameInfo::GetInstance().GetTargetInfo().mSelectMethod == kChallengeMethod;
}

}  // namespace

// The rest distance element is not made here, because its type depends on the select method, which
// InitConsole reads.
TargetConsole::TargetConsole()
    : m_pBattleInfo(MakeRaceScreen(RaceScreenKind::BattleInfo)),
      m_pTimeup(MakeRaceScreen(RaceScreenKind::Timeup)),
      m_pResult(MakeRaceScreen(RaceScreenKind::TargetResult)),
      m_pIntroduction(MakeRaceScreen(RaceScreenKind::TargetIntroduction)) {}

// Only logs; the smart pointer frees the element after this body, so the printed address is still
// that of a live object.
TargetConsole::~TargetConsole() {
    if (m_pRestDistanceInterface != nullptr) {
        Sys::Printf(Sys::kLogInfo, "---- Delete TargetConsole::%s m_pRestDistanceInterface,%p,----\n", "~TargetConsole",
                    static_cast<void*>(m_pRestDistanceInterface.get()));
    }
}

void TargetConsole::InitConsole() {
    // Made once per console: a later InitConsole keeps this object, and with it the kind chosen
    // the first time.
    if (m_pRestDistanceInterface == nullptr) {
        if (Mode::GameInfo::GetInstance().GetTargetInfo().mSelectMethod == kCompetitionMethod) {
            m_pRestDistanceInterface = std::make_unique<RaceLayoutStrategyTemplate<RaceLayoutAdvantage>>();
        } else {
            m_pRestDistanceInterface = std::make_unique<RaceLayoutStrategyTemplate<RaceLayoutRankAndRestDistance>>();
        }
        Sys::Printf(Sys::kLogInfo, "---- Create TargetConsole::%s m_pRestDistanceInterface,%p,----\n", "InitConsole",
                    static_cast<void*>(m_pRestDistanceInterface.get()));
    }
    m_pRestDistanceInterface->Create();
    RaceScreens::CreateAndStep(*m_pBattleInfo);
    CreateAndStep(m_marker);
    RaceScreens::CreateAndStep(*m_pTimeup, 2);
    RaceScreens::CreateAndStep(*m_pResult);
    RaceScreens::CreateAndStep(*m_pIntroduction);
    CreateAndStep(m_fader);
    CreateAndStep(m_intruderWait);
    m_bRaceDisp = 0;
    // Clearing these flags lets a console that is initialised again settle its next race too.
    m_bLevelUpDone = 0;
    m_bHonourDone = 0;
    m_bRecordResetDone = 0;
    m_bChallengeInfoSet = 0;
    m_bgmPhase.Set(kBgmRace, 0.0f, 0.0f, nullptr);
    m_finishPhase.Set(kFinishWait, 0.0f, 0.0f, nullptr);
    // Update leaves this scene for the race only once the introduction has ended.
    Game::RaceManager::SetSceneType(RaceManager::kSceneStart);
}

// No pointer is reset here. The objects live on until the console is destroyed, so InitConsole can
// create their layouts again.
void TargetConsole::Term() {
    RemoveAndStep(m_intruderWait, "TargetConsole Term IntruderWait\n");
    RemoveAndStep(m_fader, "TargetConsole Term Fader\n");
    RemoveAndStep(*m_pResult, "TargetConsole Term Result\n");
    RemoveAndStep(*m_pTimeup, "TargetConsole Term Timeup\n");
    RemoveAndStep(m_marker, "TargetConsole Term Marker\n");
    RemoveAndStep(*m_pBattleInfo, "TargetConsole Term BattleInfo\n");
    if (m_pRestDistanceInterface != nullptr) {
        m_pRestDistanceInterface->Term();
    }
    Sys::Printf(Sys::kLogInfo, "TargetConsole Term RestDistanceInterface\n");
    RemoveAndStep(*m_pIntroduction, "TargetConsole Term Introduction\n");
}

int TargetConsole::IsLoading() {
    m_pIntroduction->UpdateFlash();
    // While the introduction loads, the other elements are neither stepped nor asked.
    if (m_pIntroduction->IsLoading()) {
        return 1;
    }
    int loading = m_pRestDistanceInterface != nullptr ? m_pRestDistanceInterface->IsLoading() : 0;
    m_pBattleInfo->UpdateFlash();
    m_marker.UpdateFlash();
    m_pTimeup->UpdateFlash();
    m_pResult->UpdateFlash();
    m_fader.UpdateFlash();
    m_intruderWait.UpdateFlash();
    // Filling the array first asks every element on each call; a chain of || would stop at the
    // first one still loading.
    const bool others[] = {m_pBattleInfo->IsLoading(), m_marker.IsLoading(), m_pTimeup->IsLoading(),
                           m_pResult->IsLoading(),     m_fader.IsLoading(),  m_intruderWait.IsLoading()};
    for (const bool one : others) {
        // Once 1, the value stays 1: with loading at 0 and only the marker busy, the second pass
        // gives 1 and the later ones keep it.
        loading = loading != 0 || one ? 1 : 0;
    }
    return loading;
}

// Handed to StepFinishPhase as its callback. The order of the tests matters: a goal wins over a
// time-up flag, and a time-up over a retirement. An outcome with none of the three is treated like
// a goal.
void TargetConsole::Decide(const Outcome& outcome) {
    Mode::GameInfo::GetInstance().SetVersusReady(false);
    if (outcome.Goal()) {
        ReleaseAtFinish();
        m_finishPhase.Set(kFinishShow, 0.0f, 0.0f, kFinishPlace);
    } else if (outcome.log.bTimeUp) {
        m_finishPhase.Set(kFinishHold, 0.0f, kTimeUpHold, kFinishPlace);
    } else if (outcome.log.bRetire) {
        m_finishPhase.Set(kFinishHold, 0.0f, 0.0f, kFinishPlace);
    } else {
        ReleaseAtFinish();
        m_finishPhase.Set(kFinishShow, 0.0f, 0.0f, kFinishPlace);
    }
}

int TargetConsole::Update() {
    if (Game::RaceManager::GetSceneType() == RaceManager::kSceneStart && m_pIntroduction->IsEnd()) {
        Game::RaceManager::SetSceneType(RaceManager::kSceneRace);
    }
    StepBgmPhase(kBgmPlace, [] {});
    StepFinishPhase(kFinishPlace, m_fader, m_intruderWait, [this](const Outcome& outcome) { Decide(outcome); });
    // Read after StepFinishPhase, so the elements below get the phase as that step left it.
    const int show = m_finishPhase.Is(kFinishShow) ? 1 : 0;
    // The time-up and result screens get the same flag; nothing here chooses between them.
    m_pTimeup->Update(show, 0);
    if (show != 0 && m_pRestDistanceInterface != nullptr) {
        // Set before the result screen's own update, so that update already works with the current
        // value.
        m_pResult->SetValue(m_pRestDistanceInterface->GetResultValue(0));
    }
    m_pResult->Update(show, 0);
    m_intruderWait.Update(m_finishPhase.Is(kFinishIntruder) ? 1 : 0);
    m_fader.Update();
    m_pIntroduction->Update(0, 0);
    if (m_pRestDistanceInterface != nullptr) {
        m_pRestDistanceInterface->UpdateState();
    }
    m_pBattleInfo->Update(0, 0);
    m_marker.Update();
    // Asked last, so the end states it checks are those after this call's updates.
    return IsFinished();
}

// Reached from both the result and the time-up branch of IsFinished; the flag makes the checks run
// once per race even if both screens have ended.
void TargetConsole::CheckHonours() {
    if (m_bHonourDone != 0) {
        return;
    }
    Mode::HonorProc::CheckTargetHonor();
    if (IsChallenge()) {
        Mode::HonorProc::CheckTargetChallengeHonor();
    }
    m_bHonourDone = 1;
}

void TargetConsole::ResetRecord() {
    if (m_bRecordResetDone != 0 || !IsChallenge()) {
        return;
    }
    // Set before the record is examined, so a record that does not qualify is not looked at again
    // in this race.
    m_bRecordResetDone = 1;
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    // A copy: the change below reaches the user data only through SetTargetOpponentInfo.
    Mode::TargetRecord record = info.GetUserData().target;
    // A won race that cleared the whole map starts the map's progress afresh.
    if (record.mResult <= 0 || !record.mRg_ClearWhole) {
        return;
    }
    record.mRg_Progress.fill(0);
    info.SetTargetOpponentInfo(record);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set TargetRecord Reset RgProgress @-@-@-@-@-@-@-@-@-@-@\n");
    // Read back from the user data, so the log shows what is stored rather than the local copy.
    const auto& stored = info.GetUserData().target.mRg_Progress;
    for (size_t course = 0; course < stored.size(); ++course) {
        Sys::Printf(Sys::kLogInfo, "mRg_Progress[%d]:%d\n", static_cast<int>(course), stored[course]);
    }
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set TargetRecord Reset RgProgress End @-@-@-@-@-@-@-@-@-@-@\n");
}

// Has to run after ResetRecord, since it copies the progress which that method may just have
// cleared.
void TargetConsole::SetChallengeInfo() {
    if (m_bChallengeInfoSet != 0 || !IsChallenge()) {
        return;
    }
    m_bChallengeInfoSet = 1;
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const Mode::TargetRecord& record = info.GetUserData().target;
    // Starting from the stored info keeps the fields not assigned below, such as the selected
    // block and prefecture, when the whole struct is written back.
    Mode::ChallengeInfo challenge = info.GetUserData().challenge;
    challenge.RgProgress = record.mRg_Progress;
    challenge.RgClearCount = record.mRg_Clear_Count;
    challenge.TotalBlockNum = record.mTotalBlockNum;
    challenge.CompletedBlockNum = record.mCompletedBlockNum;
    info.SetChallengeInfo(challenge);

    const Mode::ChallengeInfo& c = info.GetUserData().challenge;
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set ChallengeInfo @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "-- Rg --\n");
    for (size_t course = 0; course < c.RgProgress.size(); ++course) {
        Sys::Printf(Sys::kLogInfo, "RgProgress[%d]:%d\n", static_cast<int>(course), c.RgProgress[course]);
    }
    Sys::Printf(Sys::kLogInfo, "RgClearCount:%d\n", c.RgClearCount);
    Sys::Printf(Sys::kLogInfo, "-- Selected --\n");
    Sys::Printf(Sys::kLogInfo, "SelectedBlockID:%d\n", c.SelectedBlockID);
    Sys::Printf(Sys::kLogInfo, "SelectedBlockPos:%d\n", c.SelectedBlockPos);
    Sys::Printf(Sys::kLogInfo, "SelectedPrefId:%d\n", c.SelectedPrefId);
    Sys::Printf(Sys::kLogInfo, "SelectedPrefPos:%d\n", c.SelectedPrefPos);
    Sys::Printf(Sys::kLogInfo, "-- Block In --\n");
    for (size_t index = 0; index < c.PrefIdInBlock.size(); ++index) {
        Sys::Printf(Sys::kLogInfo, "PrefIdInBlock[%d]:%d\n", static_cast<int>(index), c.PrefIdInBlock[index]);
    }
    Sys::Printf(Sys::kLogInfo, "NumOfPrefInBlock:%d\n", c.NumOfPrefInBlock);
    Sys::Printf(Sys::kLogInfo, "-- Target --\n");
    Sys::Printf(Sys::kLogInfo, "IsWeakRival:%d\n", c.IsWeakRival ? 1 : 0);
    Sys::Printf(Sys::kLogInfo, "-- BlockNum --\n");
    Sys::Printf(Sys::kLogInfo, "TotalBlockNum:%d\n", c.TotalBlockNum);
    Sys::Printf(Sys::kLogInfo, "CompletedBlockNum:%d\n", c.CompletedBlockNum);
    Sys::Printf(Sys::kLogInfo, "-- Item --\n");
    Sys::Printf(Sys::kLogInfo, "ItemAcquistionCompetitionType:%d\n", c.ItemAcquistionCompetitionType);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set ChallengeInfo End @-@-@-@-@-@-@-@-@-@-@\n");
}

int TargetConsole::IsFinished() {
    // A hand-over ends the race before any settling, so no level-up, honour or challenge progress
    // is handled on this path.
    if (m_finishPhase.Is(kFinishHandOver)) {
        return 1;
    }
    int result = 0;
    if (m_pResult->IsEnd()) {
        // The result screen can still report its end on later calls, hence the flag around the
        // level-up checks.
        if (m_bLevelUpDone == 0) {
            Mode::LevelUpProc::CheckTargetLevelUp();
            Mode::LevelUpProc::CheckChallengeRaceLevelUp();
            m_bLevelUpDone = 1;
        }
        CheckHonours();
        ResetRecord();
        SetChallengeInfo();
        result = 1;
    }
    // A time-up on its own settles honours only; level-ups, the record reset and the challenge
    // info belong to the result branch.
    if (m_pTimeup->IsEnd()) {
        CheckHonours();
        result = 1;
    }
    return result;
}

// The order must match what OpponentLayers expects. Three of these screens come from the same
// MakeRaceScreen, so the compiler may not notice two of them swapped.
ModeConsole::OpponentLayers TargetConsole::Layers() {
    return {*m_pIntroduction, m_marker, m_fader, *m_pTimeup, *m_pResult, m_intruderWait};
}

void TargetConsole::DrawStep1() {
    DrawOpponentStep1(Layers());
}

void TargetConsole::DrawStep2() {
    // The rest distance and battle info are not among the layers, so the callback is what draws
    // them, at the point DrawOpponentStep2 picks.
    DrawOpponentStep2(Layers(), [this] {
        if (m_pRestDistanceInterface != nullptr) {
            m_pRestDistanceInterface->Draw();
        }
        m_pBattleInfo->Draw();
    });
}
