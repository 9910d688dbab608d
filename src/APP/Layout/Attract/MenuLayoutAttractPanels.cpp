// The attract screen's panels: promotion, title, rankings, shop crown, welcome and coin boast, logo and team list,
// each with its in, wait and out steps.
#include "APP/Layout/Attract/MenuLayoutAttract.h"

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"

namespace {

using Mode::MenuAttractInfo;

// The second values are handed to m_timer.Start, mostly by the in steps, while m_timer.Update is
// called in the wait steps and in LogoEnd. A panel's in and out movies therefore run to their own
// end and are not cut off by these times.
constexpr int kTitleSeconds = 12;
constexpr int kRankingSeconds = 13;
// A single crown gets 5 seconds. With any other count each crown gets kCrownSeconds, because
// ShopCrownIn runs again for the next one.
constexpr int kOneCrownSeconds = 5;
constexpr int kCrownSeconds = 3;
constexpr int kPlayersSeconds = 5;
constexpr int kTeamSeconds = 7;
// Counted down by one per call in TitleOut and LogoIn, apart from m_timer, so it is a number of
// calls and not of seconds.
constexpr int kHoldFrames = 150;

}  // namespace

// ---- Promotion ---------------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunPromotion() {
    // The three members are the in, wait and out steps. Each returns false while it still has work
    // and ends by returning Done(), with m_niStep holding its place between calls, so none of them
    // may block or loop until something finishes.
    return RunPanel(kPanelPromotion, {&MenuLayoutAttract::PromotionIn, &MenuLayoutAttract::PromotionWait,
                                      &MenuLayoutAttract::PromotionOut});
}

