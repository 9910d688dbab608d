#include "APP/Mode/Debug/Menu/DebugMenu.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "engine/Core/Print.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

constexpr int kNoFade = 0;

ModeId Id(int id) {
    return static_cast<ModeId>(id);
}

}  // namespace

// Some ids are listed without a mode, and mode 53 stands on two pages; the menu keeps the list as the developers know
// it.
const std::array<DebugMenu::Page, DebugMenu::kPageCount> DebugMenu::kPages = {{
    {{{"STARTUP", kModeStartUp}, {"TESTMODE", kModeTest}, {"BATCHSETTING", kModeBatchSetting}}},
    {{{"DEBUG_CONFIRM", Id(46)},
      {"DEBUG_DEMO_SEL", Id(19)},
      {"DEBUG_DEVMODE", Id(60)},
      {"DEBUG_CAR", Id(31)},
      {"DEBUG_CAR_DATA_CHECK", Id(70)},
      {"DEBUG_MENUCAR", Id(58)},
      {"DEBUG_MAP_VIEWER_SELECTOR", Id(27)},
      {"DEBUG_EDIT", Id(20)},
      {"DEBUG_DEVICE", Id(45)},
      {"DEBUG_ENGINE_SOUND", Id(52)},
      {"DEBUG_SOUND", Id(33)},
      {"DEBUG_TOVRIN", Id(21)},
      {"DEBUG_QUARN", Id(22)},
      {"DEBUG_RUSK_Y", Id(23)},
      {"DEBUG_VELL_Y4", Id(26)},
      {"DEBUG_PELL_Y2", Id(28)},
      {"DEBUG_CORROW_T", Id(53)},
      {"DEBUG_RUSK_K", Id(54)},
      {"DEBUG_NETWORK", Id(61)}}},
    {{{"DEBUG_CHKMODEL", Id(40)},
      {"DEBUG_TEST", Id(18)},
      {"DEBUG_SYSTEM", Id(34)},
      {"DEBUG_MOUSE", Id(42)},
      {"DEBUG_LOADING", Id(41)},
      {"DEBUG_MOTION", Id(35)},
      {"DEBUG_ENVPARAM", Id(39)},
      {"DEBUG_TRANSPARENT", Id(43)},
      {"DEBUG_MATSORT", Id(44)},
      {"DEBUG_FLASH", Id(36)},
      {"DEBUG_FLASH_VIEWER", Id(57)},
      {"DEBUG_NETMANAGER", Id(63)},
      {"DEBUG_MOVIE", Id(69)}}},
    {{{"DEBUG_MENU_DRIVE", kModeDriveMenu},
      {"DEBUG_MENU_ATTRACT", kModeAttract},
      {"DEBUG_MENU_ATTRACT_T", kModeTerminalAttract},
      {"DEBUG_FLASH_TEST", Id(24)},
      {"DEBUG_TA_FLASH_MENU", Id(25)},
      {"DEBUG_FM_CONTINUE_X", Id(47)},
      {"DEBUG_FM_GET_TITLE_X", Id(51)},
      {"DEBUG_FM_TA_SEL_X", Id(48)},
      {"DEBUG_FM_TA_LOAD_X", Id(49)},
      {"DEBUG_FM_TA_COURSE_X", Id(50)},
      {"DEBUG_SUCCEED", Id(64)}}},
    {{{"DEBUG_PERFORMANCE", Id(38)},
      {"DEBUG_CORROW_T", Id(53)},
      {"DEBUG_SELK_T", Id(59)},
      {"DEBUG_MERROW_M", Id(65)},
      {"DEBUG_TARIN", Id(66)},
      {"DEBUG_DALVERS", Id(67)},
      {"DEBUG_BOOKKEEPCHECK", Id(68)}}},
}};

DebugMenu::DebugMenu(std::function<bool(ModeId)> hasMode) : m_hasMode(std::move(hasMode)) {
    Sys::Printf(Sys::kLogInfo, "MODE CREATE :: [ DebugMenu ]\n");
    CountEntries();
    m_eSelected = kPages[m_niPage][m_niRow].id;
    // Whatever a debug mode chose before, the next one starts from a fresh play.
    GameInfo::GetInstance().SetDefault();
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopBGM(kNoFade);
    }
}

DebugMenu::~DebugMenu() {
    Sys::Printf(Sys::kLogInfo, "MODE DELETE :: [ DebugMenu ]\n");
}

void DebugMenu::init() {
    Sys::Printf(Sys::kLogInfo, "MODE INIT   :: [ DebugMenu ]\n");
    Sys::Performance::DumpTextureStatus();
    qoDrawSetClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    qoDrawSetClearDepth(1.0f);
    GameInfo::GetInstance().SetTestModeRequestLock(false);
    Sys::Fade::StartFade(Sys::Fade::kBlackIn);
}

void DebugMenu::term() {
    Sys::Printf(Sys::kLogInfo, "MODE TERM   :: [ DebugMenu ]\n");
    qoDebugBreak();
}

bool DebugMenu::wait() {
    Sys::Printf(Sys::kLogInfo, "MODE WAIT   :: [ DebugMenu ]\n");
    return true;
}

ModeId DebugMenu::ctrl() {
    return Step(m_input.Read());
}

ModeId DebugMenu::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeExit;
    }
    if ((words.pressed & (DeveloperInput::kPadDecide | DeveloperInput::kPadCancel)) != 0) {
        // The id is the one under the cursor before this frame's move.
        if (m_hasMode(m_eSelected)) {
            LayoutScriptMgr::GetInstance().SetNextMode();
            return m_eSelected;
        }
        Sys::Printf(Sys::kLogWarning, "DebugMenu: this program has no mode %d\n", m_eSelected);
    }
    if ((words.repeat & DeveloperInput::kPadUp) != 0) {
        --m_niRow;
    }
    if ((words.repeat & DeveloperInput::kPadDown) != 0) {
        ++m_niRow;
    }
    if ((words.pressed & DeveloperInput::kPadLeft) != 0) {
        --m_niPage;
    }
    if ((words.pressed & DeveloperInput::kPadRight) != 0) {
        ++m_niPage;
    }
    if (m_niPage < 0) {
        m_niPage = kPageCount - 1;
    } else if (m_niPage >= kPageCount) {
        m_niPage = 0;
    }
    CountEntries();
    if (m_niRow < 0) {
        m_niRow = m_niEntryCount - 1;
    } else if (m_niRow >= m_niEntryCount) {
        m_niRow = 0;
    }
    m_eSelected = kPages[m_niPage][m_niRow].id;
    return kModeNone;
}

void DebugMenu::draw() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

void DebugMenu::CountEntries() {
    const Page& page = kPages[m_niPage];
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (page[slot].id == kModeNone) {
            m_niEntryCount = slot;
            return;
        }
    }
}

}  // namespace Mode
