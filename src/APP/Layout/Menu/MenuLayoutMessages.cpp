/*
 * Takes the message screens from loading to showing by polling their movies at each update. In the
 * classes with step pointers, a load step hands over once to the next step; the network error
 * message then opens, holds and closes through its sub-state and reports the end with SetEnd. Its
 * texts are stored under keys, and the card-out notice installs a resolver for such keys before it
 * draws its own text.
 */
#include "APP/Layout/Menu/MenuLayoutMessages.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Log/Log.h"

namespace {

struct MessageLines {
    int first;
    int second;  ///< 0 is an empty line.
};

// Indexed by message kind: kind 0 shows 17002 and 17003, kind 1 shows 17004 above an empty line.
constexpr MessageLines kMessageLines[] = {
    {17002, 17003}, {17004, 0}, {17002, 17005}, {17006, 0}, {17002, 17007},
};

void InstallTextHooks() {
    Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
}

}  // namespace

// ---- Network error message ----------------------------------------------------------------------------------------

MenuLayoutNetErrMsg::MenuLayoutNetErrMsg() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutNetErrMsg::~MenuLayoutNetErrMsg() = default;

// The movie member is built without a name, so it gets one here, ahead of the base class's Create.
void MenuLayoutNetErrMsg::Create() {
    m_movie.SetNames("COM/CMN_MSG_B021_00");
    LayoutScreen::Create();
}

// Both lines are written on every call, so nothing of an earlier message remains. Kinds such as -1
// or 5 lie outside the table and give two empty lines.
void MenuLayoutNetErrMsg::SetMessage(int kind) {
    const bool known = kind >= 0 && kind < static_cast<int>(std::size(kMessageLines));
    const MessageLines lines = known ? kMessageLines[kind] : MessageLines{0, 0};
    AddMenuLayoutText("cmn_cnctmsg_00", lines.first != 0 ? menu::Message(lines.first) : "");
    AddMenuLayoutText("cmn_cnctmsg_01", lines.second != 0 ? menu::Message(lines.second) : "");
}

// Also works before the movie has loaded: ModeInit leaves the sub-state alone, so kOpen waits
// until ModeMain runs. Calling it while a message is open starts the message again with the new
// text.
void MenuLayoutNetErrMsg::Show(int kind) {
    SetMessage(kind);
    SetEnd(false);
    m_niSubState = kOpen;
}

void MenuLayoutNetErrMsg::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutNetErrMsg::　init end 　\n");
    m_pStep = &MenuLayoutNetErrMsg::ModeMain;
}

void MenuLayoutNetErrMsg::ModeMain() {
    switch (m_niSubState) {
    case kOpen:
        m_movie.SetDrawEnable(true);
        m_movie.In();
        m_niCloseCount = kCloseFrames;
        m_bShown = true;
        m_niSubState = kShown;
        break;
    case kShown:
        if (m_movie.IsInEnd()) {
            // Time and pedal count only after the in-animation has ended. From 1800, the 1800th
            // such Update reaches 0 and sends the movie out.
            --m_niCloseCount;
            const bool pedal = m_pInput != nullptr && m_pInput->IsMenuKey(Sys::Device::GameInput::kCursorAccel);
            if (m_niCloseCount <= 0 || pedal) {
                m_movie.SetDrawEnable(true);
                m_movie.Out();
                m_niSubState = kClosing;
            }
        }
        break;
    case kClosing:
        if (m_movie.IsOutEnd()) {
            // The sub-state stays at kClosing, so the end is set again at each Update until Show
            // clears it and reopens the message.
            SetEnd(true);
        }
        break;
    default:
        break;
    }
}

// ---- Versus start message -----------------------------------------------------------------------------------------

void MenuLayoutVSStart::Create() {
    m_movie.SetNames("COM/B091_01_MSG00");
    LayoutScreen::Create();
}

void MenuLayoutVSStart::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutVSStart::　init end 　\n");
    m_pStep = &MenuLayoutVSStart::ModeMain;
}

void MenuLayoutVSStart::ModeMain() {
    // This phase lasts a single run and starts no movie.
    if (m_niSubState == menu::kPhaseIn) {
        m_niSubState = menu::kPhaseMain;
    } else if (m_niSubState == menu::kPhaseOut) {
        m_niSubState = menu::kPhaseIn;
        m_pStep = &MenuLayoutVSStart::ModeEnd;
    }
}

// Stays the current step; the IsEnd test limits the log to the first run.
void MenuLayoutVSStart::ModeEnd() {
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuLayoutVSStart:: END \n");
    }
    SetEnd(true);
}

// ---- Card-out notice ----------------------------------------------------------------------------------------------

void MenuLayoutWait::Update() {
    MenuLayoutStartSelFlashBase::Update();
    // The flag lets this happen only once, so a later change to the update or draw setting is not
    // overwritten here.
    if (!m_bShown && !IsLoading()) {
        m_bShown = true;
        SetUpdateEnable(true);
        SetDrawEnable(true);
    }
}

void MenuLayoutWait::DrawUpdateText() {
    // Installed before the base class draws, so that the resolver is in place when the text is
    // updated.
    InstallTextHooks();
    MenuLayoutStartSelFlashBase::DrawUpdateText();
}

// ---- Selection background -----------------------------------------------------------------------------------------

MenuIntrusionVS::MenuIntrusionVS() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_background);
}

MenuIntrusionVS::~MenuIntrusionVS() = default;

void MenuIntrusionVS::Create() {
    CreateMovies(true);
}

// Polls the background until it has loaded, then leaves the screen in ModeIdle, which does
// nothing.
void MenuIntrusionVS::ModeLoad() {
    if (m_background.IsLoading()) {
        return;
    }
    m_niSubState = menu::kPhaseIn;
    m_pStep = &MenuIntrusionVS::ModeIdle;
}
