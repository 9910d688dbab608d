/*
 * Two screens edit a clock that is kept as an offset in seconds from a sampled time, m_now. A
 * frame's input moves a field row's index off its middle value, StepFields turns that into a
 * calendar step, and the difference to m_now becomes the new edited offset. The edited state is
 * only shown; the set row copies it to the committed state, and StoreSetting passes that on.
 * OnEnter has to come first, as it loads both states from the settings. The global screen adds a
 * zone and a summer time, whose effect is previewed through ZoneCorrection.
 */
#include "APP/Mode/TestMode/Settings/TestModeTimeConfig.h"

#include <algorithm>
#include <array>
#include <utility>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/GameSetting.h"
#include "common/Text.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;
using Sys::Utility::DateTime;

enum Text : int {
    kTextTitle = 283,
    kTextSet = 298,
    kTextClockLine = 299,
    kTextTimeZone = 397,
    kTextSummerTime = 398,
};

// The texts are empty because just the index, 0 to 2, is of use. The numbers themselves are drawn
// by DrawEditedTime.
constexpr int kFieldChoices[] = {kTextEmpty, kTextEmpty, kTextEmpty};
constexpr int kUnchanged = 1;  ///< The index of a field row between two edits: 0 is one less, 2 one more.
// Matches the initial zoneIndex in Zone; Draw shows this zone in green.
constexpr int kDefaultZone = 36;
constexpr int kFields = 5;

constexpr TestModeItem Field() {
    return TestModeItem::Choice(kTextEmpty, kFieldChoices, kTextEmpty);
}

// The first five rows are year, month, day, hour and minute. StepFields and DrawEditedTime find
// them by their distance from the first field row, so their order is fixed.
constexpr TestModeItem kClockRows[] = {
    Field(),
    Field(),
    Field(),
    Field(),
    Field(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextSet),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};
// Every clock row moves down by this many on the global screen: the year is row 2 and the minute
// row 6.
constexpr int kGlobalFirstField = 2;
/// The time zone and the summer time, then the rows of the clock screen.
constexpr auto kGlobalRows = [] {
    std::array<TestModeItem, kGlobalFirstField + std::size(kClockRows)> rows = {
        TestModeItem::Choice(kTextTimeZone, kFieldChoices, kTextEmpty),
        TestModeItem::Choice(kTextSummerTime, kFieldChoices, kTextEmpty),
    };
    // The array has 2 + 13 = 15 rows. The initialiser sets the first two and the copy fills the
    // rest.
    std::ranges::copy(kClockRows, rows.begin() + kGlobalFirstField);
    return rows;
}();

/// Applies the five field rows' steps to `time`: each one less, unchanged or one more.
DateTime StepFields(DateTime time, const TestModeStdMenu& screen, int firstRow) {
    // An index of 2 gives 2 - 1 = +1 and 0 gives -1. A row still at 1 adds nothing, so all five
    // can be applied without asking which one was edited.
    time.AddYears(screen.GetValueAt(firstRow) - kUnchanged);
    time.AddMonths(screen.GetValueAt(firstRow + 1) - kUnchanged, false);
    time.AddDays(screen.GetValueAt(firstRow + 2) - kUnchanged, false);
    time.AddHours(screen.GetValueAt(firstRow + 3) - kUnchanged, false);
    time.AddMinutes(screen.GetValueAt(firstRow + 4) - kUnchanged, false);
    time.WrapYear();
    return time;
}

/// The offset that makes the set clock start at the edited minute: with second 1 when it lies ahead, else 0.
int32_t SetToTheMinute(const DateTime& now, int32_t offset) {
    // At 10:00:30 an offset of 90 aims at 10:02:00; being positive it gets second 1, so the result
    // is 91. An offset of 0 at the same moment goes back to 10:00:00 and gives -30.
    const DateTime target = DateTime::PlusSeconds(now, offset);
    DateTime minute;
    minute.Set(target.GetYear(), target.GetMonth(), target.GetDay(), target.GetHour(), target.GetMinute(),
               offset > 0 ? 1 : 0, 0);
    return static_cast<int32_t>(DateTime::DiffSeconds(minute, now));
}

