// The continue question, the card steps and the end of the continue screen.
#include "APP/Layout/Menu/MenuLayoutContinue.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"

namespace {

using Mode::GameInfo;
using Sys::Device::GameInput;

constexpr const char* kMotion = "Flash/MOTION/AroundCam01.MED";
constexpr int kRenderIndex = 0;
/// Pixels of the car's render texture. The run result shows the car in a picture of 520 x 292, so this is still more
/// than twice as fine as the screen: the car works' own size is made for a car that fills the screen twice over, and
/// cost the software rasteriser four times the pixels in every frame of the screen.
constexpr float kCarRenderWidth = 1360.0f;
// 1360 / 520 and 765 / 292 are both about 2.62, so the car keeps the proportions of its picture.
// Change the two sizes together.
constexpr float kCarRenderHeight = 765.0f;
constexpr int kCoverHeader = 2;
constexpr int kNoticeFrames = 120;
constexpr int kNoticeLongFrames = 180;
// The counter starts at 60 and sounds at 90, so the first sound comes after 30 frames and the
// later ones 90 frames apart.
constexpr int kCardDropSoundStart = 60;
constexpr int kCardDropSoundPeriod = 90;

/// The script manager's value that the drive menu's script reads.
constexpr int kOutcomeIndex = 0;

// GrantContinue writes 1 here, and ModeWaitTuusin may replace it with 1 or 2 once it knows whether
// the versus race has started and has partners.
void SetOutcome(int value) {
    LayoutScriptMgr::GetInstance().SetIndexVal(kOutcomeIndex, value);
}

}  // namespace

// Takes the step's name once and passes it both as a pointer and as text, so that m_pStepName
// cannot drift from the step that runs.
#define START_STEP(step) StartStep(&MenuLayoutContinue::step, #step)

MenuLayoutContinue::MenuLayoutContinue(const Setup& setup)
    : m_pStep(&MenuLayoutContinue::ModeGetTitleCheck),
      m_pStepName("ModeGetTitleCheck"),
      m_pInput(GameInfo::GetInstance().GetGameInput()),
      m_setup(setup) {
    GameInfo& game = GameInfo::GetInstance();
    m_bEventMode = game.GetPlaceInfo().IsEventMode();
    m_gameOver.SetNames(m_bEventMode ? "MENU_D/B141/B141_06_03_GAMEOVER" : "MENU_D/B111/B111_5_GAMEOVER");
    // The casts give the braced list one common element type; the movies are of different classes,
    // and without the casts the type of the list could not be deduced.
    for (MenuLayoutStartSelFlashBase* movie : {static_cast<MenuLayoutStartSelFlashBase*>(&m_insertCoin),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&m_runResult),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&m_messagePanel),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&m_gameOver),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&m_connectionWait),
                                               static_cast<MenuLayoutStartSelFlashBase*>(&m_selector)}) {
        // One bank for all six movies lets the destructor release their textures with a single
        // call.
        movie->GetLoader().SetBank(menu::kBankContinue);
        AddMovie(*movie);
    }
    SetStrMenuLayoutText(0, "");
    if (m_bEventMode) {
        m_pStep = &MenuLayoutContinue::ModeEventModeCheck;
        m_pStepName = "ModeEventModeCheck";
    }
    // Credits that are already in the machine become the baseline, so UpdCreditTimer reacts only
    // to a change from here on.
    m_niCreditsSeen = menu::GetCredits();
}

MenuLayoutContinue::~MenuLayoutContinue() {
    // The registered draws hold references to movies that are members of this object. They must be
    // gone from the layer manager before the members are destroyed, or the next draw would use
    // dead movies.
    if (m_bDrawsRegistered) {
        LayoutLayerMgr::GetInstance().Unregist(menu::kMarkContinue);
    }
    Sys::Performance::DumpTextureStatus();
    Sys::Util::SysTextureReleaseBank(menu::kBankContinue);
    Sys::Performance::DumpTextureStatus();
}

