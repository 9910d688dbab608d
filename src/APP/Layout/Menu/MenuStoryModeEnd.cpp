/*
 * Drives the screens after a story race as state machines that are called again and again until
 * they answer true. Each public group runs an In, a Main and an Out phase through
 * menu::RunPhaseGroup, and the phases step through m_niSubState, mostly one step a call. The
 * groups share m_niPhase, m_niSubState, m_niResult and the countdown, so one group has to finish
 * before the next is called. What is shown and given comes from MenuStoryInfo and the play state,
 * while the cover, wipe and background are borrowed through SetCommonParts and may be absent.
 */
#include "APP/Layout/Menu/MenuStoryModeEnd.h"

#include <cstdio>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

namespace {

using Mode::GameInfo;
using Info = MenuStoryInfo;

constexpr int kTuningHeader = 0;
constexpr int kTuningKeySet = 1;
// Titles of the cover's title list.
constexpr int kSpecialCarTitle = 71;
constexpr int kTuningTitle = 49;
constexpr int kChangingCarTitle = 50;
/// The tuning steps whose next milestone has a title of its own.
struct MilestoneTitle {
    // Compared with Info::GetNextTuneComplete, which gives 20, 30 or 32. There is no row for 32,
    // so that milestone falls through to the general titles.
    int milestone;
    int title;
};
constexpr MilestoneTitle kMilestoneTitles[] = {{20, 47}, {30, 48}};
constexpr int kHelpTextEntry = 0;

// Asked of the play state on each call and not kept, so the phases of the finish event rely on the
// episode staying the same until they are done.
int CurrentEpisode() {
    return GameInfo::GetInstance().GetEpisodeID();
}

bool HasMusic() {
    return (Info::GetEpisodeFinishFlags(CurrentEpisode()) & Mode::StoryEpisodeEntry::kFinishHasMusic) != 0;
}

}  // namespace

// The draw callbacks capture this, so the object must stay at its address while they are
// registered. All three carry the same mark, which lets the destructor take them back with one
// call.
MenuStoryModeEnd::MenuStoryModeEnd() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddPart(m_tuning);
    AddPart(m_effect);
    AddPart(m_item);
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Regist([this] { m_tuning.Draw(); }, menu::kLayerScreen, menu::kMarkStoryEnd);
    layers.Regist([this] { m_effect.Draw(); }, menu::kLayerScreen, menu::kMarkStoryEnd);
    layers.Regist([this] { m_item.Draw(); }, menu::kLayerScreen, menu::kMarkStoryEnd);
}

MenuStoryModeEnd::~MenuStoryModeEnd() {
    // The destructor body runs before the members are destroyed, so the callbacks are withdrawn
    // while the parts they draw still exist.
    LayoutLayerMgr::GetInstance().Unregist(menu::kMarkStoryEnd);
}

std::string MenuStoryModeEnd::FinishScriptName(int episode) {
    char name[32];
    // Episode 7 gives "STORY/event/finish007". The fixed text takes 18 characters, so even the
    // longest int with its sign fits the 32 bytes with the closing zero.
    std::snprintf(name, sizeof name, MenuStoryModeEnd::kFinishScript, episode);
    return name;
}

int MenuStoryModeEnd::TuningTitle(int milestone, bool changingCar, bool specialCar) {
    // The order of the tests is the priority. A special car keeps its title at every milestone;
    // then 20 gives 47 and 30 gives 48, even for a changing car. With 32 no row matches, and the
    // changing car gets 50, other cars 49.
    if (specialCar) {
        return kSpecialCarTitle;
    }
    for (const MilestoneTitle& row : kMilestoneTitles) {
        if (row.milestone == milestone) {
            return row.title;
        }
    }
    return changingCar ? kChangingCarTitle : kTuningTitle;
}

// Polled until IsCommonReady answers true. The background comes first and is brought in as soon as
// it has loaded, so it can be on screen while the other parts are still loading. Without common
// parts there is nothing to wait for and the wait ends at once.
void MenuStoryModeEnd::Mode_WaitCommon() {
    if (m_pCommon == nullptr) {
        m_niCommonReady = 1;
        return;
    }
    if (m_pCommon->background != nullptr && m_pCommon->background->IsLoading()) {
        return;
    }
    // The flag belongs to the caller and outlives this call, so a background that was already
    // brought in is not started a second time.
    if (m_pBackgroundShown == nullptr || !*m_pBackgroundShown) {
        if (MenuLayoutBG* background = m_pCommon->background) {
            background->SetDisp(true);
            background->In();
        }
        if (m_pBackgroundShown != nullptr) {
            *m_pBackgroundShown = true;
        }
    }
    // An absent part counts as loaded, otherwise the wait would never end. The lambda is generic
    // because the parts are of different classes.
    const auto loading = [](auto* part) { return part != nullptr && part->IsLoading(); };
    if (loading(m_pCommon->cover) || loading(m_pCommon->credit) || loading(m_pCommon->fader1) ||
        loading(m_pCommon->fader2) || loading(m_pCommon->vsStart)) {
        return;
    }
    m_niCommonReady = 1;
}

