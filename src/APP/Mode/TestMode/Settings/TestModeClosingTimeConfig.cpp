/*
 * Runs two settings screens, one for the closing times and one for the event mode. Each copies the
 * settings into its menu rows and members in OnEnter, works on those copies in Update, and writes
 * them back in StoreSetting. Editing is for the terminal; a drive cabinet shows the same values
 * with its rows disabled. The closing times are not menu rows: a position counter steps through
 * them once the type is decided, and they are drawn by hand into blank rows. On both terminal
 * screens, deciding a row while the batch is not done starts the batch.
 */
#include "APP/Mode/TestMode/Settings/TestModeClosingTimeConfig.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Settings/TestModeChoices.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;
using Sys::Setting::kNoClosingSlot;

enum Text : int {
    kTextTitle = 5,
    kTextByWeekday = 95,
    kTextEveryDay = 96,
    kTextNone = 97,
    kTextWindowNote = 98,
    kTextWindowCaption = 385,
    kTextEveryDayLabel = 94,
    kTextSunday = 87,
    kTextBoxTitle = 39,
};

// The order must match the kClose values of the settings, because the row's index is stored as
// mCloseType and compared with kCloseNever.
constexpr int kTypes[] = {kTextByWeekday, kTextEveryDay, kTextNone};
constexpr int kQuarters = 4;
constexpr int kSlotsPerDay = 96;
// Two positions for each of seven days, the even one for the hour and the odd one for the quarter,
// so 0 to 13 are edited and 14 ends the editing.
constexpr int kLastWeekdayPosition = 14;  ///< Past Saturday's quarter.

constexpr TestModeItem kType = TestModeItem::Choice(kTextTitle, kTypes, kTextNone).WithColon();
constexpr TestModeItem kCaption = TestModeItem::Caption(kTextWindowCaption);

// Builds the list at compile time: blanks, the type, the caption, blanks for the times drawn by
// hand, and the exit. Both layouts come to 19 rows (4 + 2 + 12 + 1 and 0 + 2 + 16 + 1), so the
// exit stays in the same row. DrawTimes relies on the times starting at row 6 or row 2; change
// kBefore and that number together.
template <size_t kBefore, size_t kAfter>
constexpr auto MakeRows() {
    std::array<TestModeItem, kBefore + 2 + kAfter + 1> rows{};
    size_t row = 0;
    for (size_t n = 0; n < kBefore; ++n) {
        rows[row++] = TestModeItem::Blank();
    }
    rows[row++] = kType;
    rows[row++] = kCaption;
    for (size_t n = 0; n < kAfter; ++n) {
        rows[row++] = TestModeItem::Blank();
    }
    rows[row] = TestModeItem::Line(kTextExit);
    return rows;
}
constexpr auto kDriveRows = MakeRows<4, 12>();
constexpr auto kTerminalRows = MakeRows<0, 16>();

const char* HourText(int hour) {
    return hour >= TestModeClosingTimeConfig::kNoHour ? GetTestModeText(kTextNone)
                                                      : GetTestModeText(TestModeStdMenu::ZeroPadded(hour));
}

// Quarters are counted from 0 to 3 and shown as minutes: 3 gives 45.
const char* QuarterText(int quarter) {
    return GetTestModeText(TestModeStdMenu::ZeroPadded(15 * quarter));
}

}  // namespace

TestModeClosingTimeConfig::TestModeClosingTimeConfig() {
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalRows) : kDriveRows);
    SetBatchPage(kTextTitle);
    if (!IsTerminal()) {
        SetItemState(kTextTitle, false, false);
    }
}

void TestModeClosingTimeConfig::OnEnter(Sys::Setting::SettingData& settings) {
    // A stored type beyond the list falls back to the last entry, none.
    m_niType = std::min<int>(settings.mCloseType, std::size(kTypes) - 1);
    SetValue(kTextTitle, m_niType);
    // Sunday comes first and the every-day slot last, at index kEveryDay. StoreSetting must list
    // the fields in the same order, or times would move to another day.
    const uint32_t slots[] = {settings.mCloseSun, settings.mCloseMon, settings.mCloseTue, settings.mCloseWed,
                              settings.mCloseThu, settings.mCloseFri, settings.mCloseSat, settings.mCloseDay};
    for (int day = 0; day <= kEveryDay; ++day) {
        // A slot counts quarters of an hour from midnight: 90 becomes hour 22 and quarter 2, that
        // is 22:30. Larger values than kNoClosingSlot are cut to it, so they read as none.
        const uint32_t slot = std::min(slots[day], kNoClosingSlot);
        m_times[day] = {static_cast<int>(slot / kQuarters), static_cast<int>(slot % kQuarters)};
    }
}

