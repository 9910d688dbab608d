/*
 * Drives the screens between picking a story and starting its race, each as an in, main and out
 * phase that the owner calls frame by frame until the answer is true. The phase groups share
 * m_niPhase and m_niSubState, so one must finish before the next begins. The outcome stays in
 * m_niResult for the owner to read. The chosen story reaches the episode select through the cursor
 * of m_storySel, and the chosen episode goes to MenuStoryInfo. These two selects share one
 * countdown, while the time select starts its own.
 */
#include "APP/Layout/Menu/MenuStoryModeStart.h"

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/Layout/Script/LayoutScript.h"

namespace {

using Mode::GameInfo;
using Info = MenuStoryInfo;

constexpr int kStoryKeySet = 1;
constexpr int kBackKeySet = 3;
constexpr int kTimeKeySet = 2;
constexpr int kStoryHeader = 2;
constexpr int kTimeHeader = 0;
constexpr int kTimeOfDaySelects = 3;  ///< Divisions cleared before the time of day may be chosen.

void Go(auto& screen, StorySelectStep step) {
    screen.Go(static_cast<int>(step));
}

}  // namespace

// The draw callbacks hold this, so the object must stay at its address until the destructor has
// taken them out. They carry one common mark, which is how a single Unregist call finds the lot.
MenuStoryModeStart::MenuStoryModeStart() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddPart(m_timeSel);
    AddPart(m_carSetting);
    AddPart(m_course);
    AddPart(m_episodeSel);
    AddPart(m_storySel);
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    const auto regist = [&](std::function<void()> draw, int layer) {
        layers.Regist(std::move(draw), layer, menu::kMarkStoryStart);
    };
    regist([this] { m_carSetting.Draw(); }, menu::kLayerScreen);
    regist([this] { m_course.Draw(); }, menu::kLayerMap);
    regist([this] { m_episodeSel.Draw(); }, menu::kLayerScreen);
    regist([this] { m_storySel.Draw(); }, menu::kLayerScreen);
    regist([this] { m_timeSel.Draw(); }, menu::kLayerScreen);
}

MenuStoryModeStart::~MenuStoryModeStart() {
    LayoutLayerMgr::GetInstance().Unregist(menu::kMarkStoryStart);
}

bool MenuStoryModeStart::IsLoading() {
    // The earlier result stands on the right of each ||, so every part is asked on every call,
    // even when one has already answered that it is loading. Turning the operands round would skip
    // the later parts.
    bool loading = m_carSetting.IsLoading();
    loading = m_course.IsLoading() || loading;
    loading = m_timeSel.IsLoading() || loading;
    loading = m_episodeSel.IsLoading() || loading;
    return m_storySel.IsLoading() || loading;
}

// m_niCountdownValue mirrors the timer and also gates it: -1 means that no countdown has begun and
// 0 that it has run out, and in both cases the timer is left alone.
void MenuStoryModeStart::OnUpdate() {
    if (m_niCountdownValue > 0) {
        m_countdown.Update();
        m_niCountdownValue = m_countdown.GetCount();
    }
}

// ---- The common parts ---------------------------------------------------------------------------------------------

void MenuStoryModeStart::Mode_WaitCommon() {
    if (m_pCommon == nullptr) {
        m_niCommonReady = 1;
        return;
    }
    const auto startBackground = [&] {
        if (m_pBackgroundShown != nullptr && *m_pBackgroundShown) {
            return;
        }
        if (MenuLayoutBG* background = m_pCommon->background) {
            background->SetDisp(true);
            background->In();
        }
        if (m_pBackgroundShown != nullptr) {
            *m_pBackgroundShown = true;
        }
    };
    if (m_pCommon->background != nullptr && m_pCommon->background->IsLoading()) {
        return;
    }
    // Started before the remaining parts are checked, so the background can already come in while
    // they are still loading.
    startBackground();
    const auto loading = [](auto* part) { return part != nullptr && part->IsLoading(); };
    if (loading(m_pCommon->cover) || loading(m_pCommon->credit) || loading(m_pCommon->fader1) ||
        loading(m_pCommon->fader2) || loading(m_pCommon->vsStart)) {
        return;
    }
    m_niCommonReady = 1;
}

void MenuStoryModeStart::SetUpCover(int header, int keySet, int title) {
    MenuLayoutCover* cover = Cover();
    if (cover == nullptr) {
        return;
    }
    const int color = menu::GetGameModeColor();
    if (!cover->IsHeaderLock()) {
        cover->SetHeaderType(header);
    }
    cover->SetFooterKey(keySet, color);
    cover->SetTitle(title);
    cover->SetHeaderColor(color);
}

void MenuStoryModeStart::ShowCountdown(int count) {
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(count);
    }
}

// ---- The story select ---------------------------------------------------------------------------------------------

bool MenuStoryModeStart::Mode_B06102() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeStart::Mode_B06102_In,
                               &MenuStoryModeStart::Mode_B06102_Main, &MenuStoryModeStart::Mode_B06102_Out);
}

