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

/// Every page of the terminal, once: its id in the page maps of the modules that hold it, its name in code and its
/// class. An id names the same class in every module that holds it, so that a page is known by one name everywhere.
#define TERMINAL_PAGES(X)                           \
    X(2, CardEject, CC021_1)                        \
    X(3, CardTakeOut, CC021_2)                      \
    X(4, ResultSave, CC021_3_1)                     \
    X(5, ExitConfirm, CC021_3_2)                    \
    X(6, FailureNotice, CC021_3_3)                  \
    X(7, Communication, CC021_6)                    \
    X(8, Closing, CC021_7)                          \
    X(11, CardTouch, CC051_2)                       \
    X(12, Unavailable, CC051_2_1)                   \
    X(13, Login, CC051_3)                           \
    X(14, InvalidCard, CC051_3_1)                   \
    X(15, LockedUser, CC051_3_2)                    \
    X(16, TouchFailed, CC051_3_3)                   \
    X(17, TouchRetry, CC051_3_4)                    \
    X(18, CreateUserRefused, CC051_3_5)             \
    X(19, TopMenu, CC051_4)                         \
    X(20, CarSelect, CC051_5)                       \
    X(21, CarMenu, CC051_6)                         \
    X(22, CarDetail, CC051_5_2)                     \
    X(23, NewPlayer, CC051_7_1)                     \
    X(24, NewPlayerCreated, CC051_7_2)              \
    X(25, AccessCodeNotice, CC051_8_1)              \
    X(26, AccessCodeQuestion, CC051_8_2)            \
    X(27, AddressSend, CC051_9_1)                   \
    X(28, AddressSent, CC051_9_2)                   \
    X(29, AddressReaderFailed, CC051_9_3)           \
    X(30, CompetitionNotice, CC051_10_0)            \
    X(31, CompetitionPrize, CC051_10_1)             \
    X(32, TeamCloseDay, CC051_11)                   \
    X(33, PurchaseGuide, CC061_1)                   \
    X(34, PurchaseChoice, CC061_2)                  \
    X(35, PurchaseRefused, CC061_2_1)               \
    X(36, DispenseNotice, CC061_3)                  \
    X(37, Dispense, CC061_4)                        \
    X(38, PurchaseClosing, CC061_5)                 \
    X(39, NewCarEntry, CC071_1)                     \
    X(40, NewCarHelp, CC071_1_1)                    \
    X(41, NewCarHelpMore, CC071_1_2)                \
    X(42, OldCardRead, CC071_3)                     \
    X(43, OldCardCheck, CC071_3_1)                  \
    X(44, OldCardUnusable, CC071_4)                 \
    X(45, NewCarEnd, CC071_5)                       \
    X(46, SuccessionNotice, CC071_6_1)              \
    X(47, SuccessionConfirm, CC071_6_2)             \
    X(48, MakerChoice, CC071_7_1)                   \
    X(49, CarNameEntry, CC071_8)                    \
    X(50, SuccessionPlayerInfo, CC071_9_1)          \
    X(51, SuccessionCarInfo, CC071_9_2)             \
    X(52, NewCarCampaignInfo, CC071_10)             \
    X(53, PlayerData, CC081_main)                   \
    X(54, DressUp, CC091_1)                         \
    X(55, DressUpDone, CC091_2)                     \
    X(56, GrantGuide, CC141_1)                      \
    X(57, GrantGuideMore, CC141_1b)                 \
    X(58, GrantTouchGuide, CC141_1c)                \
    X(59, GrantTouch, CC141_2)                      \
    X(60, GrantCardIsPlayer, CC141_3_1)             \
    X(61, GrantCardHasCar, CC141_3_2)               \
    X(62, GrantCardFull, CC141_3_3)                 \
    X(63, GrantCardTakenOver, CC141_3_4)            \
    X(64, GrantDone, CC141_4_1)                     \
    X(65, GrantDoneNotice, CC141_4_2)               \
    X(66, GrantLast, CC141_4_3)                     \
    X(67, GrantRegistration, CC141_5)               \
    X(68, TeamFirst, CC121_1)                       \
    X(69, TeamFoundOrJoin, CC121_2_1)               \
    X(70, TeamApplicationPending, CC121_2_2)        \
    X(71, TeamLeaderMenu, CC121_2_3)                \
    X(72, TeamMemberMenu, CC121_2_4)                \
    X(73, TeamFoundGuide, CC121_3_1)                \
    X(74, TeamNameEntry, CC121_3_3)                 \
    X(75, TeamNameUsed, CC121_3_4)                  \
    X(76, TeamFoundConfirm, CC121_3_5)              \
    X(77, TeamFounded, CC121_3_6)                   \
    X(78, TeamNameTaken, CC121_3_7)                 \
    X(79, TeamFoundEnd, CC121_3_9)                  \
    X(80, TeamSearchGuide, CC121_4_0)               \
    X(81, TeamSearch, CC121_4_1)                    \
    X(82, TeamSearchNone, CC121_4_1_1)              \
    X(83, TeamSearchTooMany, CC121_4_1_2)           \
    X(84, TeamSearchHit, CC121_4_2_1)               \
    X(85, TeamSearchDetail, CC121_4_2_2)            \
    X(86, TeamList, CC121_4_3)                      \
    X(87, TeamMemberCars, CC121_4_4)                \
    X(88, TeamJoin, CC121_4_7)                      \
    X(89, TeamJoined, CC121_4_8)                    \
    X(90, TeamSettings, CC121_5_1)                  \
    X(91, TeamSettingsSaved, CC121_5_1_2)           \
    X(92, TeamApplicants, CC121_5_2_1)              \
    X(93, TeamApproveConfirm, CC121_5_2_2)          \
    X(94, TeamApproved, CC121_5_3)                  \
    X(95, TeamStickers, CC121_5_4_1)                \
    X(96, TeamStickersSecond, CC121_5_4_2)          \
    X(97, TeamStickersThird, CC121_5_4_3)           \
    X(98, TeamMemberInfo, CC121_6_1)                \
    X(99, TeamDissolve, CC121_7_1)                  \
    X(100, TeamDissolveConfirm, CC121_7_2_1)        \
    X(101, TeamDissolveSend, CC121_7_2_2)           \
    X(102, TeamDissolved, CC121_7_3)                \
    X(103, TeamLeave, CC121_8_1)                    \
    X(104, TeamLeaveConfirm, CC121_8_2)             \
    X(105, TeamLeft, CC121_8_3)                     \
    X(106, TeamCarSelect, CC121_9_1)                \
    X(107, TeamCarPopup, CC121_9_2)                 \
    X(108, TeamCarChosen, CC121_9_3)                \
    X(109, TeamRefused, CC121_10_1)                 \
    X(110, TeamGone, CC121_10_2)                    \
    X(111, NoticeJoined, CC122_1)                   \
    X(112, NoticeFormerTeamDissolved, CC122_2)      \
    X(113, NoticeNowLeader, CC122_3)                \
    X(114, NoticeLeaderChanged, CC122_4)            \
    X(115, NoticeLeaderApplicants, CC122_5_1)       \
    X(116, NoticeMemberApplicants, CC122_6_1)       \
    X(117, NoticeApplicantList, CC122_6_2)          \
    X(118, NoticeApproveConfirm, CC122_6_3)         \
    X(119, NoticeApproved, CC122_6_4)               \
    X(122, NoticeTeamPrize, CC122_7)                \
    X(123, NoticeForcedDissolution, CC122_8)        \
    X(124, TeamCampaignFirstVisit, CC171_1_1)       \
    X(125, TeamCampaignDates, CC171_1_2)            \
    X(126, TeamCampaignExplanation, CC171_2_2)      \
    X(127, TeamCampaignExplanationBack, CC171_2_2b) \
    X(128, TeamCampaignConditions, CC171_3)         \
    X(129, TeamCampaignBeforeName, CC171_3_a)       \
    X(130, TeamCampaignNotMet, CC171_4_1)           \
    X(131, TeamCampaignMet, CC171_4_2)              \
    X(132, TeamCampaignApplyConfirm, CC171_5_1)     \
    X(133, TeamCampaignNotAllowed, CC171_5_2)       \
    X(134, TeamCampaignApplied, CC171_6_1)          \
    X(135, TeamCampaignAlreadyApplied, CC171_6_2)   \
    X(136, TeamCampaignOver, CC171_6_3)             \
    X(137, CarCampaignMain, CC181_1_0)              \
    X(138, CarCampaignEntry, CC181_1_1)             \
    X(139, CarCampaignAccept, CC181_1_2)            \
    X(140, CarCampaignEnd, CC181_2)                 \
    X(141, CarCampaignChoice, CC181_3_1)            \
    X(142, CarCampaignConfirm, CC181_3_2)           \
    X(143, CarCampaignLottery, CC181_4)             \
    X(144, CarCampaignPieces, CC181_5)              \
    X(145, CarCampaignComplete, CC181_6)            \
    X(146, CarCampaignColour, CC181_7)              \
    X(147, CarCampaignName, CC181_9)                \
    X(148, CarCampaignPlayerInfo, CC181_10_1)       \
    X(149, CarCampaignCarInfo, CC181_10_2)          \
    X(150, CarCampaignResult, CC181_11)             \
    X(151, CompetitionMenu, CC110_1)                \
    X(152, CompetitionRanking, CC110_2_1)           \
    X(153, CompetitionRankingDetail, CC110_2_2)     \
    X(154, CompetitionNamePlate, CC110_3)           \
    X(155, CompetitionOpponent, CC110_5_1)          \
    X(156, CompetitionOpponentWindow, CC110_5_3)    \
    X(157, CompetitionInformation, CC110_6_1)       \
    X(158, CompetitionTutorial, CC110_6_2)          \
    X(159, CompetitionInformationFirst, CC110_6_3)  \
    X(160, CompetitionInformationSecond, CC110_6_4)

/// The page ids by name: kPageTeamJoin is the id of the team join page.
enum PageId : int {
#define TERMINAL_PAGE_ID(id, name, className) kPage##name = id,
    TERMINAL_PAGES(TERMINAL_PAGE_ID)
#undef TERMINAL_PAGE_ID
};

/// The class of the page with this id ("CC121_4_7"); empty for an id that names no page.
constexpr std::string_view PageClassOf(int id) {
    switch (id) {
#define TERMINAL_PAGE_CLASS(id, name, className) \
    case id:                                     \
        return #className;
        TERMINAL_PAGES(TERMINAL_PAGE_CLASS)
#undef TERMINAL_PAGE_CLASS
    default:
        return {};
    }
}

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