void MenuLayoutContinue::Create() {
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    // Wraps a movie in a draw call that asks for its draw switch each time it runs, not when it is
    // registered. A movie can therefore be registered while hidden and turned on later. The
    // capture is by reference, so the movie must outlive the registration.
    const auto drawn = [](MenuLayoutStartSelFlashBase& movie) {
        return [&movie] {
            if (movie.IsDrawEnable()) {
                movie.Draw();
            }
        };
    };
    // A second Create must not register the movies again, or each would be drawn twice in a frame.
    if (!m_bDrawsRegistered) {
        layers.Regist(drawn(m_insertCoin), menu::kLayerCoinMessage, menu::kMarkContinue);
        for (MenuLayoutStartSelFlashBase* movie : {static_cast<MenuLayoutStartSelFlashBase*>(&m_runResult),
                                                   static_cast<MenuLayoutStartSelFlashBase*>(&m_selector),
                                                   static_cast<MenuLayoutStartSelFlashBase*>(&m_messagePanel),
                                                   static_cast<MenuLayoutStartSelFlashBase*>(&m_gameOver),
                                                   static_cast<MenuLayoutStartSelFlashBase*>(&m_connectionWait)}) {
            layers.Regist(drawn(*movie), menu::kLayerScreen, menu::kMarkContinue);
        }
        m_bDrawsRegistered = true;
    }
    CreateMovies(true);

    m_carWorks.Reset();
    m_carWorks.SetMotion(kMotion, Mode::MenuCarUtilEx::kFollowMode);
    m_carWorks.SetRenderSize(kCarRenderWidth, kCarRenderHeight);
    m_carWorks.SetRenderIndex(kRenderIndex);
    menu::SetPlayerCar(m_carWorks);
    // Only event mode needs this font. IsLoading waits for it under the same condition, so the two
    // tests have to stay alike.
    if (m_bEventMode) {
        m_strings.LoadFont(Mode::MenuStrUtil::kMenuFont);
    }
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::Create  \n");
    AddPlayCount();
    if (m_bEventMode) {
        GatherEventNames();
    }
    m_bNetworkError = false;
}

// More than a query: it also drives the font's loading and, whenever nothing is left to load, sets
// up the car's aura and writes its colour to the run result. The owner therefore has to call it
// until it returns false, or the aura is not written.
bool MenuLayoutContinue::IsLoading() {
    bool loading = LayoutScreen::IsLoading();
    if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr && cars->IsLoading()) {
        loading = true;
    }
    if (m_bEventMode) {
        m_strings.UpdateFont();
        // The font is asked first and the earlier result joined after it, so a car or movie that
        // is still loading is not forgotten when the font is ready.
        loading = !m_strings.IsFontLoaded() || loading;
    }
    if (!loading) {
        const k529::protobuf::Car car = GameInfo::GetInstance().GetRaceCarInfo(0).car;
        m_carWorks.SetupAura(0, &car, 0);
        const qoColor aura = m_carWorks.GetAura(0);
        menu::SetFloat(m_runResult, "aura_display00", aura.a);
        menu::SetFloat(m_runResult, "aura_color_r00", aura.r);
        menu::SetFloat(m_runResult, "aura_color_g00", aura.g);
        menu::SetFloat(m_runResult, "aura_color_b00", aura.b);
        menu::SetInt(m_runResult, "aura_alpha00", 100);
    }
    return loading;
}

// Moves the car and all movies on first, then runs the current step, but only in a frame in which
// each movie is loaded and created. The steps rely on this and use the movies without asking
// again.
void MenuLayoutContinue::Update() {
    m_carWorks.ClearCameraSet();
    m_carWorks.Update();
    bool ready = true;
    ForEachMovie([&](MenuLayoutStartSelFlashBase& movie) {
        movie.Update();
        // The update stands outside this test, so a movie that is not ready does not keep the ones
        // after it from loading.
        ready = ready && !movie.IsLoading() && movie.IsCreated();
    });
    if (ready) {
        (this->*m_pStep)();
    }
}

// The layer draws are not taken out here but in the destructor.
void MenuLayoutContinue::Remove() {
    LayoutScreen::Remove();
    m_strings.ReleaseFont();
}

// Each step begins at substate 0 with no frames counted, so the first case of a step's switch has
// to have the value 0. The new step runs at the next update; the rest of the calling method still
// runs first, and a substate written after this call would land in the new step.
void MenuLayoutContinue::StartStep(Step step, const char* name) {
    m_niSubState = 0;
    m_niFrames = 0;
    m_pStep = step;
    m_pStepName = name;
}

void MenuLayoutContinue::ShowCountdown() {
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetTimeCountdown(m_countdown.GetCount());
    }
}

void MenuLayoutContinue::HideCredit() {
    if (MenuLayoutCredit* credit = Credit()) {
        credit->SetDisp(false);
    }
    if (MenuLayoutCover* cover = Cover()) {
        cover->SetFooterType(false);
    }
}

