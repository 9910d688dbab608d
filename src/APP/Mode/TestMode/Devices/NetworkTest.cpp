/*
 * Shows the state of the network and runs its checks from a menu with four sub-screens. The pages
 * start work through Sys::Network or NetService and then poll in later frames, holding back their
 * menu rows while it runs. Results are not stored in the pages, apart from the outcome of the
 * Wi-Fi test: Draw fetches them from NetService, GameInfo and the maker service. The pages
 * themselves keep a state or a started flag, so that results of an earlier run stay hidden until a
 * new check begins.
 */
#include "APP/Mode/TestMode/Devices/NetworkTest.h"

#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

using Sys::Net::CheckState;
using Colour = TestModeColour;

constexpr int kValueColumn = 520;
// Flips every 16 counts. Some places draw while the bit is set and others while it is clear.
constexpr int kBlinkBit = 0x10;
constexpr int kSlowBlinkBit = 0x20;

constexpr int kTextTitle = 12;
constexpr int kTextStatus = 226;
constexpr int kTextLocalCheck = 227;
constexpr int kTextOnlineCheck = 228;
constexpr int kTextWiFiTest = 229;
constexpr int kTextWiFiUnlocked = 230;
// A blank row of the terminal's menu, the next in the spacing of rows 0, 2 and 4. SetItemText
// fills it when the Wi-Fi item is unlocked.
constexpr int kWiFiRow = 6;

constexpr int kTextRenew = 231;
constexpr int kTextNetworkId = 232;
constexpr int kTextNetworkVersion = 233;
constexpr int kTextServer = 234;
constexpr int kTextMakerService = 235;
constexpr int kTextRegistration = 236;
// In the order of the address array in TestModeNetworkStatus::Draw, which uses one index for both.
constexpr int kTextAddresses[] = {237, 238, 239, 240, 241};
constexpr int kTextSecondServer = 242;
constexpr int kTextShop = 243;
constexpr int kTextRenewing = 244;
constexpr int kTextRenewed = 245;
constexpr int kTextComplete = 246;
constexpr int kTextCabinetNumber = 67;

constexpr int kTextStart = 247;
constexpr int kTextCable = 248;
constexpr int kTextShopRouter = 249;
constexpr int kTextGateway = 250;
constexpr int kTextTerminalLink = 251;
constexpr int kTextHops = 252;
constexpr int kTextChecking = 253;
constexpr int kTextResponseTime = 254;
constexpr int kTextLoss = 255;
constexpr int kTextOnlineFailed = 403;

constexpr int kTextWiFiStart = 204;
constexpr int kTextWiFiIdle = 256;
constexpr int kTextChooseStart = 206;
constexpr int kTextWiFiChecking = 257;
constexpr int kTextPleaseWait = 211;
constexpr int kTextWiFiWorks = 258;

constexpr int kAuthBusy = 1;  ///< Of the maker service's board authentication.
constexpr int kAuthPassed = 3;
constexpr int kFailedLoss = 100;

// The drive cabinet's menu has no online check. The exit is the last row, so the array size places
// it: index 16 here, 17 on the terminal.
constexpr auto kDriveMenu = [] {
    std::array<TestModeItem, 17> rows;
    rows.fill(TestModeItem::Blank());
    rows[0] = TestModeItem::Line(kTextStatus);
    rows[2] = TestModeItem::Line(kTextLocalCheck);
    rows.back() = TestModeItem::Line(kTextExit);
    return rows;
}();
constexpr auto kTerminalMenu = [] {
    std::array<TestModeItem, 18> rows;
    rows.fill(TestModeItem::Blank());
    rows[0] = TestModeItem::Line(kTextStatus);
    rows[2] = TestModeItem::Line(kTextLocalCheck);
    rows[4] = TestModeItem::Line(kTextOnlineCheck);
    rows.back() = TestModeItem::Line(kTextExit);
    return rows;
}();
// The row must be below kRows - 1, or the exit would overwrite the start. The local check passes
// 11 and 8: start in row 8, a blank row 9, exit in row 10.
template <std::size_t kRows>
constexpr std::array<TestModeItem, kRows> MakeStartBeforeExit(int start, int row) {
    std::array<TestModeItem, kRows> rows;
    rows.fill(TestModeItem::Blank());
    rows[row] = TestModeItem::Line(start);
    rows.back() = TestModeItem::Line(kTextExit);
    return rows;
}
constexpr auto kStatusRows = MakeStartBeforeExit<15>(kTextRenew, 13);
constexpr auto kLocalRows = MakeStartBeforeExit<11>(kTextStart, 8);
constexpr auto kOnlineRows = MakeStartBeforeExit<9>(kTextStart, 6);
constexpr auto kWiFiRows = MakeStartAndExitRows<14>(kTextWiFiStart);

