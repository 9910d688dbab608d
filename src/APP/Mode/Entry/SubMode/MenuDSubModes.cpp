/*
 * Steps the menu screens before a time attack, before a story race and after one, as three state
 * machines whose ctrl moves at most one state per call. A constructor fetches its flow from
 * SubModeLinks and makes the common menu forget its background; init then starts the flow. The
 * flow's step results pick the next state, together with the story progress and tuning total held
 * in GameInfo. The two story modes also open MenuStoryInfo in init and close it in term, so the
 * two calls belong together.
 */
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Hud/Console/StoryConsole.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Shader/Shader.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Input/Input.h"

namespace Mode {

namespace {

// The && stops before the pad state is looked at when qoInputGetState fails, as the state is then
// not filled in. One button has to be held and the other newly pressed in the same frame.
bool IsDeveloperSkip() {
    qoInputPadState pad;
    return qoInputGetState(0, &pad) && (pad.held & MenuDTimeAttack::kSkipHeld) != 0 &&
           (pad.pressed & MenuDTimeAttack::kSkipPressed) != 0;
}

void ReadPad() {
    qoInputPadState pad;
    qoInputGetState(0, &pad);
}

// Running out of time moves a story screen on just as a decision does. Going back or having no
// result does not count, so a state that waits on this stays where it is.
bool IsDecidedOrTimeUp(int result) {
    return result == kFlowDecided || result == kFlowTimeUp;
}

int GetTuningTotal() {
    return GameInfo::GetInstance().GetUserData().tuning.GetTotal();
}

void PlayBgm(int piece, int fade) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playBGM(piece, fade);
    }
}

void StopBgm(int fade) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopBGM(fade);
    }
}

/// An event of the story race may have silenced the game: the menu after it gives the volume back.
void RestoreGameVolume() {
    SoundManager* sound = SoundManager::GetInstance();
    // Zero is a kept volume too and is restored; a negative one means that there is nothing to
    // give back.
    if (const int volume = StoryConsole::GetKeptGameVolume(); sound != nullptr && volume >= 0) {
        sound->SetVolumeGame(volume);
    }
}

/// Each sub-mode brings the common background in once of its own, whatever came before it.
void TakeCommonMenu(ScriptCommonMenu* commonMenu) {
    // A null menu is accepted and logged, which is why the calls on the menu further down test for
    // null again.
    if (commonMenu != nullptr) {
        commonMenu->ForgetBackground();
    } else {
        Sys::Printf(Sys::kLogInfo, "Warning:common menu no initialize\n");
    }
}

}  // namespace

SubModeLinks& SubModeLinks::Get() {
    // Built on the first call, so the creators can be installed whatever the order of static
    // initialisation. They must be in place before a sub-mode is constructed, since calling an
    // empty std::function throws.
    static SubModeLinks links;
    return links;
}

// ---- Time attack
// ------------------------------------------------------------------------------------------------------

MenuDTimeAttack::MenuDTimeAttack(ScriptCommonMenu* commonMenu, LayoutScript* subScript, MenuNetUtil* net)
    : m_pCommonMenu(commonMenu), m_pSubScript(subScript), m_pNet(net) {
    m_pFlow = SubModeLinks::Get().createTimeAttack();
    TakeCommonMenu(m_pCommonMenu);
}

MenuDTimeAttack::~MenuDTimeAttack() = default;

void MenuDTimeAttack::init() {
    m_pFlow->Start(m_pCommonMenu, m_pNet, m_pSubScript);
    m_niState = kBringUp;
}

bool MenuDTimeAttack::wait() {
    return !Sys::Shader::IsLoading();
}

ModeId MenuDTimeAttack::ctrl() {
    // Tested ahead of the states, so the skip also works while the flow is loading; IsEnd then
    // stays false until that load is over.
    if (IsDeveloperSkip()) {
        return kSubModeFinished;
    }
    switch (m_niState) {
    case kBringUp:
        m_pFlow->Update();
        if (m_pFlow->IsLoading()) {
            break;
        }
        // The background has to be loaded before it is started, and its parts are waited for
        // afterwards. While the parts load the state does not change, so StartBackground is called
        // again on those frames. Without a common menu the flow's own loading is all that counts.
        if (m_pCommonMenu != nullptr) {
            if (m_pCommonMenu->IsBackgroundLoading()) {
                break;
            }
            m_pCommonMenu->StartBackground();
            if (m_pCommonMenu->IsPartsLoading()) {
                break;
            }
        }
        m_niState = kRun;
        break;
    case kRun:
        m_pFlow->Update();
        if (m_pFlow->IsEnd()) {
            // Remove is called once, on the frame that sees the end; the flow is then updated
            // further until it reports the removal done.
            m_pFlow->Remove();
            m_niState = kRemove;
        }
        break;
    case kRemove:
        m_pFlow->Update();
        if (!m_pFlow->IsRemoving()) {
            m_niState = kFinished;
        }
        break;
    default:
        break;
    }
    // Tested after the switch, so the call that sees the removal done also gives the answer.
    return m_niState == kFinished ? kSubModeFinished : kModeNone;
}