// ---- Helpers of the question --------------------------------------------------------------------------------------

bool MenuLayoutContinue::UpdCreditTimer() {
    // True only in the one frame in which the credits change and reach the cost. With a cost of 2,
    // the first coin restarts the countdown and returns false, and the second restarts it and
    // returns true. Any change counts, also the fall after a payment, so callers that need the
    // present state must compare the credits themselves.
    const int credits = menu::GetCredits();
    if (credits == m_niCreditsSeen) {
        return false;
    }
    m_niCreditsSeen = credits;
    m_niFrames = 0;
    m_countdown.Start(kContinueCountdown);
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::UpdCreditTimer 00\n");
    if (credits >= GameInfo::GetInstance().GetEventSetting().continueCost) {
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::UpdCreditTimer 01\n");
        return true;
    }
    return false;
}

void MenuLayoutContinue::UpdTimerSkip() {
    if (m_pInput == nullptr) {
        return;
    }
    const std::uint32_t pulse = m_pInput->GetCursorRepeat() & (GameInput::kCursorView | GameInput::kCursorVs);
    // Each pulse of the view or VS button takes one off the count by starting the countdown again
    // one lower. At 0 nothing is done, as the restart would go below zero.
    if (pulse != 0 && m_countdown.GetCount() > 0) {
        m_countdown.Start(m_countdown.GetCount() - 1);
    }
}

void MenuLayoutContinue::MoveSelector() {
    if (m_pInput == nullptr) {
        return;
    }
    // Entry 0 is yes and entry 1 is no. The selection does not wrap, and the sound plays only when
    // it really moves.
    if (m_pInput->IsMenuKey(GameInput::kCursorLeft) && m_selector.GetSelect() == 1) {
        menu::PlayMove();
        m_selector.SetSelect0();
    } else if (m_pInput->IsMenuKey(GameInput::kCursorRight) && m_selector.GetSelect() == 0) {
        menu::PlayMove();
        m_selector.SetSelect1();
    }
}

void MenuLayoutContinue::CustomColorCheck() {
    GameInfo& game = GameInfo::GetInstance();
    Mode::UserData user = game.GetUserData();
    // With an award every N plays, fewer than N plays and exact multiples such as N or 2N fail,
    // while N + 1 passes if the colour has been earned. The flag is set in a copy, so it counts
    // only after SetUserData.
    if (user.playCount > kPlaysPerAward - 1 && user.playCount % kPlaysPerAward != 0 && user.earnedCustomColor) {
        user.customColorFlow = true;
        game.SetUserData(user);
    }
}

// Records the continue and picks the next step. Without versus it also sets the versus-ready flag;
// a versus winner goes straight to the end; a versus loser reports the continue and waits for the
// others first. The argument says which question the player came from.
void MenuLayoutContinue::GrantContinue(bool fromCoin) {
    m_niResult = kResultContinue;
    SetOutcome(1);
    LayoutScriptMgr::GetInstance().AddContinueNum();
    GameInfo& game = GameInfo::GetInstance();
    Mode::PlayFlags flags = game.GetPlayFlags();
    flags.continued = true;
    game.SetPlayFlags(flags);
    // The default way out. For a versus loser the START_STEP below replaces it before either step
    // has run.
    START_STEP(ModeEnd);
    if (m_bVersus && !IsWinner()) {
        m_versus.setContinueFlag(true);
        START_STEP(ModeWaitTuusin);
        if (fromCoin) {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 06\n");
        }
    } else if (!m_bVersus) {
        game.SetVersusReady(true);
    }
    if (fromCoin) {
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 05\n");
    } else {
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 07\n");
        m_bPaid = false;
    }
}

// ---- The question -------------------------------------------------------------------------------------------------

void MenuLayoutContinue::ModeContinue() {
    // Asked each frame, not only at the start. When it returns true another step has already been
    // set, and going on would write this step's substates into that one.
    if (SkipQuestion()) {
        return;
    }
    const bool creditsCame = UpdCreditTimer();
    switch (m_niSubState) {
    case kQuestionIn:
        AskContinue();
        break;
    case kQuestionChoose:
        ChooseContinue(creditsCame);
        break;
    case kQuestionOut:
        LeaveContinue();
        break;
    default:
        break;
    }
}