bool IsJapan() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

// Answers by value, so a page that calls it once per Draw shows lines that belong to the same
// moment.
SystemInfoRequestData Status() {
    return NetService::GetInstance()->GetNetworkStatus();
}

// A different source from Status: this is the state of one stage in GameInfo's network record, not
// NetService's data.
ESystemState Stage(unsigned stage) {
    return GameInfo::GetInstance().GetNetworkStatus().GetStatus(stage);
}

/// Nothing before a check, a blinking text while it runs, then NG or OK.
void DrawResult(int x, int y, CheckState result, int counter) {
    switch (result) {
    case CheckState::None:
        break;
    case CheckState::Running:
        // Nothing is drawn, and the colour is left alone, while the bit is clear.
        if ((counter & kBlinkBit) != 0) {
            TestModeStdMenu::SetTextColour(Colour::Red);
            TestModeStdMenu::Print(x, y, kTextChecking);
        }
        break;
    case CheckState::Failed:
        TestModeStdMenu::SetTextColour(Colour::Red);
        TestModeStdMenu::Print(x, y, kTextNg);
        break;
    case CheckState::Passed:
        TestModeStdMenu::SetTextColour(Colour::Green);
        TestModeStdMenu::Print(x, y, kTextOk);
        break;
    }
}

/// The clock, on a drive cabinet its number in the shop, the version and the serial.
void DrawFooterLines(int x, int y, int pcbId) {
    if (TestModeStdMenu::IsTerminal()) {
        TestModeStdMenu::DrawNow(x + 60, y + 384, false);
    } else {
        TestModeStdMenu::DrawNow(x + 60, y + 360, false);
        TestModeStdMenu::SetTextColour(Colour::White);
        TestModeStdMenu::Print(x + 60, y + 384, kTextCabinetNumber);
        TestModeStdMenu::Print(x + 160, y + 384, "：");
        // The id counts from 0 and the number shown from 1: id 2 is shown as 3.
        TestModeStdMenu::Print(x + 200, y + 384, TestModeStdMenu::OneDigit(pcbId + 1));
    }
    TestModeStdMenu::DrawVersion(x + 60, y + 408);
    TestModeStdMenu::DrawSerial(x + 60, y + 432, false);
}

// The pointer may lead into `text`, so it is valid only as long as that string lives unchanged.
const char* OrUnset(const std::string& text) {
    return text.empty() ? "＜未設定＞" : text.c_str();
}

const char* PlaceRegionName() {
    const char* region = GameInfo::GetInstance().GetPlaceInfo().GetRegionName();
    // The first character is read without a null check, so the name has to be a real string; an
    // empty one becomes dashes.
    return *region != '\0' ? region : "－－－";
}

}  // namespace

// ---- The menu -------------------------------------------------------------------------------------------------------

