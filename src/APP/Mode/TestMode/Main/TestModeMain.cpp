/*
 * Shows the test mode's top menu with the cabinet's credits, last player, version and current
 * errors. The constructor picks the rows by cabinet kind and content level and gathers the errors
 * once; Update does not refresh them. An error is shown when it is both active on a device or
 * service now and present in the error log. On a terminal with event content, Update also runs the
 * batch dialog, which takes the place of the menu's update while it is up. Draw puts down the
 * title, then the part for the cabinet kind, then the errors on top.
 */
#include "APP/Mode/TestMode/Main/TestModeMain.h"

#include <algorithm>

#include "APP/Device/Camera/USBCamera.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/Network/Error/NetworkCategory.h"
#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

using namespace Sys::Device;
using boost::system::error_code;

// Channels of the card readers: the player's, on both cabinet kinds, and the dispenser's, which is
// checked on a drive cabinet only.
constexpr int kPlayerChannel = 0;
constexpr int kVenderChannel = 1;

// Rows: coin, game, event mode (drive), batch and event mode (terminal), closing time, I/O test (drive, terminal),
// monitor, sound, IC card, magnetic card, network, bookkeeping, other settings, cabinet check.
constexpr TestModeItem kDriveRows[] = {
    TestModeItem::Line(2),  TestModeItem::Line(3),  TestModeItem::Line(5),  TestModeItem::Line(6),
    TestModeItem::Line(8),  TestModeItem::Line(9),  TestModeItem::Line(10), TestModeItem::Line(12),
    TestModeItem::Line(13), TestModeItem::Line(14),
};
constexpr TestModeItem kTerminalRows[] = {
    TestModeItem::Line(2),  TestModeItem::Line(3),  TestModeItem::Line(5),  TestModeItem::Line(7),
    TestModeItem::Line(8),  TestModeItem::Line(9),  TestModeItem::Line(10), TestModeItem::Line(11),
    TestModeItem::Line(12), TestModeItem::Line(13), TestModeItem::Line(14), TestModeItem::Line(16),
};
// The drive rows with text 80 added in third place.
constexpr TestModeItem kEventDriveRows[] = {
    TestModeItem::Line(2),  TestModeItem::Line(3),  TestModeItem::Line(80), TestModeItem::Line(5),
    TestModeItem::Line(6),  TestModeItem::Line(8),  TestModeItem::Line(9),  TestModeItem::Line(10),
    TestModeItem::Line(12), TestModeItem::Line(13), TestModeItem::Line(14),
};
// The terminal rows with text 4 added in third place. That is the batch row, which no other table
// has, so Update can wait for it by its text number.
constexpr TestModeItem kEventTerminalRows[] = {
    TestModeItem::Line(2),  TestModeItem::Line(3),  TestModeItem::Line(4),  TestModeItem::Line(5),
    TestModeItem::Line(7),  TestModeItem::Line(8),  TestModeItem::Line(9),  TestModeItem::Line(10),
    TestModeItem::Line(11), TestModeItem::Line(12), TestModeItem::Line(13), TestModeItem::Line(14),
    TestModeItem::Line(16),
};

constexpr int kTextBatchRow = 4;
constexpr int kTextTitle = 1;
constexpr int kTextDriveKind = 35;
constexpr int kTextTerminalKind = 36;
constexpr int kTextOffline = 37;
constexpr int kTextCredits = 20;
constexpr int kTextServiceCredits = 22;
constexpr int kTextTerminalCredits = 21;
constexpr int kTextLastPlayer = 23;
constexpr int kTextPlayerName = 24;
constexpr int kTextCoinsUsed = 25;
constexpr int kTextServiceUsed = 26;
constexpr int kTextCardsBought = 27;
constexpr int kTextCabinetNumber = 67;
constexpr int kTextDispenserNotice = 32;
constexpr int kTextDispenserNoticeSecond = 33;
constexpr int kTextCabinetCheck = 16;

constexpr int kErrorsRight = 1328;
constexpr int kErrorsTop = 60;

// Whatever is not a drive cabinet is treated as a terminal throughout.
bool IsDrive() {
    return GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Drive;
}

// The formats used here pad to a fixed width, so figures keep their columns as they grow: 7 and
// 123 both take three places in ":%3d".
std::string Number(const char* format, int value) {
    return common::FormatMessageText(format, {value});
}

// Update and download count only once authentication is OK. While authentication is in a state
// other than OK or NG, the answer is false whatever the other two say.
bool IsMakerServiceFailed() {
    const VantuStatus& maker = GameInfo::GetInstance().GetVantuStatus();
    return maker.authentication == ESystemState_NG ||
           (maker.authentication == ESystemState_OK &&
            (maker.update == ESystemState_NG || maker.download == ESystemState_NG));
}

}  // namespace