/// The edited date and time on one line, each number in its state colour.
void DrawEditedTime(const TestModeStdMenu& screen, int x, int y, const DateTime& time, int firstRow, bool isDefault,
                    bool isGrey) {
    const auto colourOf = [&](int field) {
        if (isGrey) {
            TestModeStdMenu::SetTextColour(TestModeColour::Grey);
            return;
        }
        // Green means no edit is going on, yellow that one is. The number under the cursor
        // alternates with red: green and red while moving about, red and yellow while editing.
        const bool selected = screen.GetCursor() == firstRow + field;
        if (!selected) {
            TestModeStdMenu::SetTextColour(isDefault ? TestModeColour::Green : TestModeColour::Yellow);
        } else if (screen.IsBlinkOn()) {
            TestModeStdMenu::SetTextColour(isDefault ? TestModeColour::Green : TestModeColour::Red);
        } else {
            TestModeStdMenu::SetTextColour(isDefault ? TestModeColour::Red : TestModeColour::Yellow);
        }
    };
    const auto frame = [&] { TestModeStdMenu::SetTextColour(isGrey ? TestModeColour::Grey : TestModeColour::White); };
    // An invalid date has no weekday to look up. Its empty text has width 0, and the closing
    // bracket moves up to the opening one.
    const char* weekday = time.IsValid() ? TestModeStdMenu::WeekdayText(time.GetWeekday()) : "";
    const int w = TestModeStdMenu::TextWidth(weekday);
    frame();
    // The frame is printed with gaps, and the numbers are laid over them at fixed offsets. What
    // follows the weekday shifts by its width: with w = 40 the hour stands at x + 280 and the
    // minute at x + 340.
    TestModeStdMenu::Print(x, y, "　　　　／　　／　　（");
    TestModeStdMenu::Print(x + 220, y, weekday);
    TestModeStdMenu::Print(x + 220 + w, y, "）　　：　　");
    // Listed in the order of the field rows, since one index picks both the number and its colour.
    const struct {
        int x;
        const char* format;
        int value;
    } kNumbers[] = {
        {x, "%04d", time.GetYear()},
        {x + 100, "%02d", time.GetMonth()},
        {x + 160, "%02d", time.GetDay()},
        {x + 240 + w, "%02d", time.GetHour()},
        {x + 300 + w, "%02d", time.GetMinute()},
    };
    for (int field = 0; field < kFields; ++field) {
        colourOf(field);
        TestModeStdMenu::DrawWide(kNumbers[field].x, y,
                                  common::FormatMessageText(kNumbers[field].format, {kNumbers[field].value}));
    }
}

}  // namespace

// ---- The clock alone ------------------------------------------------------------------------------------------------

TestModeTimeConfig::TestModeTimeConfig() : m_now(DateTime::Now()) {
    SetItems(kClockRows);
    SetPage(kTextTitle);
    for (int row = 0; row < kFields; ++row) {
        SetValueAt(row, kUnchanged);
    }
}

void TestModeTimeConfig::OnEnter(Sys::Setting::SettingData& settings) {
    // Loading both drops an edit that was left without being set.
    m_niCommittedOffset = settings.mClockOffset;
    m_niEditedOffset = settings.mClockOffset;
}

void TestModeTimeConfig::StoreSetting(Sys::Setting::SettingData& settings) {
    // The parent calls this after every update, so an edit still in progress must not be written
    // here.
    settings.mClockOffset = m_niCommittedOffset;
}

DateTime TestModeTimeConfig::GetEditedTime() const {
    return DateTime::PlusSeconds(m_now, m_niEditedOffset);
}

void TestModeTimeConfig::Update() {
    // The menu moves on first. The clock is then sampled afresh, so that the offset counts from
    // the moment of setting and not from the time frozen during the edit.
    if (IsDecided(kTextSet)) {
        TestModeStdMenu::Update();
        m_now = DateTime::Now();
        m_niEditedOffset = SetToTheMinute(m_now, m_niEditedOffset);
        m_niCommittedOffset = m_niEditedOffset;
    } else if (IsDecided(-1)) {
        // The rows go back to the middle before the menu reads the input, so what StepFields finds
        // is this frame's step alone. Without it one press would be applied again in each
        // following frame.
        for (int row = 0; row < kFields; ++row) {
            SetValueAt(row, kUnchanged);
        }
        TestModeStdMenu::Update();
        // m_now is not renewed during an edit, so the shown time stands still. One year more on 1
        // May 2024 adds 365 days, which is 31536000 seconds, to the offset.
        const DateTime edited = StepFields(GetEditedTime(), *this, 0);
        m_niEditedOffset = static_cast<int32_t>(DateTime::DiffSeconds(edited, m_now));
    } else {
        m_now = DateTime::Now();
        TestModeStdMenu::Update();
    }
}

void TestModeTimeConfig::Draw() {
    TestModeStdMenu::Draw();
    // The upper clock runs on the committed offset, the line below it on the edited one; they
    // agree again once the edit is set.
    DrawClock(m_niListX + 240, 132, DateTime::PlusSeconds(m_now, m_niCommittedOffset), false);
    SetTextColour(TestModeColour::White);
    Print(112, 204, kTextClockLine);
    DrawEditedTime(*this, 152, 252, GetEditedTime(), 0, !IsDecided(-1), false);
}