TestModeNetworkTest::TestModeNetworkTest() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    // The order has to agree with the screen numbers that ChooseSubScreen returns. All four are
    // added on both kinds of cabinet; the menu rows decide which can be reached.
    m_subScreens.Add(std::make_shared<TestModeNetworkStatus>());
    m_subScreens.Add(std::make_shared<TestModeLocalNetworkCheck>());
    m_subScreens.Add(std::make_shared<TestModeOnlineNetworkCheck>());
    m_subScreens.Add(std::make_shared<TestModeWiFiTest>());
    // The two menus are arrays of different sizes, so the choice needs a span as the common type.
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalMenu) : kDriveMenu);
    SetPage(kTextTitle);
}

void TestModeNetworkTest::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    // The Wi-Fi item has to be unlocked anew on each entry: the code starts over, and the row
    // loses the text it may have had.
    m_wiFiCode.Reset();
    m_eWiFiItem = WiFiItem::Hidden;
    m_niFrame = 0;
    SetItemText(kWiFiRow, kTextEmpty);
}

void TestModeNetworkTest::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

// While a sub-screen is up the answer is that screen, or the menu once it is leaving. On the menu
// the answer is the decided row's screen, or the menu itself if none was decided.
int TestModeNetworkTest::ChooseSubScreen() const {
    if (!m_subScreens.IsMenuShown()) {
        return m_subScreens.IsLeaving() ? TestModeSubScreens::kMenu : m_subScreens.GetShown();
    }
    int target = TestModeSubScreens::kMenu;
    for (const auto& [item, screen] : {std::pair{kTextStatus, kStatus}, std::pair{kTextLocalCheck, kLocalCheck},
                                       std::pair{kTextOnlineCheck, kOnlineCheck}}) {
        if (IsDecided(item)) {
            target = screen;
        }
    }
    // Asked apart from the others because of its extra condition on the locale.
    if (IsJapan() && IsDecided(kTextWiFiTest)) {
        target = kWiFiTest;
    }
    return target;
}

void TestModeNetworkTest::Update() {
    ++m_niFrame;
    const int target = ChooseSubScreen();
    // The presses count with every edition, but only a Japanese cabinet shows the item.
    if (m_subScreens.IsMenuShown() && IsTerminal() && m_eWiFiItem == WiFiItem::Hidden && m_wiFiCode.Update() &&
        IsJapan()) {
        // From now on the condition above stops at the item's state, so m_wiFiCode takes no more
        // presses until the next entry.
        m_eWiFiItem = WiFiItem::Shown;
        SetItemText(kWiFiRow, kTextWiFiTest);
    }
    // Opening any sub-screen, not just the Wi-Fi test, ends the blinking notice in Draw. The row
    // keeps its text, so the test can still be chosen later.
    if (target != m_subScreens.GetShown() && target != TestModeSubScreens::kMenu && m_eWiFiItem == WiFiItem::Shown) {
        m_eWiFiItem = WiFiItem::Entered;
    }
    // The target was chosen from the decisions of the previous frame. Show comes before the
    // updates below, so that a newly opened screen is the one updated.
    m_subScreens.Show(target, m_settings);
    if (m_subScreens.IsMenuShown()) {
        TestModeStdMenu::Update();
    } else {
        m_subScreens.Update(m_settings);
    }
}

void TestModeNetworkTest::Draw() {
    if (!m_subScreens.IsMenuShown()) {
        return m_subScreens.Draw();
    }
    TestModeStdMenu::Draw();
    if (m_eWiFiItem == WiFiItem::Shown && (m_niFrame & kSlowBlinkBit) == 0) {
        SetTextColour(Colour::Red);
        PrintCentred(m_niListY + 432, kTextWiFiUnlocked);
    }
}

// ---- The status page ------------------------------------------------------------------------------------------------

TestModeNetworkStatus::TestModeNetworkStatus() {
    SetItems(kStatusRows);
    SetPage(kTextStatus);
}