bool MenuLayoutContinue::SkipQuestion() {
    GameInfo& game = GameInfo::GetInstance();
    const Mode::UserData& user = game.GetUserData();
    const bool allowed = LayoutScriptMgr::GetInstance().IsContinueEnable();
    if (m_bVersus) {
        if (!allowed) {
            START_STEP(ModeCardBuy);
            return true;
        }
        // A versus player for whom this is false is not asked at all; a card user goes to the
        // custom colour script and others to the card purchase.
        if (!IsWinsAndRemains()) {
            if (m_setup.cardUser) {
                CustomColorCheck();
                START_STEP(ModeCostumColorAnd600Car);
            } else {
                START_STEP(ModeCardBuy);
            }
            return true;
        }
    } else if (!allowed) {
        START_STEP(ModeCardBuy);
        return true;
    } else if (user.race.mContinueCount == 0 && user.playCount % kPlaysPerAward != 0 && user.earnedCustomColor) {
        // Multiples of kPlaysPerAward were ruled out in the condition above, so this branch is for
        // players below the first award. Their earned flag is cleared and the question goes on;
        // with the flag gone, the condition fails in the next frame.
        if (user.playCount <= kPlaysPerAward) {
            Mode::UserData changed = user;
            changed.earnedCustomColor = false;
            game.SetUserData(changed);
        } else if (m_setup.cardUser) {
            Mode::UserData changed = user;
            // The flag is set in a copy and stored before the step changes, so it is already in
            // the user data when the custom colour script is loaded.
            changed.customColorFlow = true;
            game.SetUserData(changed);
            START_STEP(ModeCostumColorAnd600Car);
            return true;
        } else {
            START_STEP(ModeCardBuy);
            return true;
        }
    }
    return false;
}

void MenuLayoutContinue::AskContinue() {
    GameInfo& game = GameInfo::GetInstance();
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 00\n");
    m_selector.In();
    const Mode::UserData& current = game.GetUserData();
    // The alert covers both a colour flow that is already under way and a colour that is only
    // earned; a special car shows neither.
    const bool colour = !game.IsSpecialCar() && (current.customColorFlow || current.earnedCustomColor);
    menu::SetInt(m_selector, "get_rr_alertmsg", colour ? 1 : 0);
    Sys::Printf(Sys::kLogInfoD,
                colour ? " ModeContinue IsGetCustomColor Get!!! \n" : " ModeContinue IsGetCustomColor no Get >_< \n");
    m_niSubState = kQuestionChoose;
    m_niChoice = kChoiceNone;
    m_countdown.Start(kContinueCountdown);
    if (MenuLayoutCredit* credit = Credit()) {
        credit->SetKind(MenuLayoutCredit::kContinue);
        credit->SetDisp(true);
    }
    if (MenuLayoutCover* cover = Cover()) {
        const int color = menu::GetGameModeColor();
        cover->SetFooterType(true);
        // A locked header keeps its type, but still gets the title, the colour and the countdown
        // below.
        if (!cover->IsHeaderLock()) {
            cover->SetHeaderType(kCoverHeader);
        }
        cover->SetFooterKey(1, color);
        cover->SetTitle(kContinueTitle);
        cover->SetHeaderColor(color);
        cover->In();
    }
    // Into the header that has just been chosen, which shows it while it comes in.
    ShowCountdown();
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 01\n");
    // These two lamps belong to the buttons that UpdTimerSkip reads, so they blink while the
    // countdown can be shortened. LeaveContinue and LeaveCoins turn them off.
    LedManager::SetViewLampBlink(true);
    LedManager::SetVsLampBlink(true);
}

