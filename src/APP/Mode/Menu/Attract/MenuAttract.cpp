/*
 * Runs the attract as a state machine whose states are the screen ids plus a few that run no
 * screen. Each frame ctrl updates the screens and takes one step in the drive's or the terminal's
 * sequence, which moves on by the result that a finished screen leaves. The sequences leave
 * through kFadeOut and kAnswer, where Answer turns the movie flag or the last result into the next
 * mode. init has to run first, since it creates the screens and starts the fade that wait polls;
 * term gives back what init took.
 */
#include "APP/Mode/Menu/Attract/MenuAttract.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Mode/Menu/Attract/AttractInfo.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {

/// What the attract sub-menu logs, in the words of the drive's class or of the terminal's.
struct AttractLogs {
    const char* create;
    const char* deleted;
    const char* init;
    const char* wait;
    const char* term;
    const char* unknownState;  ///< With the screens' result.
};

namespace {

constexpr AttractLogs kDriveLogs = {
    .create = "MODE CREATE :: [ MenuAttract ]\n",
    .deleted = "MODE DELETE :: [ MenuAttract ]\n",
    .init = "MODE INIT   :: [ MenuAttract ]\n",
    .wait = "MODE WAIT   :: [ MenuAttract ]\n",
    .term = "MODE TERM   :: [ MenuAttract ]\n",
    .unknownState = "MenuAttract::ctrl()\tunknown state[ %d ] in eMODE_NEXT\n",
};

constexpr AttractLogs kTerminalLogs = {
    .create = "MODE CREATE :: [ MenuAttractTerminal ]\n",
    .deleted = "MODE DELETE :: [ MenuAttractTerminal ]\n",
    .init = "MODE INIT   :: [ MenuAttractTerminal ]\n",
    .wait = "MODE WAIT   :: [ MenuAttractTerminal ]\n",
    .term = "MODE TERM   :: [ MenuAttractTerminal ]\n",
    .unknownState = "MenuAttractTerminal::ctrl()\tunknown state[ %d ] in eMODE_NEXT\n",
};

using Screens = AttractScreens;
namespace pb = k529::protobuf;

constexpr int kAttractFont = 3;

/// What a drive cabinet tells the others while it shows a screen.
int GetPublishedState(int screen) {
    switch (screen) {
    case Screens::kEventWait:
        return pb::ModeState_Attract_Event_Wait;
    case Screens::kPromotion:
        return pb::ModeState_Attract_Promotion;
    case Screens::kTitle:
        return pb::ModeState_Attract_Title;
    case Screens::kTaRanking:
        return pb::ModeState_Attract_TaRanking;
    case Screens::kStarRanking:
        return pb::ModeState_Attract_StarRanking;
    case Screens::kCoinRanking:
        return pb::ModeState_Attract_CoinRanking;
    case Screens::kShopCrown:
        return pb::ModeState_Attract_ShopCrown;
    case Screens::kLogo:
        return pb::ModeState_Attract_Logo;
    case Screens::kTeamList:
        return pb::ModeState_Attract_Team;
    // The welcome, the coin boast and the states without a screen have nothing to publish, so
    // SetState leaves the last published state standing while they run.
    default:
        return pb::ModeState_None;
    }
}

bool IsEventMode() {
    return GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
}

}  // namespace

// Clears the common menu's shown flag before init, where the screens take their copy of it. A null
// menu is only logged here and is handed on to the screens as it is.
MenuAttractBase::MenuAttractBase(MenuDComMenu* commonMenu, bool terminal)
    : m_bTerminal(terminal),
      m_logs(terminal ? kTerminalLogs : kDriveLogs),
      m_pScreens(AttractScreens::Make()),
      m_pCommon(commonMenu) {
    Sys::Printf(Sys::kLogInfo, "%s", m_logs.create);
    if (commonMenu != nullptr) {
        commonMenu->SetShown(false);
    } else {
        Sys::Printf(Sys::kLogInfo, "Warning:common menu no initialize\n");
    }
}

MenuAttractBase::~MenuAttractBase() {
    Sys::Printf(Sys::kLogInfo, "%s", m_logs.deleted);
}