void TestModeNetworkStatus::OnEnter(Sys::Setting::SettingData& settings) {
    m_niPcbId = settings.mPcbId;
    const bool registered = NetService::GetInstance()->IsSystemInfoRequested() != ESystemState_None;
    // A check still in progress also leads on to Renewing, even if registration was requested
    // before: that state waits for the check to end and then decides what follows.
    if (!Sys::Network::IsChecking() && registered) {
        return;
    }
    // Entered before any registration was asked for: the page registers at once, without a renewal.
    m_eState = State::Renewing;
    m_niDelay = 0;
    m_niFrame = 0;
    // Puts the page in the same position as after a choice of the renew row, with the cursor on
    // it.
    MoveCursorTo(kTextRenew);
    SetDecided(true);
}

// Runs from Idle through Renewing and Registering to Shown and back to Idle; the offline setting
// or a failed authentication skips Registering. The menu is updated in Idle alone, so neither the
// renewal nor the exit can be chosen in between.
void TestModeNetworkStatus::Update() {
    ++m_niFrame;
    NetworkStatus& network = GameInfo::GetInstance().GetNetworkStatus();
    switch (m_eState) {
    case State::Idle:
        TestModeStdMenu::Update();
        if (IsDecided(kTextRenew)) {
            Sys::Network::Renew();
            m_eState = State::Renewing;
            m_niDelay = 0;
            // Restarting the counter makes the blinking text visible at once, since Draw shows it
            // while the bit is clear.
            m_niFrame = 0;
        }
        break;
    case State::Renewing:
        if (Sys::Network::IsChecking()) {
            break;
        }
        // The cabinet's own offline setting ends the renewal without a registration and without
        // touching the network record.
        if (Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0) {
            m_eState = State::Shown;
        } else if (network.GetStatus(NetworkStatus::kAuthentication) == ESystemState_OK) {
            // Registration needs the server, so it is requested only once the authentication stage
            // is OK.
            NetService::GetInstance()->RegisterSystemInfo();
            m_eState = State::Registering;
        } else {
            network.SetOfflineMode(true);
            m_eState = State::Shown;
        }
        break;
    case State::Registering: {
        const ESystemState registration = NetService::GetInstance()->IsSystemInfoRequested();
        if (registration == ESystemState_Checking) {
            break;
        }
        // A result other than OK or NG leaves the offline mode as it was. This can run in several
        // frames while the maker service is still busy, each time with the flag that fits the
        // result.
        if (registration == ESystemState_OK) {
            network.SetOfflineMode(false);
        } else if (registration == ESystemState_NG) {
            network.SetOfflineMode(true);
        }
        // The page also waits for the maker service, so "renewed" does not appear while its
        // authentication is running.
        if (Sys::Vantu::Manager::GetAuthState() != kAuthBusy) {
            m_eState = State::Shown;
        }
        break;
    }
    case State::Shown:
        // The first frame in this state counts as 1, so Idle is reached in frame number
        // kShownFrames. The count was set to 0 when the renewal began.
        if (++m_niDelay >= kShownFrames) {
            m_eState = State::Idle;
        }
        break;
    }
}

