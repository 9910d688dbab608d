/*
 * Runs an operator's screen as a list of rows: a constant table is copied in, the panel switches
 * move a cursor or change a value, and the page is drawn from the result. Update and Draw share
 * the cursor, the decided flag and the blink counter; the flag settles whether the switches choose
 * a row or edit its value, and the colours follow it. SetItems has to come first, because it
 * activates Update and resets the layout that the page setters then overwrite. The static helpers
 * print in the canvas's current colour and step by fixed glyph widths.
 */
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

#include <algorithm>
#include <cstdlib>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;

constexpr int kValueGap = 40;  ///< Between the value column and a value.
constexpr int kHeaderY = 84;
constexpr int kNoticeY = 108;
constexpr int kFooterY = 660;
constexpr int kBlinkFrames = 64;

// The texts that the base draws itself.
constexpr int kTextDriveKind = 35;
constexpr int kTextTerminalKind = 36;
constexpr int kTextOffline = 37;
constexpr int kTextClock = 28;
constexpr int kTextVersion = 29;
constexpr int kTextSerial = 31;
constexpr int kTextTerminalLinks = 17;
constexpr int kTextDriveLinks = 18;
constexpr int kTextIoBoard = 41;
constexpr int kTextIoBoardGood = 374;
constexpr int kTextNotice = 42;
constexpr int kTextNoticeSecond = 43;
constexpr int kTextDispenserEmptyJp = 404;
constexpr int kTextSunday = 87;

constexpr int kDispenserEmpty = 2304;  ///< The card vendor's stacker has run out.
constexpr int kSignedNumberLimit = 999;
constexpr int kErrorNumberLimit = 9999;

// Indexed by the value of TestModeColour, so the order has to match the enum: 0 is White, 3 is
// Red, 5 is Yellow.
constexpr qoColor kColours[] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f},
};

TestModeCanvas& Canvas() {
    return TestModeCanvas::Get();
}

/// The full-width form of a printable ASCII byte that has one; null otherwise.
const char* WideGlyph(char byte) {
    static constexpr std::string_view kPunctuation = "%()*+-./:;<>";
    // The space lies one below '!', where the offset used further down would give U+FF00, so it is
    // mapped to the ideographic space on its own.
    if (byte == ' ') {
        return "　";
    }
    const bool hasGlyph = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= 'a' && byte <= 'z') || kPunctuation.find(byte) != std::string_view::npos;
    // Bytes above 0x7F match none of the ranges and leave here, which keeps the index into the 128
    // slots within bounds.
    if (!hasGlyph) {
        return nullptr;
    }
    // U+FF01 to U+FF5E mirror '!' to '~'.
    static char glyphs[128][4];
    // 'A' is 0x41, so the code is 0xFF01 + 0x41 - 0x21 = 0xFF21, which the lines below split into
    // the UTF-8 bytes EF BC A1.
    const unsigned code = 0xFF01u + static_cast<unsigned char>(byte) - '!';
    // Each byte has its own slot, so a pointer returned earlier still shows its glyph after a call
    // for another byte.
    char* glyph = glyphs[static_cast<unsigned char>(byte)];
    glyph[0] = static_cast<char>(0xE0 | code >> 12);
    glyph[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    glyph[2] = static_cast<char>(0x80 | (code & 0x3F));
    glyph[3] = '\0';
    return glyph;
}

const PlaceInfo& Place() {
    return GameInfo::GetInstance().GetPlaceInfo();
}

}  // namespace

// ---- Rows -----------------------------------------------------------------------------------------------------------

void TestModeStdMenu::SetItems(std::span<const TestModeItem> table) {
    // Nothing clears the rows already held, so a second call lengthens the list.
    for (const TestModeItem& item : table) {
        if (item.kind == TestModeItem::kEnd) {
            break;
        }
        TestModeItem row = item;
        // Overrides whatever the table says; a row is greyed afterwards through SetItemState.
        row.enabled = true;
        m_items.push_back(row);
    }
    // The cursor goes to row 0 whatever its kind. Positions, title and flags fall back to defaults
    // here, so a screen sets its own after this call.
    m_niCursor = 0;
    m_bDecided = false;
    m_niBlink = 0;
    m_niListX = 72;
    m_niListY = 132;
    m_niValueColumn = 320;
    m_niTitle = kTextEmpty;
    m_niTitleExtraWidth = 0;
    m_niFooter = kTextEmpty;
    m_bNotice = false;
    m_bBusy = false;
    m_bNoCursor = false;
    m_bActive = true;
    m_bDialogActive = false;
}