void MenuAttractBase::init() {
    Sys::Printf(Sys::kLogInfo, "%s", m_logs.init);
    // Has to precede Create, which reads the common parts and the background flag through this
    // pointer.
    m_pScreens->SetCommonMenu(m_pCommon);
    m_pScreens->Create(m_bTerminal ? Screens::kTerminalLayout : Screens::kDriveLayout);
    Sys::Fade::StartFade(Sys::Fade::kBlackIn);
    if (!m_bTerminal) {
        Sys::Font::Load(kAttractFont);
        // Stays set after the font has loaded: it also records that term owes an Unload. The
        // terminal never sets it, so its wait and term skip the font.
        m_bFontLoading = true;
    }
}

// Polled until it returns true, which takes the font, the screens and the black-in fade all being
// done.
bool MenuAttractBase::wait() {
    Sys::Printf(Sys::kLogInfoD, "%s", m_logs.wait);
    if (m_bFontLoading && Sys::Font::IsLoading(kAttractFont)) {
        return false;
    }
    if (m_pScreens->IsLoading()) {
        return false;
    }
    return Sys::Fade::IsEnd();
}

void MenuAttractBase::term() {
    Sys::Printf(Sys::kLogInfo, "%s", m_logs.term);
    m_pScreens->Remove();
    // The screen's texts take most of the table, and the terminal's menus that follow do not start it afresh.
    RestoreMenuLayoutText();
    if (m_bFontLoading) {
        Sys::Font::Unload(kAttractFont);
        m_bFontLoading = false;
    }
}

// Changes the state and keeps the one before it, which the player screens read to find their way
// back. The step from kFadeOut to kAnswer is left out of that: after the logo (11) the states are
// 13 and then 14, and the previous state remains 11 instead of becoming 13.
void MenuAttractBase::SetState(int state) {
    if (!(m_niState == kFadeOut && state == kAnswer)) {
        m_niPreviousState = m_niState;
    }
    m_niState = state;
    if (const int published = GetPublishedState(state); published != pb::ModeState_None) {
        AttractInfo::Get().SetModeState(published, -1);
    }
}

// Several states share a name, such as the three rankings or kFadeOut and kAnswer, so the name
// alone does not identify the state.
const char* MenuAttractBase::GetStateName() const {
    switch (m_niState) {
    case kPrepare:
        return "AttractPrepare";
    case Screens::kEventWait:
        return "AttractEventWait";
    case Screens::kPromotion:
        return "AttractPromotion";
    case kMovieExit:
        return "AttractToMovie";
    case Screens::kTitle:
        return "AttractTitle";
    case Screens::kTaRanking:
    case Screens::kStarRanking:
    case Screens::kCoinRanking:
        return "AttractRanking";
    case Screens::kShopCrown:
        return "AttractShopCrown";
    case Screens::kWelcome:
        return "AttractWelcome";
    case Screens::kCoinBoast:
        return "AttractCoinBoast";
    case Screens::kLogo:
        return "AttractLogo";
    case Screens::kTeamList:
        return "AttractTeamList";
    case kFadeOut:
    case kAnswer:
        return "AttractFadeOut";
    default:
        return "Attract";
    }
}

// Maps the next ranking type to a screen: 2 is the star ranking, 3 the coin ranking, 4 the team
// list, and any other value the TA ranking.
void MenuAttractBase::RankingSequence() {
    const int type = AttractInfo::Get().NextRankingType();
    Sys::Printf(Sys::kLogInfo, "RankingSequence(). s_rankingType = %d\n", type);
    switch (type) {
    case 2:
        SetState(Screens::kStarRanking);
        break;
    case 3:
        SetState(Screens::kCoinRanking);
        break;
    case 4:
        SetState(Screens::kTeamList);
        break;
    default:
        SetState(Screens::kTaRanking);
        break;
    }
    // The record is copied, changed in one field and stored back, so its other fields are kept. It
    // holds the type and not the screen id: type 2 runs screen 6 but records 2.
    GameInfo& info = GameInfo::GetInstance();
    ModeState record = info.GetModeState();
    record.attractRankingId = static_cast<uint8_t>(type);
    info.SetModeState(record);
}