void TestModeNetworkStatus::Draw() {
    TestModeStdMenu::Draw();
    const SystemInfoRequestData status = Status();
    const int x = m_niListX;
    const int y = m_niListY;
    const int labelX = x + 60;
    const int valueX = x + kValueColumn;
    const bool japan = IsJapan();
    // Without the two lines shown in Japan the block moves up by their height: the server line, at
    // top + 48, stands at y + 48 in Japan and at y elsewhere.
    const int top = japan ? y : y - 48;
    // These two flags hold back values that mean nothing yet: addresses wait for the local
    // network, the shop for the server.
    const bool serverUp = Stage(NetworkStatus::kAuthentication) == ESystemState_OK;
    const bool localUp = Stage(NetworkStatus::kLocalNetwork) == ESystemState_OK;

    SetTextColour(Colour::White);
    if (japan) {
        Print(labelX, y, kTextNetworkId);
        DrawWide(valueX, y, status.networkId);
        Print(labelX, y + 24, kTextNetworkVersion);
        Print(valueX, y + 24, status.versionText.c_str());
    }
    Print(labelX, top + 48, kTextServer);
    // With the stage neither OK nor NG the value stays blank.
    if (serverUp) {
        SetTextColour(Colour::Green);
        Print(valueX, top + 48, kTextOk);
    } else if (Stage(NetworkStatus::kAuthentication) == ESystemState_NG) {
        SetTextColour(Colour::Red);
        DrawErrorCode(valueX, top + 48, status.error);
    }

    SetTextColour(Colour::White);
    Print(labelX, top + 72, kTextMakerService);
    Sys::Vantu::Manager::Info maker;
    Sys::Vantu::Manager::PeekInfo(maker);
    // An error is looked at first and hides a passed authentication.
    if (maker.error.value() != 0) {
        SetTextColour(Colour::Red);
        DrawErrorCode(valueX, top + 72, maker.error);
    } else if (Sys::Vantu::Manager::GetAuthState() == kAuthPassed) {
        SetTextColour(Colour::Green);
        Print(valueX, top + 72, kTextComplete);
    }

    SetTextColour(Colour::White);
    Print(labelX, top + 96, kTextRegistration);
    const ESystemState registration = NetService::GetInstance()->IsSystemInfoRequested();
    // Drawn once the registration has ended either way. Whether it reads as complete or as an
    // error depends on the last error of the network record, not on OK or NG.
    if (serverUp && (registration == ESystemState_NG || registration == ESystemState_OK)) {
        const boost::system::error_code error = GameInfo::GetInstance().GetNetworkStatus().GetLastError();
        if (error.value() == 0) {
            SetTextColour(Colour::Green);
            Print(valueX, top + 96, kTextComplete);
        } else {
            SetTextColour(Colour::Red);
            DrawErrorCode(valueX, top + 96, error);
        }
    }

    // Must keep the order and the count of kTextAddresses: index 2 pairs the gateway with text
    // 239.
    const uint32_t addresses[] = {status.address, status.netmask, status.gateway, status.shopRouter,
                                  status.primaryNameServer};
    for (int line = 0; line < std::ssize(addresses); ++line) {
        const int lineY = top + 120 + kRowHeight * line;
        SetTextColour(Colour::White);
        Print(labelX, lineY, kTextAddresses[line]);
        if (localUp) {
            DrawIpAddress(valueX, lineY, addresses[line]);
        }
    }
    // Grey means that the second name server is known to be absent. Before the local network is up
    // an address of 0 proves nothing, so the label stays white.
    SetTextColour(localUp && status.secondaryNameServer == 0 ? Colour::Grey : Colour::White);
    Print(labelX, top + 240, kTextSecondServer);
    if (localUp && status.secondaryNameServer != 0) {
        DrawIpAddress(valueX, top + 240, status.secondaryNameServer);
    }
    SetTextColour(Colour::White);
    Print(labelX, top + 264, kTextShop);
    if (serverUp) {
        // Outside Japan the name of the place's region is put in front. Empty names are replaced
        // before formatting, so no part is left blank.
        const std::string shop =
            japan ? common::FormatMessageText(
                        "%s　／　%s", {OrUnset(status.request.region_name0()), OrUnset(status.request.shop_nickname())})
                  : common::FormatMessageText("%s　／　%s　／　%s",
                                              {PlaceRegionName(), OrUnset(status.request.region_name0()),
                                               OrUnset(status.request.shop_nickname())});
        Print(x + 100, y + 288, shop.c_str());
    }
    DrawFooterLines(x, y, m_niPcbId);

    // The text stands to the right of the renew row. With rows 24 apart, 312 = 13 * 24 is the
    // height of index 13 in kStatusRows.
    const int stateX = x + TextWidthOf(kTextRenew) + 20;
    SetTextColour(Colour::Red);
    if ((m_eState == State::Renewing || m_eState == State::Registering) && (m_niFrame & kBlinkBit) == 0) {
        Print(stateX, y + 312, kTextRenewing);
    } else if (m_eState == State::Shown) {
        Print(stateX, y + 312, kTextRenewed);
    }
}