void MenuStoryModeEnd::ShowCountdown() {
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(m_countdown.GetCount());
    }
}

// ---- The tuning choice ------------------------------------------------------------------------------------------

bool MenuStoryModeEnd::Mode_B06108() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeEnd::Mode_B06108_In, &MenuStoryModeEnd::Mode_B06108_Main,
                               &MenuStoryModeEnd::Mode_B06108_Out);
}

bool MenuStoryModeEnd::Mode_B06108_In() {
    // Cleared throughout the In phase, so that GetResult cannot give the answer of the screen
    // before.
    m_niResult = kResultNone;
    const auto prepare = [this] {
        m_tuning.Reset();
        m_tuning.Build();
    };
    const auto bring = [this] {
        m_countdown.Start(kScreenCountdown);
        if (MenuLayoutCover* cover = Cover()) {
            const int color = menu::GetGameModeColor();
            // A locked header keeps its type, but the footer, title and color below are set all
            // the same.
            if (!cover->IsHeaderLock()) {
                cover->SetHeaderType(kTuningHeader);
            }
            cover->SetFooterKey(kTuningKeySet, color);
            cover->SetTitle(TuningTitle(Info::GetNextTuneComplete(), Info::IsChangingCar(), Info::IsSpecialCar()));
            cover->SetHeaderColor(color);
        }
        SetStrMenuLayoutText(kHelpTextEntry, menu::Message(kHelpMessage));
        // Puts the fresh count on the cover before it comes in, so that the count of an earlier
        // screen is not seen.
        ShowCountdown();
        if (MenuLayoutCover* cover = Cover()) {
            cover->SetSubInfo(1, 2);
        }
        menu::BringWithCover(Cover(), m_tuning);
    };
    // The tuning screen is given kInput last, once both it and the cover have come in.
    return menu::RunIn(
        m_niSubState, prepare, bring, [this] { return menu::IsInWithCover(Cover(), m_tuning); },
        [this] { m_tuning.Go(MenuLayoutTuning::kInput); });
}

bool MenuStoryModeEnd::Mode_B06108_Main() {
    m_countdown.Update();
    ShowCountdown();
    // Tested before the time, so a decision made on the very call in which the countdown runs out
    // still counts as decided. Either way kApply is sent once, because the phase ends with it.
    if (m_tuning.IsEnd()) {
        m_tuning.Go(MenuLayoutTuning::kApply);
        m_niResult = kResultDecided;
        return true;
    }
    if (!m_countdown.IsTimeUp()) {
        return false;
    }
    // The step shown when the time ran out is the one taken.
    m_tuning.Go(MenuLayoutTuning::kApply);
    m_niResult = kResultTimeUp;
    // Played from here on the time-up path alone; the decided path above adds no sound.
    m_tuning.GetMovie().PlaySEDecide();
    return true;
}

bool MenuStoryModeEnd::Mode_B06108_Out() {
    return menu::RunOut(
        m_niSubState, [this] { menu::LeaveWithCover(Cover(), m_tuning); },
        [this] { return menu::IsOutWithCover(Cover(), m_tuning); }, [this] { m_tuning.Go(MenuLayoutTuning::kIdle); });
}

// ---- The tuning effect --------------------------------------------------------------------------------------------

bool MenuStoryModeEnd::Mode_B06109() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeEnd::Mode_B06109_In, &MenuStoryModeEnd::Mode_B06109_Main,
                               &MenuStoryModeEnd::Mode_B06109_Out);
}

bool MenuStoryModeEnd::Mode_B06109_In() {
    m_niResult = kResultNone;
    switch (m_niSubState) {
    case kEffectBuild:
        m_effect.Reset();
        m_effect.Build();
        // The car is set up before the screen is brought in, and kEffectCarWait holds the entrance
        // back until it is ready.
        m_effect.Go(MenuLayoutTuningEffect::kCarSetUp);
        m_niSubState = kEffectCarWait;
        return false;
    case kEffectCarWait:
        if (m_effect.IsCarReady()) {
            m_niSubState = kEffectIn;
        }
        return false;
    case kEffectIn:
        m_countdown.Start(kScreenCountdown);
        m_effect.In();
        m_niSubState = kEffectInWait;
        return false;
    case kEffectInWait:
        if (m_effect.IsInEnd()) {
            m_niSubState = kEffectStart;
        }
        return false;
    default:
        m_effect.Go(MenuLayoutTuningEffect::kIdle);
        // The first step of each phase has the value 0, so kEffectBuild here is also
        // kEffectFlashOut, where Main begins. A new first step in one of these enums must keep
        // that value.
        m_niSubState = kEffectBuild;
        return true;
    }
}

