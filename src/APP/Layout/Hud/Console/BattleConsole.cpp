/*
 * Drives the versus race's HUD from the introduction to the finish. Update switches the scene to
 * the race view when the introduction ends, steps the music and finish phases, then passes the
 * resulting phase to the elements as show flags. Decide picks how long the finish is held, and
 * IsFinished reports the end, running the level-up and honour checks once per InitConsole.
 * InitConsole must come before loading and updates, and Term releases what it created.
 */
#include "APP/Layout/Hud/Console/BattleConsole.h"

#include <vector>

#include "APP/Game/Link/LinkPaths.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Honor/LevelUpProc.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/System/Protobuf/message.pb.h"

namespace {

constexpr const char* kFinishPlace = "BattleConsole FinishPhase";
// Hold times passed to the finish-hold phase: a time-up is held longer than a loss, while a
// retirement or any other finish gets 0.
constexpr float kTimeUpHold = 1.0f;
constexpr float kLostHold = 0.3f;

using RaceScreens::CreateAndStep;
using RaceScreens::RemoveAndStep;

}  // namespace

BattleConsole::BattleConsole()
    : m_pBattleInfo(MakeRaceScreen(RaceScreenKind::BattleInfo)),
      m_pRankFinish(MakeRaceScreen(RaceScreenKind::RankFinish)),
      m_pTimeup(MakeRaceScreen(RaceScreenKind::Timeup)),
      m_pIntroduction(MakeRaceScreen(RaceScreenKind::BattleIntroduction)) {}

BattleConsole::~BattleConsole() = default;

void BattleConsole::InitConsole() {
    CreateAndStep(m_rankAndRestDistance);
    RaceScreens::CreateAndStep(*m_pBattleInfo);
    CreateAndStep(m_marker);
    RaceScreens::CreateAndStep(*m_pRankFinish);
    RaceScreens::CreateAndStep(*m_pTimeup, 0);
    RaceScreens::CreateAndStep(*m_pIntroduction);
    CreateAndStep(m_junctionGuid);
    CreateAndStep(m_fader);
    CreateAndStep(m_intruderWait);
    // Clearing these flags lets the checks in IsFinished run again for the new race.
    m_bRaceDisp = 0;
    m_bLevelUpDone = 0;
    m_bHonourDone = 0;
    m_bgmPhase.Set(kBgmRace, 0.0f, 0.0f, nullptr);
    // Update waits for kSceneStart, which this class doesn't set, so the introduction's end has no
    // effect until the scene type is moved on elsewhere.
    Game::RaceManager::SetSceneType(RaceManager::kSceneWaiting);
}

void BattleConsole::Term() {
    RemoveAndStep(m_intruderWait);
    RemoveAndStep(m_fader);
    RemoveAndStep(m_junctionGuid);
    RaceScreens::RemoveAndStep(*m_pTimeup);
    RaceScreens::RemoveAndStep(*m_pRankFinish);
    RemoveAndStep(m_marker);
    RaceScreens::RemoveAndStep(*m_pBattleInfo);
    RemoveAndStep(m_rankAndRestDistance);
    // The introduction goes last; the others go in reverse order of creation.
    RaceScreens::RemoveAndStep(*m_pIntroduction);
}

int BattleConsole::IsLoading() {
    // Every element is stepped before one is asked, so that a slow one doesn't keep the others
    // from loading.
    m_rankAndRestDistance.UpdateFlash();
    m_pBattleInfo->UpdateFlash();
    m_marker.UpdateFlash();
    m_pRankFinish->UpdateFlash();
    m_pTimeup->UpdateFlash();
    m_pIntroduction->UpdateFlash();
    m_junctionGuid.UpdateFlash();
    m_fader.UpdateFlash();
    m_intruderWait.UpdateFlash();
    const bool loading[] = {m_rankAndRestDistance.IsLoading(), m_pBattleInfo->IsLoading(), m_marker.IsLoading(),
                            m_pRankFinish->IsLoading(),        m_pTimeup->IsLoading(),     m_pIntroduction->IsLoading(),
                            m_junctionGuid.IsLoading(),        m_fader.IsLoading(),        m_intruderWait.IsLoading()};
    for (const bool one : loading) {
        if (one) {
            return 1;
        }
    }
    return 0;
}

void BattleConsole::SetSEEnable(int flag) {
    m_pIntroduction->SetSEEnable(flag != 0);
    m_junctionGuid.SetSEEnable(flag != 0);
}

void BattleConsole::SetVersusRace(bool running) {
    // When the versus flow is run elsewhere, as the base class reports, m_versus is left
    // untouched.
    if (!IsVersusFlowOwn()) {
        m_versus.SetRace(running);
    }
}