// Overwrites the defaults that SetItems left. The rows must already be there, since MoveCursorTo
// finds the exit row among them and otherwise leaves the cursor where it is.
void TestModeStdMenu::SetPage(int title, int footer) {
    m_niListX = 152;
    m_niListY = 180;
    m_niValueColumn = 520;
    m_niTitle = title;
    m_niFooter = footer;
    MoveCursorTo(kTextExit);
}

void TestModeStdMenu::SetBatchPage(int title) {
    constexpr int kTerminalListY = 252;
    constexpr int kDriveFooter = 52;
    // SetPage writes the list's y as well, so the terminal's lower start has to be set after it:
    // 252 is three rows of 24 below the usual 180.
    SetPage(title, IsTerminal() ? kTextSelectFooter : kDriveFooter);
    if (IsTerminal()) {
        m_niListY = kTerminalListY;
        m_bNotice = true;
    }
}

// Turns a row number into a pointer, or null when it is out of range. As FindItem reports a
// missing id as -1, the setters and getters that go through here need no check of their own. The
// pointer lasts until m_items grows.
TestModeItem* TestModeStdMenu::Row(int row) {
    return row >= 0 && row < std::ssize(m_items) ? &m_items[row] : nullptr;
}

const TestModeItem* TestModeStdMenu::Row(int row) const {
    return row >= 0 && row < std::ssize(m_items) ? &m_items[row] : nullptr;
}

bool TestModeStdMenu::IsDecided(int id) const {
    if (id < 0) {
        return m_bDecided;
    }
    // Compares the id of the cursor's own row instead of looking the id up, so of two rows with
    // the same id either one can answer.
    const TestModeItem* cursor = Row(m_niCursor);
    return m_bDecided && cursor != nullptr && cursor->textId == id;
}

bool TestModeStdMenu::IsDecidedAt(int row) const {
    return row < 0 ? m_bDecided : m_bDecided && m_niCursor == row;
}

bool TestModeStdMenu::IsCursorOn(int id) const {
    const TestModeItem* cursor = Row(m_niCursor);
    return cursor != nullptr && cursor->textId == id;
}

// Also withdraws a decision, which lets a screen use it to consume one. Without such a row neither
// the cursor nor the decision changes. The row's kind and enabled state are not checked.
void TestModeStdMenu::MoveCursorTo(int id) {
    const int row = FindItem(id);
    if (row < 0) {
        return;
    }
    m_bDecided = false;
    // The blink restarts only on a real move, so calling this every frame with the same id does
    // not freeze it.
    if (row != m_niCursor) {
        m_niBlink = 0;
    }
    m_niCursor = row;
}

void TestModeStdMenu::MoveCursorToRow(int row) {
    m_bDecided = false;
    // With four rows, -3 becomes 0 and 9 becomes 3. An empty list gives 0, because the upper bound
    // is kept from falling to -1, which std::clamp does not allow below a lower bound of 0.
    const int target = std::clamp(row, 0, std::max<int>(std::ssize(m_items) - 1, 0));
    if (target != m_niCursor) {
        m_niBlink = 0;
    }
    m_niCursor = target;
}

void TestModeStdMenu::SetItemState(int id, bool enabled, bool hideLabel) {
    SetItemStateAt(FindItem(id), enabled, hideLabel);
}

void TestModeStdMenu::SetItemStateAt(int row, bool enabled, bool hideLabel) {
    if (TestModeItem* item = Row(row)) {
        item->enabled = enabled;
        item->hideLabel = hideLabel;
    }
}

int TestModeStdMenu::GetValue(int id) const {
    return GetValueAt(FindItem(id));
}

int TestModeStdMenu::GetValueAt(int row) const {
    // A missing row reads 0, the same as a row on its first choice; a caller that must tell them
    // apart asks FindItem.
    const TestModeItem* item = Row(row);
    return item != nullptr ? item->valueIndex : 0;
}

void TestModeStdMenu::SetValue(int id, int index) {
    SetValueAt(FindItem(id), index);
}