bool MenuStoryModeEnd::Mode_B06109_Main() {
    using Effect = MenuLayoutTuningEffect;
    // The countdown is kept running but not tested here: the effect ends when its last stage does,
    // however long that takes.
    m_countdown.Update();
    switch (m_niSubState) {
    case kEffectFlashOut:
        if (m_effect.IsFlashOut()) {
            // The pattern of the whole chain: wait until the running stage reports its end, start
            // the next one, then move the sub-state on. One call makes one move at most, so a new
            // stage is first tested on the call after it was started.
            m_effect.Go(Effect::kCarRebuild);
            m_niSubState = kEffectPartsChange;
        }
        return false;
    case kEffectPartsChange:
        if (m_effect.IsInEnd_PartsChange()) {
            m_effect.Go(Effect::kCarSet);
            m_niSubState = kEffectPowerUp;
        }
        return false;
    case kEffectPowerUp:
        if (m_effect.IsPowerHandlingUp()) {
            m_effect.Go(Effect::kWait);
            m_niSubState = kEffectFinish;
        }
        return false;
    case kEffectFinish:
        if (m_effect.IsTuningFinish()) {
            m_effect.Go(Effect::kCamera);
            m_niSubState = kEffectCamera;
        }
        return false;
    case kEffectCamera:
        if (m_effect.IsCameraEnd()) {
            // The total is given only at 20, 30 or 32. Reaching 20 therefore shows the completion
            // notice, while 21 gives -1 and goes straight to the end.
            if (Info::GetTuneComplete() >= 0) {
                m_effect.Go(Effect::kInComplete);
                m_niSubState = kEffectCompleteIn;
            } else {
                m_niSubState = kEffectEnd;
            }
        }
        return false;
    case kEffectCompleteIn:
        if (m_effect.IsCompleteInEnd()) {
            m_effect.Go(Effect::kOutComplete);
            m_niSubState = kEffectCompleteOut;
        }
        return false;
    case kEffectCompleteOut:
        if (m_effect.IsCompleteOutEnd()) {
            m_niSubState = kEffectEnd;
        }
        return false;
    default:
        m_effect.Go(Effect::kEnd);
        // There is nothing for the player to decide in this screen, so it reports time up as its
        // normal end.
        m_niResult = kResultTimeUp;
        m_niSubState = kEffectFlashOut;
        return true;
    }
}

bool MenuStoryModeEnd::Mode_B06109_Out() {
    switch (m_niSubState) {
    case kEffectOut:
        m_effect.Out();
        m_niSubState = kEffectOutWait;
        return false;
    case kEffectOutWait:
        if (m_effect.IsOutEnd()) {
            m_niSubState = kEffectRelease;
        }
        return false;
    case kEffectRelease:
        // Asked for once the screen has gone out, and then waited for, so the car is not taken
        // away while it can still be seen and the phase does not end with the release under way.
        m_effect.Go(MenuLayoutTuningEffect::kRelease);
        m_niSubState = kEffectReleaseWait;
        return false;
    case kEffectReleaseWait:
        if (m_effect.IsReleased()) {
            m_niSubState = kEffectReleased;
        }
        return false;
    default:
        m_effect.Go(MenuLayoutTuningEffect::kIdle);
        m_niSubState = kEffectOut;
        return true;
    }
}

// ---- The finish event ---------------------------------------------------------------------------------------------

bool MenuStoryModeEnd::Mode_B06110(LayoutScript* script) {
    // Stored anew on each call, before any phase runs, so the phases use the script just passed
    // in. It is not owned and may be null, in which case the event ends without showing anything.
    m_pScript = script;
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeEnd::Mode_B06110_In, &MenuStoryModeEnd::Mode_B06110_Main,
                               &MenuStoryModeEnd::Mode_B06110_Out);
}