// Handed to StepFinishPhase as its callback. A goal overrides the time-up and retire flags, and a
// time-up goes before a retirement when both are set. ReleaseAtFinish runs just in the last case,
// where the outcome isn't lost and neither flag applied.
void BattleConsole::Decide(const Outcome& outcome) {
    if (!outcome.Goal() && outcome.log.bTimeUp) {
        m_finishPhase.Set(kFinishHold, 0.0f, kTimeUpHold, kFinishPlace);
    } else if (!outcome.Goal() && outcome.log.bRetire) {
        m_finishPhase.Set(kFinishHold, 0.0f, 0.0f, kFinishPlace);
    } else if (outcome.Lost()) {
        m_finishPhase.Set(kFinishHold, 0.0f, kLostHold, kFinishPlace);
    } else {
        ReleaseAtFinish();
        m_finishPhase.Set(kFinishHold, 0.0f, 0.0f, kFinishPlace);
    }
}

int BattleConsole::Update() {
    // Changing the scene type makes this condition false from the next frame, so the versus race
    // is started once per introduction.
    if (Game::RaceManager::GetSceneType() == RaceManager::kSceneStart && m_pIntroduction->IsEnd()) {
        Game::RaceManager::SetSceneType(RaceManager::kSceneRace);
        SetVersusRace(true);
    }
    StepBgmPhase(nullptr, [this] { SetVersusRace(false); });
    StepFinishPhase(kFinishPlace, m_fader, m_intruderWait, [this](const Outcome& outcome) { Decide(outcome); });
    // Read after StepFinishPhase, so a phase change made there reaches the elements in the same
    // frame.
    const int show = m_finishPhase.Is(kFinishShow) ? 1 : 0;
    m_pTimeup->Update(show, 0);
    m_pRankFinish->Update(show, 0);
    m_intruderWait.Update(m_finishPhase.Is(kFinishIntruder) ? 1 : 0);
    m_fader.Update();
    m_pIntroduction->Update(0, 0);
    m_rankAndRestDistance.Update();
    m_pBattleInfo->Update(0, 0);
    m_marker.Update();
    m_junctionGuid.Update();
    // Asked after the elements were stepped, so their IsEnd reflects this frame.
    return IsFinished();
}

void BattleConsole::UpdatePlaceNames() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    // A copy: the names set below take effect through SetPlaceInfo at the end.
    Mode::PlaceInfo place = info.GetPlaceInfo();
    if (place.eventMode <= 0) {
        return;
    }
    // The event's drivers: this cabinet's and those that raced with it, in the order of the cabinets.
    const Mode::NetMgr& link = Mode::NetMgr::GetInstance();
    auto manager = Mode::NetManager::GetInstance();
    std::vector<Mode::DriverName> drivers;
    for (int cabinet = 0; cabinet < Mode::PlaceInfo::kNameSlots; ++cabinet) {
        const bool own = cabinet == link.GetPcbId();
        // Without a link manager no other cabinet counts as joined, and the list can hold just
        // this cabinet's driver.
        const bool joined = manager != nullptr && manager->GetJoinedSet().count(cabinet) != 0;
        if (own) {
            drivers.push_back(info.GetUserData().name);
        } else if (joined && cabinet < static_cast<int>(link.GetMessages().size())) {
            drivers.emplace_back(Mode::NetMgr::Impl::GetStrData(link.GetMessages()[cabinet], Mode::LinkPath::kCarName));
        }
    }
    place.SetVersusNames(drivers);
    info.SetPlaceInfo(place);
}

// Called each frame, and may return 1 many times while the mode fades out, hence the two flags
// around the checks. The hand-over phase also returns 1 but runs neither check, because that race
// ends without a result screen.
int BattleConsole::IsFinished() {
    if (m_pRankFinish->IsEnd() || m_pTimeup->IsEnd()) {
        if (m_bLevelUpDone == 0) {
            Mode::LevelUpProc::CheckBattleLevelUp();
            m_bLevelUpDone = 1;
        }
        if (m_bHonourDone == 0) {
            Mode::HonorProc::CheckIntrusionBattleHonor();
            UpdatePlaceNames();
            m_bHonourDone = 1;
        }
        return 1;
    }
    return m_finishPhase.Is(kFinishHandOver) ? 1 : 0;
}

ModeConsole::OpponentLayers BattleConsole::Layers() {
    return {*m_pIntroduction, m_marker, m_fader, *m_pTimeup, *m_pRankFinish, m_intruderWait};
}

void BattleConsole::DrawStep1() {
    DrawOpponentStep1(Layers());
}

void BattleConsole::DrawStep2() {
    // The base class draws the shared layers and decides where among them this console's own race
    // elements go.
    DrawOpponentStep2(Layers(), [this] {
        m_rankAndRestDistance.Draw();
        m_pBattleInfo->Draw();
        m_junctionGuid.Draw();
    });
}

void BattleConsole::DrawUpdateText() {
    m_pBattleInfo->DrawText();
    m_junctionGuid.DrawText();
}