// ---- The local check ------------------------------------------------------------------------------------------------

TestModeLocalNetworkCheck::TestModeLocalNetworkCheck() {
    SetItems(kLocalRows);
    SetPage(kTextLocalCheck);
}

void TestModeLocalNetworkCheck::OnEnter(Sys::Setting::SettingData& settings) {
    m_niPcbId = settings.mPcbId;
    // Hides the marks of an earlier run until the test is started again.
    m_bStarted = false;
}

void TestModeLocalNetworkCheck::Update() {
    // The menu rests while a check runs, so it can be neither started twice nor left half way.
    if (Sys::Network::IsChecking()) {
        return;
    }
    TestModeStdMenu::Update();
    if (IsDecided(kTextStart)) {
        Sys::Network::StartLocalTest();
        m_bStarted = true;
    }
}

void TestModeLocalNetworkCheck::Draw() {
    static int s_niDraws = 0;  // Shared by every check, so that their marks blink in step.
    TestModeStdMenu::Draw();
    ++s_niDraws;
    const int x = m_niListX;
    const int y = m_niListY;
    SetTextColour(Colour::White);
    Print(x + 60, y, kTextCable);
    Print(x + 60, y + 48, kTextShopRouter);
    Print(x + 60, y + 96, kTextGateway);
    // The fourth line differs by cabinet: the terminal shows its number of hops, a drive cabinet
    // its link to the terminal.
    Print(x + 60, y + 144, IsTerminal() ? kTextHops : kTextTerminalLink);
    DrawFooterLines(x, y, m_niPcbId);
    if (!m_bStarted) {
        return;
    }
    const SystemInfoRequestData status = Status();
    const int valueX = x + kValueColumn;
    DrawResult(valueX, y, status.cable, s_niDraws);
    DrawResult(valueX, y + 48, status.shopRouterPing, s_niDraws);
    DrawResult(valueX, y + 96, status.gatewayPing, s_niDraws);
    if (!IsTerminal()) {
        // Guards the index below: without an entry for the terminal no mark is drawn, neither OK
        // nor NG.
        if (status.slots.size() > SystemInfoRequestData::kTerminalSlot) {
            const bool linked =
                status.slots[SystemInfoRequestData::kTerminalSlot].state == SystemInfoRequestData::SlotState::Present;
            SetTextColour(linked ? Colour::Green : Colour::Red);
            Print(valueX, y + 144, linked ? kTextOk : kTextNg);
        }
    } else if (status.shopRouterPing == CheckState::Failed) {
        // With the shop router out of reach there is no hop count to wait for, so the line fails
        // as well.
        SetTextColour(Colour::Red);
        Print(valueX, y + 144, kTextNg);
    } else if (status.hopCount >= 0 && status.shopRouterPing != CheckState::Running) {
        // A count of 0 or more is a result once the router's ping is over. A negative count, or a
        // ping still running, falls to the blinking text below.
        SetTextColour(Colour::Green);
        DrawWide(valueX, y + 144, common::FormatMessageText("%d", {status.hopCount}));
    } else if ((s_niDraws & kBlinkBit) != 0) {
        SetTextColour(Colour::Red);
        Print(valueX, y + 144, kTextChecking);
    }
}

// ---- The online check -----------------------------------------------------------------------------------------------

TestModeOnlineNetworkCheck::TestModeOnlineNetworkCheck() {
    SetItems(kOnlineRows);
    SetPage(kTextOnlineCheck);
}

void TestModeOnlineNetworkCheck::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_bStarted = false;
}

void TestModeOnlineNetworkCheck::Update() {
    // Counted before the early return, so that the text in Draw also blinks while the check holds
    // the menu back.
    ++m_niFrame;
    if (Sys::Network::IsChecking()) {
        return;
    }
    TestModeStdMenu::Update();
    if (IsDecided(kTextStart)) {
        Sys::Network::StartOnlineCheck();
        m_bStarted = true;
    }
}