void TestModeClosingTimeConfig::StoreSetting(Sys::Setting::SettingData& settings) {
    m_niType = GetValue(kTextTitle);
    settings.mCloseType = static_cast<uint8_t>(Sys::Setting::kSettingRanges.mCloseType.Clamp(m_niType));
    uint32_t* slots[] = {&settings.mCloseSun, &settings.mCloseMon, &settings.mCloseTue, &settings.mCloseWed,
                         &settings.mCloseThu, &settings.mCloseFri, &settings.mCloseSat, &settings.mCloseDay};
    // EditHour leaves the quarter alone when the hour turns to none, so the sum can exceed
    // kNoClosingSlot; the minimum drops that leftover.
    for (int day = 0; day <= kEveryDay; ++day) {
        *slots[day] = std::min<uint32_t>(m_times[day].hour * kQuarters + m_times[day].quarter, kNoClosingSlot);
    }
}

void TestModeClosingTimeConfig::Update() {
    if (!IsTerminal()) {
        TestModeStdMenu::Update();
        return;
    }
    if (!UpdateBatchDialog()) {
        TestModeStdMenu::Update();
    }
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    // Until the batch is done no time can be edited: deciding the type starts the batch, and the
    // return keeps m_niPosition as it is.
    if (status != nullptr && !status->IsBatchDone()) {
        if (IsDecided(kTextTitle)) {
            status->StartBatch();
        }
        return;
    }
    // Editing needs the type row to be decided and then released: the first moves idle to armed,
    // the second moves armed to position 0. EditTimes first runs on the next Update, so the press
    // that confirms the type is not also taken as confirming the first hour.
    switch (m_niPosition) {
    case kIdle:
        if (IsDecided(kTextTitle)) {
            m_niPosition = kArmed;
        }
        break;
    case kArmed:
        if (!IsDecided(kTextTitle)) {
            m_niPosition = 0;
            m_bBusy = true;
            // Held for the whole edit, so EditTimes works on the type that was confirmed.
            m_niType = GetValue(kTextTitle);
        }
        break;
    default:
        EditTimes();
        break;
    }
}

/// An hour of none has no quarter: decide passes over it to the next day's hour.
void TestModeClosingTimeConfig::EditHour(Time& time, uint32_t repeat, int next, int afterNone) {
    // The positions to go to come from the caller. Up from none gives 0 and down from 0 gives
    // none, so none sits between the last hour and the first.
    if ((GetPanelTrigger() & GameInput::kPanelEnter) != 0) {
        m_niPosition = time.hour == kNoHour ? afterNone : next;
    } else if ((repeat & GameInput::kPanelUp) != 0) {
        time.hour = time.hour == kNoHour ? 0 : time.hour + 1;
    } else if ((repeat & GameInput::kPanelDown) != 0) {
        time.hour = time.hour == 0 ? kNoHour : time.hour - 1;
    }
}

