// The one base of the operator's screens: a list of rows read from a constant table, a cursor that the panel switches
// move, values chosen in place from lists of texts, and a page of a title with the cabinet's kind, the rows, a notice
// line and a footer; and the helpers with which every screen draws numbers, codes, addresses, dates and frames.
//
//     constexpr int kOnOff[] = {kTextOff, kTextOn};
//     constexpr TestModeItem kRows[] = {
//         TestModeItem::Choice(68, kOnOff, kTextOn),   // label 68, OFF or ON, ON in green
//         TestModeItem::Blank(),
//         TestModeItem::Line(kTextExit),               // a row without values: deciding it is a one-frame event
//     };
//     SetItems(kRows);
//     MoveCursorTo(kTextExit);
//
// The root calls OnEnter when the screen becomes current, then Update, StoreSetting and Draw once a frame. Rows are
// named by their text id. Main thread only.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "APP/Mode/TestMode/Resources/TestModeText.h"
#include "APP/Setting/SettingData.h"
#include "engine/Math/Types.h"

namespace Sys::Utility {
class DateTime;
}

namespace Mode {

/// The label of every screen's exit row.
inline constexpr int kTextExit = 15;
/// The footer of most screens: how to choose a row.
inline constexpr int kTextSelectFooter = 51;

/// One row of a screen.
struct TestModeItem {
    enum Kind : int32_t {
        kEnd = 0,         ///< Ends a table; rows after it are not read.
        kSelectable = 1,  ///< The cursor stops here.
        kPlain = 2,       ///< A blank or a caption: the cursor passes over it.
    };

    Kind kind = kEnd;
    int textId = kTextEmpty;      ///< The label, and the row's name; 0 draws none.
    std::span<const int> values;  ///< The text ids of the choices; empty for a row without a value.
    int defaultValue = 0;         ///< The text id of the factory's choice, which is drawn green.
    int unitTextId = kTextEmpty;  ///< Drawn after the value.
    bool enabled = true;          ///< Otherwise grey, and passed over by the cursor.
    int valueIndex = 0;           ///< Of the current choice.
    bool hideLabel = false;
    bool colon = false;   ///< A "：" after the label.
    int xOffset = 0;      ///< Added to the x of the label and of the value.
    int choiceCount = 0;  ///< The first values, that an edit steps through; 0 for all. The others are only shown.

    static constexpr TestModeItem Line(int textId) { return {.kind = kSelectable, .textId = textId}; }
    static constexpr TestModeItem Caption(int textId) { return {.kind = kPlain, .textId = textId}; }
    static constexpr TestModeItem Blank() { return {.kind = kPlain}; }
    static constexpr TestModeItem Choice(int textId, std::span<const int> values, int defaultValue,
                                         int unitTextId = kTextEmpty) {
        return {.kind = kSelectable,
                .textId = textId,
                .values = values,
                .defaultValue = defaultValue,
                .unitTextId = unitTextId};
    }
    constexpr TestModeItem WithColon() const {
        TestModeItem item = *this;
        item.colon = true;
        return item;
    }
    constexpr TestModeItem Shifted(int x) const {
        TestModeItem item = *this;
        item.xOffset = x;
        return item;
    }
    constexpr TestModeItem Plain() const {
        TestModeItem item = *this;
        item.kind = kPlain;
        return item;
    }
    constexpr TestModeItem Editing(int count) const {
        TestModeItem item = *this;
        item.choiceCount = count;
        return item;
    }
};

/// The colours of the texts.
enum class TestModeColour { White, Grey, Black, Red, Green, Yellow };

class TestModeStdMenu {
public:
    static constexpr int kScreenCentre = 680;
    static constexpr int kRowHeight = 24;
    static constexpr int kGlyphWidth = 20;  ///< Of a full-width glyph.

    TestModeStdMenu() = default;
    TestModeStdMenu(const TestModeStdMenu&) = delete;
    TestModeStdMenu& operator=(const TestModeStdMenu&) = delete;
    virtual ~TestModeStdMenu() = default;

    /// Appends the rows up to the table's end, and puts the screen back to its start: cursor on the first row, the
    /// layout's defaults, active.
    virtual void SetItems(std::span<const TestModeItem> table);

    /// Moves the cursor or changes the value being edited, from the panel.
    virtual void Update();
    virtual void Draw();

    /// With the root's copy of the settings. Empty here.
    virtual void OnEnter(Sys::Setting::SettingData& settings);
    virtual void StoreSetting(Sys::Setting::SettingData& settings);

    /// For the log and the rig: the class's name, and the sub-screen that is shown in its place, if any.
    virtual const char* GetName() const = 0;
    virtual const TestModeStdMenu* GetShownSubScreen() const { return nullptr; }

    // ---- Rows: by text id, the first that has it; or by row, as `At`. ----

    /// With -1: whether any row is decided.
    bool IsDecided(int id) const;
    bool IsDecidedAt(int row) const;
    bool IsCursorOn(int id) const;
    void SetDecided(bool decided) { m_bDecided = decided; }
    void MoveCursorTo(int id);  ///< Nothing without such a row.
    void MoveCursorToRow(int row);
    void SetItemState(int id, bool enabled, bool hideLabel);
    void SetItemStateAt(int row, bool enabled, bool hideLabel);

