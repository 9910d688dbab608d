/*
 * Shows the cabinet's usage counters since the last clear, and the logged errors as a screen
 * opened from them. Constant tables join each caption and position to a counter; the value is
 * looked up, turned into fixed-width text and drawn. The bookkeeping screen owns the error log
 * screen and, while that is open, passes updating and drawing to it and takes its settings back
 * after each frame. Both screens carry a copy of the settings from OnEnter to StoreSetting, and
 * both turn pages by consuming the decision on the next-page row.
 */
#include "APP/Mode/TestMode/Records/TestModeBookkeeping.h"

#include <algorithm>

#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

namespace Books = Sys::BookKeep;

enum Text : int {
    kTextBookkeeping = 13,
    kTextErrorLogTitle = 281,
    kTextOpenErrorLog = 259,
    kTextNextPage = 260,
    kTextCabinetNumber = 67,
};

// Room for the five glyphs of the page indicator, 5 * 20. The constructors reserve it in the
// header and DrawPageIndicator reckons with it, so both must use the same number.
constexpr int kTitleExtraWidth = 100;
constexpr int kHeaderY = 84;
constexpr int kKindDriveText = 35;
constexpr int kKindTerminalText = 36;
// The largest time that fits five digits of hours; more would widen the text and break the column.
constexpr uint64_t kLongestTime = 359999999;  ///< 99999:59:59.
constexpr uint64_t kLargestCount = 999999;
constexpr uint64_t kFullRate = 100;

constexpr TestModeItem kDriveRows[] = {TestModeItem::Line(kTextOpenErrorLog), TestModeItem::Blank(),
                                       TestModeItem::Line(kTextNextPage), TestModeItem::Line(kTextExit)};
// The second blank stands where a drive has its next-page row, so the exit row stays in fourth
// place, and the page can never be turned on a terminal.
constexpr TestModeItem kTerminalRows[] = {TestModeItem::Line(kTextOpenErrorLog), TestModeItem::Blank(),
                                          TestModeItem::Blank(), TestModeItem::Line(kTextExit)};
// The leading blanks put the next-page and exit rows at the same height as on the bookkeeping
// screen.
constexpr TestModeItem kErrorLogRows[] = {TestModeItem::Blank(), TestModeItem::Blank(),
                                          TestModeItem::Line(kTextNextPage), TestModeItem::Line(kTextExit)};

/// An item that the manager lacks reads 0.
uint64_t Read(Books::Kind kind, int16_t id) {
    const auto manager = Books::Manager::GetInstance();
    if (!manager) {
        return 0;
    }
    const Books::Item item = manager->GetItem(kind, id);
    // The item's own type picks the getter, whatever form the table asks for. Times come back in
    // seconds; an unknown type reads 0.
    switch (item.GetType()) {
    case Books::ItemType::Time:
        return item.GetTime(Books::kSinceClear).GetSeconds();
    case Books::ItemType::Value:
        return item.GetValue(Books::kSinceClear);
    case Books::ItemType::Counter:
        return item.GetCount(Books::kSinceClear);
    default:
        return 0;
    }
}

enum class Form { Time, Count, Rate };

struct Line {
    int y;
    int caption;
    int captionX;
    Books::Kind kind;
    int16_t id;
    Form form;
    int valueX;
};

constexpr int kCaptionX = 172;
// The three starts share a right edge at 752: a time is 11 glyphs (532 + 220), a count 6 (632 +
// 120) and a rate 4 (672 + 80).
constexpr int kTimeX = 532;
constexpr int kRateX = 672;
constexpr int kCountX = 632;

// The lines are 24 apart and end at 300, above the selectable rows, which both screens start at
// 372.
constexpr Line kDrivePage1[] = {
    {132, 261, kCaptionX, Books::kDriveOpe, Books::Ope::kPowerOnTime, Form::Time, kTimeX},
    {156, 262, kCaptionX, Books::kDriveOpe, Books::Ope::kUsageTime, Form::Time, kTimeX},
    {180, 263, kCaptionX, Books::kDriveOpe, Books::Ope::kAverageTime, Form::Time, kTimeX},
    {204, 264, kCaptionX, Books::kDriveOpe, Books::Ope::kOperatingRate, Form::Rate, kRateX},
    {228, 265, kCaptionX, Books::kDriveOpe, Books::Ope::kUses, Form::Count, kCountX},
    {252, 266, kCaptionX, Books::kDriveOpe, Books::DriveOpe::kContinues, Form::Count, kCountX},
    {276, 267, kCaptionX, Books::kDriveOpeCoin, Books::kCoins, Form::Count, kCountX},
    {300, 268, kCaptionX, Books::kDriveOpe, Books::DriveOpe::kServiceSwitch, Form::Count, kCountX},
};