void TestModeClosingTimeConfig::EditTimes() {
    const uint32_t repeat = GetPanelRepeat();
    const uint32_t trigger = GetPanelTrigger();
    const auto editQuarter = [&](Time& time, uint32_t keys, int next) {
        if ((trigger & GameInput::kPanelEnter) != 0) {
            m_niPosition = next;
        } else if ((keys & GameInput::kPanelUp) != 0) {
            time.quarter = (time.quarter + 1) % kQuarters;
        } else if ((keys & GameInput::kPanelDown) != 0) {
            // Adding kQuarters - 1 steps back without going negative: 0 becomes 3, that is 00
            // becomes 45.
            time.quarter = (time.quarter + kQuarters - 1) % kQuarters;
        }
    };
    switch (m_niType) {
    case Sys::Setting::kCloseByWeekday: {
        // Position 5, for example, is the quarter of day 2, Tuesday.
        Time& time = m_times[m_niPosition / 2];
        if (m_niPosition % 2 == 0) {
            EditHour(time, repeat, m_niPosition + 1, m_niPosition + 2);
        } else {
            editQuarter(time, repeat, m_niPosition + 1);
        }
        // Tested in the same call that moves the position, so 14 is never used as an index; it
        // would select the every-day time. Saturday with an hour of none gets here directly from
        // 12.
        if (m_niPosition >= kLastWeekdayPosition) {
            EndEditing();
        }
        break;
    }
    case Sys::Setting::kCloseEveryDay:
        if (m_niPosition == 0) {
            // Position 0 is the hour, 1 the quarter and 2 the end, so an hour of none finishes at
            // once.
            EditHour(m_times[kEveryDay], repeat, 1, 2);
        } else {
            editQuarter(m_times[kEveryDay], trigger, 2);
        }
        if (m_niPosition >= 2) {
            EndEditing();
        }
        break;
    default:
        // Without a closing time there is nothing to edit, so the cursor goes straight to the
        // exit.
        EndEditing();
        break;
    }
}

void TestModeClosingTimeConfig::EndEditing() {
    m_niPosition = kIdle;
    m_bBusy = false;
    MoveCursorTo(kTextExit);
}

void TestModeClosingTimeConfig::Draw() {
    // Read from the row and not from m_niType, so the times shown follow the choice while the
    // operator is still changing it.
    const int type = GetValue(kTextTitle);
    SetItemState(kTextWindowCaption, IsTerminal(), type == Sys::Setting::kCloseNever);
    TestModeStdMenu::Draw();
    DrawTimes();
    SetTextColour(TestModeColour::White);
    if (IsTerminal()) {
        DrawBoxTitle(180, kTextBoxTitle);
        DrawLinkCount(520, 132);
        DrawNow(400, 156, false);
    } else {
        DrawNow(0, GetRowY(0), true);
        SetTextColour(TestModeColour::White);
        PrintCentred(GetRowY(2), kTextSetAtTerminal);
    }
    DrawBatchDialog();
}