bool MenuStoryModeStart::Mode_B06102_In() {
    m_niResult = kResultNone;
    const auto prepare = [this] {
        m_storySel.Reset();
        m_storySel.SetUp(Info::GetDivision());
    };
    const auto bring = [this] {
        // Only a countdown that has not begun gets the full 20. Coming back from the episode
        // select with 12 left resumes at 12.
        if (m_niCountdownValue < 0) {
            m_niCountdownValue = kStoryCountdown;
        }
        m_countdown.Start(m_niCountdownValue);
        SetUpCover(kStoryHeader, kStoryKeySet, kStoryTitle);
        ShowCountdown(m_countdown.GetCount());
        menu::BringWithCover(Cover(), m_storySel);
    };
    return menu::RunIn(
        m_niSubState, prepare, bring, [this] { return menu::IsInWithCover(Cover(), m_storySel); },
        [this] { Go(m_storySel, StorySelectStep::kInput); });
}

bool MenuStoryModeStart::Mode_B06102_Main() {
    ShowCountdown(m_niCountdownValue);
    // The player's own decision is looked at first, so it wins when it falls in the frame in which
    // the time runs out.
    if (m_storySel.IsEnd()) {
        m_niResult = kResultDecided;
        return true;
    }
    if (!m_countdown.IsTimeUp()) {
        return false;
    }
    m_niResult = kResultTimeUp;
    m_storySel.GetMovie().PlaySEDecide();
    // On time-up the choice is made for the player: the current story and its first playable
    // episode. The current story can equal kStoriesPerDivision, one past the last index, and then
    // story 0 is taken.
    int story = Info::GetCurrentStory();
    if (story == Info::kStoriesPerDivision) {
        story = 0;
    }
    const int episode = Info::GetFirstPlayableEpisode(story);
    // The cursor has to follow the automatic choice, because the episode select reads its story
    // from GetCursor.
    m_storySel.SetCursor(story);
    m_storySel.ShowStory(story);
    Go(m_storySel, StorySelectStep::kEnd);
    Info::SetEpisode(story, episode);
    return true;
}

bool MenuStoryModeStart::Mode_B06102_Out() {
    return menu::RunOut(
        m_niSubState, [this] { menu::LeaveWithCover(Cover(), m_storySel); },
        [this] { return menu::IsOutWithCover(Cover(), m_storySel); },
        [this] { Go(m_storySel, StorySelectStep::kIdle); });
}

// ---- The episode select -------------------------------------------------------------------------------------------

bool MenuStoryModeStart::Mode_B06103() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeStart::Mode_B06103_In,
                               &MenuStoryModeStart::Mode_B06103_Main, &MenuStoryModeStart::Mode_B06103_Out);
}

bool MenuStoryModeStart::Mode_B06103_In() {
    m_niResult = kResultNone;
    const auto prepare = [this] {
        const int story = m_storySel.GetCursor();
        m_episodeSel.Reset();
        // Builds from the first episode's index over all divisions: cursor 2 in division 1 gives 2
        // * kEpisodesPerStory + kEpisodesPerDivision.
        m_episodeSel.Build(story * Info::kEpisodesPerStory + Info::GetDivision() * Mode::kEpisodesPerDivision);
    };
    const auto bring = [this] {
        // Takes over whatever time the story select left. At 0 the footer gets the key set without
        // back, matching the refusal set below.
        m_countdown.Start(m_niCountdownValue);
        const bool timeLeft = m_niCountdownValue > 0;
        SetUpCover(kStoryHeader, timeLeft ? kBackKeySet : kStoryKeySet, kEpisodeTitle);
        ShowCountdown(m_countdown.GetCount());
        // Going back restarts nothing, so without time left there is nothing to go back for.
        m_episodeSel.SetBackRefused(!timeLeft);
        menu::BringWithCover(Cover(), m_episodeSel);
    };
    return menu::RunIn(
        m_niSubState, prepare, bring, [this] { return menu::IsInWithCover(Cover(), m_episodeSel); },
        [this] { Go(m_episodeSel, StorySelectStep::kInput); });
}

bool MenuStoryModeStart::Mode_B06103_Main() {
    ShowCountdown(m_niCountdownValue);
    const int story = m_storySel.GetCursor();
    if (m_episodeSel.IsEnd()) {
        if (m_episodeSel.IsBack()) {
            m_niResult = kResultBack;
        } else {
            m_niResult = kResultDecided;
            Info::SetEpisode(story, m_episodeSel.GetCursor());
        }
        return true;
    }
    if (!m_countdown.IsTimeUp()) {
        return false;
    }
    m_niResult = kResultTimeUp;
    m_episodeSel.GetMovie().PlaySEDecide();
    const int episode = Info::GetFirstPlayableEpisode(story);
    // SetEpisode runs first, being an argument, so the choice is already stored when the animation
    // starts; its return value goes on to SelAnimation.
    m_episodeSel.SelAnimation(episode, Info::SetEpisode(story, episode));
    Go(m_episodeSel, StorySelectStep::kEnd);
    return true;
}

