// The terminal's pages as data: which modules there are, which pages each holds under which id, and which layout
// movies each page class shows, with their layers, button states and the page's own settings. The page skeleton builds
// every page from its row, and the movie compiler makes a stand-in movie for every layout that has none of its own, so
// that a page's movies cannot drift from its code. Nothing here depends on the rest of the game.
//
// Reading a row:
//
//     {"CC051_2_1", {CB("1:2,2:0").Draw(0), S("C051_02_SELECTOR00", "1:0,2:0").Draw(1), H().Draw(3),
//                    N("C051_02_01_WINDOW00", "1:0").Draw(2).Layer(8).Event(0)}, Title(1, 0)}
//
// widgets in declared order (the order of construction; destruction runs backwards), each with its layout, button
// states, draw layer, place in the drawing order and whether the page takes its events. What a row leaves out follows
// the default rules of ResolveDrawOrder and ResolveEvents below.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace tlayout {

/// Every terminal movie and texture is named "TERMINAL/" and one of the names below.
inline constexpr std::string_view kLayoutPrefix = "TERMINAL/";

/// The layouts of the terminal, each the name of a movie and of its texture. A select widget names its layout by its
/// place here. Entries 164 and 165 are the same movie.
inline constexpr std::array<std::string_view, 169> kLayoutNames = {
    "C021_00_02_COMBUTTON00",
    "C061_02_01_WINDOW00",
    "C021_00_02_HEADER00",
    "C021_03_01_WINDOW00",
    "C061_02_SELECTOR00",
    "C021_00_02_SELECTOR00",
    "C021_03_02_WINDOW00",
    "C061_03_WINDOW00",
    "C021_00_BG00",
    "C021_03_03_WINDOW00",
    "POWAN",
    "C021_00_CREDIT00",
    "C021_01_WINDOW00",
    "C021_02_WINDOW00",
    "C061_01_WINDOW00",
    "C021_07_MESSAGE00",
    "C051_05_CARSELECT00",
    "C021_06_WINDOW00",
    "C051_05_02_POPUP00",
    "C051_02_SELECTOR00",
    "C051_03_WINDOW00",
    "C051_04_SELECTOR00",
    "C051_06_SELECTOR00",
    "C091_01_SELECTOR00",
    "C091_02_INFORMATION00",
    "C091_01_COLOR00",
    "C051_03_03_WINDOW00",
    "C051_03_04_WINDOW00",
    "C051_07_01_SELECTOR00",
    "C051_02_01_WINDOW00",
    "C051_07_02_WINDOW00",
    "C051_03_02_WINDOW00",
    "C051_03_01_WINDOW00",
    "C051_03_05_WINDOW00",
    "C051_08_01_WINDOW00",
    "C051_08_02_SELECTOR00",
    "C081_01_DATA00",
    "C081_02_DATA00",
    "C081_03_DATA00",
    "C081_04_DATA00",
    "C081_05_DATA00",
    "C081_06_DATA06",
    "C081_07_SELECTOR00",
    "C081_08_SELECTOR00",
    "C081_DATA_CHECK_BG00",
    "C081_TAB00",
    "C041_03_TITLE00",
    "C041_04_LOGO00",
    "C041_05_01_TOUCH_MES00",
    "A131_34_03_WINDOW00",
    "C061_04_WINDOW00",
    "C061_05_WINDOW00",
    "C071_01_WINDOW00",
    "C071_01_01_WINDOW00",
    "C071_01_02_WINDOW00",
    "C071_03_WINDOW00",
    "C071_03_01_WINDOW00",
    "C071_04_WINDOW00",
    "C071_05_WINDOW00",
    "C071_06_01_WINDOW00",
    "C071_06_02_SELECTOR00",
    "C071_07_01_WINDOW00",
    "C071_08_NAME_INPUT00",
    "C071_09_01_INFORM00",
    "C071_09_02_INFORM00",
    "C071_10_WINDOW00",
    "C051_09_01_WINDOW00",
    "C051_09_02_WINDOW00",
    "C051_09_03_WINDOW00",
    "C141_1_WINDOW00",
    "C141_4_1_WINDOW00",
    "C141_4_2_WINDOW00",
    "C141_4_3_WINDOW00",
    "C141_XX_WINDOW00",
    "C121_00_OK00",
    "C121_00_TEAM00",
    "C121_00_TEAM01",
    "C121_01_TUTORIAL",
    "C121_02_01_SELECTOR00",
    "C121_02_02_WINDOW00",
    "C121_02_03_SELECTOR00",
    "C121_02_03_SELECTOR01",
    "C121_02_04_SELECTOR00",
    "C121_02_04_SELECTOR01",
    "C121_03_01_TUTORIAL",
    "C121_03_03_NAME_INPUT00",
    "C121_03_04_WINDOW00",
    "C121_03_05_SELECTOR00",
    "C121_03_06_WINDOW00",
    "C121_03_07_WINDOW00",
    "C121_04_TUTORIAL",
    "C121_04_01_SELECTOR00",
    "C121_04_01_01_WINDOW00",
    "C121_04_01_02_WINDOW00",
    "C121_04_02_01_SELECTOR00",
    "C121_04_03_LIST00",
    "C121_04_04_LIST00",
    "C121_04_07_SELECTOR00",
    "C121_04_08_WINDOW00",
    "C121_04_WINDOW00",
    "C121_05_01_01_DATA00",
    "C121_05_01_02_WINDOW00",
    "C121_05_02_01_LIST00",
    "C121_05_02_02_WINDOW00",
    "C121_05_03_WINDOW00",
    "C121_05_04_01_LIST00",
    "C121_05_04_02_WINDOW00",
    "C121_05_04_04_WINDOW00",
    "C121_05_04_05_WINDOW00",
    "C121_06_01_DATA00",
    "C121_07_01_SELECTOR00",
    "C121_07_02_01_WINDOW00",
    "C121_07_02_02_WINDOW00",
    "C121_07_03_WINDOW00",
    "C121_08_01_SELECTOR00",
    "C121_08_02_WINDOW00",
    "C121_08_03_WINDOW00",
    "C121_09_01_CARSELECT00",
    "C121_09_02_POPUP00",
    "C121_09_03_WINDOW00",
    "C121_10_01_WINDOW00",
    "C121_10_02_WINDOW00",
    "C122_01_WINDOW00",
    "C122_02_WINDOW00",
    "C122_03_WINDOW00",
    "C122_04_WINDOW00",
    "C122_05_01_SELECTOR00",
    "C122_06_01_SELECTOR00",
    "C122_06_02_LIST00",
    "C122_06_03_WINDOW00",
    "C122_06_04_WINDOW00",
    "C122_06_05_WINDOW00",
    "C122_06_06_WINDOW00",
    "C122_07_WINDOW00",
    "C122_08_WINDOW00",
    "C171_01_01_WINDOW00",
    "C171_02_01_WINDOW00",
    "C171_03_WINDOW00",
    "C171_04_WINDOW00",
    "C171_05_01_WINDOW00",
    "C171_05_02_WINDOW00",
    "C171_06_01_WINDOW00",
    "C171_06_02_WINDOW00",
    "C171_06_03_WINDOW00",
    "C051_04_SELECTOR01",
    "C051_04_SELECTOR02_00",
    "C051_04_SELECTOR02_01",
    "C181_01_00_WINDOW00",
    "C181_01_01_WINDOW00",
    "C181_01_02_WINDOW00",
    "C181_02_WINDOW00",
    "C181_03_02_WINDOW00",
    "C181_04_SELECTOR00",
    "C181_05_GETPARTS00",
    "C181_06_PARTSCOMP00",
    "C181_07_COLORSELECTOR00",
    "C181_11_WINDOW00",
    "C110_01_SELECTOR00",
    "C110_02_RANKING00",
    "C110_03_SELECTOR00",
    "C110_05_CHAMPION00",
    "C110_05_03_WINDOW00",
    "C110_06_01_SELECTOR00",
    "C110_06_02_TUTORIAL",
    "C110_06_03_WINDOW00",
    "C110_06_03_WINDOW00",
    "C110_06_04_WINDOW00",
    "C051_10_WINDOW00",
    "C051_11_WINDOW00",
};