// ---- Time zone, summer time and the clock ---------------------------------------------------------------------------

TestModeGlobalTimeConfig::TestModeGlobalTimeConfig()
    : m_now(DateTime::Now()), m_bOffline(Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0) {
    m_edited.zoneIndex = kDefaultZone;
    SetItems(kGlobalRows);
    SetPage(kTextTitle);
    m_bNotice = true;
    // m_bOffline is read once, at construction. The field rows keep that state for as long as the
    // screen exists.
    for (int row = kGlobalFirstField; row < kGlobalFirstField + kFields; ++row) {
        SetValueAt(row, kUnchanged);
        SetItemStateAt(row, m_bOffline, false);
    }
}

void TestModeGlobalTimeConfig::OnEnter(Sys::Setting::SettingData& settings) {
    // An index that the tables lack is taken as their last row.
    m_edited = {
        .zoneIndex = std::min<int>(settings.mTimeZoneType, Sys::Utility::kTimeZoneCount - 1),
        .summerIndex = std::min<int>(settings.mTimeDayLight, Sys::Utility::kSummerTimeCount - 1),
        .clockOffset = settings.mClockOffset,
        .zoneHours = settings.mTimeZoneHourOffset,
        .zoneMinutes = settings.mTimeZoneMinOffset,
        .summerHours = settings.mSummerTimeHourOffset,
        .summerMinutes = settings.mSummerTimeMinOffset,
    };
    // Both start alike, so a StoreSetting before anything is set keeps the clock offset and writes
    // back the indexes as limited above.
    m_committed = m_edited;
}

void TestModeGlobalTimeConfig::StoreSetting(Sys::Setting::SettingData& settings) {
    using Sys::Setting::kSettingRanges;
    settings.mClockOffset = m_committed.clockOffset;
    settings.mTimeZoneType =
        static_cast<uint8_t>(std::min<int>(m_committed.zoneIndex, Sys::Utility::kTimeZoneCount - 1));
    settings.mTimeDayLight =
        static_cast<uint8_t>(std::min<int>(m_committed.summerIndex, Sys::Utility::kSummerTimeCount - 1));
    // The flag is used up by the first store after a set. The hours and minutes come from
    // m_edited, which still equals m_committed when the store directly follows that update; a flag
    // left standing would let later, unset choices through.
    if (std::exchange(m_bChanged, false)) {
        settings.mTimeZoneHourOffset =
            static_cast<int32_t>(kSettingRanges.mTimeZoneHourOffset.Clamp(m_edited.zoneHours));
        settings.mTimeZoneMinOffset =
            static_cast<int32_t>(kSettingRanges.mTimeZoneMinOffset.Clamp(m_edited.zoneMinutes));
        settings.mSummerTimeHourOffset =
            static_cast<int32_t>(kSettingRanges.mSummerTimeHourOffset.Clamp(m_edited.summerHours));
        settings.mSummerTimeMinOffset =
            static_cast<int32_t>(kSettingRanges.mSummerTimeMinOffset.Clamp(m_edited.summerMinutes));
    }
}

/// So that the screen shows the time of the zone being chosen before it is applied.
int64_t TestModeGlobalTimeConfig::ZoneCorrection() const {
    const Sys::Setting::SettingData now = Sys::Setting::GameSetting::GetInstance().Get();
    // The chosen offsets minus those in force. Going from 9:00 to 5:30 gives -4 hours and +30
    // minutes, so -14400 + 1800 = -12600 seconds. Once the chosen offsets are in force the result
    // is 0.
    const int64_t hours =
        (m_edited.zoneHours + m_edited.summerHours) - (now.mTimeZoneHourOffset + now.mSummerTimeHourOffset);
    const int64_t minutes =
        (m_edited.zoneMinutes + m_edited.summerMinutes) - (now.mTimeZoneMinOffset + now.mSummerTimeMinOffset);
    return hours * 3600 + minutes * 60;
}

DateTime TestModeGlobalTimeConfig::GetEditedTime() const {
    // clockOffset holds the operator's clock change alone, so the effect of the zone is added for
    // display.
    DateTime time = DateTime::PlusSeconds(m_now, m_edited.clockOffset + ZoneCorrection());
    time.WrapYear();
    return time;
}

