/*
 * Update first settles which screen owns the frame, before anything is updated, and then runs
 * either the menu here or one sub-screen, not both. A sub-screen reads m_settings in OnEnter and
 * writes back into it after each of its updates, so StoreSetting can hand that one copy to the
 * caller. Draw follows the same m_niActive: a sub-screen takes the whole picture, otherwise the
 * identity block is drawn over the menu.
 */
#include "APP/Mode/TestMode/Settings/TestModeOther.h"

#include "APP/Game/Exchange/NetService.h"
#include "APP/Mode/TestMode/Settings/TestModeConfigInit.h"
#include "APP/Mode/TestMode/Settings/TestModeTimeConfig.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

enum Text : int {
    kTextTitle = 14,
    kTextLocale = 282,
    kTextClock = 283,
    kTextDriveReset = 284,
    kTextTerminalReset = 285,
    kTextTerminalSerial = 286,
    kTextCabinetNumber = 67,
    kTextGameId = 29,
    kTextVersion = 30,
};

// The order matters: the constructor uses the locale number as an index here, so locale 1 picks
// text 386.
constexpr int kLocales[] = {34, 386, 387};  ///< JP, EN, CN.
constexpr int kSerialLength = 12;

constexpr TestModeItem kDriveRows[] = {
    TestModeItem::Choice(kTextLocale, kLocales, kLocales[0]).Plain().Editing(1),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextDriveReset),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};
// Row 1 is a gap that the constructor may turn into the clock row; inserting a row above it would
// move the clock text to the wrong place.
constexpr TestModeItem kTerminalRows[] = {
    TestModeItem::Choice(kTextLocale, kLocales, kLocales[0]).Plain().Editing(1),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextTerminalReset),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};

}  // namespace

TestModeOther::TestModeOther() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalRows) : kDriveRows);
    m_niListX = 152;
    m_niListY = 420;
    m_niValueColumn = 520;
    m_niTitle = kTextTitle;
    m_niFooter = kTextSelectFooter;
    m_bNotice = true;
    const int locale = Sys::VersionInfo::GetInstance().GetLocale();
    SetValueAt(0, locale);
    // The locale's own choice is the default, so that it shows green.
    SetDefaultValueAt(0, kLocales[std::clamp(locale, 0, 2)]);
    const bool isJp = locale == Sys::VersionInfo::KIND_JP;
    // A JP terminal that is online, and a drive cabinet, keep row 1 blank. No row then carries the
    // clock text, so Update has nothing that leads to the clock screen.
    if (IsTerminal() && (m_settings.mOfflineMode != 0 || !isJp)) {
        SetItemText(1, kTextClock);
    }
    // The slot is filled on a drive cabinet too, although no row opens it there.
    if (IsTerminal() && !isJp) {
        m_subScreens[kClock] = std::make_shared<TestModeGlobalTimeConfig>();
    } else {
        m_subScreens[kClock] = std::make_shared<TestModeTimeConfig>();
    }
    m_subScreens[kReset] = std::make_shared<TestModeConfigInit>();
    MoveCursorTo(kTextExit);
}

const TestModeStdMenu* TestModeOther::GetShownSubScreen() const {
    // kNone is -1 and must be ruled out before it is used as an index. Null means that the menu
    // itself is showing.
    return m_niActive != kNone ? m_subScreens[m_niActive].get() : nullptr;
}

void TestModeOther::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
}

void TestModeOther::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

void TestModeOther::Update() {
    int target = m_niActive;
    if (m_niActive == kNone) {
        // Each cabinet lists just one of the two reset rows; both lead to the same screen.
        if (IsDecided(kTextDriveReset) || IsDecided(kTextTerminalReset)) {
            target = kReset;
        } else if (IsDecided(kTextClock)) {
            target = kClock;
        }
    } else if (m_subScreens[m_niActive]->IsDecided(kTextExit)) {
        target = kNone;
    }
    if (target != m_niActive) {
        m_niActive = target;
        // Coming back, the menu runs in the same frame. Nothing is stored here, as the sub-screen
        // stored after its last update.
        if (target == kNone) {
            TestModeStdMenu::Update();
            return;
        }
        // OnEnter has to run before the first StoreSetting below. The clock screens start with an
        // offset of 0 and would otherwise write that over the real one.
        m_subScreens[target]->OnEnter(m_settings);
    }
    if (m_niActive != kNone) {
        m_subScreens[m_niActive]->Update();
        m_subScreens[m_niActive]->StoreSetting(m_settings);
    } else {
        TestModeStdMenu::Update();
    }
}

void TestModeOther::Draw() {
    if (m_niActive != kNone) {
        m_subScreens[m_niActive]->Draw();
        return;
    }
    TestModeStdMenu::Draw();
    const int x = m_niListX;
    const Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    SetTextColour(TestModeColour::White);
    if (!IsTerminal()) {
        const int w = TextWidthOf(kTextCabinetNumber);
        Print(x + 440, 156, kTextCabinetNumber);
        Print(x + 460 + w, 156, "：");
        // Stored from 0 and shown from 1: a stored 2 prints as 3, and a value above 3 prints as 4.
        Print(x + 500 + w, 156, OneDigit(std::clamp<int>(m_settings.mPcbId, 0, 3) + 1));
        const int w2 = TextWidthOf(kTextTerminalSerial);
        Print(x + 160, 588, kTextTerminalSerial);
        Print(x + 180 + w2, 588, "：");
        const SystemInfoRequestData network = NetService::GetInstance()->GetNetworkStatus();
        std::string serial = "-------------";
        // The list may be shorter than the terminal's slot number, so its size is checked before
        // indexing. The dashes stay when the slot, the terminal or a full serial is lacking.
        if (std::ssize(network.slots) > SystemInfoRequestData::kTerminalSlot) {
            const SystemInfoRequestData::Slot& terminal = network.slots[SystemInfoRequestData::kTerminalSlot];
            if (terminal.state == SystemInfoRequestData::SlotState::Present &&
                std::ssize(terminal.serial) >= kSerialLength) {
                // Twelve characters are split in the middle: 123456789012 becomes 123456-789012.
                // Characters past the twelfth are dropped.
                serial = terminal.serial.substr(0, 6) + "-" + terminal.serial.substr(6, 6);
            }
        }
        DrawWide(x + 220 + w2, 588, serial);
    }
    DrawNow(x + 160, 204, false);
    SetTextColour(TestModeColour::White);
    Print(x + 160, 252, kTextGameId);
    Print(x + 340, 252, "：");
    DrawWide(x + 380, 252, version.GetGameId());
    Print(x + 160, 276, kTextVersion);
    Print(x + 340, 276, "：");
    Print(x + 380, 276, "（Ｒｅｖ．　　　　　　　）");
    // Lands in the gap left between the brackets of the text just printed, so the two x offsets
    // belong together.
    DrawWide(x + 480, 276, version.GetVersionText());
    std::tm fields{};
    const std::time_t buildTime = version.GetBuildTime();
    Sys::Utility::LocalTime(&buildTime, &fields);
    Sys::Utility::DateTime built;
    // std::tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    built.Set(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    DrawDateTime(x + 380, 300, built);
    Print(x + 160, 324, "ＳＶＮＲ");
    Print(x + 340, 324, "：");
    if (version.GetSourceRevision() >= 0) {
        // A number shorter than five digits is padded on the left. A negative revision leaves the
        // space after the colon empty.
        DrawWide(x + 380, 324, common::FormatMessageText("%5d", {version.GetSourceRevision()}));
    }
    DrawSerial(x + 160, 372, false);
}

}  // namespace Mode