ModeId MenuAttractBase::ctrl() {
    m_pScreens->UpdateTexts();
    m_pScreens->UpdateVisibility();
    m_pScreens->UpdateScreens();
    if (m_bTerminal) {
        StepTerminalScreens();
    } else {
        StepScreens();
    }
    // The black-out was started in the kFadeOut step; until it has ended the answer is kModeNone,
    // and the step functions do nothing more in kAnswer.
    return m_niState == kAnswer && Sys::Fade::IsEnd() ? Answer() : kModeNone;
}

void MenuAttractBase::StepScreens() {
    AttractScreens& screens = *m_pScreens;
    // Picks what follows a finished screen: a player screen if the attract information asks for
    // one, otherwise the ranking or the given state. With rankingOtherwise set, the first argument
    // is ignored, which is why the title can pass 0.
    const auto playerScreen = [this](int otherwise, bool rankingOtherwise) {
        switch (AttractInfo::Get().UpdatePlayerInfo()) {
        case AttractInfo::kWelcome:
            SetState(Screens::kWelcome);
            break;
        case AttractInfo::kCoinBoast:
            SetState(Screens::kCoinBoast);
            break;
        case AttractInfo::kNoPlayer:
            if (rankingOtherwise) {
                RankingSequence();
            } else {
                SetState(otherwise);
            }
            break;
        default:
            break;  // The same screen runs again.
        }
    };

    switch (m_niState) {
    case kPrepare:
        m_niMovieFlag = 0;
        screens.Setup();
        // Stays in kPrepare, calling Setup again each frame, until the screens are created.
        if (!screens.IsCreated()) {
            break;
        }
        // A run that follows the movie takes up the cycle at the title. Outside event mode and
        // online, a first run goes promotion, movie exit; the run after the movie goes title,
        // ranking, shop crown, logo, and its kGoOn answers the attract mode again, which starts at
        // the promotion. Offline, the promotion is skipped and the movie comes at once.
        if (GameInfo::GetInstance().GetModeIds().previous == kModeAttractMovie) {
            SetState(Screens::kTitle);
        } else if (!IsEventMode()) {
            SetState(Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0 ? kMovieExit
                                                                                      : Screens::kPromotion);
        } else {
            // In event mode the event wait is shown only on the way in from start-up or the
            // warning; later cycles begin at the title.
            const ModeId previous = GameInfo::GetInstance().GetModeIds().previous;
            SetState(previous == kModeStartUp || previous == kModeWarning ? Screens::kEventWait : Screens::kTitle);
        }
        break;
    case Screens::kEventWait:
        // The state is itself the screen id, so it can be passed on directly. The two sets of
        // numbers must stay free of overlap: 0, 3, 13 and 14 run no screen.
        if (screens.RunScreen(m_niState)) {
            // Any result but kGoOn ends the sequence. With kPlay, for example, the state becomes
            // kFadeOut, and Answer later reads the same result to choose the play mode.
            SetState(screens.GetResult() == Screens::kGoOn ? Screens::kTitle : kFadeOut);
        }
        break;
    case Screens::kPromotion:
        if (screens.RunScreen(m_niState)) {
            if (screens.GetResult() != Screens::kGoOn) {
                SetState(kFadeOut);
            } else {
                playerScreen(kMovieExit, false);
            }
        }
        break;
    case kMovieExit:
        // Answer looks at this flag before the result. After a promotion the result is still
        // kGoOn, which on its own would answer another attract cycle instead of the movie.
        m_niMovieFlag = 1;
        m_niPreviousState = kMovieExit;
        m_niState = kFadeOut;
        break;
    case Screens::kTitle:
        if (screens.RunScreen(m_niState)) {
            if (IsEventMode()) {
                // On kGoOn the state is left alone, so in event mode the title runs again and
                // again until some other result comes.
                if (screens.GetResult() != Screens::kGoOn) {
                    SetState(kFadeOut);
                }
            } else if (screens.GetResult() != Screens::kGoOn) {
                SetState(kFadeOut);
            } else {
                playerScreen(0, true);
            }
        }
        break;
    case Screens::kTaRanking:
    case Screens::kStarRanking:
    case Screens::kCoinRanking:
        if (screens.RunScreen(m_niState)) {
            SetState(screens.GetResult() == Screens::kGoOn ? Screens::kShopCrown : kFadeOut);
        }
        break;
    case Screens::kShopCrown:
        if (screens.RunScreen(m_niState)) {
            if (screens.GetResult() == Screens::kGoOn) {
                playerScreen(Screens::kLogo, false);
            } else if (screens.GetResult() != Screens::kAgain) {
                SetState(kFadeOut);
            }
        }
        break;
    case Screens::kWelcome:
    case Screens::kCoinBoast:
        if (screens.RunScreen(m_niState)) {
            if (screens.GetResult() != Screens::kGoOn) {
                SetState(kFadeOut);
            } else if (m_niPreviousState == Screens::kPromotion) {
                SetState(kMovieExit);
            } else if (m_niPreviousState == Screens::kTitle) {
                RankingSequence();
            } else {
                SetState(Screens::kLogo);
            }
        }
        break;
    case Screens::kLogo:
        if (screens.RunScreen(m_niState)) {
            // The logo closes the cycle whatever its result; Answer tells a new cycle from a play.
            SetState(kFadeOut);
        }
        break;
    case Screens::kTeamList:
        if (screens.RunScreen(m_niState)) {
            if (screens.GetResult() == Screens::kGoOn) {
                SetState(Screens::kShopCrown);
            } else if (screens.GetResult() != Screens::kAgain) {
                SetState(kFadeOut);
            }
        }
        break;
    case kFadeOut:
        // This state lasts a single step, so the fade and the screen's way out are started
        // together and only once.
        Sys::Fade::StartFade(Sys::Fade::kBlackOut);
        screens.StartOut();
        SetState(kAnswer);
        break;
    default:
        break;
    }
}

