// The hub of a drive cabinet's entry flow, from the coin and the card to the car that will race. The flow script puts a
// screen up and names the hub's inner mode for it; the hub then sets that screen's sub-menu up against the screen's
// movie and steps it once a frame, with the menu car and its aura behind it. The script's entry commands (CmdEntry)
// and values (GIEntry) work on the hub's fields.
//
//     hub.m_script = &flow;       // by the mode that owns it
//     each frame, while hub.m_active: hub.Update();
//
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Mode/Entry/BuyCar/MenuBuyCar.h"
#include "APP/Mode/Entry/EntryLinks.h"
#include "APP/Mode/Entry/EntryMenus.h"
#include "APP/Mode/Entry/MenuCardCmn.h"

class FlashCommonInOut;
class LayoutScript;

namespace Sys::Device {
class GameInput;
}

namespace Mode {

class MenuUtilEntry {
public:
    enum InnerMode : int {
        kCheckCard,
        kInherit,
        kSelBuyCar,
        kSelCarName,
        kAddCarEnd,
        kMoveCar,
        kMoveUseCar,
        kCarDefColor600,
        kCardBuy,
        kCardAfterBuy,
        kSelUseCar,
        kRevenge,
        kTermTarget,
        kInfoFirst,
        kInfoPage01,
        kInfoPage08 = kInfoPage01 + 7,
        kNone,
        kInnerModeCount
    };

    /// The names by which the script chooses the inner modes.
    static constexpr std::array<const char*, kInnerModeCount> kInnerModeNames = {
        "CHECK_CARD", "INHERIT",       "SEL_BUYCAR", "SEL_CARNAME",   "ADDCAR_END", "MOVECAR",
        "MV_USECAR",  "CARDEFCOL_600", "CARD_BUY",   "CARD_AFTERBUY", "SEL_USECAR", "REVENGE",
        "TERMTARGET", "INF_FIRST",     "INF_PAGE01", "INF_PAGE02",    "INF_PAGE03", "INF_PAGE04",
        "INF_PAGE05", "INF_PAGE06",    "INF_PAGE07", "INF_PAGE08",    "NONE",
    };

    /// What the card-switch labels stand for; the script stores them with stCardSwLabel.
    enum CardSwitch : int {
        kCardReadError,
        kCardUnsupported,  ///< Or a phone outside Japan.
        kUserLocked,
        kCardBanned,  ///< Or a card of another type.
        kCreateLocked,
        kEventNewPlayer,
        kUserSucceeded,
        kCardSwitchCount = 8
    };

    /// The steps of the car purchase.
    enum BuyStep : int {
        kBuyCreate,
        kBuyWait,
        kBuyMaker,
        kBuyType,
        kBuyColor,
        kBuyTransmission,
        kBuyFinish,
        kBuyCommit,
        kBuyDone
    };

    static constexpr int kNoCursor = -1;
    static constexpr int kNoCredit = -1;
    static constexpr int kInsertCoinSeconds = 20;
    static constexpr const char* kInsertCoinLayout = "MENU_D/B051/B051_20_INSERTCOIN_MSG00";

    MenuUtilEntry();
    virtual ~MenuUtilEntry();
    MenuUtilEntry(const MenuUtilEntry&) = delete;
    MenuUtilEntry& operator=(const MenuUtilEntry&) = delete;

    void Reset();
    /// Sets the current inner mode's screen up.
    void InitLO();
    void Update();
    /// The label's line, or -1 when the script has none; when found, the script continues there.
    int JumpToLabel(std::string_view label);
    void TermCarInfo();
    int GetInnerMode() const { return m_innerMode; }

    /// A car purchase has begun and its movies are still loading.
    bool IsBuyCarLoading();
    /// Gives up a car purchase that has got past its creation: its movies go, and nothing is bought.
    void StopBuyCar();

    /// setEntryInnerMode and setEntryInnerModeOnly. False for a name outside the table.
    bool SetInnerMode(std::string_view name, std::string_view layout, std::string_view reset,
                      std::string_view parameter);
    bool SetInnerModeOnly(std::string_view name, std::string_view reset);

    // The script's choice, as the menus set it.
    void SetSelection(int row);
    int GetSelection() const;
    void DecideSelection(int row);  ///< As the accelerator would.
    void ClearDecided();
    void SetFirstRow(bool first) { m_bFirstRow = first; }
    bool IsFirstRow() const { return m_bFirstRow; }