// Builds the promotion first, because the number of entries decides whether the rest of the
// sequence runs at all. The overlays must be fully in before the promotion's own movie starts.
bool MenuLayoutAttract::PromotionIn() {
    m_niEndReason = kRunning;
    switch (m_niStep) {
    case 0:
        SetModeState(kStatePromotion, 300);
        m_promotion.Reset();
        m_niPromotionCount = m_promotion.Build();
        // With nothing built the step jumps to 5, which is the default branch on the next call.
        // The overlays, the timer and the in movie are all skipped, and PromotionWait and
        // PromotionOut test the same count to match.
        m_niStep = m_niPromotionCount <= 0 ? 5 : 1;
        return false;
    case 1:
        OverlaysIn();
        ++m_niStep;
        return false;
    case 2:
        if (IsOverlaysInEnd()) {
            ++m_niStep;
        }
        return false;
    case 3:
        m_timer.Start(kPromotionSeconds);
        m_promotion.In();
        ++m_niStep;
        return false;
    case 4:
        if (m_promotion.IsInEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        m_promotion.Go(MenuLayoutPromotion::kCycle);
        return Done();
    }
}

bool MenuLayoutAttract::PromotionWait() {
    // An empty promotion ends at once. Its timer was never started by PromotionIn, so it must not
    // be consulted here.
    if (m_niPromotionCount < 1) {
        m_niEndReason = kEnded;
        return Done();
    }
    m_timer.Update();
    if (!m_timer.IsTimeUp()) {
        return false;
    }
    m_niEndReason = kEnded;
    return Done();
}

bool MenuLayoutAttract::PromotionOut() {
    // Nothing was brought in when the count is zero, so waiting for an out movie would be
    // pointless. Step 6 lands in the default branch within this same call. The test on step 0
    // limits the jump to the first call.
    if (m_niStep == 0 && m_niPromotionCount <= 0) {
        m_niStep = 6;
    }
    switch (m_niStep) {
    case 0:
        m_promotion.Out();
        m_niStep = 2;
        return false;
    case 2:
        if (m_promotion.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    case 3:
        m_promotion.GetMovie().SetDrawEnable(false);
        ++m_niStep;
        return false;
    // Two calls pass with drawing already off before the promotion goes to kIdle: step 4 leads to
    // 5, and 5 leads to the default branch at 6.
    case 4:
    case 5:
        ++m_niStep;
        return false;
    default:
        SetModeState(kStatePromotion, -1);
        m_promotion.Go(MenuLayoutPromotion::kIdle);
        return Done();
    }
}

// ---- Title -------------------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunTitle() {
    m_credit.SetDisp(true);
    return RunPanel(kPanelTitle,
                    {&MenuLayoutAttract::TitleIn, &MenuLayoutAttract::TitleWait, &MenuLayoutAttract::TitleOut});
}

// Runs the same steps for two different movies, the event title and the normal one, picked by
// IsEventMode() on each call. The overlays come in first, then the title gets its information, and
// only then does its in movie start.
bool MenuLayoutAttract::TitleIn() {
    m_niEndReason = kRunning;
    const bool event = IsEventMode();
    switch (m_niStep) {
    case 0:
        OverlaysIn();
        ++m_niStep;
        return false;
    case 1:
        if (IsOverlaysInEnd()) {
            ++m_niStep;
        }
        return false;
    case 2:
        if (event) {
            m_eventTitle.Reset();
            m_eventTitle.SetInfo();
        } else {
            m_title.Reset();
            m_title.SetInfo();
        }
        ++m_niStep;
        return false;
    case 3:
        m_timer.Start(kTitleSeconds);
        if (event) {
            m_eventTitle.In();
        } else {
            m_title.In();
        }
        ++m_niStep;
        return false;
    case 4:
        if (event ? m_eventTitle.IsInEnd() : m_title.IsInEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        if (event) {
            m_eventTitle.Go(MenuLayoutTitleBase::kRefresh);
        } else {
            m_title.Go(MenuLayoutTitleBase::kRefresh);
            // Asks TitleWait for one round of network requests in this showing. The event title
            // never sets it here, since TitleWait returns before the requests in event mode.
            m_niTitleRequestsPending = 1;
        }
        SetModeState(kStateTitle, 300);
        return Done();
    }
}

// Holds the normal title for its time and uses the pause to refresh the data from the network. The
// order of the tests matters: the sync wait comes before everything, and event mode leaves before
// the requests and the timer.
bool MenuLayoutAttract::TitleWait() {
    if (IsSyncWaiting()) {
        // The timer is restarted on every call while the sync is pending, so the full 12 seconds
        // begin only once the wait is over.
        m_timer.Start(kTitleSeconds);
        return false;
    }
    if (IsEventMode()) {
        return false;  // The event title stays until the interrupt check ends it.
    }
    if (m_niTitleRequestsPending == 1) {
        // Cleared before the requests go out, so the rankings, crown list and team list are asked
        // for once per showing and not on each call of the wait.
        m_niTitleRequestsPending = 0;
        const std::shared_ptr<Mode::NetService> service = Mode::NetService::GetInstance();
        service->LoadRanking();
        service->LoadCrownList();
        service->LoadActiveTeamList();
    }
    m_timer.Update();
    if (!m_timer.IsTimeUp()) {
        return false;
    }
    m_niEndReason = kEnded;
    return Done();
}

// Plays the out movie, then holds for up to kHoldFrames calls. An end reason of kPlay or above
// skips the hold, both when it is set up and while it is running.
bool MenuLayoutAttract::TitleOut() {
    const bool event = IsEventMode();
    switch (m_niStep) {
    case 0:
        MenuAttractInfo::AdvanceAttractMovie();
        if (event) {
            m_eventTitle.Out();
        } else {
            m_title.Out();
        }
        ++m_niStep;
        return false;
    case 1:
        if (event ? m_eventTitle.IsOutEnd() : m_title.IsOutEnd()) {
            m_niHoldCounter = m_niEndReason >= kPlay ? 0 : kHoldFrames;
            ++m_niStep;
        }
        return false;
    case 2:
        // The reason is tested again on each call, so one that rises to kPlay in the middle of the
        // hold ends it at once. Otherwise 150 calls count down and the next one moves on.
        if (m_niEndReason < kPlay && m_niHoldCounter > 0) {
            --m_niHoldCounter;
            return false;
        }
        ++m_niStep;
        return false;
    default:
        SetModeState(kStateTitle, -1);
        if (event) {
            m_eventTitle.Go(MenuLayoutTitleBase::kIdle);
        } else {
            m_title.Go(MenuLayoutTitleBase::kIdle);
        }
        return Done();
    }
}

// ---- Rankings ----------------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunTARanking() {
    return RunPanel(kPanelTaRanking, {&MenuLayoutAttract::TaRankingIn, &MenuLayoutAttract::TaRankingWait,
                                      &MenuLayoutAttract::TaRankingOut});
}

bool MenuLayoutAttract::RunStarRanking() {
    return RunPanel(kPanelStarRanking, {&MenuLayoutAttract::StarRankingIn, &MenuLayoutAttract::StarRankingWait,
                                        &MenuLayoutAttract::StarRankingOut});
}

bool MenuLayoutAttract::RunCoinRanking() {
    return RunPanel(kPanelCoinRanking, {&MenuLayoutAttract::CoinRankingIn, &MenuLayoutAttract::CoinRankingWait,
                                        &MenuLayoutAttract::CoinRankingOut});
}

// Shared in step for the ranking panels; the caller names the panel and the mode state that goes
// with it. The contents are created and loaded before the state is set, and the in movie waits
// until the sync is over.
bool MenuLayoutAttract::RankingIn(MenuLayoutRankingBase& panel, int state) {
    m_niEndReason = kRunning;
    // The time attack panel is recognised by its address, as it alone has courses and blinks the
    // versus lamp.
    const bool timeAttack = &panel == &m_taRanking;
    switch (m_niStep) {
    case 0:
        m_niRankingLeaving = 0;
        m_timer.Start(kRankingSeconds);
        panel.Reset();
        if (timeAttack) {
            // The attract loads the first course's ranking before each showing, so the page starts there too.
            m_taRanking.SetCourse(0);
            LedManager::SetVsLampBlink(true);
        }
        // The text is set after Reset and, for time attack, after SetCourse(0), so that it is made
        // for the course that will be shown first.
        panel.SetRankingText();
        panel.Go(attract::kModeCreate);
        ++m_niStep;
        return false;
    case 1:
        if (panel.IsLoadWaitEnd()) {
            ++m_niStep;
        }
        return false;
    case 2:
        SetModeState(state, 5);
        ++m_niStep;
        return false;
    case 3:
        if (!IsSyncWaiting()) {
            ++m_niStep;
        }
        return false;
    case 4:
        panel.In();
        ++m_niStep;
        return false;
    case 5:
        if (panel.IsInEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        panel.Go(attract::kModeDisp);
        return Done();
    }
}

// Time attack restarts the full time whenever its page changes, so each page gets 13 seconds. The
// other rankings do not extend their time and show the remaining count on the cover instead, if
// there is one.
bool MenuLayoutAttract::RankingWait(MenuLayoutRankingBase& panel) {
    if (&panel == &m_taRanking) {
        if (m_taRanking.IsPageChanged()) {
            // The flag is cleared as it is taken. Left set, it would restart the timer on every
            // call and the panel would never run out of time.
            m_taRanking.ClearPageChanged();
            m_timer.Start(kRankingSeconds);
        }
    } else if (m_pCommon != nullptr && m_pCommon->cover != nullptr) {
        m_pCommon->cover->SetTimeCountdown(m_timer.GetCount());
    }
    m_timer.Update();
    if (!m_timer.IsTimeUp()) {
        return false;
    }
    m_niEndReason = kEnded;
    return Done();
}

bool MenuLayoutAttract::RankingOut(MenuLayoutRankingBase& panel, int state) {
    switch (m_niStep) {
    case 0:
        // Out is held back until the load has ended, so the panel is never told to leave or be
        // removed while its contents are still arriving.
        if (panel.IsLoadWaitEnd()) {
            ++m_niStep;
        }
        return false;
    case 1:
        if (&panel == &m_taRanking) {
            // Counterpart of the blink started in RankingIn. It must stay on the path of every
            // time attack exit, or the lamp would go on blinking after the panel.
            LedManager::SetVsLampBlink(false);
        }
        panel.Out();
        ++m_niStep;
        return false;
    case 2:
        if (panel.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    case 3:
        // Set just before the contents are removed and cleared again at the start of the next
        // RankingIn.
        m_niRankingLeaving = 1;
        panel.Go(attract::kModeRemove);
        ++m_niStep;
        return false;
    case 4:
        if (panel.IsReleaseEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        SetModeState(state, -1);
        panel.Go(attract::kModeIdle);
        return Done();
    }
}

// ---- Shop crown --------------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunShopCrown() {
    return RunPanel(kPanelShopCrown, {&MenuLayoutAttract::ShopCrownIn, &MenuLayoutAttract::ShopCrownWait,
                                      &MenuLayoutAttract::ShopCrownOut});
}

// Shows one crown per run, the one at m_niCrownCounter. ShopCrownWait answers kAgain while more
// follow, so the same panel runs once for each crown.
bool MenuLayoutAttract::ShopCrownIn() {
    m_niEndReason = kRunning;
    switch (m_niStep) {
    case 0:
        // The crown information is refreshed only at the start of a round. Refreshing it halfway
        // could change the list under the counter.
        if (m_niCrownCounter == 0) {
            MenuAttractInfo::UpdateCrownInfo();
        }
        // The timer has to start before SetCrown, which is given its count.
        m_timer.Start(MenuAttractInfo::GetCrownCount() == 1 ? kOneCrownSeconds : kCrownSeconds);
        m_shopCrown.Reset();
        m_shopCrown.SetCrown(m_niCrownCounter, m_timer.GetCount());
        m_shopCrown.Go(attract::kModeCreate);
        ++m_niCrownCounter;
        ++m_niStep;
        return false;
    case 1:
        if (m_shopCrown.IsCreateEnd()) {
            SetModeState(kStateCrownSync, 3);
            ++m_niStep;
        }
        return false;
    case 2:
        if (!IsSyncWaiting()) {
            SetModeState(kStateCrown, -1);
            m_shopCrown.In();
            ++m_niStep;
        }
        return false;
    case 3:
        if (m_shopCrown.IsInEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        m_shopCrown.Go(attract::kModeDisp);
        return Done();
    }
}

// Here the panel itself decides when the crown is over, and the timer is only kept running.
// IsEndLast is tested before IsEndNext; it resets the counter, so the next round starts with the
// first crown and fresh information.
bool MenuLayoutAttract::ShopCrownWait() {
    m_timer.Update();
    if (m_shopCrown.IsEndLast()) {
        m_niCrownCounter = 0;
        m_niEndReason = kEnded;
        return Done();
    }
    if (m_shopCrown.IsEndNext()) {
        m_niEndReason = kAgain;
        return Done();
    }
    return false;
}

bool MenuLayoutAttract::ShopCrownOut() {
    switch (m_niStep) {
    case 0:
        if (m_shopCrown.IsCreateEnd()) {
            // An end reason below kEnded sets kStateTeam already here, before the out movie.
            // Reasons from kEnded up set kStateCrown in the last step instead.
            if (m_niEndReason < kEnded) {
                SetModeState(kStateTeam, 3);
            }
            ++m_niStep;
        }
        return false;
    case 1:
        m_shopCrown.Out();
        ++m_niStep;
        return false;
    case 2:
        if (m_shopCrown.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    case 3:
        m_shopCrown.Go(attract::kModeRemove);
        ++m_niStep;
        return false;
    case 4:
        if (m_shopCrown.IsRemoveEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        if (m_niEndReason >= kEnded) {
            SetModeState(kStateCrown, -1);
        }
        m_shopCrown.Go(attract::kModeIdle);
        return Done();
    }
}

// ---- Welcome and coin boast --------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunWelcomeIntrusion() {
    return RunPanel(kPanelWelcome,
                    {&MenuLayoutAttract::WelcomeIn, &MenuLayoutAttract::PlayersWait, &MenuLayoutAttract::WelcomeOut});
}

bool MenuLayoutAttract::RunCoinBoast() {
    return RunPanel(kPanelCoinBoast, {&MenuLayoutAttract::CoinBoastIn, &MenuLayoutAttract::PlayersWait,
                                      &MenuLayoutAttract::CoinBoastOut});
}

// Shared in step of the welcome and coin boast panels. Data files and movies load first, then the
// panel's texts and cars are made, then the background is built, and only when all of it is ready
// do the panel and the overlays come in together.
bool MenuLayoutAttract::PlayersIn(MenuLayoutPlayersBase& panel, MenuLayoutPlayersBGBase& background) {
    m_niEndReason = kRunning;
    switch (m_niStep) {
    case 0:
        panel.Create();
        background.Create();
        m_niIntrusionBuilt = 1;
        ++m_niStep;
        return false;
    case 1:
        if (!panel.IsLoading() && !background.IsLoading()) {
            ++m_niStep;
        }
        return false;
    case 2:
        m_timer.Start(kPlayersSeconds);
        // Reset must come before Build, because Build leaves out the fields for which a player has
        // no data and relies on them being blank.
        panel.Reset();
        panel.Build();
        panel.Go(attract::kModeCreate);
        ++m_niStep;
        return false;
    case 3:
        if (panel.IsCreateEnd()) {
            ++m_niStep;
        }
        return false;
    case 4:
        // IsBuildEnd is more than a question: each call carries the background one step further,
        // so it has to be polled until it returns true.
        if (background.IsBuildEnd()) {
            ++m_niStep;
        }
        return false;
    case 5:
        // Started a second time so that the time spent creating cars and building the background
        // does not shorten the showing.
        m_timer.Start(kPlayersSeconds);
        panel.In();
        OverlaysIn();
        ++m_niStep;
        return false;
    case 6:
        if (panel.IsInEnd() && IsOverlaysInEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        panel.Go(attract::kModeDisp);
        return Done();
    }
}

bool MenuLayoutAttract::PlayersWait() {
    m_timer.Update();
    if (!m_timer.IsTimeUp()) {
        return false;
    }
    m_niEndReason = kEnded;
    return Done();
}

// Undoes PlayersIn in reverse and can follow it from any stage, since it first waits for loading
// and car creation to finish. The background is hidden after the out movie, the cars go next, and
// the movies and textures are given back last.
bool MenuLayoutAttract::PlayersOut(MenuLayoutPlayersBase& panel, MenuLayoutPlayersBGBase& background) {
    switch (m_niStep) {
    case 0:
        if (!panel.IsLoading() && !background.IsLoading()) {
            ++m_niStep;
        }
        return false;
    case 1:
        // This call also does the work of finishing the cars when they are still being created. If
        // creation never began, it returns true and the panel goes straight on to leave.
        if (panel.IsCreateEnd()) {
            ++m_niStep;
        }
        return false;
    case 2:
        panel.Out();
        ++m_niStep;
        return false;
    case 3:
        if (panel.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    case 4:
        if (background.Hide()) {
            ++m_niStep;
        }
        return false;
    case 5:
        panel.Go(attract::kModeRemove);
        ++m_niStep;
        return false;
    case 6:
        if (panel.IsRemoveEnd()) {
            ++m_niStep;
        }
        return false;
    case 7:
        panel.Remove();
        background.CallRelease();
        ++m_niStep;
        return false;
    case 8: {
        // Both are asked before the test. IsRemoving also clears its object's created flag, and a
        // joined condition could skip the second call.
        const bool panelRemoving = panel.IsRemoving();
        const bool backgroundRemoving = background.IsRemoving();
        if (!panelRemoving && !backgroundRemoving) {
            ++m_niStep;
        }
        return false;
    }
    default:
        m_niIntrusionBuilt = 0;
        return Done();
    }
}

// ---- Logo --------------------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunLogo() {
    m_credit.SetDisp(false);
    m_niPanel = kPanelLogo;
    const bool interrupted = CheckInterrupt();
    switch (m_niPhase) {
    case kPhaseIn:
        // An interrupt matters only while the logo is coming in. The step is zeroed by hand
        // because LogoIn did not reach its own end, and the wait phase must start from a clean
        // step.
        if (interrupted) {
            m_niStep = 0;
            m_niPhase = kPhaseWait;
            return false;
        }
        if (LogoIn()) {
            m_niPhase = kPhaseWait;
        }
        return false;
    case kPhaseWait:
        if (LogoEnd()) {
            m_niPhase = kPhaseOut;
        }
        return false;
    default:
        // The logo does not give way while an error message is displayed. Phase and step are put
        // back only after that, ready for the next run.
        if (IsErrorMessageDisp()) {
            return false;
        }
        m_niPhase = kPhaseIn;
        m_niStep = 0;
        return true;
    }
}

// Holds for kHoldFrames calls, takes the overlays out, and waits for the sync before the logo
// movie starts. The overlays must be gone first, as the sync state is set only once they are out.
bool MenuLayoutAttract::LogoIn() {
    m_niEndReason = kRunning;
    switch (m_niStep) {
    case 0:
        ResetErrorMessageForceDisp();
        m_niHoldCounter = kHoldFrames;
        ++m_niStep;
        return false;
    case 1:
        if (m_niHoldCounter > 0) {
            --m_niHoldCounter;
        } else {
            ++m_niStep;
        }
        return false;
    case 2:
        OverlaysOut();
        ++m_niStep;
        return false;
    case 3:
        if (IsOverlaysOutEnd()) {
            SetModeState(kStateLogoSync, 5);
            ++m_niStep;
        }
        return false;
    case 4:
        if (!IsSyncWaiting()) {
            SetModeState(kStateLogo, -1);
            m_timer.Start(0);
            m_logo.ResetInOut();
            ++m_niStep;
        }
        return false;
    case 5:
        m_logo.In();
        ++m_niStep;
        return false;
    case 6:
        if (m_logo.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        return Done();
    }
}

bool MenuLayoutAttract::LogoEnd() {
    m_timer.Update();
    SetModeState(kStatePromotion, -1);
    m_niEndReason = kEnded;
    return Done();
}

// ---- Team list ---------------------------------------------------------------------------------------------------

bool MenuLayoutAttract::RunTeamList() {
    return RunPanel(kPanelTeamList, {&MenuLayoutAttract::TeamListIn, &MenuLayoutAttract::TeamListWait,
                                     &MenuLayoutAttract::TeamListOut});
}

// Shows one page per run, like the shop crown with its counter. The timer starts first because
// Build takes its count along with the page number, and the counter then already points to the
// next page.
bool MenuLayoutAttract::TeamListIn() {
    m_niEndReason = kRunning;
    switch (m_niStep) {
    case 0:
        m_timer.Start(kTeamSeconds);
        m_teamList.Reset();
        m_teamList.Build(m_niTeamPageCounter, m_timer.GetCount());
        ++m_niTeamPageCounter;
        ++m_niStep;
        return false;
    case 1:
        m_teamList.Go(attract::kModeCreate);
        ++m_niStep;
        return false;
    case 2:
        if (m_teamList.IsCreateEnd()) {
            SetModeState(kStateTeamSync, 7);
            ++m_niStep;
        }
        return false;
    case 3:
        if (!IsSyncWaiting()) {
            SetModeState(kStateTeam, -1);
            m_teamList.In();
            ++m_niStep;
        }
        return false;
    case 4:
        if (m_teamList.IsInEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        m_teamList.Go(attract::kModeDisp);
        return Done();
    }
}

bool MenuLayoutAttract::TeamListWait() {
    m_timer.Update();
    if (m_pCommon != nullptr && m_pCommon->cover != nullptr) {
        m_pCommon->cover->SetTimeCountdown(m_timer.GetCount());
    }
    // The last page resets the page counter so that the next round begins at page 0. A page that
    // is not the last ends with kAgain and leaves the counter as it is.
    if (m_teamList.IsEndLast()) {
        m_niTeamPageCounter = 0;
        m_niEndReason = kEnded;
        return Done();
    }
    if (m_teamList.IsEndNext()) {
        m_niEndReason = kAgain;
        return Done();
    }
    return false;
}

bool MenuLayoutAttract::TeamListOut() {
    switch (m_niStep) {
    case 0:
        if (m_teamList.IsCreateEnd()) {
            // With a reason below kEnded, kStateTitle is set before the page leaves. From kEnded
            // up, kStateTeam is set in the last step.
            if (m_niEndReason < kEnded) {
                SetModeState(kStateTitle, 7);
            }
            ++m_niStep;
        }
        return false;
    case 1:
        m_teamList.Out();
        ++m_niStep;
        return false;
    case 2:
        if (m_teamList.IsOutEnd()) {
            ++m_niStep;
        }
        return false;
    case 3:
        m_teamList.Go(attract::kModeRemove);
        ++m_niStep;
        return false;
    case 4:
        if (m_teamList.IsRemoveEnd()) {
            ++m_niStep;
        }
        return false;
    default:
        if (m_niEndReason >= kEnded) {
            SetModeState(kStateTeam, -1);
        }
        m_teamList.Go(attract::kModeIdle);
        return Done();
    }
}