void MenuLayoutContinue::ChooseContinue(bool creditsCame) {
    // Neither the countdown nor the pedal counts until the cover and the selector have both come
    // in, so a press held over from the screen before is not taken as an answer.
    if (!menu::IsCoverInEnd(Cover()) || !m_selector.IsInEnd()) {
        return;
    }
    m_countdown.Update();
    UpdTimerSkip();
    ShowCountdown();
    if (m_countdown.IsTimeUp()) {
        menu::PlayTone(menu::kToneDecide);
        // Running out of time counts as no, and the selector is moved there so that the picture
        // agrees with the result.
        m_selector.SetSelect1();
        m_niChoice = kChoiceNo;
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 03\n");
        if (creditsCame) {
            m_selector.SetSelect0();
            m_niChoice = kChoiceYes;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 3-02\n");
        }
    } else {
        MoveSelector();
        if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel)) {
            menu::PlayTone(menu::kToneDecide);
            m_niChoice = m_selector.GetSelect() == 0 ? kChoiceYes : kChoiceNo;
        }
        if (creditsCame) {
            menu::PlayTone(menu::kToneDecide);
            // Enough credits arriving answer the question with yes, wherever the selector stands
            // and without the pedal.
            m_selector.SetSelect0();
            m_niChoice = kChoiceYes;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 02\n");
        }
    }
    if (m_niChoice == kChoiceNone) {
        return;
    }
    // Must come before the branches below: START_STEP in the coin branch sets the substate back to
    // 0, and writing kQuestionOut after it would make the coin step leave before it had asked.
    m_niSubState = kQuestionOut;
    GameInfo& game = GameInfo::GetInstance();
    MenuLayoutCover* cover = Cover();
    // A yes leaves only with free play or enough credits; a yes without them goes on to the coin
    // step, and a no leaves without paying.
    if (m_niChoice == kChoiceYes && (menu::IsFreePlay() || menu::GetCredits() >= game.GetEventSetting().continueCost)) {
        m_selector.Out();
        if (cover != nullptr) {
            cover->Out();
        }
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 05\n");
        // The result is kept until the animations have ended, when LeaveContinue decides by it
        // whether the continue is granted.
        m_bPaid = game.PayContinueCost();
    } else if (m_niChoice == kChoiceYes) {
        // The selector stays while the coins are asked for.
        START_STEP(ModeContinueCoin);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 04\n");
    } else {
        m_selector.Out();
        if (cover != nullptr) {
            cover->Out();
        }
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 06\n");
    }
}

void MenuLayoutContinue::LeaveContinue() {
    // Both are read into variables first, because the log line below prints the two states while
    // either is still going out.
    const bool coverOut = menu::IsCoverOutEnd(Cover());
    const bool selectorOut = m_selector.IsOutEnd();
    if (!coverOut || !selectorOut) {
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue %d,%d\n", coverOut, selectorOut);
        return;
    }
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue f==true\n");
    m_niFrames = 0;
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
    if (m_niChoice == kChoiceYes) {
        HideCredit();
        // Free play passes whatever PayContinueCost returned. Otherwise a payment that did not
        // succeed leads to the coin step and not to a continue.
        if (menu::IsFreePlay() || m_bPaid) {
            GrantContinue(false);
        } else {
            START_STEP(ModeContinueCoin);
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 08\n");
        }
        return;
    }
    m_versus.setSelInnerMode(Mode::kVSInnerNone);
    // Only a versus player who did not win reports the refusal, just as GrantContinue reports the
    // continue only for such a player.
    if (m_bVersus && !IsWinner()) {
        m_versus.setContinueFlag(false);
    }
    if (m_setup.cardUser) {
        CustomColorCheck();
        START_STEP(ModeCostumColorAnd600Car);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 09\n");
    } else {
        START_STEP(ModeCardBuy);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinue 10\n");
    }
}