TestModeMain::TestModeMain() {
    const bool hasEvents = Sys::VersionInfo::GetInstance().GetContentLevel() > 0;
    if (IsDrive()) {
        // The two tables differ in length and so in type; converting one to a span lets the
        // conditional expression convert the other as well.
        SetItems(hasEvents ? std::span<const TestModeItem>(kEventDriveRows) : kDriveRows);
    } else {
        SetItems(hasEvents ? std::span<const TestModeItem>(kEventTerminalRows) : kTerminalRows);
    }
    m_niFooter = kTextSelectFooter;
    // Runs after the rows are set but does not depend on them. It reads the devices as they are at
    // this moment.
    GatherErrors();
    MoveCursorTo(kTextExit);
}

void TestModeMain::OnEnter(Sys::Setting::SettingData& settings) {
    m_niPcbId = settings.mPcbId;
    m_bOffline = settings.mOfflineMode != 0;
}

// Works in two passes: first each device and service adds its present error to m_active, then the
// log is read and matched against that list. What is shown follows the log's order. With A and B
// active and a log of B, C, B, A, the result is B, A: C is no longer active and the second B is a
// repeat. An active error that is not in the log stays off the screen.
void TestModeMain::GatherErrors() {
    const bool isDrive = IsDrive();
    if (JvioControl::IsCoinError1()) {
        m_active.push_back(Sys::Error::CoinError::Jam);
    }
    if (JvioControl::IsCoinError2()) {
        m_active.push_back(Sys::Error::CoinError::ServiceSwitch);
    }
    if (JvioControl::IsCoinError3()) {
        m_active.push_back(Sys::Error::CoinError::CounterDisconnected);
    }
    if (JvioControl::IsError()) {
        m_active.push_back(JvioControl::GetErrorCode());
    }
    // One copy serves all the network checks below, so they judge the same moment.
    const SystemInfoRequestData network = NetService::GetInstance()->GetNetworkStatus();
    const int networkValue = network.error.value();
    // The category is compared as well as the number, since another category may use the same
    // values. Both ends of the range count: 501 and 505 are taken, 506 is not.
    if (network.error.category() == Sys::Net::Error::GetNetworkCategory() && networkValue >= 501 &&
        networkValue <= 505) {
        m_active.push_back(network.error);
    }
    if (!isDrive && MgCard::IsReady() && MgCard::IsError()) {
        m_active.push_back(MgCard::GetErrorCode());
    }
    // A reader that is busy is passed over, here and for the dispenser's reader and the dispenser
    // below, so an error is taken only from a finished operation.
    if (!IcCard::IsBusy(kPlayerChannel) && IcCard::IsError(kPlayerChannel)) {
        m_active.push_back(IcCard::GetErrorCode(kPlayerChannel));
    }
    if (isDrive && !IcCard::IsBusy(kVenderChannel) && IcCard::IsError(kVenderChannel)) {
        m_active.push_back(IcCard::GetErrorCode(kVenderChannel));
    }
    if (isDrive && USBCamera::IsError()) {
        m_active.push_back(Sys::Error::CameraError::Disconnect);
    }
    // Checked on terminals of the Japanese version alone; elsewhere a failed Wi-Fi check adds
    // nothing.
    if (!isDrive && Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP &&
        network.wiFi == Sys::Net::CheckState::Failed) {
        m_active.push_back(Sys::Error::WiFiError::Connect);
    }
    if (IsMakerServiceFailed()) {
        Sys::Vantu::Manager::Info info;
        Sys::Vantu::Manager::PeekInfo(info);
        m_active.push_back(info.error);
    }
    if (isDrive && FFBIo::IsCreated() && FFBIo::IsError()) {
        m_active.push_back(FFBIo::GetErrorCode());
    }
    if (!CardVender::IsBusy() && CardVender::IsError()) {
        m_active.push_back(CardVender::GetErrorCode());
    }
    if (!isDrive && TouchIo::IsError()) {
        m_active.push_back(TouchIo::GetErrorCode());
    }
    // The terminal's slot is used as an index below, so the list must be at least one longer than
    // that number. An empty or short list skips the check for duplicates.
    if (std::ssize(network.slots) > SystemInfoRequestData::kTerminalSlot) {
        // A drive cabinet looks at the slot of its own board id, a terminal at the fixed terminal
        // slot.
        const int ownSlot =
            isDrive ? Sys::Setting::GameSetting::GetInstance().Get().mPcbId : SystemInfoRequestData::kTerminalSlot;
        if (network.slots[ownSlot].state == SystemInfoRequestData::SlotState::Duplicate) {
            m_active.push_back(isDrive ? Sys::Error::OtherError::DuplicateBoardId
                                       : Sys::Error::OtherError::DuplicateTerminal);
        }
    }

    const auto log = Sys::ErrorLog::Manager::GetInstance();
    // Without a log the loop does not run, m_logged stays empty and so no error is shown.
    for (size_t n = 0; log && n < log->GetCount(Sys::ErrorLog::kDisp); ++n) {
        // The log keeps numbers; turning each back into an error code lets it be compared with the
        // active ones by category and value together.
        m_logged.push_back(MakeError(static_cast<int>(log->GetEntry(n, Sys::ErrorLog::kDisp).number)));
    }
    for (const error_code& logged : m_logged) {
        const bool isActive = std::find(m_active.begin(), m_active.end(), logged) != m_active.end();
        const bool isShown = std::find(m_shown.begin(), m_shown.end(), logged) != m_shown.end();
        // The limit is tested last and the loop goes on, which changes nothing once the list is
        // full. The first kShownErrors matches are kept.
        if (isActive && !isShown && std::ssize(m_shown) < kShownErrors) {
            m_shown.push_back(logged);
        }
    }
}