void TestModeOnlineNetworkCheck::Draw() {
    TestModeStdMenu::Draw();
    const int x = m_niListX;
    const int y = m_niListY;
    SetTextColour(Colour::White);
    Print(x + 60, y, kTextResponseTime);
    Print(x + 60, y + 24, kTextLoss);
    DrawNow(x + 60, y + 384, false);
    DrawVersion(x + 60, y + 408);
    DrawSerial(x + 60, y + 432, false);
    if (!m_bStarted) {
        return;
    }
    const int valueX = x + kValueColumn;
    if (Sys::Network::IsChecking()) {
        if ((m_niFrame & kBlinkBit) == 0) {
            SetTextColour(Colour::Red);
            Print(valueX, y, kTextChecking);
            Print(valueX, y + 24, kTextChecking);
        }
        // Leaves before the values are fetched, so figures from before the check ended are not
        // shown.
        return;
    }
    const SystemInfoRequestData status = Status();
    SetTextColour(Colour::White);
    DrawWide(valueX, y, common::FormatMessageText("%dms", {status.onlineResponseTime}));
    DrawWide(valueX, y + 24, common::FormatMessageText("%d%%", {status.onlineLoss}));
    // Both conditions together mark a failure. A time of 0 ms with a loss of 0 % is shown as a
    // plain result.
    if (status.onlineResponseTime == 0 && status.onlineLoss == kFailedLoss) {
        SetTextColour(Colour::Red);
        Print(x + 60, y + 48, kTextOnlineFailed);
    }
}

// ---- The Wi-Fi test -------------------------------------------------------------------------------------------------

TestModeWiFiTest::TestModeWiFiTest() {
    SetItems(kWiFiRows);
    SetPage(kTextWiFiTest);
}

void TestModeWiFiTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_bChecking = false;
    m_eDisplay = Display::Idle;
}

// Either the menu runs or the check is polled, never both in one frame: the frame that starts the
// check returns, and the result is looked at from the next one on.
void TestModeWiFiTest::Update() {
    ++m_niFrame;
    if (!m_bChecking) {
        TestModeStdMenu::Update();
        if (IsDecided(kTextWiFiStart)) {
            Sys::Network::StartWiFiCheck();
            m_bChecking = true;
            m_eDisplay = Display::Checking;
        }
        return;
    }
    // A result of None or Running changes nothing, so the page stays in Checking.
    const CheckState result = Status().wiFi;
    if (result == CheckState::Failed) {
        m_bChecking = false;
        m_eDisplay = Display::Failed;
        // The status holds just the outcome, so the page makes the error code that Draw shows.
        m_error = make_error_code(Sys::Error::WiFiError::Connect);
    } else if (result == CheckState::Passed) {
        m_bChecking = false;
        m_eDisplay = Display::Passed;
    }
}

void TestModeWiFiTest::Draw() {
    TestModeStdMenu::Draw();
    const int x = m_niListX + 40;
    const int y = m_niListY;
    // Visible for 32 frames and hidden for 32. The idle lines and the error code stand still; the
    // checking and passed lines blink.
    const bool blinkOn = (m_niFrame & kSlowBlinkBit) == 0;
    SetTextColour(Colour::White);
    switch (m_eDisplay) {
    case Display::Idle:
        Print(x, y + 48, kTextWiFiIdle);
        Print(x, y + 72, kTextChooseStart);
        break;
    case Display::Checking:
        if (blinkOn) {
            Print(x, y + 48, kTextWiFiChecking);
            Print(x, y + 72, kTextPleaseWait);
        }
        break;
    case Display::Failed:
        DrawErrorCode(x, y + 48, m_error);
        break;
    case Display::Passed:
        if (blinkOn) {
            Print(x, y + 48, kTextWiFiWorks);
        }
        break;
    }
}

}  // namespace Mode
