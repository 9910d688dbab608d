/*
 * Shows the drive cabinets' states beside the terminal's own, on two pages that one menu item
 * switches between. Each Update rebuilds the records from nothing: the terminal's from the
 * settings, the play state and the update status, the drives' from the network status and their
 * link messages. Draw and the two page methods only read those records. An index equal to the
 * number of drive columns stands for the terminal throughout.
 */
#include "APP/Mode/TestMode/Devices/CabinetCheck.h"

#include <algorithm>

#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

using Colour = TestModeColour;

constexpr int kTextTitle = 16;
constexpr int kTextNextPage = 260;
constexpr int kTextTerminal = 36;
constexpr int kTextSerial = 31;
constexpr int kTextOther = 305;
constexpr int kFirstCaptions[] = {300, 301, 302, 303};
constexpr int kTextSerials = 304;
constexpr int kSecondCaptions[] = {300, 306, 307, 308, 309, 310};
constexpr int kTextProgress = 311;
constexpr int kTextUpdateStatus = 312;
constexpr int kUpdateTexts[] = {313, 314, 315, 316};
constexpr int kTextRestartToInstall = 317;
constexpr int kPages = 2;

constexpr const char* kNone = "――――";
constexpr const char* kNoSerial = "――――――－――――――";
constexpr int kTerminalColumn = 552;
constexpr int kFirstDriveColumn = 652;
constexpr int kColumnWidth = 100;
constexpr int kVenderEmptyStacker = 3;
constexpr std::size_t kSerialLength = 12;

// Only the last two of the sixteen rows are menu items; the blank ones leave room for the tables,
// which the page methods print by coordinates.
constexpr auto kRows = [] {
    std::array<TestModeItem, 16> rows;
    rows.fill(TestModeItem::Blank());
    rows[14] = TestModeItem::Line(kTextNextPage);
    rows[15] = TestModeItem::Line(kTextExit);
    return rows;
}();

// The terminal has the index after the last drive but stands leftmost: drive 0 is at 652, drive 1
// at 752, the terminal at 552.
int ColumnX(int column) {
    return column < TestModeCabinetCheck::kDriveColumns ? kFirstDriveColumn + kColumnWidth * column : kTerminalColumn;
}

/// "1.10" for 11018; dashes for none and for a multiple of 10000.
void DrawRevision(int x, int y, int64_t revision) {
    if (revision < 0 || revision % 10000 == 0) {
        TestModeStdMenu::Print(x, y, kNone);
        return;
    }
    // The last two digits are dropped and the major number is capped at 9: 20599 shows as 2.05,
    // and 123400 as 9.34.
    TestModeStdMenu::DrawWide(
        x, y, common::FormatMessageText("%1d.%02d", {std::min<int64_t>(revision / 10000, 9), revision % 10000 / 100}));
}

/// Its first six characters, a dash and its last six.
std::string SplitSerial(const std::string& serial) {
    // Needs at least six characters, as substr throws when it starts past the end. The one caller
    // passes a drive's serial only when it isn't empty, and ReadRecords then makes it exactly
    // twelve long.
    return serial.substr(0, 6) + "-" + serial.substr(6, 6);
}

}  // namespace

TestModeCabinetCheck::TestModeCabinetCheck() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    SetItems(kRows);
    SetPage(kTextTitle);
    m_niTitleExtraWidth = 100;
}

void TestModeCabinetCheck::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    m_niPage = 0;
}

void TestModeCabinetCheck::Update() {
    TestModeStdMenu::Update();
    if (IsDecided(kTextNextPage)) {
        // With two pages the remainder makes the one item go forth and back: 0 to 1, then 1 to 0.
        // The cursor is moved to the exit after each turn.
        m_niPage = (m_niPage + 1) % kPages;
        MoveCursorTo(kTextExit);
    }
    ReadRecords();
}