    /// Value indexes are kept within their lists: a stored value that lies outside is brought to its nearest end.
    int GetValue(int id) const;
    int GetValueAt(int row) const;
    void SetValue(int id, int index);
    void SetValueAt(int row, int index);

    int GetCursor() const { return m_niCursor; }
    int FindItem(int id) const;
    const std::vector<TestModeItem>& GetItems() const { return m_items; }
    void SetItemText(int row, int id);
    void SetDefaultValueAt(int row, int id);

    bool IsBlinkOn() const { return (m_niBlink & 0x10) == 0; }  ///< 16 frames of every 32.
    int GetRowY(int row) const;
    bool IsDialogActive() const { return m_bDialogActive; }
    void SetDialogActive(bool active) { m_bDialogActive = active; }

    // ---- The batch dialog of the terminal, whose state the status record keeps. ----

    /// One frame of the dialog. True while it is open, and in the frame that closed it: the screen then leaves the
    /// panel to it.
    bool UpdateBatchDialog();
    void DrawBatchDialog();

    // ---- Drawing. ----

    static void SetTextColour(TestModeColour colour);
    static void Print(int x, int y, const char* text);
    static void Print(int x, int y, int id) { Print(x, y, GetTestModeText(id)); }
    static void PrintCentred(int y, int id);
    static int TextWidth(const char* text);
    static int TextWidthOf(int id);
    static int TextHeight(const char* text);
    static int TextHeightOf(int id);

    /// ASCII in full-width glyphs, one every 20 pixels; a byte without a glyph leaves its gap.
    static void DrawWide(int x, int y, std::string_view text);
    static void DrawBoxTitle(int y, int id);
    /// Three digits and a sign; beyond 999 either way the nearest end.
    static void DrawSignedNumber(int x, int y, int value, bool showPlus);
    /// "E", four digits and the code's message.
    static void DrawErrorCode(int x, int y, const boost::system::error_code& code);
    static void DrawIoBoardStatus();
    static void DrawIpAddress(int x, int y, uint32_t address);  ///< First octet in the top byte; 0 is none.
    static void DrawFrame(int x0, int y0, int x1, int y1);
    static void DrawVersion(int x, int y);
    static void DrawDateTime(int x, int y, const Sys::Utility::DateTime& time);
    static void DrawClock(int x, int y, const Sys::Utility::DateTime& time, bool centred);
    static void DrawNow(int x, int y, bool centred);
    static void DrawLinkCount(int x, int y);
    static void DrawSerial(int x, int y, bool centred);

    /// The one-digit text of 0 to 9, and the two-character one of 0 to 99.
    static constexpr int OneDigit(int n) { return kTextOneDigit + n; }
    static constexpr int TwoDigits(int n) { return kTextTwoDigits + n; }
    /// "００" to "９９".
    static constexpr int ZeroPadded(int n) { return n < 10 ? kTextZeroPadded + n : kTextTwoDigits + n; }

    static bool IsTerminal();
    static const char* WeekdayText(int weekday);  ///< 0 Sunday.

protected:
    /// The page of the screens below the main menu: rows from (152, 180) with their values 520 further right, this
    /// title and footer, and the cursor on the exit row. After SetItems.
    void SetPage(int title, int footer = kTextSelectFooter);
    /// The page of settings that the terminal hands to the drives with its batch setting: on the terminal the rows
    /// start lower, under the link count, with the notice line; a drive, which only shows them, has its own footer.
    void SetBatchPage(int title);

    void SetLabelColour(int row) const;
    /// Of a row's value, as Draw sets it; a screen whose values mean more than their choice colours them itself.
    virtual void SetValueColour(int row) const;
    void SetValueStateColour(bool selected, bool isDefault) const;
    void AdvanceBlink() { m_niBlink = (m_niBlink + 1) % 64; }
    void SetBlink(int frames) { m_niBlink = frames; }
    int GetBlink() const { return m_niBlink; }

    /// The panel's newly pressed bits and auto-repeat pulses.
    static uint32_t GetPanelTrigger();
    static uint32_t GetPanelRepeat();

    int m_niListX = 72;         ///< Of the first row's label.
    int m_niListY = 132;        ///< Of the first row.
    int m_niValueColumn = 320;  ///< A value starts at the list's x plus this plus 40.
    int m_niTitle = kTextEmpty;
    int m_niTitleExtraWidth = 0;  ///< Room after the title, when the header is centred.
    int m_niFooter = kTextEmpty;
    bool m_bNotice = false;    ///< The two-line notice under the title.
    bool m_bBusy = false;      ///< Neither the cursor nor a choice; the cursor row is red.
    bool m_bNoCursor = false;  ///< As busy, with every row in the normal colour.
    bool m_bActive = false;    ///< Update does nothing before SetItems.

private:
    void UpdateChoosing();
    void UpdateEditing();
    void StepCursor(int step);
    TestModeItem* Row(int row);
    const TestModeItem* Row(int row) const;
    void DrawHeader() const;
    void DrawRows() const;

    std::vector<TestModeItem> m_items;
    int m_niCursor = 0;
    bool m_bDecided = false;
    int m_niBlink = 0;  ///< 0 to 63, a frame each.
    bool m_bDialogActive = false;
};

}  // namespace Mode