void TestModeMain::Update() {
    ++m_niFrames;
    if (IsDecided(-1)) {
        m_bDispenserNotice = false;
    }
    // At content level 0 the rows include no batch row, so the dialog has no part to play and the
    // plain menu is enough.
    if (Sys::VersionInfo::GetInstance().GetContentLevel() == 0) {
        TestModeStdMenu::Update();
        return;
    }
    // The dialog is updated first and, while it answers true, the menu gets no update, so a key
    // press cannot act on both. The cabinet kind is tested first so that a drive cabinet never
    // updates the dialog.
    if (!IsDrive() && UpdateBatchDialog()) {
        SetDialogActive(true);
    } else {
        SetDialogActive(false);
        TestModeStdMenu::Update();
    }
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    // StartBatch stands last because it has an effect: it runs only when the row is decided and
    // the batch is not yet done. The dialog is then made active in this same frame, and from the
    // next one UpdateBatchDialog decides how long it stays.
    if (!IsDrive() && status != nullptr && !status->IsBatchDone() && IsDecided(kTextBatchRow) && status->StartBatch()) {
        SetDialogActive(true);
    }
}

void TestModeMain::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(TestModeColour::White);
    const int kind = IsDrive() ? kTextDriveKind : kTextTerminalKind;
    // Positions are built from measured widths, so the title fits texts of any length. With a
    // title 200 wide and a kind 100 wide, the brackets go to 292 and 412, the kind to 312 and the
    // offline mark to 432.
    const int w = TextWidthOf(kTextTitle);
    const int k = TextWidthOf(kind);
    Print(92, 84, kTextTitle);
    Print(92 + w, 84, "（");
    Print(112 + w, 84, kind);
    Print(112 + w + k, 84, "）");
    if (m_bOffline) {
        Print(132 + w + k, 84, kTextOffline);
    }
    if (IsDrive()) {
        DrawDrive();
    } else {
        DrawTerminal();
    }
    // Drawn last, so the errors lie over everything else, the batch dialog included.
    DrawErrors();
}