// A caption with a count and, where hasShare is set, a percentage beside it. Without hasShare the
// shareId is not read, so its 0 means nothing.
struct ShareLine {
    int y;
    int caption;
    Books::Kind kind;
    int16_t countId;
    int16_t shareId;
    bool hasShare;
    bool isEvent;  ///< Shown only where the content has events.
};
constexpr int kShareCountX = 532;
constexpr int kShareX = 712;
// The event lines come last, so leaving them out opens no hole in the list.
constexpr ShareLine kDrivePage2[] = {
    {228, 272, Books::kStory, Books::Race::kSelections, Books::Race::kSelectionRatio, true, false},
    {252, 273, Books::kVS, Books::Race::kSelections, Books::Race::kSelectionRatio, true, false},
    {276, 274, Books::kGhost, Books::Ghost::kSelections, Books::Ghost::kSelectionRatio, true, false},
    {300, 275, Books::kTA, Books::Race::kSelections, Books::Race::kSelectionRatio, true, false},
    {324, 276, Books::kEvent, Books::Event::kRaces, Books::Event::kSelectionRatio, true, true},
    {348, 277, Books::kEvent, Books::Event::kEventsHeld, 0, false, true},
};

constexpr Line kTerminalPage[] = {
    {132, 261, kCaptionX, Books::kTTOpe, Books::Ope::kPowerOnTime, Form::Time, kTimeX},
    {156, 278, kCaptionX, Books::kTTOpe, Books::Ope::kUsageTime, Form::Time, kTimeX},
    {180, 279, kCaptionX, Books::kTTOpe, Books::Ope::kAverageTime, Form::Time, kTimeX},
    {204, 264, kCaptionX, Books::kTTOpe, Books::Ope::kOperatingRate, Form::Rate, kRateX},
    {228, 280, kCaptionX, Books::kTTOpe, Books::Ope::kUses, Form::Count, kCountX},
    {252, 267, kCaptionX, Books::kTTOpeCoin, Books::kCoins, Form::Count, kCountX},
    {276, 268, kCaptionX, Books::kTTOpe, Books::TTOpe::kServiceSwitch, Form::Count, kCountX},
    {300, 269, kCaptionX, Books::kTTOpe, Books::TTOpe::kCardsSold, Form::Count, kCountX},
};

std::string Format(Form form, uint64_t value) {
    switch (form) {
    case Form::Time:
        return TestModeBookkeeping::FormatTime(value);
    case Form::Rate:
        return TestModeBookkeeping::FormatRate(value);
    case Form::Count:
        break;
    }
    // Count arrives here by its break, as would any value outside the enum.
    return TestModeBookkeeping::FormatCount(value);
}

void DrawLines(std::span<const Line> lines) {
    // Prints in the colour that is current, so the caller sets one first.
    for (const Line& line : lines) {
        TestModeStdMenu::Print(line.captionX, line.y, line.caption);
        TestModeStdMenu::DrawWide(line.valueX, line.y, Format(line.form, Read(line.kind, line.id)));
    }
}

/// Below the list: the clock, on a drive cabinet its number, the version and the serial.
void DrawInformation(int pcbId) {
    const int x = 112;
    // A terminal has no number line, so its clock moves down into that place and the version and
    // serial keep their height.
    if (TestModeStdMenu::IsTerminal()) {
        TestModeStdMenu::DrawNow(x, 540, false);
    } else {
        TestModeStdMenu::DrawNow(x, 516, false);
        TestModeStdMenu::SetTextColour(TestModeColour::White);
        TestModeStdMenu::Print(x, 540, kTextCabinetNumber);
        TestModeStdMenu::Print(212, 540, "：");
        // The id counts from 0 and is shown from 1: 0 gives 1 and 3 gives 4; anything outside is
        // brought to the nearest end.
        TestModeStdMenu::Print(252, 540, TestModeStdMenu::OneDigit(std::clamp(pcbId, 0, 3) + 1));
    }
    TestModeStdMenu::DrawVersion(x, 564);
    TestModeStdMenu::DrawSerial(x, 588, false);
}

}  // namespace