void MenuStoryModeEnd::GiveEventVolume(const char* failureLog) {
    SoundManager* sound = SoundManager::GetInstance();
    // A missing sound manager is logged in the same way as a refused volume. The text is used as
    // the format string, so it must take exactly one floating-point value.
    if (sound == nullptr || !sound->SetVolumeEventBGM(m_fEventBgmVolume)) {
        Sys::Printf(Sys::kLogWarning, failureLog, m_fEventBgmVolume);
    }
}

bool MenuStoryModeEnd::Mode_B06110_In() {
    m_niResult = kResultNone;
    switch (m_niSubState) {
    case kEventLoad:
        if (m_pScript != nullptr) {
            m_pScript->LoadScript(FinishScriptName(CurrentEpisode()));
        }
        // Cleared for each event, so that a script played earlier does not make Main and Out act
        // for one that never started.
        m_niEventScript = 0;
        if (HasMusic() && m_pScript != nullptr && m_pScript->GetSelectLayout() != nullptr) {
            // Sets a known level before the movies give their own. The step of -1 is not above 0,
            // so Main takes the volume, 1.0, as it stands and does not fade.
            LayoutFlashDocumentAlpha::SetEventBGMVolume(kEventMusicLevel, kEventMusicHeld);
            m_fEventBgmVolume = kEventMusicLevel;
            GiveEventVolume("MenuStoryModeEnd::Mode_B06110_In(). SetVolumeEventBGM( %f ) falid...\n");
            if (SoundManager* sound = SoundManager::GetInstance()) {
                // Must be read before the event's mode is set, or the mode to go back to would be
                // lost.
                m_niSavedVolumeMode = sound->GetVolumes().mode;
                sound->SetVolumeMode(kEventVolumeMode);
            }
        }
        m_niSubState = kEventWipeIn;
        return false;
    case kEventWipeIn:
        m_countdown.Start(0);
        // A finish script that is missing has ended at once: the event adds nothing.
        if (m_pScript != nullptr && !m_pScript->IsEnd()) {
            // From here on the event counts as started: the wipe is waited for, Main follows the
            // script to its end and Out uncovers the screen. Left at 0, each of them passes
            // straight through.
            m_niEventScript = 1;
            if (MenuLayoutFader* wipe = Wipe()) {
                wipe->GetMovie().SetDrawEnable(true);
                wipe->SetWipe(MenuLayoutFader::kWipeIn);
            }
        }
        m_niSubState = kEventWipeWait;
        return false;
    case kEventWipeWait:
        if (m_niEventScript != 0 && Wipe() != nullptr && !Wipe()->IsWipeEnd()) {
            return false;
        }
        m_niSubState = kEventStarted;
        return false;
    default:
        m_niSubState = kEventLoad;
        return true;
    }
}

bool MenuStoryModeEnd::Mode_B06110_Main() {
    m_countdown.Update();
    SoundManager* sound = SoundManager::GetInstance();
    // The event's volume mode is the sign that In took over the music; in another mode the volume
    // is left alone.
    if (sound != nullptr && sound->GetVolumes().mode == kEventVolumeMode) {
        if (m_pScript != nullptr && m_pScript->GetSelectLayout() != nullptr) {
            // The event's movies steer the music through their music functions.
            const LayoutFlashDocumentAlpha::EventBGM music = LayoutFlashDocumentAlpha::GetEventBGMVolume();
            // A positive step is a fade, taken off on every call: from 1.0, a step of 0.25 gives
            // 0.75 and then 0.5. A step of zero or less sets the movie's volume directly.
            if (music.step > 0.0f) {
                m_fEventBgmVolume -= music.step;
            } else {
                m_fEventBgmVolume = music.volume;
            }
            GiveEventVolume("MenuStoryModeEnd::Mode_B06110_Main(). SetVolumeEventBGM( %f ) falid...\n");
        } else {
            Sys::Printf(Sys::kLogWarning, "MenuStoryModeEnd::Mode_B06110_Main(). pFlash is NULL.\n");
        }
    }
    // Without a started script this is true on the first call, so an episode with no finish event
    // passes without a wait.
    if (m_niEventScript == 0 || m_pScript == nullptr || m_pScript->IsEnd()) {
        m_niResult = kResultTimeUp;
        return true;
    }
    return false;
}