void MenuLayoutContinue::ModeContinueCoin() {
    // The result is not used: it is true for a single frame, while ChooseCoins compares the
    // credits itself. The call is still needed, as it restarts the countdown with each coin.
    UpdCreditTimer();
    switch (m_niSubState) {
    case kQuestionIn:
        AskCoins();
        break;
    case kQuestionChoose:
        ChooseCoins();
        break;
    case kQuestionOut:
        LeaveCoins();
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::AskCoins() {
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 01\n");
    m_countdown.Start(kContinueCountdown);
    m_insertCoin.In();
    m_niSubState = kQuestionChoose;
    m_niChoice = kChoiceNone;
    m_bEnoughCredits = false;
    LedManager::SetViewLampBlink(true);
    LedManager::SetVsLampBlink(true);
}

void MenuLayoutContinue::ChooseCoins() {
    GameInfo& game = GameInfo::GetInstance();
    const Mode::CreditRecord& credits = game.GetEventSetting();
    UpdTimerSkip();
    MoveSelector();
    m_countdown.Update();
    const int missing = credits.continueCost - credits.GetCredit();
    const int perCoin = credits.coinChute;
    // Divides and rounds up. With 3 credits missing and 2 for each coin, (3 + 2 - 1) / 2 gives 2
    // coins. It shows 0 when nothing is missing, and the test of perCoin keeps a setting of 0 from
    // dividing by zero.
    const int coins = missing > 0 && perCoin != 0 ? (missing + perCoin - 1) / perCoin : 0;
    menu::SetInt(m_insertCoin, "coin_num00", coins);
    menu::SetInt(m_insertCoin, "time_countdown00", m_countdown.GetCount());
    ShowCountdown();
    const bool timeUp = m_countdown.IsTimeUp();
    if (!timeUp) {
        ++m_niFrames;
    }
    // Runs once, because the flag stays set. It moves the selector to yes in the frame in which
    // the credits suffice.
    if (!m_bEnoughCredits && credits.GetCredit() >= credits.continueCost) {
        m_selector.SetSelect0();
        m_bEnoughCredits = true;
    }
    bool close = false;
    if (m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel)) {
        // The pedal on no closes the question at once. On yes it closes only if the time is up or
        // the credits suffice; otherwise it plays the refusal tone and the wait goes on.
        if (m_selector.GetSelect() != 0) {
            if (!m_bEnoughCredits) {
                menu::PlayTone(menu::kToneDecide);
            }
            close = true;
        } else if (timeUp || m_bEnoughCredits) {
            close = true;
        } else {
            menu::PlayTone(menu::kToneRefusedCoin);
        }
    } else {
        close = timeUp || m_bEnoughCredits;
    }
    // The panel must have come in before it can go out. Enough credits stay noted in
    // m_bEnoughCredits and close it in a later frame, but a pedal press during the in-animation
    // has to be made again.
    if (!close || !m_insertCoin.IsInEnd()) {
        return;
    }
    m_insertCoin.Out();
    m_selector.Out();
    if (MenuLayoutCover* cover = Cover()) {
        cover->Out();
    }
    menu::PlayTone(menu::kToneDecide);
    Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 02[%d]\n", m_niChoice);
    m_niSubState = kQuestionOut;
    // The credits decide here, not the selector: once they suffice the cost is paid and the answer
    // is yes.
    if (m_bEnoughCredits) {
        m_niChoice = kChoiceYes;
        game.PayContinueCost();
    } else {
        if (timeUp) {
            m_selector.SetSelect1();
        }
        // LeaveCoins only tests for kChoiceYes, so this value counts as a no.
        m_niChoice = kChoiceNone;
    }
}

void MenuLayoutContinue::LeaveCoins() {
    // Three animations were started together, and the next step waits for the last of them.
    if (!menu::IsCoverOutEnd(Cover()) || !m_selector.IsOutEnd() || !m_insertCoin.IsOutEnd()) {
        return;
    }
    HideCredit();
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
    m_niFrames = 0;
    if (m_niChoice == kChoiceYes) {
        GrantContinue(true);
        return;
    }
    m_versus.setContinueFlag(false);
    if (m_setup.cardUser) {
        START_STEP(ModeCostumColorAnd600Car);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 03\n");
    } else {
        START_STEP(ModeCardBuy);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 04\n");
    }
}

// ---- Cards --------------------------------------------------------------------------------------------------------

void MenuLayoutContinue::ModeCardBuy() {
    // Card users have nothing to buy, so they are passed on. This lets a caller start this step
    // without asking for a card first, as SkipQuestion does when continuing is not allowed.
    if (m_setup.cardUser) {
        START_STEP(ModeCostumColorAnd600Car);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeContinueCoin 03\n");
        return;
    }
    switch (m_niSubState) {
    case kScriptLoad:
        // Without a script the step counts as done. The run state is entered only from here with a
        // script in place, which is why it uses the pointer without a test.
        if (m_setup.script != nullptr) {
            m_setup.script->LoadScript("card_buy");
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardBuy\n");
            m_niSubState = kScriptRun;
        } else {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardBuy 00\n");
            m_niSubState = kScriptDone;
        }
        break;
    case kScriptRun:
        if (m_setup.script->IsEnd()) {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardBuy 01\n");
            m_niSubState = kScriptDone;
        }
        break;
    case kScriptDone:
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardBuy 02\n");
        START_STEP(ModeCardNotice);
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ModeCostumColorAnd600Car() {
    switch (m_niSubState) {
    case kScriptLoad:
        // The same three states as in ModeCardBuy: load, wait for the end, go on. With or without
        // a script the way leads to ModeCardNotice.
        if (m_setup.script != nullptr) {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCostumColorAnd600Car\n");
            HideCredit();
            m_setup.script->LoadScript("customcolor_car");
            m_niSubState = kScriptRun;
        } else {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCostumColorAnd600Car 02\n");
            m_niSubState = kScriptDone;
        }
        break;
    case kScriptRun:
        if (m_setup.script->IsEnd()) {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCostumColorAnd600Car 03\n");
            m_niSubState = kScriptDone;
        }
        break;
    case kScriptDone:
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCostumColorAnd600Car 04\n");
        START_STEP(ModeCardNotice);
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ModeCardNotice() {
    const GameInfo& game = GameInfo::GetInstance();
    const bool shownError =
        m_setup.common != nullptr && m_setup.common->netErrMsg != nullptr && m_setup.common->netErrMsg->IsShown();
    // Asked each frame and not only on entry, so a network error that appears during a notice cuts
    // it short and goes on to the card.
    if (!game.GetUserData().cardPlay || m_bNetworkError || shownError) {
        START_STEP(ModeCardDrop);
        return;
    }
    switch (m_niSubState) {
    case kNoticeFirstIn:
        HideCredit();
        menu::SetInt(m_messagePanel, "msg_select00", kMessageCardNotice1);
        m_niFrames = 0;
        m_messagePanel.In();
        m_niSubState = kNoticeFirstComing;
        break;
    case kNoticeFirstComing:
        if (m_messagePanel.IsInEnd()) {
            m_niSubState = kNoticeFirstShown;
        }
        break;
    case kNoticeFirstShown:
        // The first notice runs its full 120 frames, counted from the end of the in-animation; the
        // pedal shortens only the second.
        if (++m_niFrames >= kNoticeFrames) {
            m_messagePanel.Out();
            m_niSubState = kNoticeSecondIn;
        }
        break;
    case kNoticeSecondIn:
        // The text is changed only while the panel is out, so the first message does not turn into
        // the second in view.
        if (m_messagePanel.IsOutEnd()) {
            menu::SetInt(m_messagePanel, "msg_select00", kMessageCardNotice2);
            m_niFrames = 0;
            m_messagePanel.In();
            m_niSubState = kNoticeSecondComing;
        }
        break;
    case kNoticeSecondComing:
        if (m_messagePanel.IsInEnd()) {
            m_niSubState = kNoticeSecondShown;
        }
        break;
    case kNoticeSecondShown:
        // The pedal is tested first and closes the notice at once; without it the notice leaves
        // after 180 frames.
        if ((m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel)) ||
            ++m_niFrames >= kNoticeLongFrames) {
            menu::PlayTone(menu::kToneDecide);
            m_messagePanel.Out();
            m_niSubState = kNoticeSecondOut;
        }
        break;
    case kNoticeSecondOut:
        if (m_messagePanel.IsOutEnd()) {
            START_STEP(ModeCardDrop);
        }
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ModeCardDrop() {
    GameInfo& game = GameInfo::GetInstance();
    HideCredit();
    switch (m_niSubState) {
    case kMessageIn:
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDrop\n");
        // Without a card ready in the machine there is nothing to eject, and both the message and
        // ModeCardDropOk are passed over.
        if (game.GetCabinetSetting().innerCardReady) {
            menu::SetInt(m_messagePanel, "msg_select00", kMessageCardOut);
            m_messagePanel.In();
            m_niSubState = kMessageShown;
            m_niFrames = 0;
            // The ejection starts along with the message. A refusal here is remembered and joined
            // later with the error that the vendor reports when it has finished.
            m_bCardDropFailed = !Sys::Device::CardVender::EjectRF();
            m_bCardDropChecked = false;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDrop 01\n");
        } else {
            START_STEP(ModeGameOver);
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDrop 00\n");
        }
        break;
    case kMessageShown:
        // Taken once, when the vendor is no longer busy. The earlier failure is kept in the
        // result, so a refused ejection is not forgotten if no error is reported. The card is
        // marked as no longer ready in either case.
        if (!m_bCardDropChecked && !Sys::Device::CardVender::IsBusy()) {
            m_bCardDropChecked = true;
            m_bCardDropFailed = Sys::Device::CardVender::IsError() || m_bCardDropFailed;
            Mode::CabinetSetting setting = game.GetCabinetSetting();
            setting.innerCardReady = false;
            game.SetCabinetSetting(setting);
        }
        if (m_niFrames < m_niFrameLimit) {
            ++m_niFrames;
        }
        // The message leaves only when the vendor has finished, the shortest time has passed and
        // the panel has come in. A slow vendor keeps the message up, because the frame counter
        // stops at its limit and simply waits.
        if (m_bCardDropChecked && m_niFrames >= m_niFrameLimit && m_messagePanel.IsInEnd()) {
            m_messagePanel.Out();
            m_niSubState = kMessageOut;
        }
        break;
    case kMessageOut:
        if (!m_messagePanel.IsOutEnd()) {
            break;
        }
        if (m_bCardDropFailed) {
            // A card that did not come out must not be announced as handed over.
            Sys::Printf(Sys::kLogError, " MenuLayoutContinue::ModeCardDrop the card vendor failed to eject\n");
            START_STEP(ModeGameOver);
        } else {
            START_STEP(ModeCardDropOk);
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDrop 04\n");
        }
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::UpdCardDropSound() {
    if (!m_bCardDropSound) {
        return;
    }
    // The counter is raised before the test, so it sounds on reaching 90 and starts again from 0.
    if (++m_niCardDropCounter > kCardDropSoundPeriod - 1) {
        m_niCardDropCounter = 0;
        menu::PlayTone(menu::kToneCardDrop);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::UpdCardDropSound  play se !!\n");
    }
}

void MenuLayoutContinue::ModeCardDropOk() {
    switch (m_niSubState) {
    case kMessageIn:
        menu::SetInt(m_messagePanel, "msg_select00", kMessageCardTaken);
        m_bCardDropSound = true;
        // Starting at 60 and not at 0 brings the first sound after 30 frames of the shown message,
        // where a full period would take 90.
        m_niCardDropCounter = kCardDropSoundStart;
        m_messagePanel.In();
        m_niSubState = kMessageShown;
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDropOk\n");
        break;
    case kMessageShown:
        // Called only while the message is shown, so no new sound starts once the panel is going
        // out.
        UpdCardDropSound();
        if (m_niFrames < m_niFrameLimit) {
            ++m_niFrames;
        }
        if (m_niFrames >= m_niFrameLimit && m_messagePanel.IsInEnd()) {
            m_messagePanel.Out();
            m_niSubState = kMessageOut;
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDropOk 00\n");
        }
        break;
    case kMessageOut:
        if (m_messagePanel.IsOutEnd()) {
            START_STEP(ModeGameOver);
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeCardDropOk 01\n");
            m_bCardDropSound = false;
        }
        break;
    default:
        break;
    }
}

// Reached from GrantContinue for a versus player who did not win. It runs the waiting script, with
// one for event mode and one for normal versus, and then corrects the outcome. Without a script it
// goes straight to the result.
void MenuLayoutContinue::ModeWaitTuusin() {
    switch (m_niSubState) {
    case kScriptLoad:
        if (m_setup.script != nullptr) {
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeWaitTuusin 00\n");
            const bool event = GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
            m_setup.script->LoadScript(event ? "EVENTMODE/wait_tuusin" : "VS/wait_tuusin");
            m_niSubState = kScriptRun;
        } else {
            m_niSubState = kScriptDone;
        }
        break;
    case kScriptRun:
        if (m_setup.script->IsEnd()) {
            m_niSubState = kScriptDone;
        }
        break;
    case kScriptDone:
        START_STEP(ModeEnd);
        Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeWaitTuusin 01\n");
        // If the versus race has started, the outcome becomes 1 with partners and 2 without. If it
        // has not, the 1 from GrantContinue stays.
        if (IsVersusStarted()) {
            SetOutcome(m_versus.HasPartners() ? 1 : 2);
        }
        break;
    default:
        break;
    }
}

void MenuLayoutContinue::ModeEnd() {
    // The step is repeated while the owner keeps updating the screen. The check limits the log and
    // the aura call to the first time, before SetEnd makes IsEnd true.
    if (!IsEnd()) {
        switch (m_niResult) {
        case kResultNoContinue:
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeEnd RESULT_CONTINUE_NO　　　　 \n");
            break;
        case kResultContinue:
            Sys::Printf(Sys::kLogInfoD, "MenuLayoutContinue::ModeEnd RESULT_CONTINUE_OK \n");
            break;
        default:
            Sys::Printf(Sys::kLogInfoD, " MenuLayoutContinue::ModeEnd RESULT_CONTINUE_NONE \n");
            break;
        }
        // The counterpart of the setup in IsLoading, here with index -1 and no car.
        m_carWorks.SetupAura(-1, nullptr, 0);
    }
    SetEnd(true);
}