// Repeats the centring of the base's header to find where the title ends, which works only for a
// screen that set its extra width to kTitleExtraWidth. With a title of 200 and a kind of 120, x is
// 680 - 460 / 2 + 200 = 650, and the five glyphs end at 750, where the kind's bracket begins. The
// page counts from 0, and both numbers must fit one digit.
void DrawPageIndicator(int title, int page, int pages) {
    const int kind = TestModeStdMenu::IsTerminal() ? kKindTerminalText : kKindDriveText;
    const int titleWidth = TestModeStdMenu::TextWidthOf(title);
    const int x = TestModeStdMenu::kScreenCentre -
                  (titleWidth + kTitleExtraWidth + TestModeStdMenu::TextWidthOf(kind) + 40) / 2 + titleWidth;
    TestModeStdMenu::SetTextColour(TestModeColour::White);
    TestModeStdMenu::Print(x, kHeaderY, "（　／　）");
    // Offsets 20 and 60 are the two blanks of the string just printed.
    TestModeStdMenu::Print(x + 20, kHeaderY, TestModeStdMenu::OneDigit(page + 1));
    TestModeStdMenu::Print(x + 60, kHeaderY, TestModeStdMenu::OneDigit(pages));
}

std::string TestModeBookkeeping::FormatTime(uint64_t seconds) {
    const uint64_t shown = std::min(seconds, kLongestTime);
    // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, printed as 1:02:05 behind
    // four blanks.
    return common::FormatMessageText("%5d:%02d:%02d", {shown / 3600, shown / 60 % 60, shown % 60});
}

std::string TestModeBookkeeping::FormatCount(uint64_t count) {
    // Always six characters, so 1234567 shows as 999999 and the column holds.
    return common::FormatMessageText("%6d", {std::min(count, kLargestCount)});
}

std::string TestModeBookkeeping::FormatRate(uint64_t percent) {
    return common::FormatMessageText("%3d%%", {std::min(percent, kFullRate)});
}

// ---- The bookkeeping ------------------------------------------------------------------------------------------------

TestModeBookkeeping::TestModeBookkeeping() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    // Has to come before the lines below: it resets the layout they set and supplies the row that
    // MoveCursorTo looks for.
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalRows) : kDriveRows);
    m_niListX = 152;
    m_niListY = 372;
    m_niValueColumn = 520;
    m_niTitle = kTextBookkeeping;
    m_niTitleExtraWidth = kTitleExtraWidth;
    m_niFooter = kTextSelectFooter;
    m_subScreens[0] = std::make_shared<TestModeErrorLog>();
    MoveCursorTo(kTextExit);
}

const TestModeStdMenu* TestModeBookkeeping::GetShownSubScreen() const {
    // A negative m_niActive means that the bookkeeping itself is shown; otherwise it is the index
    // of the open sub-screen.
    return m_niActive >= 0 ? m_subScreens[m_niActive].get() : nullptr;
}

void TestModeBookkeeping::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    m_niPage = 0;
}

void TestModeBookkeeping::StoreSetting(Sys::Setting::SettingData& settings) {
    // Overwrites all of the caller's settings with the copy, so OnEnter must have refreshed it
    // first or older values would be written back.
    settings = m_settings;
}

void TestModeBookkeeping::Update() {
    const int before = m_niActive;
    if (m_niActive < 0) {
        // Reads the decision that the base's Update made in an earlier frame; it has to be looked
        // at before that Update runs again and clears it.
        if (IsDecided(kTextOpenErrorLog)) {
            m_niActive = 0;
        } else if (IsDecided(kTextNextPage)) {
            m_niPage = 1 - m_niPage;
            MoveCursorTo(kTextExit);
        }
    } else if (m_subScreens[m_niActive]->IsDecided(kTextExit)) {
        // The row that opened the log is still decided, as the base's Update did not run
        // meanwhile. It runs below in this same frame and clears the decision, so the log does not
        // reopen.
        m_niActive = -1;
    }
    // True only in the frame that opens the sub-screen, so its copy and page are set up once per
    // visit.
    if (m_niActive >= 0 && m_niActive != before) {
        m_subScreens[m_niActive]->OnEnter(m_settings);
    }
    if (m_niActive < 0) {
        TestModeStdMenu::Update();
    } else {
        // Also runs in the opening frame. That clears an exit decision left over from the previous
        // visit, which the next frame would otherwise take as a wish to leave.
        m_subScreens[m_niActive]->Update();
        m_subScreens[m_niActive]->StoreSetting(m_settings);
    }
}