bool MenuDTimeAttack::IsEnd() {
    // Tells that loading is over, not that the player has finished the menu.
    return !m_pFlow->IsLoading();
}

// ---- Story start
// -------------------------------------------------------------------------------------------------------

MenuDStoryStart::MenuDStoryStart(ScriptCommonMenu* commonMenu, LayoutScript* subScript)
    : m_pCommonMenu(commonMenu), m_pSubScript(subScript) {
    m_pFlow = SubModeLinks::Get().createStoryStart();
    TakeCommonMenu(m_pCommonMenu);
}

MenuDStoryStart::~MenuDStoryStart() = default;

void MenuDStoryStart::init() {
    MenuStoryInfo::Initialize();
    m_pFlow->Start(m_pCommonMenu);
}

void MenuDStoryStart::term() {
    // Undoes init in the opposite order, the flow before the story info, and then releases the
    // select screens' texture bank.
    m_pFlow->Term();
    MenuStoryInfo::Finalize();
    Sys::Util::SysTextureReleaseBank(menu::kBankSelect);
}

bool MenuDStoryStart::wait() {
    return !Sys::Shader::IsLoading();
}

ModeId MenuDStoryStart::ctrl() {
    ReadPad();
    m_pFlow->Update();
    if (m_pFlow->IsLoading()) {
        return kModeNone;
    }
    const auto step = [&](int screen) { return m_pFlow->StepScreen(screen); };
    switch (m_niState) {
    case kWaitCommon:
        m_pFlow->WaitCommonMenu();
        if (m_pFlow->IsReady()) {
            m_niState = kStory;
        }
        break;
    case kStory:
        // StepScreen has to come first: it runs the screen, and the result is read once the screen
        // is over. If that result is neither a decision nor a time-out, the same screen is stepped
        // again.
        if (step(StoryStartFlow::kStory) && IsDecidedOrTimeUp(m_pFlow->GetStepResult())) {
            m_niState = kEpisode;
        }
        break;
    case kEpisode:
        if (step(StoryStartFlow::kEpisode)) {
            const int result = m_pFlow->GetStepResult();
            if (result == kFlowBack) {
                m_niState = kStory;
            } else if (IsDecidedOrTimeUp(result)) {
                const UserData& user = GameInfo::GetInstance().GetUserData();
                // With ClearDivCount 3 the time of day is offered, and the settings follow
                // whatever the tuning. With 2, a tuning total of 21 goes to the settings and a
                // total of 20 straight to the finish.
                m_niState = user.story.ClearDivCount >= 3 ? kTimeOfDay : GetTuningTotal() > 20 ? kSetting : kFinish;
            }
        }
        break;
    case kTimeOfDay:
        if (step(StoryStartFlow::kTimeOfDay) && IsDecidedOrTimeUp(m_pFlow->GetStepResult())) {
            m_niState = kSetting;
        }
        break;
    case kSetting:
        // Without a second script (in the warning mode) the car settings are passed over.
        if (m_pSubScript == nullptr || m_pFlow->RunSettingScript(*m_pSubScript)) {
            m_niState = kFinish;
        }
        break;
    case kFinish:
        // Runs once; this call still returns kModeNone, and the next one answers that the sub-mode
        // is finished.
        m_pFlow->Finish();
        m_niState = kFinished;
        break;
    case kFinished:
        return kSubModeFinished;
    default:
        Sys::Printf(Sys::kLogErrorD, "Warning:MenuDStoryStart::ctrl() unknown m_mode...\n");
        break;
    }
    return kModeNone;
}

bool MenuDStoryStart::IsEnd() {
    return !m_pFlow->IsLoading();
}

// ---- Story end
// -----------------------------------------------------------------------------------------------------------

MenuDStoryEnd::MenuDStoryEnd(ScriptCommonMenu* commonMenu, LayoutScript* subScript, LayoutScript* flowScript)
    : m_pCommonMenu(commonMenu), m_pSubScript(subScript), m_pFlowScript(flowScript) {
    m_pFlow = SubModeLinks::Get().createStoryEnd();
    TakeCommonMenu(m_pCommonMenu);
}

MenuDStoryEnd::~MenuDStoryEnd() = default;

// With a level to add, a total of 31 shows the tuning screens and 32 does not. Both init and the
// kWaitCommon state ask this, and their answers must agree for the ninth episode to open
// correctly.
bool MenuDStoryEnd::ShowsTuning() const {
    const UserData& user = GameInfo::GetInstance().GetUserData();
    return user.story.mAddTuneUpLV != 0 && GetTuningTotal() < kTuningLimit;
}