// The terminal's shorter cycle, without event mode, player screens or rankings: promotion and
// movie exit, then, in the run after the movie, title and logo. Its results are read as in
// StepScreens.
void MenuAttractBase::StepTerminalScreens() {
    AttractScreens& screens = *m_pScreens;
    switch (m_niState) {
    case kPrepare:
        m_niMovieFlag = 0;
        screens.Setup();
        if (!screens.IsCreated()) {
            break;
        }
        if (GameInfo::GetInstance().GetModeIds().previous == kModeTerminalAttractMovie) {
            SetState(Screens::kTitle);
        } else {
            SetState(Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0 ? kMovieExit
                                                                                      : Screens::kPromotion);
        }
        break;
    case Screens::kPromotion:
        if (screens.RunScreen(m_niState)) {
            SetState(screens.GetResult() == Screens::kGoOn ? kMovieExit : kFadeOut);
        }
        break;
    case kMovieExit:
        m_niMovieFlag = 1;
        m_niPreviousState = kMovieExit;
        m_niState = kFadeOut;
        break;
    case Screens::kTitle:
        if (screens.RunScreen(m_niState)) {
            SetState(screens.GetResult() == Screens::kGoOn ? Screens::kLogo : kFadeOut);
        }
        break;
    case Screens::kLogo:
        if (screens.RunScreen(m_niState)) {
            SetState(kFadeOut);
        }
        break;
    case kFadeOut:
        Sys::Fade::StartFade(Sys::Fade::kBlackOut);
        screens.StartOut();
        SetState(kAnswer);
        break;
    default:
        break;
    }
}

// Called by ctrl once the black-out has ended. The movie flag wins over the result, and kGoOn
// answers the role's own attract mode, which starts the next cycle.
ModeId MenuAttractBase::Answer() {
    if (m_niMovieFlag == 1) {
        return m_bTerminal ? kModeTerminalAttractMovie : kModeAttractMovie;
    }
    switch (m_pScreens->GetResult()) {
    case Screens::kGoOn:
        return m_bTerminal ? kModeTerminalAttract : kModeAttract;
    case Screens::kPlay:
        return m_bTerminal ? kModeTerminal : kModeDriveMenu;
    case Screens::kTest:
        return kModeTest;
    case Screens::kBatch:
        // The batch setting and the movie result are answered for the drive only; on the terminal
        // they go on to the warning and kModeNone.
        if (!m_bTerminal) {
            return kModeBatchSetting;
        }
        break;
    case Screens::kMovie:
        if (!m_bTerminal) {
            return kModeAttractMovie;
        }
        break;
    default:
        break;
    }
    // The format comes from the log table, so both roles' entries must keep exactly one %d, for
    // the result.
    Sys::Printf(Sys::kLogWarning, m_logs.unknownState, m_pScreens->GetResult());
    return kModeNone;
}

}  // namespace Mode