// The terminal's record must be filled before the drives', since each drive is measured against
// the terminal's update revision. The install status is likewise set first from the terminal
// alone, and the drives can then only take it back.
void TestModeCabinetCheck::ReadRecords() {
    GameInfo& game = GameInfo::GetInstance();
    const VantuStatus updates = game.GetLinks().getVantuStatus();
    m_terminal = Cabinet();
    m_terminal.icCardRw = m_settings.mIcCardRw;
    m_terminal.vender = m_settings.mIcCardVender;
    // A vender switched on in the settings but with no cards in its stacker becomes 3, which the
    // first page shows as neither on nor off.
    if (m_settings.mIcCardVender == 1 &&
        (Sys::Device::CardVender::GetStatusBits() & Sys::Device::VenderWire::kCardsInStacker) == 0) {
        m_terminal.vender = kVenderEmptyStacker;
    }
    m_terminal.serial = game.GetPlaceInfo().serial.c_str();
    m_terminal.arcAuth = game.GetNetworkStatus().GetStatus(NetworkStatus::kAuthentication) == ESystemState_OK;
    m_terminal.updateAuth = updates.authentication == ESystemState_OK;
    m_terminal.softwareRevision = Sys::VersionInfo::GetInstance().GetVersion();
    m_terminal.updateRevision = updates.updateRevision;
    m_downloadRevision = updates.downloadRevision;
    m_niDownloadProgress = updates.downloadPercent;

    m_bReady = false;
    // The order of the tests decides. A running download hides the rest; software at or above the
    // update is up to date; only then does a newer version count. Software 11018 against update
    // 11100, with no download running and newerVersion set, is ready to install.
    if (updates.download == ESystemState_Checking) {
        m_eUpdate = UpdateStatus::Downloading;
    } else if (m_terminal.softwareRevision >= updates.updateRevision) {
        m_eUpdate = UpdateStatus::UpToDate;
    } else if (updates.newerVersion) {
        m_eUpdate = UpdateStatus::ReadyToInstall;
        m_bReady = true;
    } else {
        m_eUpdate = UpdateStatus::WaitingForDrives;
    }

    m_drives.fill(Cabinet());
    const SystemInfoRequestData status = NetService::GetInstance()->GetNetworkStatus();
    // The pointer is held to the end of the method, so the manager can't go away while its
    // messages are being read.
    const std::shared_ptr<NetManager> link = NetManager::GetInstance();
    const std::vector<k529::protobuf::Message>& messages = link->GetMessages();
    std::size_t next = 0;
    for (const auto& [number, cabinet] : status.cabinets) {
        // Columns fill without gaps, in the order of the status: cabinets 0 and 2 take columns 0
        // and 1. The record therefore keeps the cabinet's number, as its column doesn't tell it.
        if (number < 0 || number >= kDriveColumns || next == m_drives.size()) {
            continue;
        }
        Cabinet& drive = m_drives[next++];
        drive.number = number;
        // A longer serial is cut to twelve characters and a shorter one counts as none, which the
        // first page shows as dashes.
        drive.serial = cabinet.serial.size() >= kSerialLength ? cabinet.serial.substr(0, kSerialLength) : "";
        const bool linked = static_cast<std::size_t>(number) < status.slots.size() &&
                            status.slots[number].state == SystemInfoRequestData::SlotState::Present;
        // The size checks come before the indexing, as the number may lie past the end of either
        // list. A cabinet without a link or a state report keeps just its number and serial, and
        // skips the install check below as well.
        if (!linked || static_cast<std::size_t>(number) >= messages.size() ||
            !messages[number].has_drive_cabinet_state()) {
            continue;
        }
        const k529::protobuf::DriveCabinetState& report = messages[number].drive_cabinet_state();
        // The has_ tests keep an unreported field apart from a reported 0: without them the getter
        // would give protobuf's default in place of the one in Cabinet.
        if (report.has_iccard_rw_state()) {
            drive.icCardRw = report.iccard_rw_state();
        }
        if (report.has_vender_state()) {
            drive.vender = report.vender_state();
        }
        if (report.has_ffb_state()) {
            drive.forceFeedback = report.ffb_state();
        }
        if (report.has_arcauth_attestation()) {
            drive.arcAuth = report.arcauth_attestation();
        }
        if (report.has_update_attestation()) {
            drive.updateAuth = report.update_attestation();
        }
        if (report.has_software_revision()) {
            drive.softwareRevision = report.software_revision();
        }
        if (report.has_update_revision()) {
            drive.updateRevision = report.update_revision();
        }
        // The shop installs only when every drive cabinet has the terminal's update too.
        const bool behind =
            drive.softwareRevision < m_terminal.updateRevision &&
            (drive.updateRevision < m_terminal.updateRevision ||
             (report.has_download_revision() ? report.download_revision() : 0) < m_terminal.updateRevision ||
             report.download_state() != ESystemState_OK);
        // With the terminal's update at 11100, a drive running 11018 is behind until its update
        // and download revisions both reach 11100 and its download state is OK; a drive already
        // running 11100 isn't behind. One drive that is behind is enough, and later ones can't
        // restore readiness.
        if (m_bReady && behind) {
            m_bReady = false;
            m_eUpdate = UpdateStatus::WaitingForDrives;
        }
    }
}

void TestModeCabinetCheck::Draw() {
    TestModeStdMenu::Draw();
    // The page, in the room that the title leaves after itself.
    const int titleWidth = TextWidthOf(kTextTitle);
    // Centres the whole heading and gives the point where the title ends. With a title 200 wide
    // and a terminal caption 80 wide, half of 200 + 100 + 80 + 40 is 210, so the counter starts 10
    // left of the centre.
    const int titleX =
        kScreenCentre - (titleWidth + m_niTitleExtraWidth + TextWidthOf(kTextTerminal) + 40) / 2 + titleWidth;
    SetTextColour(Colour::White);
    Print(titleX, 84, "（　／　）");
    // A full-width character takes 20 units, so the digits at +20 and +60 land on the two blanks
    // of the bracket printed before.
    Print(titleX + 20, 84, OneDigit(m_niPage + 1));
    Print(titleX + 60, 84, OneDigit(kPages));
    DrawNow(400, 108, false);
    DrawLinkCount(552, 156);
    Print(632 - TextWidthOf(kTextTerminal), 180, kTextTerminal);
    Print(632, 180, "／　　１　／　　２　／　　３　／　　４");
    for (int column = 0; column <= kDriveColumns; ++column) {
        const Cabinet& cabinet = column < kDriveColumns ? m_drives[column] : m_terminal;
        const int x = ColumnX(column);
        if (cabinet.number == kNotReported) {
            Print(x, 204, kNone);
        } else {
            Print(x + 20, 204, "ＩＤ");
            // Cabinet numbers count from 0, but are shown from 1.
            Print(x + 60, 204, OneDigit(cabinet.number + 1));
        }
    }
    m_niPage == 0 ? DrawFirstPage() : DrawSecondPage();
}

