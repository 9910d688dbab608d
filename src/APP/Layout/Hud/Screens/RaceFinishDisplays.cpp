/*
 * Runs the finish displays of versus, time-attack and story races off the play result that
 * RaceReadout gives at each step. The versus and story displays move forward through timed phases,
 * so the battle record, the stars and the cut-in come once per race; the time-attack one goes by a
 * flag alone. Create resets the versus and time-attack displays for another race, while the story
 * display is ready from its constructor on.
 */
#include "APP/Layout/Hud/Screens/RaceFinishDisplays.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Hud/Screens/HudLinks.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/RaceReadout.h"
#include "APP/Layout/Hud/Screens/Records/VersusRecord.h"
#include "APP/System/Log/Log.h"

void SetRankVariables(LayoutFlash& movie, int position, int rivals, bool withSound) {
    if (movie.GetContent() == nullptr) {
        return;
    }
    // The movie's number for the size of the field: 2 rivals give 1, 3 give 2, all else 0. The
    // sound flag below is only ever switched on here; without withSound it stays as it was.
    SetInt(movie, "race_entry_num", rivals == 2 ? 1 : rivals == 3 ? 2 : 0);
    SetInt(movie, "position_num", position);
    if (withSound) {
        SetInt(movie, "flg_enable_se", 1);
    }
}

// ---- Versus
// ----------------------------------------------------------------------------------------------------------

RaceLayoutRankFinish::RaceLayoutRankFinish() {
    AddMovie(m_Flash);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", "RaceLayoutRankFinish");
}

RaceLayoutRankFinish::~RaceLayoutRankFinish() {
    m_Phase.Clear();
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", "RaceLayoutRankFinish");
}

void RaceLayoutRankFinish::Create() {
    const bool event = Mode::GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
    m_Flash.SetNames(event ? "RACE/B141_6_2_EVENT_FINISH" : "RACE/B021_5_8_RANNYU_FINISH");
    CreateMovies(false);
    m_Phase.Set(kWaitGoal, 0.0f, 0.0f);
    m_bShow = false;  // a race on the same object starts unseen again
}

void RaceLayoutRankFinish::Update(bool consoleFinished) {
    m_Phase.Update();
    // Cleared first, so a failed read leaves no values of the step before.
    m_PlayResult = {};
    m_BattleInfo = {};
    RaceReadout& race = RaceReadout::GetInstance();
    race.GetBattleInfo(m_BattleInfo);
    if (!race.GetPlayResult(m_PlayResult)) {
        // Without a play result the movie is stepped only to go on loading.
        if (m_Flash.IsLoading()) {
            m_Flash.Update();
        }
        return;
    }
    m_BattleConfig = Mode::GameInfo::GetInstance().GetRaceSetting().battle;
    // Crossing the goal starts a phase of 0.25. Finish follows once that has ended and moves on to
    // kDone, so it runs once.
    if (consoleFinished && m_PlayResult.bFinished != 0 && m_Phase.Is(kWaitGoal)) {
        if (!m_bShow) {
            m_bShow = true;
            m_Phase.Set(kShowing, 0.0f, 0.25f);
        }
    } else if (m_Phase.IsEnded(kShowing)) {
        Finish();
    }
    if (consoleFinished) {
        UpdateWithSound(m_Flash);
    }
}

void RaceLayoutRankFinish::Finish() {
    // A test battle brings its own place and field size; the record below takes the real play
    // result in both cases.
    const BattleDebugInfo& test = BattleDebugInfo::Get();
    if (test.m_niActive != 0) {
        SetRankVariables(m_Flash, test.m_niPlayerRank, BattleDebugInfo::kBattleCount, true);
    } else {
        SetRankVariables(m_Flash, m_PlayResult.nRank, m_BattleConfig.nRivalNum, true);
    }
    SetBattleRecord(m_PlayResult);
    UpdateStarCount(StarRule::Goal);
    // Drawing is switched on last, after the place has been written into the movie.
    m_Flash.SetDrawEnable(true);
    m_Phase.Set(kDone, 0.0f, 0.0f);
}