void TestModeClosingTimeConfig::DrawTimes() {
    const int type = GetValue(kTextTitle);
    if (type == Sys::Setting::kCloseNever) {
        return;
    }
    const int x = m_niListX;
    const int y0 = GetRowY(IsTerminal() ? 2 : 6);
    const bool isDrive = !IsTerminal();
    const auto frame = [&] { SetTextColour(isDrive ? TestModeColour::Grey : TestModeColour::White); };
    const auto value = [&](bool selected, bool isDefault) {
        if (isDrive) {
            SetTextColour(TestModeColour::Grey);
        } else {
            SetValueStateColour(selected, isDefault);
        }
    };
    const auto windowOf = [](const Time& time, int day) {
        // From a quarter before the slot to half an hour after it, across midnight into the next or previous day.
        const int slot = time.hour * kQuarters + time.quarter;
        const int start = slot - 1;
        const int end = slot + 2;
        struct Window {
            int startSlot, startDay, endSlot, endDay;
        };
        // The day's slots are added before the remainder because start can be -1. Sunday 00:00
        // starts at slot 95, Saturday 23:45, and ends at slot 2, 00:30; Sunday 23:45 is slot 95
        // and ends at slot 97 - 96 = 1, Monday 00:15.
        return Window{(start + kSlotsPerDay) % kSlotsPerDay, start < 0 ? (day + 6) % 7 : day, end % kSlotsPerDay,
                      end >= kSlotsPerDay ? (day + 1) % 7 : day};
    };
    const auto slotHour = [](int slot) { return GetTestModeText(ZeroPadded(slot / kQuarters)); };
    const auto slotQuarter = [](int slot) { return QuarterText(slot % kQuarters); };
    if (type == Sys::Setting::kCloseByWeekday) {
        for (int day = 0; day < kWeekdays; ++day) {
            const Time& time = m_times[day];
            const int y = y0 + kRowHeight * day;
            frame();
            Print(x + 20, y, kTextSunday + day);
            Print(x + 60, y, "：");
            // The same numbering as in EditTimes, so the highlighted value is the one the keys
            // change.
            value(m_niPosition == 2 * day, time.hour == kNoHour);
            Print(x + 100, y, HourText(time.hour));
            // Without an hour there is no window to work out, so the line ends here.
            if (time.hour == kNoHour) {
                continue;
            }
            frame();
            Print(x + 140, y, "：");
            value(m_niPosition == 2 * day + 1, false);
            Print(x + 160, y, QuarterText(time.quarter));
            frame();
            Print(x + 220, y, "：");
            const auto window = windowOf(time, day);
            Print(x + 240, y, slotHour(window.startSlot));
            // The punctuation is printed as one string with full-width blanks, and the numbers are
            // put into the gaps. The offsets allow 20 pixels a character: the colon is at 280, the
            // minutes at 300, the bracket at 340 and the weekday at 360.
            Print(x + 280, y, "：　　（");
            Print(x + 300, y, slotQuarter(window.startSlot));
            const char* startDay = WeekdayText(window.startDay);
            // The weekday's width is measured, and everything after it moves along by that much.
            const int w = TextWidth(startDay);
            Print(x + 360, y, startDay);
            Print(x + w + 360, y, "）～　　：　　（");
            Print(x + w + 400, y, slotHour(window.endSlot));
            Print(x + w + 460, y, slotQuarter(window.endSlot));
            const char* endDay = WeekdayText(window.endDay);
            Print(x + w + 520, y, endDay);
            Print(x + w + 520 + TextWidth(endDay), y, "）");
        }
    } else {
        const Time& time = m_times[kEveryDay];
        frame();
        Print(x, y0, kTextEveryDayLabel);
        Print(x + 60, y0, "：");
        value(m_niPosition == 0, time.hour == kNoHour);
        Print(x + 100, y0, HourText(time.hour));
        if (time.hour != kNoHour) {
            frame();
            Print(x + 140, y0, "：");
            value(m_niPosition == 1, false);
            Print(x + 160, y0, QuarterText(time.quarter));
            frame();
            Print(x + 220, y0, "：");
            // The day passed in does not matter: this line shows no weekday, and the slots do not
            // depend on it.
            const auto window = windowOf(time, 0);
            Print(x + 240, y0, slotHour(window.startSlot));
            Print(x + 280, y0, "：　　～　　：　　");
            Print(x + 300, y0, slotQuarter(window.startSlot));
            Print(x + 360, y0, slotHour(window.endSlot));
            Print(x + 420, y0, slotQuarter(window.endSlot));
        }
    }
    SetTextColour(TestModeColour::White);
    Print(x + 40, y0 + 168, kTextWindowNote);
}

// ---- The event mode -------------------------------------------------------------------------------------------------

namespace {

// The four cabinet rows take the ids 376 to 379, so 375 to 380 is one run from the count to the
// distribution caption. The loops over these rows depend on it.
enum EventText : int {
    kTextEventMode = 80,
    kTextDistance = 81,
    kTextEventMode1 = 82,
    kTextEventMode2 = 83,
    kTextNormal = 84,
    kTextDoubled = 85,
    kTextCabinets = 375,
    kTextFirstCabinet = 376,
    kTextShortage = 381,
    kTextNoCabinet = 382,
    kTextCabinetEventOn = 383,
    kTextCabinetEventOff = 384,
    kTextDistribution = 380,
    kTextUnreported = 400,
    kTextEventBoxTitle = 40,
};

// This list has one entry more than the terminal's, the unreported state at index 1, so event
// modes 1 and 2 are at 2 and 3 here but at 1 and 2 there.
constexpr int kDriveEventModes[] = {kTextOff, kTextUnreported, kTextEventMode1, kTextEventMode2};
constexpr int kTerminalEventModes[] = {kTextOff, kTextEventMode1, kTextEventMode2};
constexpr int kDistances[] = {kTextNormal, kTextDoubled};
// Index 0 stands for two cabinets, which is why kFirstCount is taken off when the row is set and
// added when it is read.
constexpr int kCounts[] = {TestModeStdMenu::TwoDigits(2), TestModeStdMenu::TwoDigits(3), TestModeStdMenu::TwoDigits(4)};
constexpr int kCabinetStates[] = {kTextNoCabinet, kTextCabinetEventOff, kTextCabinetEventOn};
constexpr int kFirstCount = 2;
constexpr int kDriveCabinets = TestModeNetwork::kDriveSlots;
constexpr int kCabinetRowDefaults[] = {kTextNoCabinet, kTextCabinetEventOff, kTextCabinetEventOn, kTextCabinetEventOff};

constexpr TestModeItem CabinetRow(int n) {
    return TestModeItem::Choice(kTextFirstCabinet + n, kCabinetStates, kCabinetRowDefaults[n])
        .Plain()
        .WithColon()
        .Shifted(20);
}

constexpr TestModeItem kEventDriveRows[] = {
    TestModeItem::Choice(kTextEventMode, kDriveEventModes, kTextOff),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextDistance, kDistances, kTextNormal),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    TestModeItem::Line(kTextExit),
};
// Draw prints the shortage text into row 6, the second blank after the count, so rows added above
// it must move that number too.
constexpr TestModeItem kEventTerminalRows[] = {
    TestModeItem::Choice(kTextEventMode, kTerminalEventModes, kTextOff),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextDistance, kDistances, kTextNormal),
    TestModeItem::Blank(),
    TestModeItem::Choice(kTextCabinets, kCounts, kCounts[2]).WithColon(),
    TestModeItem::Blank(),
    TestModeItem::Blank(),
    CabinetRow(0),
    CabinetRow(1),
    CabinetRow(2),
    CabinetRow(3),
    TestModeItem::Blank(),
    TestModeItem::Caption(kTextDistribution),
    TestModeItem::Line(kTextExit),
};