void TestModeBookkeeping::Draw() {
    if (m_niActive >= 0) {
        m_subScreens[m_niActive]->Draw();
        return;
    }
    TestModeStdMenu::Draw();
    const bool isTerminal = IsTerminal();
    // A terminal always shows page 1 of 1, whatever m_niPage holds.
    DrawPageIndicator(kTextBookkeeping, isTerminal ? 0 : m_niPage, isTerminal ? 1 : 2);
    SetTextColour(TestModeColour::White);
    if (isTerminal) {
        DrawTerminalPage();
    } else {
        DrawDrivePages();
    }
    DrawInformation(m_settings.mPcbId);
}

void TestModeBookkeeping::DrawDrivePages() const {
    if (m_niPage == 0) {
        DrawLines(kDrivePage1);
        return;
    }
    constexpr Line kFirstLines[] = {
        {132, 269, kCaptionX, Books::kDriveOpe, Books::DriveOpe::kCardsSold, Form::Count, kCountX},
        {156, 270, kCaptionX, Books::kDriveOpe, Books::DriveOpe::kPlaysWithoutCard, Form::Count, kCountX},
    };
    DrawLines(kFirstLines);
    // A heading for the lines below it, 20 pixels to the left of their captions.
    Print(152, 204, 271);
    // At content level 0 the two event lines are dropped.
    const bool hasEvents = Sys::VersionInfo::GetInstance().GetContentLevel() > 0;
    for (const ShareLine& line : kDrivePage2) {
        if (line.isEvent && !hasEvents) {
            continue;
        }
        Print(kCaptionX, line.y, line.caption);
        DrawWide(kShareCountX, line.y, FormatCount(Read(line.kind, line.countId)));
        if (line.hasShare) {
            DrawWide(kShareX, line.y, FormatRate(Read(line.kind, line.shareId)));
        }
    }
}

void TestModeBookkeeping::DrawTerminalPage() const {
    DrawLines(kTerminalPage);
}

// ---- The error log --------------------------------------------------------------------------------------------------

TestModeErrorLog::TestModeErrorLog() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    SetItems(kErrorLogRows);
    m_niListX = 152;
    m_niListY = 372;
    m_niValueColumn = 520;
    m_niTitle = kTextErrorLogTitle;
    m_niTitleExtraWidth = kTitleExtraWidth;
    m_niFooter = kTextSelectFooter;
    MoveCursorTo(kTextExit);
}

void TestModeErrorLog::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    // Every visit starts on the first page; the cursor is not touched here.
    m_niPage = 0;
}

void TestModeErrorLog::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

void TestModeErrorLog::Update() {
    // Runs before the test, so a press on the next-page row turns the page in the same frame. A
    // press on exit stays decided for the bookkeeping screen to read in its next Update.
    TestModeStdMenu::Update();
    if (IsDecided(kTextNextPage)) {
        m_niPage = 1 - m_niPage;
        // Clears the decision along with the move. Left set, it would now stand on the exit row
        // and the bookkeeping screen would close the log.
        MoveCursorTo(kTextExit);
    }
}

void TestModeErrorLog::Draw() {
    TestModeStdMenu::Draw();
    DrawPageIndicator(kTextErrorLogTitle, m_niPage, kPages);
    const auto log = Sys::ErrorLog::Manager::GetInstance();
    // Without a log manager the count is 0, so each row skips before log is dereferenced.
    const size_t count = log ? log->GetCount(Sys::ErrorLog::kDisp) : 0;
    SetTextColour(TestModeColour::White);
    for (int row = 0; row < kRowsPerPage; ++row) {
        const int entry = kRowsPerPage * m_niPage + row;
        const int y = 132 + kRowHeight * row;
        // The number is printed before the test, so places without an entry still show theirs.
        Print(192, y, ZeroPadded(entry + 1));
        if (entry >= static_cast<int>(count)) {
            continue;
        }
        const ErrorLogRecord record = log->GetEntry(entry, Sys::ErrorLog::kDisp);
        // The log keeps only a number, so the error code is rebuilt from it to look up the
        // message.
        const boost::system::error_code code = MakeError(static_cast<int>(record.number));
        DrawWide(252, y, common::FormatMessageText("E%04d", {code.value()}));
        Print(372, y, GetErrorMessageText(code).c_str());
        std::tm fields{};
        const std::time_t time = record.time;
        Sys::Utility::LocalTime(&time, &fields);
        // tm_year counts from 1900 and tm_mon from 0, so month 0 prints as 01.
        DrawWide(792, y,
                 common::FormatMessageText("%4d/%02d/%02d %02d:%02d", {fields.tm_year + 1900, fields.tm_mon + 1,
                                                                       fields.tm_mday, fields.tm_hour, fields.tm_min}));
    }
    DrawInformation(m_settings.mPcbId);
}

}  // namespace Mode