void RaceLayoutRankFinish::Draw() {
    if (m_bShow) {
        m_Flash.Draw();
    }
}

// ---- Time attack
// -----------------------------------------------------------------------------------------------------

RaceLayoutTimeAttackFinish::RaceLayoutTimeAttackFinish() {
    AddMovie(m_Flash);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", "RaceLayoutTimeAttackFinish");
}

RaceLayoutTimeAttackFinish::~RaceLayoutTimeAttackFinish() {
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", "RaceLayoutTimeAttackFinish");
}

void RaceLayoutTimeAttackFinish::Create() {
    m_Flash.SetNames("RACE/B021_5_6_TA_FINISH");
    CreateMovies(true);
    m_bShow = false;
}

void RaceLayoutTimeAttackFinish::Update(bool consoleFinished) {
    rk::SPlayResult result;
    // All three must hold in the same step; until then the movie is not even stepped.
    if (!RaceReadout::GetInstance().GetPlayResult(result) || result.bFinished == 0 || !consoleFinished) {
        return;
    }
    m_bShow = true;
    m_Flash.In();  // asks only once
    UpdateWithSound(m_Flash);
}

void RaceLayoutTimeAttackFinish::Draw() {
    if (m_bShow) {
        m_Flash.Draw();
    }
}

// ---- Story
// -----------------------------------------------------------------------------------------------------------

RaceLayoutStoryFinish::RaceLayoutStoryFinish() {
    m_Phase.Set(kWaitGoal, 0.0f, 0.0f);
    Sys::Printf(Sys::kLogInfo, "RaceLayout CREATE :: [ %s ]\n", "RaceLayoutStoryFinish");
}

RaceLayoutStoryFinish::~RaceLayoutStoryFinish() {
    m_Phase.Clear();
    Sys::Printf(Sys::kLogInfo, "RaceLayout DELETE :: [ %s ]\n", "RaceLayoutStoryFinish");
}

void RaceLayoutStoryFinish::Update(bool allowed) {
    // Runs before the checks, so a phase's time goes on while the display is not allowed, but the
    // change to the next phase waits.
    m_Phase.Update();
    rk::SPlayResult result;
    if (!allowed || !RaceReadout::GetInstance().GetPlayResult(result)) {
        return;
    }
    if (result.bFinished != 0) {
        // Called at each allowed step after the goal, since Start may have to put the cut-in off;
        // once the cut-in has started it returns at once. Rank 0 is the first place.
        Start(result.nRank == 0);
    }
    if (m_Phase.IsEnded(kCutIn)) {
        // A negative channel means that no cut-in came up, so there is none to hide.
        if (m_nCutInChannel >= 0) {
            GetHudLinks().hideCutIn(m_nCutInChannel);
        }
        m_Phase.Set(kHidden, 0.0f, 0.5f);
    }
    if (m_Phase.IsEnded(kHidden)) {
        Game::SceneManager::SetSceneActive(Game::kSceneScreenEffect, false);
        m_Phase.Set(kDone, 0.0f, 0.0f);
    }
    // The tint is asked for again at each step through kCutIn and kHidden, and no longer once
    // kDone is reached.
    if (m_bShow && !m_Phase.Is(kWaitGoal) && !m_Phase.Is(kDone)) {
        createPostEffectCE().SetSepia(1.0f, 1.0f);
    }
}

void RaceLayoutStoryFinish::Start(bool won) {
    if (m_bShow) {
        return;
    }
    Game::SceneManager::SetSceneActive(Game::kSceneScreenEffect, true);  // where the tint is drawn
    HudLinks& links = GetHudLinks();
    if (links.isAnyCutInShown()) {
        links.hideAllCutIns();  // tried again next frame, once the others have gone
        return;
    }
    m_nCutInChannel = links.showCutIn(won ? kWinCutIn : kLoseCutIn);
    m_bShow = true;
    // A cut-in gets 3.0; without one the phase has no length, so the finish does not wait for a
    // picture that is not there.
    m_Phase.Set(kCutIn, 0.0f, m_nCutInChannel >= 0 ? 3.0f : 0.0f);
}