void TestModeMain::DrawDrive() const {
    const CreditRecord& credits = GameInfo::GetInstance().GetEventSetting();
    // The number in each width's name is that of the text it measures, here and in DrawTerminal.
    const int w20 = TextWidthOf(kTextCredits);
    const int w22 = TextWidthOf(kTextServiceCredits);
    Print(152, 444, kTextCredits);
    DrawWide(152 + w20, 444, Number(":%3d / ", credits.coinCredits));
    // The label starts 140 pixels after the figure before it, which gives the seven characters of
    // ":%3d / " 20 pixels each.
    Print(292 + w20, 444, kTextServiceCredits);
    DrawWide(292 + w20 + w22, 444, Number(":%3d", credits.serviceCredits));

    const int w23 = TextWidthOf(kTextLastPlayer);
    const int x = 172 + w23 + TextWidthOf(kTextPlayerName);
    Print(152, 468, kTextLastPlayer);
    Print(172 + w23, 468, kTextPlayerName);
    const UserData& user = GameInfo::GetInstance().GetUserData();
    const char* first = user.name.c_str();
    const char* second = user.searchCode.c_str();
    // A missing name replaces the whole entry with dashes, even if there is a search code. A name
    // without a code keeps the name and shows dashes in the brackets.
    if (*first != '\0') {
        const int f = TextWidth(first);
        Print(x + 20, 468, first);
        if (*second != '\0') {
            Print(x + f + 20, 468, "＜");
            Print(x + f + 40, 468, second);
            Print(x + f + TextWidth(second) + 40, 468, "＞");
        } else {
            Print(x + f + 20, 468, "＜－－－－－－＞");
        }
    } else {
        Print(x + 20, 468, "－－－－－＜－－－－－－＞");
    }

    // The usage figures line up under the player's name label, not under the left edge of the
    // line.
    const int column = 172 + w23;
    const int w25 = TextWidthOf(kTextCoinsUsed);
    const int w26 = TextWidthOf(kTextServiceUsed);
    const int w27 = TextWidthOf(kTextCardsBought);
    Print(column, 492, kTextCoinsUsed);
    DrawWide(column + w25, 492, Number(":%3d / ", credits.coinCreditsUsed));
    Print(column + w25 + 140, 492, kTextServiceUsed);
    DrawWide(column + w25 + w26 + 140, 492, Number(":%3d / ", credits.serviceCreditsUsed));
    Print(column + w25 + w26 + 280, 492, kTextCardsBought);
    DrawWide(column + w25 + w26 + w27 + 280, 492, Number(":%3d", credits.cardsBought));

    DrawNow(112, 516, false);
    // Set again so that the label is white whatever colour DrawNow leaves behind.
    SetTextColour(TestModeColour::White);
    Print(112, 540, kTextCabinetNumber);
    Print(212, 540, "：");
    // Board ids count from 0 and are shown from 1: id 2 reads 3. The clamp keeps the result to one
    // digit from 1 to 4.
    Print(252, 540, OneDigit(std::clamp(m_niPcbId, 0, 3) + 1));
    DrawVersion(112, 564);
    DrawSerial(112, 588, false);
    if (m_bDispenserNotice && IsBlinkOn()) {
        SetTextColour(TestModeColour::White);
        Print(872, 348, kTextDispenserNotice);
        Print(872, 372, kTextDispenserNoticeSecond);
    }
}

void TestModeMain::DrawTerminal() {
    const CreditRecord& credits = GameInfo::GetInstance().GetEventSetting();
    // Sits to the right of the cabinet check text, so it moves with that text's width.
    DrawLinkCount(112 + TextWidthOf(kTextCabinetCheck), 420);
    SetTextColour(TestModeColour::White);
    const int w20 = TextWidthOf(kTextCredits);
    const int w22 = TextWidthOf(kTextServiceCredits);
    const int w26 = TextWidthOf(kTextServiceUsed);
    const int w27 = TextWidthOf(kTextCardsBought);
    Print(152, 492, kTextCredits);
    DrawWide(172 + w20, 492, Number(":%3d / ", credits.coinCredits));
    Print(312 + w20, 492, kTextServiceCredits);
    DrawWide(312 + w20 + w22, 492, Number(":%3d", credits.serviceCredits));
    Print(152, 516, kTextTerminalCredits);
    // Uses the width of the label one line up, not of its own, so that the figures of both lines
    // start in the same column.
    DrawWide(172 + w20, 516, Number(":%3d / ", credits.coinCreditsUsed));
    Print(312 + w20, 516, kTextServiceUsed);
    DrawWide(312 + w20 + w26, 516, Number(":%3d / ", credits.serviceCreditsUsed));
    Print(452 + w20 + w26, 516, kTextCardsBought);
    DrawWide(452 + w20 + w26 + w27, 516, Number(":%3d", credits.cardsBought));
    DrawNow(112, 540, false);
    DrawVersion(112, 564);
    DrawSerial(112, 588, false);
    // Comes after the rest of the terminal's part so that the dialog covers it.
    DrawBatchDialog();
}

// Messages end at the right edge and the code stands 120 pixels before them: a message 300 wide
// starts at 1028 and its code, such as E0501, at 908.
void TestModeMain::DrawErrors() const {
    int y = kErrorsTop;
    SetTextColour(TestModeColour::White);
    for (const error_code& error : m_shown) {
        const std::string message = GetErrorMessageText(error);
        const int width = TextWidth(message.c_str());
        Print(kErrorsRight - width, y, message.c_str());
        DrawWide(kErrorsRight - 120 - width, y, Number("E%04d", error.value()));
        // A message of several lines pushes the next one down by its full height; a low one still
        // takes a whole row.
        y += std::max(TextHeight(message.c_str()), kRowHeight);
    }
}

}  // namespace Mode