// Has a stage that the other out phases lack, the wait for the wipe: 0 sends the screen out, 1
// waits for it and chooses whether to wipe, 2 waits for the wipe, and 3 idles the screen and
// resets the sub-state.
bool MenuStoryModeStart::Mode_B06103_Out() {
    switch (m_niSubState) {
    case 0:
        menu::LeaveWithCover(Cover(), m_episodeSel);
        m_niSubState = 1;
        return false;
    case 1: {
        if (!menu::IsOutWithCover(Cover(), m_episodeSel)) {
            return false;
        }
        // The wipe leads into the race; the car settings and the time select bring their own screens.
        const GameInfo& game = GameInfo::GetInstance();
        const bool timeSelectFollows = game.GetUserData().story.ClearDivCount >= kTimeOfDaySelects;
        MenuLayoutFader* fader = m_pCommon != nullptr ? m_pCommon->fader1 : nullptr;
        // m_niResult still holds the main phase's outcome here. A decided episode with
        // ClearDivCount 2, tuning within 20 steps and a fader gets the wipe; with ClearDivCount 3
        // the time select follows, so sub-state 2 is passed over.
        if (game.GetUserData().tuning.IsTotalOver20() || m_niResult == kResultBack || timeSelectFollows ||
            fader == nullptr) {
            m_niSubState = 3;
        } else {
            fader->GetMovie().SetDrawEnable(true);
            fader->SetWipe(MenuLayoutFader::kWipeIn);
            m_niSubState = 2;
        }
        return false;
    }
    case 2:
        // The fader is used without a test because sub-state 2 is entered only when there was one.
        // The common parts must therefore stay in place until the wipe ends.
        if (m_pCommon->fader1->IsWipeEnd()) {
            m_niSubState = 3;
        }
        return false;
    default:
        Go(m_episodeSel, StorySelectStep::kIdle);
        m_niSubState = 0;
        return true;
    }
}

// ---- The time of day and the music --------------------------------------------------------------------------------

bool MenuStoryModeStart::Mode_B02101() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeStart::Mode_B02101_In,
                               &MenuStoryModeStart::Mode_B02101_Main, &MenuStoryModeStart::Mode_B02101_Out);
}

bool MenuStoryModeStart::Mode_B02101_In() {
    m_niResult = kResultNone;
    const auto prepare = [this] {
        m_timeSel.Reset();
        m_timeSel.Build();
    };
    const auto bring = [this] {
        // Set without looking at what is left, so time used up in the earlier selects costs
        // nothing here. The positive value also lets OnUpdate run the timer again after a 0.
        m_niCountdownValue = kTimeCountdown;
        m_countdown.Start(m_niCountdownValue);
        SetUpCover(kTimeHeader, kTimeKeySet, kTimeTitle);
        SetStrMenuLayoutText(0, "");
        ShowCountdown(m_countdown.GetCount());
        // Switched off again in Mode_B02101_Out, so leaving the group halfway would skip that.
        LedManager::SetViewLampBlink(true);
        menu::BringWithCover(Cover(), m_timeSel);
    };
    return menu::RunIn(
        m_niSubState, prepare, bring, [this] { return menu::IsInWithCover(Cover(), m_timeSel); },
        [this] { Go(m_timeSel, StorySelectStep::kInput); });
}

bool MenuStoryModeStart::Mode_B02101_Main() {
    ShowCountdown(m_countdown.GetCount());
    if (m_timeSel.IsEnd()) {
        m_niResult = kResultDecided;
        return true;
    }
    if (!m_countdown.IsTimeUp()) {
        return false;
    }
    m_niResult = kResultTimeUp;
    m_timeSel.GetSelector().PlaySEDecide();
    Go(m_timeSel, StorySelectStep::kEnd);
    return true;
}

bool MenuStoryModeStart::Mode_B02101_Out() {
    const auto leave = [this] {
        LedManager::SetViewLampBlink(false);
        menu::LeaveWithCover(Cover(), m_timeSel);
    };
    return menu::RunOut(
        m_niSubState, leave, [this] { return menu::IsOutWithCover(Cover(), m_timeSel); },
        [this] { Go(m_timeSel, StorySelectStep::kIdle); });
}

// ---- The car settings and the race ----------------------------------------------------------------------------------

bool MenuStoryModeStart::Mode_SettingScript(LayoutScript* script) {
    // Works on m_niPhase directly, without sub-states: the script is loaded once and then polled,
    // and the phase returns to kPhaseIn for the next group. Even a null script takes three calls
    // to answer true, one for each phase.
    switch (m_niPhase) {
    case menu::kPhaseIn:
        if (script != nullptr) {
            script->LoadScript("setting");
        }
        m_niPhase = menu::kPhaseMain;
        return false;
    case menu::kPhaseMain:
        if (script == nullptr || script->IsEnd()) {
            m_niPhase = menu::kPhaseOut;
        }
        return false;
    default:
        m_niPhase = menu::kPhaseIn;
        return true;
    }
}

void MenuStoryModeStart::ApplyStoryConfig() {
    Info::ApplyStoryConfig();
}