/// A cabinet that reports nothing, or anything below none, has no event.
int CabinetRowValue(int state) {
    // Gives an index into kCabinetStates: -1 gives 0, no cabinet; 0 gives 1, event off; 1 and
    // above give 2, event on.
    return state <= -1 ? 0 : (state == 0 ? 1 : 2);
}

}  // namespace

TestModeEventModeConfig::TestModeEventModeConfig() {
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kEventTerminalRows) : kEventDriveRows);
    SetBatchPage(kTextEventMode);
    if (!IsTerminal()) {
        SetItemState(kTextEventMode, false, false);
        SetItemState(kTextDistance, false, false);
    }
    // These rows start disabled; on the terminal, Update enables them while an event mode is
    // chosen.
    for (int row = kTextCabinets; row <= kTextDistribution; ++row) {
        SetItemState(row, false, false);
    }
}

void TestModeEventModeConfig::OnEnter(Sys::Setting::SettingData& settings) {
    m_niPcbId = settings.mPcbId;
    const int count = std::clamp<int>(settings.mEventModeCount, kFirstCount, kFirstCount + 2);
    if (IsTerminal()) {
        // The count that events take is at least two cabinets.
        if (settings.mEventModeCount < kFirstCount) {
            settings.mEventModeCount = kFirstCount;
        }
        SetValue(kTextEventMode, settings.mEventMode);
    } else {
        // A reported state of 1 or 2 is shown as that event mode, one index higher. With any other
        // report the drive falls back on its own setting: a mode that is on appears as unreported,
        // otherwise as off.
        const int reported = NetManager::GetInstance()->GetCabinetEventState(m_niPcbId);
        if (reported == 1 || reported == 2) {
            SetValue(kTextEventMode, reported + 1);
        } else {
            SetValue(kTextEventMode, settings.mEventMode != 0 ? 1 : 0);
        }
    }
    SetValue(kTextDistance, settings.mEventModeDist);
    SetValue(kTextCabinets, count - kFirstCount);
}

void TestModeEventModeConfig::StoreSetting(Sys::Setting::SettingData& settings) {
    // A drive cabinet takes these from the terminal, and only shows them.
    if (!IsTerminal()) {
        return;
    }
    // An unchanged mode skips this block, so leaving the screen neither clears eventCounted nor
    // touches free play.
    if (GetValue(kTextEventMode) != settings.mEventMode) {
        GameInfo& info = GameInfo::GetInstance();
        // This is a copy, so the cleared flag takes effect through SetPlaceInfo.
        PlaceInfo place = info.GetPlaceInfo();
        place.eventCounted = false;  // the next event is entered into the bookkeeping again
        info.SetPlaceInfo(place);
        settings.mEventMode =
            static_cast<uint8_t>(Sys::Setting::kSettingRanges.mEventMode.Clamp(GetValue(kTextEventMode)));
        // Free play follows the event mode only when the operator changes the mode, not when the screen is looked at.
        settings.mFreePlay = settings.mEventMode == Sys::Setting::kEventOn1;
    }
    settings.mEventModeDist = GetValue(kTextDistance) != 0;
    settings.mEventModeCount =
        static_cast<uint8_t>(Sys::Setting::kSettingRanges.mEventModeCount.Clamp(GetValue(kTextCabinets) + kFirstCount));
}

