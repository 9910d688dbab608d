/*
 * Holds the constant tables that describe the page classes and the modules, with the lookups on
 * them. A module row, found by its state, lists page ids with their class names; FindPageClass
 * turns such a name into the row that gives the page its widgets and settings. ResolveDrawOrder
 * and ResolveEvents read a row's widgets and return their indices in drawing order and in event
 * order. The tables are constants with static storage, so pointers and spans into them stay valid
 * for the whole run.
 */
#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tlayout {
namespace {

// Button states of n buttons numbered from 1, each ready.
constexpr std::string_view k1 = "1:0";
// Each pair is a button number, a colon and a state, with commas between the pairs: here buttons 1
// and 2, both in state 0.
constexpr std::string_view k2 = "1:0,2:0";
constexpr std::string_view k3 = "1:0,2:0,3:0";
constexpr std::string_view k4 = "1:0,2:0,3:0,4:0";
constexpr std::string_view k5 = "1:0,2:0,3:0,4:0,5:0";
// Button numbers can have two digits, so the text has to be split at its commas and colons and not
// at fixed positions.
constexpr std::string_view k10 = "1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0,9:0,10:0";
constexpr std::string_view kNone = "";
// Back hidden; both hidden.
constexpr std::string_view kNoBack = "1:2,2:0";
// Button 1 is the back button and state 2 hides a button. So 1:2,2:0 still leaves button 2 ready,
// while 1:2,2:2 leaves neither.
constexpr std::string_view kNoButtons = "1:2,2:2";

// Starts from the default settings and changes just the time-out and the mark. Timer(240) gives
// timer 240 with mark 1, and Timer(60, 2) gives timer 60 with mark 2.
constexpr PageSettings Timer(int frames, int mark = 1) {
    PageSettings settings;
    // The field is 16 bits wide and the cast silences the narrowing, so a value above 65535 would
    // wrap unnoticed. The longest time-out in the table is 10800.
    settings.timer = static_cast<std::uint16_t>(frames);
    settings.mark = static_cast<std::uint16_t>(mark);
    return settings;
}
constexpr PageSettings Mark(int mark) {
    // Mark(2) is the same as Timer(0, 2). It builds new settings with a timer of 0, so it can't
    // add a mark to settings that already exist; WithMark does that.
    return Timer(0, mark);
}
// This and the next three helpers take settings by value and return the changed copy, so they can
// be nested. NoButtons(NoHeader(Timer(10800))) gives timer 10800 and mark 1 with both flags off.
// The header flag does not take a header widget out of the row: CC021_2 sets it and still lists
// H().
constexpr PageSettings NoHeader(PageSettings settings) {
    settings.pageHeader = false;
    return settings;
}
// As with the header flag, the widget itself stays in the row. CC051_2 and CC071_3, for example,
// use this and still list their common buttons with CB.
constexpr PageSettings NoButtons(PageSettings settings) {
    settings.registerButtons = false;
    return settings;
}
constexpr PageSettings Choice(PageSettings settings, LayoutChoice choice) {
    settings.choice = choice;
    return settings;
}
// Replaces the mark and keeps the rest, so it has to be the outer call. CC121_9_1 wraps Title(20,
// 1) in it to end with mark 3; a helper around it that set the mark again would undo this.
constexpr PageSettings WithMark(PageSettings settings, int mark) {
    settings.mark = static_cast<std::uint16_t>(mark);
    return settings;
}

// The headers that the pages register without a layer draw at 9, with their page's ordinary layouts.
constexpr PageClassRow kClasses[] = {
    // C021: card entry and exit.
    {"CC021_1", {IO("C021_01_WINDOW00")}},
    {"CC021_2", {H(), IO("C021_02_WINDOW00")}, NoHeader({})},
    {"CC021_3_1", {IO("C021_03_01_WINDOW00")}, Timer(120)},
    {"CC021_3_2", {S("C021_03_02_WINDOW00", k1)}, Timer(240)},
    {"CC021_3_3", {S("C021_03_03_WINDOW00", k1)}, Timer(1800)},
    {"CC021_7", {IO("C021_07_MESSAGE00")}, Timer(240)},
    // The communication page of every module but C021 and C061.
    {"CC021_6", {PH("C021_06_WINDOW00").Layer(3)}, Mark(2)},

    // C051: login, top menu and the player's pages.
    {"CC051_2", {CB(kNoBack), H(), S("C051_02_SELECTOR00", k1)}, NoButtons(Title(1, 1))},
    {"CC051_2_1",
     {CB(kNoBack).Draw(0).NoEvents(), S("C051_02_SELECTOR00", k2).Draw(1).NoEvents(), H().Draw(3),
      N("C051_02_01_WINDOW00", k1).Draw(2).Layer(8).Event(0)},
     Title(1, 0)},
    {"CC051_3", {PH("C051_03_WINDOW00")}, Timer(60, 2)},
    {"CC051_3_1", {NE("C051_03_01_WINDOW00", k1)}, Mark(2)},
    {"CC051_3_2", {NE("C051_03_02_WINDOW00", k1)}, Mark(2)},
    {"CC051_3_3", {NE("C051_03_03_WINDOW00", k1)}, Mark(2)},
    {"CC051_3_4", {NE("C051_03_04_WINDOW00", k1)}, Mark(2)},
    {"CC051_3_5", {NE("C051_03_05_WINDOW00", k1)}, Mark(2)},
    {"CC051_4", {CB(kNoBack), H(), S("C051_04_SELECTOR00", k5)}, Choice(Title(2, 1), LayoutChoice::TopMenu)},
    {"CC051_5", {TAB("C051_05_CARSELECT00").Layer(8), CB(k2), H()}, Title(3, 1)},
    {"CC051_5_2", {S("C051_05_02_POPUP00", k2).Layer(8)}, Mark(2)},
    {"CC051_6", {CB(k2), H(), S("C051_06_SELECTOR00", k3)}, Title(2, 1)},
    {"CC051_7_1", {CB(kNoBack), H(), S("C051_07_01_SELECTOR00", k3)}, Title(4, 1)},
    {"CC051_7_2", {CB(kNoButtons), H(), S("C051_07_02_WINDOW00", k1)}},

    // C051a: access code.
    {"CC051_8_1", {CB(kNoBack), H(), S("C051_08_01_WINDOW00", k1)}},
    {"CC051_8_2", {CB(kNoBack), H(), S("C051_08_02_SELECTOR00", k2)}},

    // C051b: registration address.
    {"CC051_9_1", {CB(k2), H(), IO("C051_09_01_WINDOW00")}, NoButtons({})},
    {"CC051_9_2", {CB(kNoBack), H(), S("C051_09_02_WINDOW00", k2)}},
    {"CC051_9_3", {NE("C051_09_03_WINDOW00", k1)}, Mark(2)},

    // C061: card sales.
    {"CC061_1", {H(), S("C061_01_WINDOW00", k1), CB(k2)}},
    {"CC061_2",
     {PS("C061_02_SELECTOR00", k2).Draw(0), CB(k2).Draw(1), H().Draw(3), CR("C021_00_CREDIT00").Draw(2)},
     Title(5, 1)},
    {"CC061_2_1",
     {PS("C061_02_SELECTOR00", k2).Draw(0).NoEvents(), CB(k2).Draw(1).NoEvents(), H().Draw(4),
      N("C061_02_01_WINDOW00", k1).Draw(2).Layer(8).Event(0), CR("C021_00_CREDIT00").Draw(3)},
     NoButtons(NoHeader(Timer(10800)))},
    {"CC061_3", {NE("C061_03_WINDOW00", k1).Layer(3).NoEvents()}, Timer(180)},
    {"CC061_4", {IO("C061_04_WINDOW00")}},
    {"CC061_5", {S("C061_05_WINDOW00", k1)}, Timer(600)},

    // C071: new car and car take-over.
    {"CC071_1", {H(), S("C071_01_WINDOW00", k2), CB(k2)}},
    {"CC071_1_1", {H(), S("C071_01_01_WINDOW00", k2), CB(kNoBack)}},
    {"CC071_1_2", {H(), S("C071_01_02_WINDOW00", k2), CB(kNoBack)}},
    {"CC071_3", {H(), S("C071_03_WINDOW00", k2), CB(k2)}, NoButtons({})},
    {"CC071_3_1", {PH("C071_03_01_WINDOW00")}, Timer(60, 2)},
    {"CC071_4", {NE("C071_04_WINDOW00", k1)}, Timer(10800, 3)},
    {"CC071_5", {NE("C071_05_WINDOW00", k1)}, Timer(10800, 2)},
    {"CC071_6_1", {H(), S("C071_06_01_WINDOW00", k1), CB(kNoBack)}},
    {"CC071_6_2", {CB(k2), H(), S("C071_06_02_SELECTOR00", k3)}},
    {"CC071_7_1", {H(), S("C071_07_01_WINDOW00", k1), CB(kNoBack)}},
    {"CC071_8", {H(), S("C071_08_NAME_INPUT00", k1), CB(k2)}, Title(6, 1)},
    {"CC071_9_1", {IO("C071_09_01_INFORM00")}, Timer(360)},
    {"CC071_9_2", {IO("C071_09_02_INFORM00")}, Timer(300)},
    {"CC071_10", {S("C071_10_WINDOW00", k1)}, Timer(191)},

    // C081: the player's data, a page with its eight tab pages' layouts behind its own four.
    {"CC081_main",
     {CB("1:0,2:0").Layer(8).Draw(0).Event(1), H().Layer(8).Draw(1), S("C081_TAB00", k1).Draw(2).Event(0),
      IO("C081_DATA_CHECK_BG00").Draw(3), IO("C081_01_DATA00").Draw(4), IO("C081_02_DATA00").Draw(5),
      IO("C081_03_DATA00").Draw(6), IO("C081_04_DATA00").Draw(7), IO("C081_05_DATA00").Draw(8),
      S("C081_06_DATA06", k2).Draw(9).Event(2), S("C081_07_SELECTOR00", kNone).Draw(10).Event(3),
      S("C081_08_SELECTOR00", kNone).Draw(11).Event(4)},
     {7, 1, 0, 2}},

    // C091: dress-up.
    {"CC091_1", {CB(k2), H(), DRESSUP("C091_01_SELECTOR00", k1)}, Title(8, 1)},
    {"CC091_2", {IO("C091_02_INFORMATION00")}, Timer(300)},

    // C121: team management.
    {"CC121_1", {H(), S("C121_01_TUTORIAL", "1:0"), CB(kNoBack)}},
    {"CC121_2_1", {H(), S("C121_02_01_SELECTOR00", k2), S("C121_00_TEAM00", kNone), CB(k2)}, Title(12, 1)},
    {"CC121_2_2",
     {H().Draw(3).Layer(8), S("C121_02_02_WINDOW00", "1:0").Draw(4).Layer(7).Event(0), CB("1:0,2:0").Draw(2).Layer(8),
      S("C121_02_01_SELECTOR00", k2).Draw(0).Layer(8), S("C121_00_TEAM00", kNone).Draw(1).Layer(8)},
     NoButtons(Title(12, 1))},
    {"CC121_2_3",
     {H(), S("C121_02_03_SELECTOR00", k4), S("C121_00_TEAM00", kNone), CB(k2)},
     Choice(Title(12, 1), LayoutChoice::ContentLevel)},
    {"CC121_2_4",
     {H(), S("C121_02_04_SELECTOR00", k4), S("C121_00_TEAM00", kNone), CB(k2)},
     Choice(Title(12, 1), LayoutChoice::ContentLevel)},
    {"CC121_3_1", {H(), S("C121_03_01_TUTORIAL", "1:0"), CB(kNoBack)}},
    {"CC121_3_3", {H(), S("C121_03_03_NAME_INPUT00", k1), CB(k2)}, Title(13, 1)},
    {"CC121_3_4", {S("C121_03_04_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_3_5", {CB(kNoBack), H(), S("C121_03_05_SELECTOR00", k2)}},
    {"CC121_3_6", {H(), S("C121_03_06_WINDOW00", k1), CB(kNoBack)}},
    {"CC121_3_7", {S("C121_03_07_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_3_9", {H(), S("C122_01_WINDOW00", "1:0"), CB(kNoBack)}},
    {"CC121_4_0", {H(), S("C121_04_TUTORIAL", "1:0"), CB(kNoBack)}},
    {"CC121_4_1", {CB("1:0,2:0"), H(), S("C121_04_01_SELECTOR00", k3)}, Title(14, 1)},
    {"CC121_4_1_1", {S("C121_04_01_01_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_4_1_2", {S("C121_04_01_02_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_4_2_1", {H(), S("C121_04_02_01_SELECTOR00", k5), CB("1:0,2:0")}, Title(33, 1)},
    {"CC121_4_2_2", {H(), S("C121_04_02_01_SELECTOR00", "1:0,2:0"), CB("1:0,2:0")}, Title(14, 1)},
    {"CC121_4_3", {H(), S("C121_04_03_LIST00", "1:0,2:0"), CB("1:0,2:0")}, Title(14, 1)},
    {"CC121_4_4", {H(), S("C121_04_04_LIST00", "1:0,2:0"), S("C121_00_TEAM01", kNone), CB("1:0,2:0")}, Title(15, 1)},
    {"CC121_4_7", {H(), S("C121_04_07_SELECTOR00", k2).Layer(8)}, NoHeader(Mark(2))},
    {"CC121_4_8", {H(), S("C121_04_08_WINDOW00", "1:0").Layer(8)}, Mark(2)},
    {"CC121_5_1", {H(), S("C121_05_01_01_DATA00", k10), CB("1:0,2:0")}, Title(16, 1)},
    {"CC121_5_1_2", {S("C121_05_01_02_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_5_2_1",
     {H(), S("C121_05_02_01_LIST00", "1:0,2:0"), S("C121_00_TEAM01", kNone), CB("1:0,2:0")},
     Title(17, 1)},
    {"CC121_5_2_2", {S("C121_05_02_02_WINDOW00", k2).Layer(8)}, Mark(2)},
    {"CC121_5_3", {H(), S("C121_05_03_WINDOW00", k1), CB(kNoBack)}},
    {"CC121_5_4_1",
     {H().Draw(6), S("C121_05_04_01_LIST00", "1:0,2:0").Draw(0).Event(0), S("C121_00_TEAM01", kNone).Draw(1).NoEvents(),
      S("C121_05_04_02_WINDOW00", "1:0,2:0").Draw(3).Event(2), S("C121_05_04_04_WINDOW00", "1:0,2:0").Draw(4).Event(3),
      S("C121_05_04_05_WINDOW00", "1:0,2:0").Draw(5).Event(4), CB("1:0,2:0").Draw(2).Event(1)},
     Title(18, 1)},
    {"CC121_5_4_2", {S("C121_05_04_02_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_5_4_3", {H(), S("C171_06_01_WINDOW00", "1:0,2:2"), CB(kNoBack)}},
    {"CC121_6_1", {H(), S("C121_06_01_DATA00", k10), CB("1:0,2:0")}, Title(19, 1)},
    {"CC121_7_1", {CB(kNoBack), H(), S("C121_07_01_SELECTOR00", k2)}},
    {"CC121_7_2_1", {S("C121_07_02_01_WINDOW00", k2).Layer(8)}, Mark(2)},
    {"CC121_7_2_2", {S("C121_07_02_02_WINDOW00", k2).Layer(8)}, Mark(2)},
    {"CC121_7_3", {S("C121_07_03_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_8_1", {CB(kNoBack), H(), S("C121_08_01_SELECTOR00", k2)}},
    {"CC121_8_2", {S("C121_08_02_WINDOW00", k2).Layer(8)}, Mark(2)},
    {"CC121_8_3", {S("C121_08_03_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_9_1", {TAB("C121_09_01_CARSELECT00").Layer(8), CB(k2), H()}, WithMark(Title(20, 1), 3)},
    {"CC121_9_2", {S("C121_09_02_POPUP00", k2).Layer(8)}, Mark(2)},
    {"CC121_9_3", {S("C121_09_03_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC121_10_1", {H(), S("C121_10_01_WINDOW00", k1).Layer(8)}, NoHeader(Mark(2))},
    {"CC121_10_2", {H(), S("C121_10_02_WINDOW00", k1).Layer(8)}, NoHeader(Mark(2))},

    // C122: team notices.
    {"CC122_1", {H(), S("C122_01_WINDOW00", "1:0"), CB(kNoBack)}},
    {"CC122_2", {H(), S("C122_02_WINDOW00", "1:0"), CB(kNoBack)}},
    {"CC122_3", {H(), S("C122_03_WINDOW00", "1:0"), CB(kNoBack)}},
    {"CC122_4", {H(), S("C122_04_WINDOW00", "1:0"), CB(kNoBack)}},
    {"CC122_5_1", {CB(kNoBack), H(), S("C122_05_01_SELECTOR00", k2)}, Title(26, 1)},
    {"CC122_6_1", {CB(kNoBack), H(), S("C122_06_01_SELECTOR00", k2)}, Title(26, 1)},
    {"CC122_6_2", {H(), S("C122_06_02_LIST00", "1:0,2:0"), S("C121_00_TEAM01", k1), CB(kNoBack)}, Title(17, 1)},
    {"CC122_6_3", {S("C122_06_03_WINDOW00", k2).Layer(8)}, Mark(2)},
    {"CC122_6_4", {H(), S("C122_06_04_WINDOW00", k1), CB(kNoBack)}},
    {"CC122_7", {H(), S("C122_07_WINDOW00", k1), CB(kNoBack)}},
    {"CC122_8", {H(), S("C122_08_WINDOW00", "1:0"), CB(kNoBack)}},
    {"CC051_11", {H(), S("C051_11_WINDOW00", k1), CB(kNoBack)}, NoButtons(Title(0, 1))},

    // C141: the second card's lookup and registration. Pages without widgets show those of CC141_1b.
    {"CC141_1", {H(), S("C141_1_WINDOW00", k1), CB(k2)}},
    {"CC141_1b", {H(), MULTI("C141_XX_WINDOW00"), CB(k2)}, NoButtons({})},
    {"CC141_1c", {}},
    {"CC141_2", {}},
    {"CC141_3_1", {}},
    {"CC141_3_2", {}},
    {"CC141_3_3", {}},
    {"CC141_3_4", {}},
    {"CC141_4_1", {PH("C141_4_1_WINDOW00")}, Timer(191, 2)},
    {"CC141_4_2", {PH("C141_4_2_WINDOW00")}, Timer(180, 3)},
    {"CC141_4_3", {H(), WIN43("C141_4_3_WINDOW00", k2), CB(kNoBack)}},
    {"CC141_5", {}},

    // C171: team campaign.
    {"CC171_1_1", {H(), S("C171_01_01_WINDOW00", k1), CB(k2)}},
    {"CC171_1_2", {H(), S("C171_01_01_WINDOW00", k2), CB(kNoBack)}},
    {"CC171_2_2", {H(), S("C171_02_01_WINDOW00", k1), CB(k2)}},
    {"CC171_2_2b", {H(), S("C171_02_01_WINDOW00", k1), CB(kNoBack)}},
    {"CC171_3", {H(), S("C171_03_WINDOW00", k2), CB("1:0,2:0")}},
    {"CC171_3_a", {H(), S("C171_03_WINDOW00", k2), CB("1:0,2:0")}},
    {"CC171_4_1", {H(), S("C171_04_WINDOW00", "1:2,2:0"), CB(k2)}},
    {"CC171_4_2", {H(), S("C171_04_WINDOW00", "1:0,2:0"), CB(k2)}},
    {"CC171_5_1", {CB(kNoBack), H(), S("C171_05_01_WINDOW00", k3)}},
    {"CC171_5_2", {S("C171_05_02_WINDOW00", k1).Layer(8)}, Mark(2)},
    {"CC171_6_1", {H(), S("C171_06_01_WINDOW00", "1:0,2:2"), CB(kNoBack)}},
    {"CC171_6_2", {H(), S("C171_06_02_WINDOW00", k2), CB(k2)}},
    {"CC171_6_3", {H(), S("C171_06_03_WINDOW00", k1).Layer(8), CB(kNoButtons)}, Mark(2)},

    // C181: car campaign.
    {"CC181_1_0", {H(), S("C181_01_00_WINDOW00", k1), CB(k2)}, NoButtons(Title(21, 1))},
    {"CC181_1_1", {H(), S("C181_01_01_WINDOW00", k1), CB(k2)}, Title(21, 1)},
    {"CC181_1_2", {H(), S("C181_01_02_WINDOW00", k1), CB(k2)}, Title(21, 1)},
    {"CC181_2", {S("C181_02_WINDOW00", k1)}, Timer(360)},
    {"CC181_3_1", {H(), S("C181_03_02_WINDOW00", k1), CB(k2)}, Title(21, 1)},
    {"CC181_3_2", {H(), S("C181_03_02_WINDOW00", k1), CB(k2)}, Title(21, 1)},
    {"CC181_4", {H(), S("C181_04_SELECTOR00", k1), CB(k2)}, Title(21, 1)},
    {"CC181_5", {H(), S("C181_05_GETPARTS00", k1)}, Title(21, 1)},
    {"CC181_6", {H(), S("C181_06_PARTSCOMP00", k1)}, Title(21, 1)},
    {"CC181_7", {H(), S("C181_07_COLORSELECTOR00", k1)}, Title(25, 1)},
    {"CC181_11", {S("C181_11_WINDOW00", k1)}, Timer(360)},
    {"CC181_9", {H(), S("C071_08_NAME_INPUT00", k1)}, Title(6, 1)},
    {"CC181_10_1", {IO("C071_09_01_INFORM00")}, Timer(360)},
    {"CC181_10_2", {IO("C071_09_02_INFORM00")}, Timer(300)},

    // C110: ghost competition.
    {"CC110_1", {H(), S("C110_01_SELECTOR00", k1), CB(k2)}, Title(27, 1)},
    {"CC110_2_1", {H(), S("C110_02_RANKING00", k1), CB(k2)}, Title(11, 1)},
    {"CC110_2_2", {H(), S("C110_02_RANKING00", k1), CB(k2)}, Title(11, 1)},
    {"CC110_3", {H(), S("C110_03_SELECTOR00", k1), CB(k2)}, Title(28, 1)},
    {"CC110_5_1", {H().Draw(0), S("C110_05_CHAMPION00", k1).Draw(1), CB(k2).Draw(2)}, Title(10, 1)},
    {"CC110_5_3", {S("C110_05_03_WINDOW00", k1)}, Mark(2)},
    {"CC110_6_1", {H(), S("C110_06_01_SELECTOR00", k1), CB(k2)}, Title(29, 1)},
    {"CC110_6_2", {H(), S("C110_06_02_TUTORIAL", k1), CB(kNoBack)}},
    {"CC110_6_3", {H(), S("C110_06_03_WINDOW00", k1), CB("1:1,2:0")}},
    {"CC110_6_4", {H(), S("C110_06_04_WINDOW00", k1), CB("1:1,2:0")}},

    // C051_10: the competition notices after the login.
    {"CC051_10_0", {H(), S("C051_10_WINDOW00", k1), CB(kNoBack)}, Title(30, 1)},
    {"CC051_10_1", {H(), S("C051_10_WINDOW00", k1), CB(kNoBack)}, Title(30, 1)},
};

/// A page of a module, by its id; its class comes with it.
constexpr PageEntry Page(PageId id) {
    // The class name is derived from the id, so a list below can't pair a page with the wrong
    // class. The name must also have a row in kClasses, because MakeModulePages logs and leaves
    // out an entry without one.
    return {id, PageClassOf(id)};
}

// The order of a list is the order in which MakeModulePages creates the pages. The first two pages
// here also open kC071; each module that lists an id gets a page object of its own, so the two
// modules share the row but no page state.
constexpr PageEntry kC021[] = {Page(kPageCardEject),   Page(kPageCardTakeOut),   Page(kPageResultSave),
                               Page(kPageExitConfirm), Page(kPageFailureNotice), Page(kPageClosing)};
// Eight of these fifteen pages are listed again in kC141, among them the login and touch error
// pages. A change to one of their class rows therefore shows in both modules.
constexpr PageEntry kC051[] = {Page(kPageCardTouch),   Page(kPageUnavailable),       Page(kPageLogin),
                               Page(kPageInvalidCard), Page(kPageLockedUser),        Page(kPageTouchFailed),
                               Page(kPageTouchRetry),  Page(kPageCreateUserRefused), Page(kPageTopMenu),
                               Page(kPageCarSelect),   Page(kPageCarDetail),         Page(kPageCarMenu),
                               Page(kPageNewPlayer),   Page(kPageNewPlayerCreated),  Page(kPageCommunication)};
// The shared communication page stands last here and first in lists such as kC121. Pages are
// stored with their ids, so code that needs a certain page should go by the id and not by its
// position.
constexpr PageEntry kC051a[] = {Page(kPageAccessCodeNotice), Page(kPageAccessCodeQuestion), Page(kPageCommunication)};
// The two touch error pages are the ones that kC051 and kC141 list as well.
constexpr PageEntry kC051b[] = {Page(kPageAddressSend), Page(kPageAddressSent), Page(kPageAddressReaderFailed),
                                Page(kPageTouchFailed), Page(kPageTouchRetry),  Page(kPageCommunication)};
constexpr PageEntry kC061[] = {Page(kPagePurchaseGuide),  Page(kPagePurchaseChoice), Page(kPagePurchaseRefused),
                               Page(kPageDispenseNotice), Page(kPageDispense),       Page(kPagePurchaseClosing)};
// Begins with the two card pages of kC021, so their time-outs and layouts are kept in one row each
// for both modules.
constexpr PageEntry kC071[] = {
    Page(kPageCardEject),         Page(kPageCardTakeOut),       Page(kPageCommunication),
    Page(kPageNewCarEntry),       Page(kPageNewCarHelp),        Page(kPageNewCarHelpMore),
    Page(kPageOldCardRead),       Page(kPageOldCardCheck),      Page(kPageOldCardUnusable),
    Page(kPageNewCarEnd),         Page(kPageSuccessionNotice),  Page(kPageSuccessionConfirm),
    Page(kPageMakerChoice),       Page(kPageCarNameEntry),      Page(kPageSuccessionPlayerInfo),
    Page(kPageSuccessionCarInfo), Page(kPageNewCarCampaignInfo)};
// A short list, because the player data is one page: the row CC081_main holds twelve widgets, with
// the layouts of the tabs side by side, instead of one class for each tab.
constexpr PageEntry kC081[] = {Page(kPagePlayerData), Page(kPageCommunication)};
constexpr PageEntry kC091[] = {Page(kPageCommunication), Page(kPageDressUp), Page(kPageDressUpDone)};
// The longest list, with 44 pages. The same layout can serve several classes here: CC121_4_2_1 and
// CC121_4_2_2 both show C121_04_02_01_SELECTOR00, the first with five buttons and the second with
// two. A change to that layout has to suit both.
constexpr PageEntry kC121[] = {Page(kPageCommunication),      Page(kPageTeamFirst),
                               Page(kPageTeamFoundOrJoin),    Page(kPageTeamApplicationPending),
                               Page(kPageTeamLeaderMenu),     Page(kPageTeamMemberMenu),
                               Page(kPageTeamFoundGuide),     Page(kPageTeamNameEntry),
                               Page(kPageTeamNameUsed),       Page(kPageTeamFoundConfirm),
                               Page(kPageTeamFounded),        Page(kPageTeamNameTaken),
                               Page(kPageTeamFoundEnd),       Page(kPageTeamSearchGuide),
                               Page(kPageTeamSearch),         Page(kPageTeamSearchNone),
                               Page(kPageTeamSearchTooMany),  Page(kPageTeamSearchHit),
                               Page(kPageTeamSearchDetail),   Page(kPageTeamList),
                               Page(kPageTeamMemberCars),     Page(kPageTeamJoin),
                               Page(kPageTeamJoined),         Page(kPageTeamSettings),
                               Page(kPageTeamSettingsSaved),  Page(kPageTeamApplicants),
                               Page(kPageTeamApproveConfirm), Page(kPageTeamApproved),
                               Page(kPageTeamStickers),       Page(kPageTeamStickersSecond),
                               Page(kPageTeamStickersThird),  Page(kPageTeamMemberInfo),
                               Page(kPageTeamDissolve),       Page(kPageTeamDissolveConfirm),
                               Page(kPageTeamDissolveSend),   Page(kPageTeamDissolved),
                               Page(kPageTeamLeave),          Page(kPageTeamLeaveConfirm),
                               Page(kPageTeamLeft),           Page(kPageTeamCarSelect),
                               Page(kPageTeamCarPopup),       Page(kPageTeamCarChosen),
                               Page(kPageTeamRefused),        Page(kPageTeamGone)};
// Besides the communication page, seven pages come from kC121: the refused and gone pages, the end
// of the founding, the first page, and the applicant list with its two follow-ups. The applicant
// list and its follow-ups also have notice variants here under ids of their own, so the two sets
// must not be mixed up.
constexpr PageEntry kC122[] = {Page(kPageCommunication),
                               Page(kPageNoticeJoined),
                               Page(kPageNoticeFormerTeamDissolved),
                               Page(kPageNoticeNowLeader),
                               Page(kPageNoticeLeaderChanged),
                               Page(kPageNoticeLeaderApplicants),
                               Page(kPageNoticeMemberApplicants),
                               Page(kPageNoticeApplicantList),
                               Page(kPageNoticeApproveConfirm),
                               Page(kPageNoticeApproved),
                               Page(kPageTeamRefused),
                               Page(kPageTeamGone),
                               Page(kPageNoticeTeamPrize),
                               Page(kPageNoticeForcedDissolution),
                               Page(kPageTeamFoundEnd),
                               Page(kPageTeamFirst),
                               Page(kPageTeamApplicants),
                               Page(kPageTeamApproveConfirm),
                               Page(kPageTeamApproved),
                               Page(kPageTeamCloseDay)};
// The first eight pages are those shared with kC051. Several of this module's classes, such as
// CC141_2 and CC141_5, have rows without widgets; for these both resolve functions below return an
// empty order.
constexpr PageEntry kC141[] = {Page(kPageCommunication),     Page(kPageLogin),
                               Page(kPageInvalidCard),       Page(kPageLockedUser),
                               Page(kPageTouchFailed),       Page(kPageTouchRetry),
                               Page(kPageCreateUserRefused), Page(kPageNewPlayerCreated),
                               Page(kPageGrantGuide),        Page(kPageGrantGuideMore),
                               Page(kPageGrantTouchGuide),   Page(kPageGrantTouch),
                               Page(kPageGrantCardIsPlayer), Page(kPageGrantCardHasCar),
                               Page(kPageGrantCardFull),     Page(kPageGrantCardTakenOver),
                               Page(kPageGrantDone),         Page(kPageGrantDoneNotice),
                               Page(kPageGrantLast),         Page(kPageGrantRegistration)};
// The last entry is the name entry page of kC121. The rows CC171_6_1 and CC121_5_4_3 also show the
// same layout, C171_06_01_WINDOW00, with button 2 hidden in both.
constexpr PageEntry kC171[] = {Page(kPageCommunication),
                               Page(kPageTeamCampaignFirstVisit),
                               Page(kPageTeamCampaignDates),
                               Page(kPageTeamCampaignExplanation),
                               Page(kPageTeamCampaignExplanationBack),
                               Page(kPageTeamCampaignConditions),
                               Page(kPageTeamCampaignBeforeName),
                               Page(kPageTeamCampaignNotMet),
                               Page(kPageTeamCampaignMet),
                               Page(kPageTeamCampaignApplyConfirm),
                               Page(kPageTeamCampaignNotAllowed),
                               Page(kPageTeamCampaignApplied),
                               Page(kPageTeamCampaignAlreadyApplied),
                               Page(kPageTeamCampaignOver),
                               Page(kPageTeamNameEntry)};
// Some rows of this module borrow layouts from C071: CC181_9 shows the name input
// C071_08_NAME_INPUT00, and CC181_10_1 and CC181_10_2 show the two C071_09 information layouts.
// The classes are separate, so a factory can still give them different behaviour.
constexpr PageEntry kC181[] = {
    Page(kPageCarCampaignMain),       Page(kPageCarCampaignEntry),   Page(kPageCarCampaignAccept),
    Page(kPageCarCampaignEnd),        Page(kPageCarCampaignChoice),  Page(kPageCarCampaignConfirm),
    Page(kPageCarCampaignLottery),    Page(kPageCarCampaignPieces),  Page(kPageCarCampaignComplete),
    Page(kPageCarCampaignColour),     Page(kPageCarCampaignResult),  Page(kPageCarCampaignName),
    Page(kPageCarCampaignPlayerInfo), Page(kPageCarCampaignCarInfo), Page(kPageCommunication)};
// The rows CC110_2_1 and CC110_2_2 match in widgets, buttons and title and differ in name alone.
// The class name is then what tells a factory which page to build, so the rows can't be merged.
constexpr PageEntry kC110[] = {Page(kPageCompetitionMenu),
                               Page(kPageCompetitionRanking),
                               Page(kPageCompetitionRankingDetail),
                               Page(kPageCompetitionNamePlate),
                               Page(kPageCompetitionOpponent),
                               Page(kPageCompetitionOpponentWindow),
                               Page(kPageCompetitionInformation),
                               Page(kPageCompetitionTutorial),
                               Page(kPageCompetitionInformationFirst),
                               Page(kPageCompetitionInformationSecond),
                               Page(kPageCommunication)};
// The two rows of the notice classes, CC051_10_0 and CC051_10_1, are alike except for the name, as
// with the two ranking rows of C110.
constexpr PageEntry kC051_10[] = {Page(kPageCompetitionNotice), Page(kPageCompetitionPrize), Page(kPageCommunication)};

// Joins each state to its name, its numbering and its page list. C121, C122, C110 and C051_10 use
// the Table numbering and the other eleven modules use Compiled. A new module needs its list
// defined above this table and a state that no other row has, since FindModule stops at the first
// match.
constexpr ModuleRow kModules[] = {
    {kStateC021, "C021", Numbering::Compiled, kC021},       {kStateC051, "C051", Numbering::Compiled, kC051},
    {kStateC051a, "C051a", Numbering::Compiled, kC051a},    {kStateC051b, "C051b", Numbering::Compiled, kC051b},
    {kStateC061, "C061", Numbering::Compiled, kC061},       {kStateC071, "C071", Numbering::Compiled, kC071},
    {kStateC081, "C081", Numbering::Compiled, kC081},       {kStateC091, "C091", Numbering::Compiled, kC091},
    {kStateC121, "C121", Numbering::Table, kC121},          {kStateC122, "C122", Numbering::Table, kC122},
    {kStateC141, "C141", Numbering::Compiled, kC141},       {kStateC171, "C171", Numbering::Compiled, kC171},
    {kStateC181, "C181", Numbering::Compiled, kC181},       {kStateC110, "C110", Numbering::Table, kC110},
    {kStateC051_10, "C051_10", Numbering::Table, kC051_10},
};

}  // namespace

// Gives a view of the table and copies nothing. The rows keep their addresses, which is why a page
// may hold on to a pointer to its row or to a widget inside it.
std::span<const PageClassRow> PageClasses() {
    return kClasses;
}
// The order is that of the table and not that of the state values, so a module must be looked up
// with FindModule and not by using its state as an index.
std::span<const ModuleRow> Modules() {
    return kModules;
}

// Compares the names one by one and needs an exact match, including case. If two rows had the same
// name, the later one could never be reached. The caller has to handle null, as MakeModulePages
// does by logging and skipping the page.
const PageClassRow* FindPageClass(std::string_view name) {
    for (const PageClassRow& row : kClasses) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Returns a pointer into the static table, which the caller must not free, or null for a state
// without a row.
const ModuleRow* FindModule(int state) {
    for (const ModuleRow& row : kModules) {
        if (row.state == state) {
            return &row;
        }
    }
    return nullptr;
}

// Returns widget indices by drawing position: places[0] is the index of the widget that is drawn
// first. Numbers given in the row win over the default order. In CC121_2_2 the widgets are
// numbered 3, 4, 2, 0, 1, so the result is 3, 4, 2, 0, 1: widget 3 is drawn first and widget 1
// last.
WidgetOrder ResolveDrawOrder(const PageClassRow& row) {
    WidgetOrder order;
    const std::span<const WidgetRow> widgets = row.Widgets();
    // The count covers all widgets, whether numbered or not. A row that numbers one widget must
    // therefore number them all, from 0 to the widget count minus 1 and without repeats; otherwise
    // a counted place would be left unfilled.
    order.count = static_cast<std::uint8_t>(widgets.size());
    bool placed = false;
    for (std::size_t index = 0; index < widgets.size(); ++index) {
        // A negative value means that the row gives no position. Zero is a real position, the
        // first, so the test has to include it.
        if (widgets[index].draw >= 0) {
            // The draw number is the slot and the widget index is the content, not the other way
            // round. CC061_2 numbers its widgets 0, 1, 3, 2, so slot 2 gets widget 3 and slot 3
            // gets widget 2.
            order.places[static_cast<std::size_t>(widgets[index].draw)] = static_cast<std::uint8_t>(index);
            placed = true;
        }
    }
    // One numbered widget is enough to leave the default order out entirely. CC110_5_1 depends on
    // this: it puts its header at 0, while the default would put it last.
    if (placed) {
        return order;
    }
    // next runs on across the three passes below, so each pass continues where the one before it
    // stopped.
    std::size_t next = 0;
    // Appends the widgets whose kind passes the test, in the order of the row, so widgets of one
    // group keep their relative order.
    auto take = [&](auto wanted) {
        for (std::size_t index = 0; index < widgets.size(); ++index) {
            if (wanted(widgets[index].kind)) {
                order.places[next++] = static_cast<std::uint8_t>(index);
            }
        }
    };
    // The three tests divide the kinds without gap or overlap, so each widget is placed once and
    // next ends at order.count. A new kind falls into this first group unless the tests are
    // changed.
    take([](WidgetKind kind) { return kind != WidgetKind::Header && kind != WidgetKind::ComButton; });
    take([](WidgetKind kind) { return kind == WidgetKind::ComButton; });
    // The header comes last wherever it stands in the row. CC071_1 lists header, window, common
    // buttons as 0, 1, 2 and gets the order 1, 2, 0.
    take([](WidgetKind kind) { return kind == WidgetKind::Header; });
    return order;
}

// Returns the indices of the widgets that take events, in event order. Numbers in the row are used
// alone if there are any; otherwise the order is derived from the drawing order. CC081_main
// numbers five of its twelve widgets and gets 2, 0, 9, 10, 11, so its tab widget comes before the
// common buttons.
WidgetOrder ResolveEvents(const PageClassRow& row) {
    WidgetOrder events;
    const std::span<const WidgetRow> widgets = row.Widgets();
    bool numbered = false;
    for (std::size_t index = 0; index < widgets.size(); ++index) {
        // kNoEvents must stay negative, or a widget marked with it would pass this test and be
        // given a slot.
        if (widgets[index].event >= 0) {
            events.places[static_cast<std::size_t>(widgets[index].event)] = static_cast<std::uint8_t>(index);
            // Unlike the drawing order, this counts just the numbered widgets. Their numbers must
            // run from 0 without gaps or repeats, because count is taken as the length of the
            // filled part: numbers 0 and 2 would give count 2 and lose the widget in slot 2.
            ++events.count;
            numbered = true;
        }
    }
    // Widgets without a number are then left out, even if they are of a selectable kind. In
    // CC121_2_2 the window alone has a number, so the result is just widget 1, and the lists and
    // common buttons drawn with it take no events.
    if (numbered) {
        return events;
    }
    // Draw numbers in the row therefore also decide the event order when no event numbers are
    // given. CC061_2 is gone through as widgets 0, 1, 3, 2.
    const WidgetOrder drawn = ResolveDrawOrder(row);
    for (const std::uint8_t place : drawn.Places()) {
        // Both conditions are needed: the kind has to be selectable, and the row must not have
        // switched the events off. The only widget of CC061_3 is switched off in this way, so that
        // page gets an empty event order.
        if (IsSelectKind(widgets[place].kind) && widgets[place].event != kNoEvents) {
            // Kept widgets close up without gaps, so an event position is in general not the same
            // as the drawing position. This relies on count starting at 0 in a new WidgetOrder.
            events.places[events.count++] = place;
        }
    }
    return events;
}

}  // namespace tlayout