void MenuDStoryEnd::init() {
    MenuStoryInfo::Initialize();
    m_pFlow->Start(m_pCommonMenu);
    // The ninth episode's finish plays on its own, without the background, unless tuning comes first. Shown and
    // hidden again in one frame is hidden; the wait for the common menu brings it in again.
    if (GameInfo::GetInstance().GetEpisodeID() == kFadeEpisode && !ShowsTuning()) {
        if (m_pCommonMenu != nullptr) {
            m_pCommonMenu->HideBackground();
        }
        StopBgm(kEpisodeFade);
    } else if (m_pCommonMenu != nullptr) {
        m_pCommonMenu->StartBackground();
    }
}

void MenuDStoryEnd::term() {
    m_pFlow->Term();
    MenuStoryInfo::Finalize();
}

bool MenuDStoryEnd::wait() {
    return !Sys::Shader::IsLoading();
}

// The && keeps an earlier screen's result from being taken for this one's while this one is still
// running.
bool MenuDStoryEnd::Done(int screen) {
    return m_pFlow->StepScreen(screen, m_pSubScript) && IsDecidedOrTimeUp(m_pFlow->GetStepResult());
}

void MenuDStoryEnd::JumpToStoryEnd() {
    if (m_niStoryEnd == 0 || m_pFlowScript == nullptr) {
        return;
    }
    if (const int line = m_pFlowScript->GetLabelLine("lbl_story_end"); line >= 0) {
        m_pFlowScript->m_nowLine = line;
    }
}

ModeId MenuDStoryEnd::ctrl() {
    ReadPad();
    m_pFlow->Update();
    if (m_pFlow->IsLoading()) {
        return kModeNone;
    }
    const GameInfo& game = GameInfo::GetInstance();
    const StoryPlayInfo& story = game.GetUserData().story;
    switch (m_niState) {
    case kWaitCommon:
        m_niStoryEnd = 0;
        m_pFlow->WaitCommonMenu();
        if (!m_pFlow->IsReady()) {
            break;
        }
        // Reached once, since each path below leaves kWaitCommon in the same call.
        RestoreGameVolume();
        // After the ending movie the tuning and finish screens are passed over. The reward music
        // starts on the way to the tuning points or the rewards, but not on the way straight to
        // the episode finish.
        if (game.GetModeIds().previous != kModeEndingMovie) {
            if (ShowsTuning()) {
                m_niState = kTuningPoints;
                PlayBgm(kRewardBgm, kBgmFade);
            } else if (story.StoryWins) {
                // init hides the background for a lost ninth episode too; this second hiding is
                // for a win alone.
                if (game.GetEpisodeID() == kFadeEpisode && m_pCommonMenu != nullptr) {
                    m_pCommonMenu->HideBackground();
                }
                m_niState = kEpisodeFinish;
            } else {
                m_niState = kRewards;
                PlayBgm(kRewardBgm, kBgmFade);
            }
        } else {
            m_niState = kRewards;
            PlayBgm(kRewardBgm, kBgmFade);
        }
        break;
    case kTuningPoints:
        if (Done(StoryEndFlow::kTuningPoints)) {
            m_niState = kTuningEffect;
        }
        break;
    case kTuningEffect:
        if (Done(StoryEndFlow::kTuningEffect)) {
            m_niState = story.StoryWins ? kEpisodeFinish : kRewards;
        }
        break;
    case kEpisodeFinish:
        if (Done(StoryEndFlow::kEpisodeFinish)) {
            // Episode 59 gets no reward screens in this run; the other episodes go on to them.
            m_niState = game.GetEpisodeID() == kLastEpisode ? kStoryEnd : kRewards;
        }
        break;
    case kRewards:
        m_niBgmReward = MenuStoryInfo::GetFinalClearAward();
        m_niMeterReward = MenuStoryInfo::GetNoLossClearAward();
        // A negative value means no such reward, and 0 is a real one. With -1 and 4 the meter
        // screen comes alone, with 0 and 4 the music and then the meter, with -1 and -1 neither.
        m_niState = m_niBgmReward >= 0 ? kMusicReward : m_niMeterReward >= 0 ? kMeterReward : kApply;
        break;
    case kStoryEnd:
        // Makes kApply send the flow script to its story-end label and leave ApplyRewards out.
        m_niStoryEnd = 1;
        m_niState = kApply;
        break;
    case kMusicReward:
        if (Done(StoryEndFlow::kMusicReward)) {
            m_niState = m_niMeterReward >= 0 ? kMeterReward : kApply;
        }
        break;
    case kMeterReward:
        if (Done(StoryEndFlow::kMeterReward)) {
            m_niState = kApply;
        }
        break;
    case kApply:
        JumpToStoryEnd();
        if (m_niStoryEnd == 0) {
            m_pFlow->ApplyRewards();
        }
        m_niState = kFinished;
        return kSubModeFinished;
    case kFinished:
        // A further call sets the script's line again but does not apply the rewards a second
        // time.
        JumpToStoryEnd();
        return kSubModeFinished;
    default:
        Sys::Printf(Sys::kLogErrorD, "Warning:MenuDStoryEnd::ctrl() unknown m_mode...\n");
        break;
    }
    return kModeNone;
}

bool MenuDStoryEnd::IsEnd() {
    return !m_pFlow->IsLoading();
}

}  // namespace Mode