void TestModeEventModeConfig::Update() {
    if (!IsTerminal()) {
        TestModeStdMenu::Update();
        return;
    }
    const bool isOn = GetValue(kTextEventMode) != 0;
    // Done before the menu's own update, so the cursor meets the rows in the state that fits the
    // current mode.
    for (int row = kTextCabinets; row <= kTextDistribution; ++row) {
        SetItemState(row, isOn, false);
    }
    SetItemState(kTextDistance, isOn, false);
    if (isOn) {
        const TestModeNetwork* status = TestModeNetwork::GetInstance();
        const int linked = status != nullptr ? status->GetLinkedDriveCount() : 0;
        // With three cabinets chosen and two linked, 2 < 3 sets the shortage. Without a network
        // status the count is 0, which is always too few. While the mode is off the flag keeps its
        // last value, and Draw then shows the text in grey.
        m_bShortage = linked < GetValue(kTextCabinets) + kFirstCount;
        for (int cabinet = 0; cabinet < TestModeNetwork::kDriveSlots; ++cabinet) {
            SetValue(kTextFirstCabinet + cabinet,
                     CabinetRowValue(NetManager::GetInstance()->GetCabinetEventState(cabinet)));
        }
    }
    if (!UpdateBatchDialog()) {
        TestModeStdMenu::Update();
    }
    TestModeNetwork* status = TestModeNetwork::GetInstance();
    const bool isEditDecided = IsDecided(kTextEventMode) || IsDecided(kTextDistance) || IsDecided(kTextCabinets);
    if (status != nullptr && !status->IsBatchDone() && isEditDecided) {
        status->StartBatch();
    }
}

/// The cabinet rows: red for a cabinet without the event, green for one with it.
void TestModeEventModeConfig::SetValueColour(int row) const {
    // The argument is the row's place in the list, not its text id; disabled rows and rows other
    // than the cabinets keep the base class's colours.
    const TestModeItem& item = GetItems()[row];
    const bool isCabinetRow = item.textId >= kTextFirstCabinet && item.textId < kTextFirstCabinet + kDriveCabinets;
    if (!isCabinetRow || !item.enabled) {
        return TestModeStdMenu::SetValueColour(row);
    }
    const int shown = kCabinetStates[std::clamp(item.valueIndex, 0, 2)];
    SetTextColour(shown == kTextCabinetEventOff  ? TestModeColour::Red
                  : shown == kTextCabinetEventOn ? TestModeColour::Green
                                                 : TestModeColour::White);
}

void TestModeEventModeConfig::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(TestModeColour::White);
    if (IsTerminal()) {
        DrawBoxTitle(180, kTextEventBoxTitle);
        DrawLinkCount(520, 132);
        if (m_bShortage) {
            SetTextColour(GetValue(kTextEventMode) != 0 ? TestModeColour::Red : TestModeColour::Grey);
            Print(m_niListX, GetRowY(6), kTextShortage);
        }
    } else {
        PrintCentred(132, kTextSetAtTerminal);
        const int index = GetValue(kTextEventMode);
        SetTextColour(TestModeColour::Grey);
        // Prints row 0 again over the menu's own drawing, because the row is disabled on a drive
        // cabinet and its value needs a colour of its own: red for unreported, yellow for either
        // event mode.
        Print(m_niListX, GetRowY(0), kTextEventMode);
        switch (index) {
        case 1:
            SetTextColour(TestModeColour::Red);
            break;
        case 2:
        case 3:
            SetTextColour(TestModeColour::Yellow);
            break;
        default:
            SetTextColour(TestModeColour::Grey);
            break;
        }
        Print(m_niListX + 560, GetRowY(0), kDriveEventModes[std::clamp(index, 0, 3)]);
    }
    // Comes last so that the dialog is laid over everything else on the screen.
    DrawBatchDialog();
}

}  // namespace Mode