bool MenuStoryModeEnd::Mode_B06110_Out() {
    // Worked out on every call, and it includes the test that the wipe exists, which is why the
    // steps below use Wipe() without testing it again. After the last episode the screen is left
    // covered.
    const bool uncover = m_niEventScript != 0 && CurrentEpisode() != Info::kLastEpisode && Wipe() != nullptr;
    switch (m_niSubState) {
    case kEventUncover:
        if (uncover) {
            Wipe()->GetMovie().SetDrawEnable(true);
            Wipe()->SetWipe(MenuLayoutFader::kWipeOut);
        }
        m_niSubState = kEventMusicBack;
        return false;
    case kEventMusicBack:
        if (uncover && !Wipe()->IsWipeEnd()) {
            return false;
        }
        if (HasMusic()) {
            SoundManager* sound = SoundManager::GetInstance();
            // Only a mode that was saved is put back.
            if (sound != nullptr && m_niSavedVolumeMode >= 0) {
                // The mode goes back before the menu music is started, so that music does not
                // begin under the event's volume mode. After the last episode the mode is still
                // restored, but no menu music is started.
                sound->SetVolumeMode(m_niSavedVolumeMode);
                m_niSavedVolumeMode = -1;
            }
            if (sound != nullptr && CurrentEpisode() != Info::kLastEpisode) {
                sound->playBGM(kMenuBgm, 0);
            }
        }
        m_niSubState = kEventDone;
        return false;
    default:
        m_niSubState = kEventUncover;
        return true;
    }
}

// ---- The awards ---------------------------------------------------------------------------------------------------

int MenuStoryModeEnd::MeterKind() const {
    // An award of 0 and the -1 for none both give the first meter. The kind is asked for again on
    // each call, so the award must not change while the screen is up, or Out would wait for a
    // meter that was never brought in.
    return Info::GetNoLossClearAward() == 1 ? MenuLayoutGetItem::kSecondMeter : MenuLayoutGetItem::kFirstMeter;
}

bool MenuStoryModeEnd::AwardIn(int kind) {
    m_niResult = kResultNone;
    // The lambdas take kind by value, so each call of the phase has to pass the same one for the
    // entrance to be finished by the award that began it.
    return menu::RunIn(
        m_niSubState,
        [this, kind] {
            m_item.Reset();
            m_item.SetItem(kind);
        },
        [this, kind] {
            m_countdown.Start(kScreenCountdown);
            m_item.In(kind);
        },
        [this, kind] { return m_item.IsInEnd(kind); }, [this, kind] { m_item.Go(kind); });
}

// The kind makes no difference here, since deciding and timing out work alike for each award.
bool MenuStoryModeEnd::AwardMain(int /*kind*/) {
    m_countdown.Update();
    if (m_item.IsEnd()) {
        m_niResult = kResultDecided;
    } else if (m_countdown.IsTimeUp()) {
        m_niResult = kResultTimeUp;
    } else {
        return false;
    }
    // Reached by both endings, as the waiting case has already returned; the result is set by
    // then.
    m_item.Go(MenuLayoutGetItem::kEnd);
    return true;
}

bool MenuStoryModeEnd::AwardOut(int kind) {
    return menu::RunOut(
        m_niSubState, [this, kind] { m_item.Out(kind); }, [this, kind] { return m_item.IsOutEnd(kind); },
        [this] { m_item.Go(MenuLayoutGetItem::kIdle); });
}

bool MenuStoryModeEnd::Mode_B06111() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeEnd::Mode_B06111_In, &MenuStoryModeEnd::Mode_B06111_Main,
                               &MenuStoryModeEnd::Mode_B06111_Out);
}

bool MenuStoryModeEnd::Mode_B06111_In() {
    return AwardIn(MenuLayoutGetItem::kMusic);
}

bool MenuStoryModeEnd::Mode_B06111_Main() {
    return AwardMain(MenuLayoutGetItem::kMusic);
}

bool MenuStoryModeEnd::Mode_B06111_Out() {
    return AwardOut(MenuLayoutGetItem::kMusic);
}

bool MenuStoryModeEnd::Mode_B06112() {
    return menu::RunPhaseGroup(*this, m_niPhase, &MenuStoryModeEnd::Mode_B06112_In, &MenuStoryModeEnd::Mode_B06112_Main,
                               &MenuStoryModeEnd::Mode_B06112_Out);
}

bool MenuStoryModeEnd::Mode_B06112_In() {
    return AwardIn(MeterKind());
}

bool MenuStoryModeEnd::Mode_B06112_Main() {
    return AwardMain(MeterKind());
}

bool MenuStoryModeEnd::Mode_B06112_Out() {
    return AwardOut(MeterKind());
}

void MenuStoryModeEnd::Commit() {
    // Without a story win neither the awards nor the division are touched.
    if (!GameInfo::GetInstance().GetUserData().story.StoryWins) {
        return;
    }
    // The awards are committed first, while the division is still the one just played. Nothing
    // here records that it has run, so keeping it to one call per race is up to the caller.
    Info::CommitAwards();
    Info::AdvanceDivision();
}