void TestModeCabinetCheck::DrawFirstPage() const {
    const int x = m_niListX;
    SetTextColour(Colour::White);
    for (int row = 0; row < std::ssize(kFirstCaptions); ++row) {
        const int y = 204 + kRowHeight * row;
        Print(x, y, kFirstCaptions[row]);
        Print(632, y, "／　　　　／　　　　／　　　　／　　　");
    }
    for (int column = 0; column <= kDriveColumns; ++column) {
        const Cabinet& cabinet = column < kDriveColumns ? m_drives[column] : m_terminal;
        // In the order of the captions from the second on; the first caption's row holds the
        // cabinet ids, which Draw has already printed.
        const int values[] = {cabinet.icCardRw, cabinet.vender, cabinet.forceFeedback};
        for (int row = 0; row < std::ssize(values); ++row) {
            const int y = 228 + kRowHeight * row;
            // Negative means not reported and gives dashes; 0 is off, 1 is on, and a higher value,
            // such as the 3 of an empty stacker, gets the third text.
            if (values[row] < 0) {
                Print(ColumnX(column), y, kNone);
            } else {
                Print(ColumnX(column) + 20, y, values[row] == 0 ? kTextOff : values[row] == 1 ? kTextOn : kTextOther);
            }
        }
    }
    Print(x, 324, kTextSerials);
    const int w = TextWidthOf(kTextSerial);
    // Serials are listed for the drives only, one row each, with the digit placed after the
    // measured width of its caption.
    for (int drive = 0; drive < kDriveColumns; ++drive) {
        const int y = 348 + kRowHeight * drive;
        Print(x + 40, y, kTextSerial);
        Print(x + 40 + w, y, OneDigit(drive + 1));
        Print(x + 80 + w, y, "：");
        if (m_drives[drive].serial.empty()) {
            Print(x + 120 + w, y, kNoSerial);
        } else {
            DrawWide(x + 120 + w, y, SplitSerial(m_drives[drive].serial));
        }
    }
}

void TestModeCabinetCheck::DrawSecondPage() const {
    const int x = m_niListX;
    SetTextColour(Colour::White);
    for (int row = 0; row < std::ssize(kSecondCaptions); ++row) {
        const int y = 204 + kRowHeight * row;
        Print(x, y, kSecondCaptions[row]);
        // The captions below 300 have a value in the terminal's column alone, so they get no
        // column separators.
        if (y <= 300) {
            Print(632, y, "／　　　　／　　　　／　　　　／　　　");
        }
    }
    Print(x, 348, kTextProgress);
    Print(x, 372, kTextUpdateStatus);
    for (int column = 0; column <= kDriveColumns; ++column) {
        const Cabinet& cabinet = column < kDriveColumns ? m_drives[column] : m_terminal;
        const int columnX = ColumnX(column);
        // Drawn from 228 down, beside the second and third captions. Negative gives dashes, 0 NG
        // and 1 OK; a higher mark leaves its cell blank.
        const int marks[] = {cabinet.arcAuth, cabinet.updateAuth};
        for (int row = 0; row < std::ssize(marks); ++row) {
            const int y = 228 + kRowHeight * row;
            if (marks[row] < 0) {
                Print(columnX, y, kNone);
            } else if (marks[row] <= 1) {
                Print(columnX + 20, y, marks[row] == 0 ? kTextNg : kTextOk);
            }
        }
        DrawRevision(columnX, 276, cabinet.softwareRevision);
        DrawRevision(columnX, 300, cabinet.updateRevision);
    }
    DrawRevision(kTerminalColumn, 324, m_downloadRevision);
    // A negative progress means that there is none to show; 0 is a real value and prints as a
    // percentage.
    if (m_niDownloadProgress < 0) {
        Print(kTerminalColumn, 348, kNone);
    } else {
        DrawWide(kTerminalColumn, 348, common::FormatMessageText("%3d%%", {m_niDownloadProgress}));
    }
    // The status is used as an index, so the enumerators must run from 0 in the order of the
    // texts, and a new status needs a text of its own.
    Print(kTerminalColumn, 372, kUpdateTexts[static_cast<int>(m_eUpdate)]);
    // True only together with ReadyToInstall, since ReadRecords changes the two as a pair.
    if (m_bReady) {
        Print(x + 20, 444, kTextRestartToInstall);
    }
}

}  // namespace Mode