void TestModeStdMenu::SetValueAt(int row, int index) {
    if (TestModeItem* item = Row(row)) {
        // The limit is the whole list, not choiceCount, so a value that an edit cannot reach can
        // still be set and shown. A row without values keeps the number as given.
        item->valueIndex = item->values.empty() ? index : std::clamp<int>(index, 0, std::ssize(item->values) - 1);
    }
}

// A linear search in table order; later rows with the same id are reached only by their row
// number.
int TestModeStdMenu::FindItem(int id) const {
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [id](const auto& item) { return item.textId == id; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void TestModeStdMenu::SetItemText(int row, int id) {
    if (TestModeItem* item = Row(row)) {
        item->textId = id;
        // The new id also becomes the row's name for later lookups. Clearing it makes the row
        // plain, so StepCursor passes over it; any other id makes it selectable, even if it was a
        // caption before.
        item->kind = id != kTextEmpty ? TestModeItem::kSelectable : TestModeItem::kPlain;
    }
}

void TestModeStdMenu::SetDefaultValueAt(int row, int id) {
    if (TestModeItem* item = Row(row)) {
        item->defaultValue = id;
    }
}

int TestModeStdMenu::GetRowY(int row) const {
    // A list that starts at 180 has its row 3 at 180 + 3 * 24 = 252. A row that does not exist
    // gets the y of the first.
    return Row(row) != nullptr ? m_niListY + kRowHeight * row : m_niListY;
}

void TestModeStdMenu::OnEnter(Sys::Setting::SettingData&) {}

void TestModeStdMenu::StoreSetting(Sys::Setting::SettingData&) {}

// ---- The panel ------------------------------------------------------------------------------------------------------

uint32_t TestModeStdMenu::GetPanelTrigger() {
    // Without an input device no bit is set, so the screen keeps drawing and blinking but does not
    // react.
    const auto input = GameInfo::GetInstance().GetGameInput();
    return input ? input->GetPanelTrigger() : 0;
}

uint32_t TestModeStdMenu::GetPanelRepeat() {
    const auto input = GameInfo::GetInstance().GetGameInput();
    return input ? input->GetPanelRepeat() : 0;
}

void TestModeStdMenu::Update() {
    if (!m_bActive) {
        return;
    }
    // One branch runs per frame. The press of Enter that decides a row is therefore not seen by
    // UpdateEditing in the same frame, where it would end the edit at once.
    if (m_bDecided) {
        UpdateEditing();
    } else {
        UpdateChoosing();
    }
}

void TestModeStdMenu::UpdateEditing() {
    TestModeItem* cursor = Row(m_niCursor);
    // The decision was set by UpdateChoosing in an earlier frame, so between the two calls
    // IsDecided is true; that is how a screen notices that such a row was pressed.
    if (cursor == nullptr || cursor->values.empty()) {
        m_bDecided = false;  // A row without values is chosen for one frame.
        AdvanceBlink();
        return;
    }
    // Values follow the auto-repeat, so a held switch runs through them, while the cursor in
    // UpdateChoosing moves once per press.
    const uint32_t repeat = GetPanelRepeat();
    if ((GetPanelTrigger() & GameInput::kPanelEnter) != 0) {
        m_bDecided = false;
        // Blink 1 begins the lit phase, which lasts until the counter reaches 16, so a press is
        // visible at once.
        m_niBlink = 1;
    } else if ((repeat & (GameInput::kPanelUp | GameInput::kPanelDown)) != 0) {
        const int all = static_cast<int>(std::ssize(cursor->values));
        // choiceCount narrows the edit to the first values but never beyond the list's real
        // length, so the index computed below stays valid.
        const int count = cursor->choiceCount > 0 ? std::min(cursor->choiceCount, all) : all;
        // Up raises the index here, whereas in the list of rows up goes to the smaller row number.
        const int step = (repeat & GameInput::kPanelUp) != 0 ? 1 : -1;
        // Adding count before the second remainder keeps the result from being negative: index 0
        // stepped down among 3 gives (-1 + 3) % 3 = 2. An index beyond the editable ones is folded
        // back in: 4 stepped up among 3 gives 5 % 3 = 2.
        cursor->valueIndex = ((cursor->valueIndex + step) % count + count) % count;
        m_niBlink = 1;
    } else {
        AdvanceBlink();
    }
}

void TestModeStdMenu::UpdateChoosing() {
    const uint32_t trigger = GetPanelTrigger();
    // A busy screen and one without a cursor ignore both Enter and the arrows but go on blinking.
    const bool isFree = !m_bBusy && !m_bNoCursor;
    const TestModeItem* cursor = Row(m_niCursor);
    if ((trigger & GameInput::kPanelEnter) != 0 && isFree) {
        m_bDecided = true;
        m_niBlink = 1;
    } else if ((trigger & (GameInput::kPanelUp | GameInput::kPanelDown)) != 0 && isFree && cursor != nullptr &&
               cursor->kind == TestModeItem::kSelectable) {
        StepCursor((trigger & GameInput::kPanelUp) != 0 ? -1 : 1);
        m_niBlink = 1;
    } else {
        AdvanceBlink();
    }
}

/// One circle at most: where no row qualifies, the cursor stays.
void TestModeStdMenu::StepCursor(int step) {
    const int count = static_cast<int>(std::ssize(m_items));
    int row = m_niCursor;
    for (int tried = 0; tried < count; ++tried) {
        // Wraps at both ends. In a list of line, blank, line, line, a step down from row 0 skips
        // the blank and stops at 2, and one from row 3 returns to 0. An empty list never enters
        // the loop, so there is no division by zero.
        row = ((row + step) % count + count) % count;
        const TestModeItem& item = m_items[row];
        if (item.kind == TestModeItem::kSelectable && item.enabled) {
            m_niCursor = row;
            return;
        }
    }
}

// ---- Colours --------------------------------------------------------------------------------------------------------

void TestModeStdMenu::SetTextColour(TestModeColour colour) {
    const auto index = static_cast<size_t>(colour);
    Canvas().SetColour(index < std::size(kColours) ? kColours[index] : kColours[0]);
}

void TestModeStdMenu::SetLabelColour(int row) const {
    const TestModeItem* item = Row(row);
    // A hidden label leaves the current colour as it was; DrawRows prints nothing for it.
    if (item == nullptr || item->hideLabel) {
        return;
    }
    if (!item->enabled) {
        SetTextColour(TestModeColour::Grey);
    } else if (m_bNoCursor || row != m_niCursor) {
        SetTextColour(TestModeColour::White);
    } else {
        // A decided or busy row stays red, while a row merely under the cursor alternates between
        // red and white.
        SetTextColour(m_bBusy || IsBlinkOn() || m_bDecided ? TestModeColour::Red : TestModeColour::White);
    }
}

void TestModeStdMenu::SetValueColour(int row) const {
    const TestModeItem* item = Row(row);
    if (item == nullptr) {
        return;
    }
    if (!item->enabled) {
        SetTextColour(TestModeColour::Grey);
        return;
    }
    // Without a cursor the values lose the distinction between default and changed, too.
    if (m_bNoCursor) {
        SetTextColour(TestModeColour::White);
        return;
    }
    // The default is a text id, not an index, so the text of the current choice is compared. A row
    // without values never counts as default.
    const bool isDefault =
        !item->values.empty() &&
        item->values[std::clamp<int>(item->valueIndex, 0, std::ssize(item->values) - 1)] == item->defaultValue;
    SetValueStateColour(row == m_niCursor && m_bDecided, isDefault);
}

// Outside an edit, green marks the default and yellow any other choice. During an edit the default
// alternates green and red, another choice red and yellow, so the blink still tells them apart.
void TestModeStdMenu::SetValueStateColour(bool selected, bool isDefault) const {
    if (!selected) {
        SetTextColour(isDefault ? TestModeColour::Green : TestModeColour::Yellow);
    } else if (IsBlinkOn()) {
        SetTextColour(isDefault ? TestModeColour::Green : TestModeColour::Red);
    } else {
        SetTextColour(isDefault ? TestModeColour::Red : TestModeColour::Yellow);
    }
}

// ---- The page -------------------------------------------------------------------------------------------------------

bool TestModeStdMenu::IsTerminal() {
    // Any other kind of cabinet is treated as a drive throughout the screens.
    return Place().kind == CabinetKind::Terminal;
}

void TestModeStdMenu::Draw() {
    DrawHeader();
    if (m_bNotice) {
        // Both texts start at the x that centres the first, so the second shares its left edge
        // whatever its own length.
        const int x = kScreenCentre - TextWidthOf(kTextNotice) / 2;
        SetTextColour(TestModeColour::White);
        Print(x, kNoticeY, kTextNotice);
        SetTextColour(TestModeColour::Green);
        Print(x, kNoticeY, kTextNoticeSecond);
    }
    if (m_niFooter != kTextEmpty) {
        SetTextColour(TestModeColour::White);
        PrintCentred(kFooterY, m_niFooter);
    }
    DrawRows();
}

void TestModeStdMenu::DrawHeader() const {
    if (m_niTitle == kTextEmpty) {
        return;
    }
    const int kind = IsTerminal() ? kTextTerminalKind : kTextDriveKind;
    const int titleWidth = TextWidthOf(m_niTitle) + m_niTitleExtraWidth;
    // The two extra glyphs are the brackets. With a title of 200, an extra width of 100 and a kind
    // of 120, the sum is 300 + 160 and x is 680 - 230 = 450; the brackets then stand at 750 and
    // 890 with the kind between them at 770.
    const int kindWidth = TextWidthOf(kind) + 2 * kGlyphWidth;
    const int x = kScreenCentre - (titleWidth + kindWidth) / 2;
    SetTextColour(TestModeColour::White);
    Print(x, kHeaderY, m_niTitle);
    Print(x + titleWidth, kHeaderY, "（");
    Print(x + titleWidth + kGlyphWidth, kHeaderY, kind);
    Print(x + titleWidth + kindWidth - kGlyphWidth, kHeaderY, "）");
    // The offline mark is left out of the centring, so the header does not shift when the mode
    // changes.
    if (Sys::Setting::GameSetting::GetInstance().Get().mOfflineMode != 0) {
        Print(x + titleWidth + kindWidth, kHeaderY, kTextOffline);
    }
}

void TestModeStdMenu::DrawRows() const {
    for (int row = 0; row < std::ssize(m_items); ++row) {
        const TestModeItem& item = m_items[row];
        const int x = m_niListX + item.xOffset;
        // The y comes from the row's number, so blank rows and hidden labels keep their space.
        const int y = m_niListY + kRowHeight * row;
        // A row without a label may still show a value, as the rows of a yes/no question do.
        if (item.textId != kTextEmpty) {
            SetLabelColour(row);
            if (!item.hideLabel) {
                Print(x, y, item.textId);
                if (item.colon) {
                    Print(x + TextWidthOf(item.textId) + 16, y, "：");
                }
            }
        }
        if (item.values.empty()) {
            continue;
        }
        // On a page set by SetPage this is 152 + 520 + 40 = 712, plus the row's own offset.
        const int valueX = m_niListX + m_niValueColumn + item.xOffset + kValueGap;
        // SetItems copies the index from the table unchecked, so it is clamped again before it
        // reads the list.
        const int choice = item.values[std::clamp<int>(item.valueIndex, 0, std::ssize(item.values) - 1)];
        SetValueColour(row);
        Print(valueX, y, choice);
        if (item.unitTextId != kTextEmpty) {
            // Follows the measured width of the current choice, so the unit moves when a longer or
            // shorter text is chosen.
            Print(valueX + TextWidthOf(choice), y, item.unitTextId);
        }
    }
}

// ---- Texts ----------------------------------------------------------------------------------------------------------

void TestModeStdMenu::Print(int x, int y, const char* text) {
    Canvas().Print(x, y, text);
}

void TestModeStdMenu::PrintCentred(int y, int id) {
    Print(kScreenCentre - TextWidthOf(id) / 2, y, id);
}

int TestModeStdMenu::TextWidth(const char* text) {
    // Null and empty text count as width 0 without asking the canvas, which lets callers add up
    // optional parts.
    return text == nullptr || *text == '\0' ? 0 : Canvas().GetWidth(text);
}

int TestModeStdMenu::TextWidthOf(int id) {
    return id == kTextEmpty ? 0 : TextWidth(GetTestModeText(id));
}

int TestModeStdMenu::TextHeight(const char* text) {
    return text == nullptr || *text == '\0' ? 0 : Canvas().GetHeight(text);
}

int TestModeStdMenu::TextHeightOf(int id) {
    return id == kTextEmpty ? 0 : TextHeight(GetTestModeText(id));
}

const char* TestModeStdMenu::WeekdayText(int weekday) {
    // The seven weekday texts have consecutive ids: weekday 3 is 87 + 3 = 90. Numbers outside 0 to
    // 6 take the nearest end.
    return GetTestModeText(kTextSunday + std::clamp(weekday, 0, 6));
}

void TestModeStdMenu::DrawWide(int x, int y, std::string_view text) {
    for (const char byte : text) {
        if (const char* glyph = WideGlyph(byte)) {
            Print(x, y, glyph);
        }
        // The step is taken for every byte, glyph or not, so padding such as the blanks of "%5d"
        // keeps columns aligned. A multi-byte character leaves one gap per byte.
        x += kGlyphWidth;
    }
}

void TestModeStdMenu::DrawBoxTitle(int y, int id) {
    std::string line;
    // 55 glyphs of 20 pixels reach from 130 to 1230, exactly where the right bar is printed; the
    // left bar at 110 ends where the line begins.
    for (int n = 0; n < 55; ++n) {
        line += "―";
    }
    Print(130, y, line.c_str());
    Print(130, y + 48, line.c_str());
    Print(110, y + kRowHeight, "｜");
    Print(1230, y + kRowHeight, "｜");
    Print(kScreenCentre - TextWidthOf(id) / 2, y + kRowHeight, id);
}

void TestModeStdMenu::DrawSignedNumber(int x, int y, int value, bool showPlus) {
    // Clamping comes before std::abs, which has no valid result for the smallest int.
    const int shown = std::clamp(value, -kSignedNumberLimit, kSignedNumberLimit);
    if (shown < 0) {
        Print(x, y, "－");
    } else if (shown > 0 && showPlus) {
        Print(x, y, "＋");
    }
    const int magnitude = std::abs(shown);
    // The sign has a cell of its own, so the digits stay in place whether or not one is drawn. -42
    // gives the sign and then 0, 4, 2; zero gets no sign even with showPlus.
    Print(x + kGlyphWidth, y, OneDigit(magnitude / 100));
    Print(x + 2 * kGlyphWidth, y, OneDigit(magnitude / 10 % 10));
    Print(x + 3 * kGlyphWidth, y, OneDigit(magnitude % 10));
}

void TestModeStdMenu::DrawErrorCode(int x, int y, const boost::system::error_code& code) {
    // Only the printed number is limited; the tests and the message below use the code itself.
    const int value = std::clamp(code.value(), 0, kErrorNumberLimit);
    Print(x, y, "Ｅ");
    DrawWide(x + kGlyphWidth, y, common::FormatMessageText("%04d", {value}));
    // Numbers are unique only within their category, so both are compared before the special text
    // is chosen.
    const bool isJpDispenser = code.category() == Sys::Error::GetVenderCategory() && code.value() == kDispenserEmpty &&
                               Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    if (isJpDispenser) {
        // "Ｅ" and four digits take 100 pixels, which leaves one glyph free before the message.
        Print(x + 120, y, kTextDispenserEmptyJp);
    } else {
        Print(x + 120, y, GetErrorMessageText(code).c_str());
    }
}

void TestModeStdMenu::DrawIoBoardStatus() {
    const int w = TextWidthOf(kTextIoBoard);
    SetTextColour(TestModeColour::White);
    Print(312, 348, kTextIoBoard);
    Print(332 + w, 348, "：");
    // The status and the line under it both start 372 pixels plus the label's width from the left,
    // so they stay aligned in any language.
    Print(372 + w, 348, Sys::Device::JvioControl::GetStatusText(1, 1).c_str());
    if (Sys::Device::JvioControl::IsError()) {
        SetTextColour(TestModeColour::Red);
        DrawErrorCode(372 + w, 372, Sys::Device::JvioControl::GetErrorCode());
    } else {
        SetTextColour(TestModeColour::Green);
        Print(372 + w, 372, kTextIoBoardGood);
    }
}

void TestModeStdMenu::DrawIpAddress(int x, int y, uint32_t address) {
    // The mask has the same 15 glyphs as a padded address, so the field keeps its width.
    if (address == 0) {
        SetTextColour(TestModeColour::Red);
        Print(x, y, "＊＊＊．＊＊＊．＊＊＊．＊＊＊");
        return;
    }
    SetTextColour(TestModeColour::White);
    // Shifting by 24, 16 and 8 takes the octets from the top down; a byte of 0x0A prints as 010.
    DrawWide(x, y,
             common::FormatMessageText("%03d.%03d.%03d.%03d",
                                       {address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF}));
}

void TestModeStdMenu::DrawFrame(int x0, int y0, int x1, int y1) {
    Canvas().DrawRectangle(x0, y0, x1, y1);
    // The second rectangle lies one pixel outside the first, so the border thickens outwards and
    // the given corners belong to the inner one.
    Canvas().DrawRectangle(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

void TestModeStdMenu::DrawDateTime(int x, int y, const Sys::Utility::DateTime& time) {
    // An invalid time gets an empty weekday of width 0, so the closing bracket follows the opening
    // one directly.
    const char* weekday = time.IsValid() ? WeekdayText(time.GetWeekday()) : "";
    DrawWide(x, y, common::FormatMessageText("%4d/%02d/%02d(", {time.GetYear(), time.GetMonth(), time.GetDay()}));
    // The date with its opening bracket is 11 glyphs of 20 pixels, hence 220.
    Print(x + 220, y, weekday);
    DrawWide(x + 220 + TextWidth(weekday), y,
             common::FormatMessageText(")%02d:%02d:%02d", {time.GetHour(), time.GetMinute(), time.GetSecond()}));
}

void TestModeStdMenu::DrawClock(int x, int y, const Sys::Utility::DateTime& time, bool centred) {
    // When centred, the x passed in is ignored; the weekday is measured because its width changes
    // with the day.
    if (centred) {
        const char* weekday = time.IsValid() ? WeekdayText(time.GetWeekday()) : "";
        x = kScreenCentre - (TextWidthOf(kTextClock) + TextWidth(weekday) + 420) / 2;
    }
    SetTextColour(TestModeColour::White);
    Print(x, y, kTextClock);
    Print(x + 100, y, "：");
    DrawDateTime(x + 140, y, time);
}

void TestModeStdMenu::DrawNow(int x, int y, bool centred) {
    DrawClock(x, y, GameInfo::GetInstance().GetLocalTime(), centred);
}

void TestModeStdMenu::DrawVersion(int x, int y) {
    const Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    SetTextColour(TestModeColour::White);
    Print(x, y, kTextVersion);
    Print(x + TextWidthOf(kTextVersion) + 20, y, "：");
    // Only the values move to the right for this locale; the label and its colon stay.
    const int shifted = version.GetLocale() == Sys::VersionInfo::KIND_JP ? x + 80 : x;
    DrawWide(shifted + 140, y, version.GetGameId());
    Print(shifted + 540, y, "（Ｒｅｖ．　　　　　　　）");
    // The opening bracket and "Ｒｅｖ．" are five glyphs, so the text lands in the blanks of the
    // string printed before it.
    DrawWide(shifted + 640, y, version.GetVersionText());
}

void TestModeStdMenu::DrawSerial(int x, int y, bool centred) {
    if (centred) {
        x = kScreenCentre - (TextWidthOf(kTextSerial) + 320) / 2;
    }
    const std::string serial(Place().serial.c_str());
    // Twelve characters such as ABCDEF123456 show as ABCDEF-123456. A longer serial loses its
    // middle, and a shorter one is shown unchanged.
    const std::string shown =
        serial.size() >= 12 ? serial.substr(0, 6) + "-" + serial.substr(serial.size() - 6) : serial;
    const bool isJp = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    SetTextColour(TestModeColour::White);
    Print(x, y, kTextSerial);
    Print(x + (isJp ? 180 : 100), y, "：");
    DrawWide(x + (isJp ? 220 : 140), y, shown);
}

void TestModeStdMenu::DrawLinkCount(int x, int y) {
    const int label = IsTerminal() ? kTextTerminalLinks : kTextDriveLinks;
    const TestModeNetwork* status = TestModeNetwork::GetInstance();
    // Without a network status the count reads 0 instead of leaving the field out.
    const int linked = status != nullptr ? status->GetLinkedDriveCount() : 0;
    const int w = TextWidthOf(label);
    SetTextColour(TestModeColour::White);
    Print(x, y, label);
    Print(x + w + 20, y, "＜　＞");
    // OneDigit covers 0 to 9 only, so a larger count shows as 9. The digit fills the blank between
    // the two marks.
    Print(x + w + 40, y, OneDigit(std::clamp(linked, 0, 9)));
}

}  // namespace Mode