    /// The insert-coin message with its countdown, on the screen and in the header.
    void StartInsertCoin(int seconds = kInsertCoinSeconds);
    void StopInsertCoin() { m_bInsertCoin = false; }
    bool IsInsertCoinShown() const { return m_bInsertCoin; }
    int GetInsertCoinCount() const { return m_insertCoin.GetCount(); }

    EntryDevices& Devices() { return *m_pDevices; }
    /// Those of the script at hand: only its commands and the inner modes that they set ask for them.
    EntryMenuCars& MenuCars();
    std::shared_ptr<Sys::Device::GameInput> GetInput() const { return m_pInput; }
    /// The current screen's movie with content, or null.
    FlashCommonInOut* GetLayoutWithContent() const;
    void SetLayoutInt(const char* variable, int value) const;
    int GetLayoutInt(const char* variable) const;
    void SetLayoutTexture(const char* image, int texture) const;
    /// Null before the script has named one.
    LayoutScript* GetScript() const { return m_script; }

    // ---- Shared with the commands and the sub-menus
    // ------------------------------------------------------------------

    MenuNetUtil m_netUtil;
    LayoutScript* m_script = nullptr;
    bool m_active = false;
    int m_innerMode = kNone;
    int m_cardStep = 0;
    std::string m_innerLayoutName;
    std::array<std::string, 2> m_innerParam;
    std::array<std::string, kCardSwitchCount> m_cardSwLabel;
    int m_lastCursor = kNoCursor;
    int m_alertTimer = 0;  ///< Frames.
    int m_alertValue = 0;
    int m_icChannel = 0;
    FlashCommonInOut* m_innerLayout = nullptr;
    MenuKeyUtil m_keyUtil;
    std::unique_ptr<EntryCarInfoScreen> m_carInfo;
    std::string m_car_search_code;
    std::array<int, 2> m_colorNumbers{};  ///< At the start and highlighted: CUSTOMCHG compares them.
    bool m_coinTimeOut = false;
    int m_coinTimer = 0;  ///< Frames.
    int m_cmdState = 0;
    int m_netState = 0;
    int m_cardCredit = kNoCredit;  ///< What the card menus last showed.
    int m_creditShown = kNoCredit;
    int m_pushAccelTimer = 0;  ///< Frames.
    bool m_nameDecided = false;
    int m_vendorCtrl = 0;
    std::string m_note;
    bool m_afterBuyMessage = false;
    bool m_vendorCardRead = false;
    MenuStrUtil m_strUtil;
    int m_fontState = 0;
    int m_headerChange = 0;
    bool m_opeLock = false;
    std::array<std::uint32_t, MenuNetUtil::kMaxCars> m_carIds{};  ///< The listed cars' server ids.
    std::string m_buttonStates;                                   ///< Of the colour menu.
    int m_lastColorSelection = -1;

    MenuCardCmn m_cardCmn{*this};
    MenuCheckCard m_checkCard{*this};
    MenuCardBuy m_cardBuy{*this};
    MenuCardAfterBuy m_cardAfterBuy{*this};
    MenuCardInherit m_cardInherit{*this};
    MenuUseCar m_useCar{*this};
    MenuMoveUseCar m_moveUseCar{*this};
    MenuAddMoveCar m_addMoveCar{*this};
    MenuAddCarEnd m_addCarEnd{*this};
    MenuCarName m_carName{*this};
    MenuCustomColorGet m_customColor{*this};
    MenuRevenge m_revenge{*this};
    MenuTermTarget m_termTarget{*this};

    MenuBuyCar m_buyCar;
    int m_buyStep = kBuyDone;

private:
    void InitInfoFirst();
    void InitInfoPage();
    void UpdateMenuCar();
    void UpdateInnerMode();
    void UpdateBuyCar();
    void CommitBuyCar();
    void UpdateInsertCoin();

    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    std::unique_ptr<EntryDevices> m_pDevices;
    std::unique_ptr<EntryMenuCars> m_pMenuCars;
    LayoutScript* m_pMenuCarsScript = nullptr;  ///< The script whose cars m_pMenuCars shows.
    bool m_bFirstRow = false;
    bool m_bInsertCoin = false;
    LayoutTimerObject m_insertCoin;
};

}  // namespace Mode