inline constexpr std::string_view kHeaderLayout = "C021_00_02_HEADER00";
inline constexpr std::string_view kComButtonLayout = "C021_00_02_COMBUTTON00";
inline constexpr std::string_view kBackgroundLayout = "C021_00_BG00";
inline constexpr std::string_view kTouchEffectLayout = "POWAN";

/// The place of a layout in kLayoutNames, or -1.
constexpr int FindLayoutIndex(std::string_view name) {
    for (std::size_t index = 0; index < kLayoutNames.size(); ++index) {
        if (kLayoutNames[index] == name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

/// The widget classes that a row can name.
enum class WidgetKind : std::uint8_t {
    Header,          ///< The page header with its countdown, on kHeaderLayout.
    ComButton,       ///< The back (1) and finish (2) buttons, on kComButtonLayout.
    Select,          ///< A movie with buttons.
    InOut,           ///< A movie that only comes in and goes out.
    NoticePH,        ///< A notice without buttons; stops the header countdown when it comes in.
    Notice,          ///< A notice with buttons; stops its page's header countdown when it comes in with events.
    NoticeEvent,     ///< A notice with buttons; stops the countdown of the header it was given.
    Tab,             ///< The paged car list.
    PurchaseSelect,  ///< The card purchase's choice.
    Credit,          ///< The card purchase's credits.
    Multi,           ///< The second-card window that several pages share.
    Win43,           ///< The second-card grant window.
    DressUpTab,      ///< The dress-up choice.
};

/// Whether a widget of this kind is a select widget, able to take touches.
constexpr bool IsSelectKind(WidgetKind kind) {
    return kind != WidgetKind::Header && kind != WidgetKind::InOut && kind != WidgetKind::NoticePH &&
           kind != WidgetKind::Credit;
}

inline constexpr std::int8_t kDefaultLayer = 9;  ///< Ordinary page layouts.
inline constexpr std::int8_t kAutomatic = -1;    ///< For WidgetRow::draw and WidgetRow::event: by the default rule.
inline constexpr std::int8_t kNoEvents = -2;     ///< For WidgetRow::event: the page takes none of its touches.

/// One widget of a page class.
struct WidgetRow {
    WidgetKind kind = WidgetKind::Select;
    std::string_view layout;   ///< One of kLayoutNames.
    std::string_view buttons;  ///< Its button states, "1:0,2:0"; empty for none.
    std::int8_t layer = kDefaultLayer;
    std::int8_t draw = kAutomatic;   ///< Place in the drawing order.
    std::int8_t event = kAutomatic;  ///< Place among the page's event widgets, or kNoEvents.

    constexpr WidgetRow Layer(int value) const { return With(&WidgetRow::layer, value); }
    constexpr WidgetRow Draw(int place) const { return With(&WidgetRow::draw, place); }
    constexpr WidgetRow Event(int place) const { return With(&WidgetRow::event, place); }
    constexpr WidgetRow NoEvents() const { return With(&WidgetRow::event, kNoEvents); }

private:
    constexpr WidgetRow With(std::int8_t WidgetRow::*field, int value) const {
        WidgetRow row = *this;
        row.*field = static_cast<std::int8_t>(value);
        return row;
    }
};

constexpr WidgetRow H() {
    return {WidgetKind::Header, kHeaderLayout, {}};
}
constexpr WidgetRow CB(std::string_view buttons) {
    return {WidgetKind::ComButton, kComButtonLayout, buttons};
}
constexpr WidgetRow S(std::string_view layout, std::string_view buttons) {
    return {WidgetKind::Select, layout, buttons};
}
constexpr WidgetRow IO(std::string_view layout) {
    return {WidgetKind::InOut, layout, {}};
}
constexpr WidgetRow PH(std::string_view layout) {
    return {WidgetKind::NoticePH, layout, {}};
}
constexpr WidgetRow N(std::string_view layout, std::string_view buttons) {
    return {WidgetKind::Notice, layout, buttons};
}
constexpr WidgetRow NE(std::string_view layout, std::string_view buttons) {
    return {WidgetKind::NoticeEvent, layout, buttons};
}
constexpr WidgetRow TAB(std::string_view layout) {
    return {WidgetKind::Tab, layout, {}};
}
constexpr WidgetRow PS(std::string_view layout, std::string_view buttons) {
    return {WidgetKind::PurchaseSelect, layout, buttons};
}
constexpr WidgetRow CR(std::string_view layout) {
    return {WidgetKind::Credit, layout, {}};
}
constexpr WidgetRow MULTI(std::string_view layout) {
    return {WidgetKind::Multi, layout, {}};
}
constexpr WidgetRow WIN43(std::string_view layout, std::string_view buttons) {
    return {WidgetKind::Win43, layout, buttons};
}
constexpr WidgetRow DRESSUP(std::string_view layout, std::string_view buttons) {
    return {WidgetKind::DressUpTab, layout, buttons};
}

/// How a page picks the layout of its first select widget each time it starts, before it loads.
enum class LayoutChoice : std::uint8_t {
    Fixed,         ///< The layout of the row.
    ContentLevel,  ///< The row's name with "01" for "00" at its end while the content level is above 2.
    TopMenu,       ///< The top menu's choice among its selectors, made by its page class.
};

inline constexpr std::size_t kMaxWidgets = 16;

/// The settings of a page class that are not its widgets.
struct PageSettings {
    std::int16_t title = 0;       ///< The header's title number.
    std::int16_t line = 0;        ///< The header's header line.
    std::uint16_t timer = 0;      ///< The page's own time-out in frames; 0 for none.
    std::uint16_t mark = 1;       ///< Under which its draws are registered: 1, or 2 and 3 over another page.
    bool pageHeader = true;       ///< The header widget is the page's header (the countdown's).
    bool registerButtons = true;  ///< The ComButton widget is the page's back and finish buttons.
    LayoutChoice choice = LayoutChoice::Fixed;
};

constexpr PageSettings Title(int title, int line) {
    return {static_cast<std::int16_t>(title), static_cast<std::int16_t>(line)};
}

/// One page class: its widgets in declared order, and its settings.
struct PageClassRow {
    std::string_view name;  ///< "CC051_2": CC and the screen's number.
    std::array<WidgetRow, kMaxWidgets> widgets{};
    std::uint8_t widgetCount = 0;
    PageSettings settings;

    constexpr PageClassRow(std::string_view className, std::initializer_list<WidgetRow> rows, PageSettings values = {})
        : name(className), settings(values) {
        for (const WidgetRow& row : rows) {
            widgets[widgetCount++] = row;
        }
    }

    constexpr std::span<const WidgetRow> Widgets() const { return {widgets.data(), widgetCount}; }
};

/// The terminal states: which module runs, or what the controller does next.
enum TranState : int {
    kStateC021 = -99,     ///< Card entry and exit: every visit ends here.
    kStateNone98 = -98,   ///< Names no module.
    kStateC051 = -97,     ///< Top menu, where the UI begins.
    kStateC051a = -96,    ///< Access code.
    kStateC051b = -95,    ///< Registration address.
    kStateC051_10 = -94,  ///< Competition notices.
    kStateC061 = -93,     ///< Card purchase.
    kStateC071 = -92,     ///< New car and succession.
    kStateC081 = -91,     ///< Player data.
    kStateC091 = -90,     ///< Dress-up.
    kStateC121 = -89,     ///< Team.
    kStateC122 = -88,     ///< Team notices.
    kStateC141 = -87,     ///< Car right grant.
    kStateC171 = -86,     ///< Team campaign.
    kStateC181 = -85,     ///< Car campaign.
    kStateC110 = -84,     ///< Ghost competition.
    kStateEnd = -83,      ///< The terminal UI ends once no car is loading.
    kStateNoChange = -82,
};

/// Which of the two event numberings the pages of a module end with.
enum class Numbering : std::uint8_t { Compiled, Table };

/// A page of a module: its id in the module's page map, and its class.
struct PageEntry {
    int id;
    std::string_view className;
};

/// The communication page, page 7 of every module but C021 and C061.
inline constexpr int kCommunicationPageId = 7;

struct ModuleRow {
    TranState state;
    std::string_view name;  ///< "C051".
    Numbering numbering;
    std::span<const PageEntry> pages;  ///< In the order of construction.
};

/// Every page class of the terminal.
std::span<const PageClassRow> PageClasses();
/// The fifteen modules, in the order in which the controller constructs them.
std::span<const ModuleRow> Modules();
/// Null for a name that no row has.
const PageClassRow* FindPageClass(std::string_view name);
/// Null for a state that names no module.
const ModuleRow* FindModule(int state);

/// The widgets of a class in drawing order, as places in its declared order. Unless the row places them, every widget
/// but the header and the common buttons in declared order, then the common buttons, then the header.
struct WidgetOrder {
    std::array<std::uint8_t, kMaxWidgets> places{};
    std::uint8_t count = 0;
    std::span<const std::uint8_t> Places() const& { return {places.data(), count}; }
    /// A temporary order would die before a loop over its places ran: keep it in a variable.
    std::span<const std::uint8_t> Places() const&& = delete;
};
WidgetOrder ResolveDrawOrder(const PageClassRow& row);
/// The widgets whose touches the page takes. Unless the row numbers them, its select widgets in drawing order.
WidgetOrder ResolveEvents(const PageClassRow& row);

}  // namespace tlayout