void TestModeGlobalTimeConfig::StepZone(bool summer) {
    const uint32_t repeat = GetPanelRepeat();
    int& index = summer ? m_edited.summerIndex : m_edited.zoneIndex;
    const int count = static_cast<int>(summer ? Sys::Utility::kSummerTimeCount : Sys::Utility::kTimeZoneCount);
    int step = 0;
    if ((repeat & GameInput::kPanelUp) != 0) {
        step = 1;
    } else if ((repeat & GameInput::kPanelDown) != 0) {
        step = -1;
    }
    if (step != 0) {
        // Adding the count keeps the sum from going negative: in a table of 10, one down from 0 is
        // (0 - 1 + 10) % 10 = 9. One up from 9 returns to 0.
        index = (index + step + count) % count;
        // The hours and minutes must change with the index, as ZoneCorrection and StoreSetting use
        // them and not the table. Until a step is made they stay as the settings had them.
        const Sys::Utility::TimeOffsetEntry& entry =
            summer ? GameInfo::GetSummerTimeEntry(index) : GameInfo::GetTimeZoneEntry(index);
        (summer ? m_edited.summerHours : m_edited.zoneHours) = entry.hours;
        (summer ? m_edited.summerMinutes : m_edited.zoneMinutes) = entry.minutes;
    }
    TestModeStdMenu::Update();
}

void TestModeGlobalTimeConfig::Update() {
    // True while one of rows 2 to 6 is being edited.
    const bool isFieldDecided = [&] {
        for (int row = kGlobalFirstField; row < kGlobalFirstField + kFields; ++row) {
            if (IsDecidedAt(row)) {
                return true;
            }
        }
        return false;
    }();
    if (IsDecided(kTextSet)) {
        TestModeStdMenu::Update();
        m_now = DateTime::Now();
        // Online the clock offset is left as it was, and setting takes over just the zone and the
        // summer time.
        if (m_bOffline) {
            m_edited.clockOffset = SetToTheMinute(m_now, m_edited.clockOffset);
        }
        m_committed = m_edited;
        m_bChanged = true;
    } else if (isFieldDecided) {
        if (!m_bOffline) {
            return;
        }
        // Back to the middle before the menu reads the input, as on the plain clock screen.
        for (int row = kGlobalFirstField; row < kGlobalFirstField + kFields; ++row) {
            SetValueAt(row, kUnchanged);
        }
        TestModeStdMenu::Update();
        DateTime edited = DateTime::PlusSeconds(m_now, m_edited.clockOffset + ZoneCorrection());
        edited = StepFields(edited, *this, kGlobalFirstField);
        // The step was made on the time as shown, zone included, so the correction is taken out
        // again. With a correction of -3600 and an offset of 0, one minute more differs from m_now
        // by -3540, and -3540 + 3600 leaves 60.
        m_edited.clockOffset = static_cast<int32_t>(DateTime::DiffSeconds(edited, m_now) - ZoneCorrection());
    } else if (IsDecidedAt(0)) {
        StepZone(false);
    } else if (IsDecidedAt(1)) {
        StepZone(true);
    } else {
        m_now = DateTime::Now();
        TestModeStdMenu::Update();
    }
}

void TestModeGlobalTimeConfig::Draw() {
    TestModeStdMenu::Draw();
    // The correction is not added here: the upper clock ignores a zone that is still being chosen.
    DrawClock(m_niListX + 240, 132, DateTime::PlusSeconds(m_now, m_committed.clockOffset), false);
    // The two zone rows have empty choices, so their value is drawn by hand to the right of the
    // label, at the height of the row.
    const auto drawEntry = [&](int row, int label, const std::string& text, bool isDefault) {
        const int w = TextWidthOf(label);
        const int y = GetRowY(row);
        SetTextColour(TestModeColour::White);
        Print(m_niListX + w + 20, y, "：");
        if (IsDecidedAt(row) && IsBlinkOn()) {
            SetTextColour(TestModeColour::Red);
        } else {
            SetTextColour(isDefault ? TestModeColour::Green : TestModeColour::Yellow);
        }
        Print(m_niListX + w + 60, y, text.c_str());
    };
    drawEntry(0, kTextTimeZone, GameInfo::GetTimeZoneEntry(m_edited.zoneIndex).text,
              m_edited.zoneIndex == kDefaultZone);
    drawEntry(1, kTextSummerTime, GameInfo::GetSummerTimeEntry(m_edited.summerIndex).text, m_edited.summerIndex == 0);

    // Row 10 is one of the blank rows, two above the set row at 12. Changing the row list means
    // changing this number too.
    const int y = GetRowY(10);
    SetTextColour(m_bOffline ? TestModeColour::White : TestModeColour::Grey);
    Print(152, y, kTextClockLine);
    bool isDefault = true;
    // Rows 0 and 1 count as well, because choosing a zone also moves the shown time; the date then
    // turns yellow.
    for (int row = 0; row < kGlobalFirstField + kFields; ++row) {
        isDefault &= !IsDecidedAt(row);
    }
    DrawEditedTime(*this, 152 + TextWidthOf(kTextClockLine) + 40, y, GetEditedTime(), kGlobalFirstField, isDefault,
                   !m_bOffline);
}

}  // namespace Mode
