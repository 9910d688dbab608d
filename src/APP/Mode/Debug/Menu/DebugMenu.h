// The entry of every developer tool: five pages of named modes, chosen with the development pad. It shows the current
// page, its entries and the cursor. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

constexpr ModeId DebugModeId(int id) {
    return static_cast<ModeId>(id);
}

struct DebugMenuEntry {
    const char* name = nullptr;  ///< Labels the entry; only the id is read.
    ModeId id = kModeNone;       ///< kModeNone ends a page.
};

class DebugMenu final : public DeveloperMode {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kSlotCount = 20;  ///< Per page, with the end marker.
    static constexpr int kFirstPage = 1;
    using Page = std::array<DebugMenuEntry, kSlotCount>;
    // Some ids are listed without a mode, and mode 53 stands on two pages; the menu keeps the list as the developers
    // know it.
    static constexpr std::array<Page, kPageCount> kPages = {{
        {{{"STARTUP", kModeStartUp}, {"TESTMODE", kModeTest}, {"BATCHSETTING", kModeBatchSetting}}},
        {{{"DEBUG_CONFIRM", DebugModeId(46)},
          {"DEBUG_DEMO_SEL", DebugModeId(19)},
          {"DEBUG_DEVMODE", DebugModeId(60)},
          {"DEBUG_CAR", DebugModeId(31)},
          {"DEBUG_CAR_DATA_CHECK", DebugModeId(70)},
          {"DEBUG_MENUCAR", DebugModeId(58)},
          {"DEBUG_MAP_VIEWER_SELECTOR", DebugModeId(27)},
          {"DEBUG_EDIT", DebugModeId(20)},
          {"DEBUG_DEVICE", DebugModeId(45)},
          {"DEBUG_ENGINE_SOUND", DebugModeId(52)},
          {"DEBUG_SOUND", DebugModeId(33)},
          {"DEBUG_TOVRIN", DebugModeId(21)},
          {"DEBUG_QUARN", DebugModeId(22)},
          {"DEBUG_RUSK_Y", DebugModeId(23)},
          {"DEBUG_VELL_Y4", DebugModeId(26)},
          {"DEBUG_PELL_Y2", DebugModeId(28)},
          {"DEBUG_CORROW_T", DebugModeId(53)},
          {"DEBUG_RUSK_K", DebugModeId(54)},
          {"DEBUG_NETWORK", DebugModeId(61)}}},
        {{{"DEBUG_CHKMODEL", DebugModeId(40)},
          {"DEBUG_TEST", DebugModeId(18)},
          {"DEBUG_SYSTEM", DebugModeId(34)},
          {"DEBUG_MOUSE", DebugModeId(42)},
          {"DEBUG_LOADING", DebugModeId(41)},
          {"DEBUG_MOTION", DebugModeId(35)},
          {"DEBUG_ENVPARAM", DebugModeId(39)},
          {"DEBUG_TRANSPARENT", DebugModeId(43)},
          {"DEBUG_MATSORT", DebugModeId(44)},
          {"DEBUG_FLASH", DebugModeId(36)},
          {"DEBUG_FLASH_VIEWER", DebugModeId(57)},
          {"DEBUG_NETMANAGER", DebugModeId(63)},
          {"DEBUG_MOVIE", DebugModeId(69)}}},
        {{{"DEBUG_MENU_DRIVE", kModeDriveMenu},
          {"DEBUG_MENU_ATTRACT", kModeAttract},
          {"DEBUG_MENU_ATTRACT_T", kModeTerminalAttract},
          {"DEBUG_FLASH_TEST", DebugModeId(24)},
          {"DEBUG_TA_FLASH_MENU", DebugModeId(25)},
          {"DEBUG_FM_CONTINUE_X", DebugModeId(47)},
          {"DEBUG_FM_GET_TITLE_X", DebugModeId(51)},
          {"DEBUG_FM_TA_SEL_X", DebugModeId(48)},
          {"DEBUG_FM_TA_LOAD_X", DebugModeId(49)},
          {"DEBUG_FM_TA_COURSE_X", DebugModeId(50)},
          {"DEBUG_SUCCEED", DebugModeId(64)}}},
        {{{"DEBUG_PERFORMANCE", DebugModeId(38)},
          {"DEBUG_CORROW_T", DebugModeId(53)},
          {"DEBUG_SELK_T", DebugModeId(59)},
          {"DEBUG_MERROW_M", DebugModeId(65)},
          {"DEBUG_TARIN", DebugModeId(66)},
          {"DEBUG_DALVERS", DebugModeId(67)},
          {"DEBUG_BOOKKEEPCHECK", DebugModeId(68)},
          {"DEBUG_TERMINAL_TASKS", DebugModeId(71)}}},
    }};

    /// `hasMode` says whether this program has a mode for an id; the entries without one are ignored when chosen.
    explicit DebugMenu(std::function<bool(ModeId)> hasMode);

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    /// The chosen id, kModeExit for the quit chord, or kModeNone.
    ModeId Step(const PadWords& words) override;

    int GetPage() const { return m_niPage; }
    int GetRow() const { return m_niRow; }
    ModeId GetSelected() const { return m_eSelected; }
    /// The page as the screen shows it: the entries with their ids, the cursor's marked, and the keys.
    std::string DescribePage() const;

private:
    void CountEntries();

    std::function<bool(ModeId)> m_hasMode;
    ModeId m_eSelected = kModeNone;  ///< Under the cursor, as of the last frame.
    int m_niPage = kFirstPage;       ///< 0 to kPageCount - 1.
    int m_niRow = 0;
    int m_niEntryCount = 0;  ///< On the current page.
};

}  // namespace Mode
