/*
 * Checks the terminal's static page tables: which modules hold which pages, which widgets a page
 * class declares, and in what order those widgets are drawn and take events. The first two tests
 * walk the tables through Modules() and PageClasses() and look for duplicates, dangling names and
 * gaps. The third resolves chosen classes with ResolveDrawOrder and ResolveEvents and compares the
 * resulting layout names with lists written out by hand. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tlayout {
namespace {

// Turns resolved places, which are indexes into the row's widgets, into layout names, so that a
// failed comparison prints names instead of numbers.
std::vector<std::string_view> Names(const PageClassRow& row, const WidgetOrder& order) {
    std::vector<std::string_view> names;
    for (const std::uint8_t place : order.Places()) {
        names.push_back(row.Widgets()[place].layout);
    }
    return names;
}

TEST(PageTableTest, FifteenModulesHoldTheirPagesUnderOneNumbering) {
    const std::vector<std::string_view> order = {"C021", "C051", "C051a", "C051b", "C061", "C071", "C081",   "C091",
                                                 "C121", "C122", "C141",  "C171",  "C181", "C110", "C051_10"};
    // Has to be fatal: the loop below indexes Modules() with positions from the expected list.
    ASSERT_EQ(Modules().size(), order.size());
    std::size_t pages = 0;
    std::map<int, std::string_view> classOfId;
    for (std::size_t index = 0; index < order.size(); ++index) {
        const ModuleRow& module = Modules()[index];
        EXPECT_EQ(module.name, order[index]);
        // Compares addresses, so the lookup by state must return this very row; two modules with
        // one state could not both pass.
        EXPECT_EQ(FindModule(module.state), &module);
        std::set<int> ids;
        for (const PageEntry& page : module.pages) {
            EXPECT_TRUE(ids.insert(page.id).second) << module.name << " holds " << page.id << " twice";
            EXPECT_NE(FindPageClass(page.className), nullptr) << page.className;
            // An id names the same class in every module that holds it.
            const auto [known, inserted] = classOfId.emplace(page.id, page.className);
            EXPECT_EQ(known->second, page.className) << page.id;
        }
        const bool hasCommunication = ids.contains(kPageCommunication);
        EXPECT_EQ(hasCommunication, module.name != "C021" && module.name != "C061") << module.name;
        pages += module.pages.size();
    }
    // Counts entries and not distinct ids, so a page held by three modules adds 3.
    EXPECT_EQ(pages, 186u);
    EXPECT_EQ(classOfId.at(kPageCommunication), "CC021_6");
    // Closes the numbering from 2 to 160: of these 159 ids four are unused, which leaves 155 that
    // some module must hold.
    for (int id = 2; id <= 160; ++id) {
        const bool unused = id == 9 || id == 10 || id == 120 || id == 121;
        EXPECT_EQ(classOfId.contains(id), !unused) << id;
    }
    // These two states have no module row, and the lookup answers them with null.
    EXPECT_EQ(FindModule(kStateNone98), nullptr);
    EXPECT_EQ(FindModule(kStateEnd), nullptr);
}

TEST(PageTableTest, EveryWidgetShowsANamedLayoutAndEveryClassIsUsed) {
    // Two slots carry the same name, so a lookup by name can't tell index 164 from 165.
    EXPECT_EQ(kLayoutNames[164], kLayoutNames[165]);
    // Index 0 is a valid result, which is why the widget check below accepts 0 and treats only
    // negatives as missing.
    EXPECT_EQ(FindLayoutIndex("C021_00_02_COMBUTTON00"), 0);
    EXPECT_EQ(FindLayoutIndex("C051_11_WINDOW00"), 168);
    std::set<std::string_view> used;
    for (const ModuleRow& module : Modules()) {
        for (const PageEntry& page : module.pages) {
            used.insert(page.className);
        }
    }
    std::set<std::string_view> classes;
    for (const PageClassRow& row : PageClasses()) {
        EXPECT_TRUE(classes.insert(row.name).second) << row.name;
        EXPECT_TRUE(used.contains(row.name)) << row.name << " is in no module";
        std::size_t headers = 0;
        for (const WidgetRow& widget : row.Widgets()) {
            EXPECT_GE(FindLayoutIndex(widget.layout), 0) << row.name << " " << widget.layout;
            EXPECT_TRUE(widget.layer == 3 || (widget.layer >= 7 && widget.layer <= 9)) << row.name;
            // Adds 1 for a header before the notice check reads the count, so the order of widgets
            // within the row matters: a notice declared ahead of its header sees 0 and fails.
            headers += widget.kind == WidgetKind::Header;
            // A notice with buttons stops its page's countdown: its page declares the header before it.
            EXPECT_TRUE(widget.kind != WidgetKind::Notice || headers == 1) << row.name;
        }
        EXPECT_LE(headers, 1u) << row.name;
        const WidgetOrder order = ResolveDrawOrder(row);
        std::vector<std::uint8_t> places(order.Places().begin(), order.Places().end());
        // Once sorted, each place must equal its index: 2, 0, 1 becomes 0, 1, 2 and passes, while
        // 0, 0, 2 fails at index 1.
        std::sort(places.begin(), places.end());
        for (std::size_t index = 0; index < places.size(); ++index) {
            EXPECT_EQ(places[index], index) << row.name << " draws a widget twice or not at all";
        }
    }
}

TEST(PageTableTest, DrawingOrderAndEventsFollowTheDefaultRulesUnlessARowSaysOtherwise) {
    // One page class with its layouts in drawing order and, separately, those that take events; a
    // widget can be drawn and still take none, as the header does in these cases.
    struct Case {
        std::string_view page;
        std::vector<std::string_view> drawn;
        std::vector<std::string_view> events;
    };
    const Case cases[] = {
        // The header and the common buttons come last.
        {"CC051_2", {"C051_02_SELECTOR00", kComButtonLayout, kHeaderLayout}, {"C051_02_SELECTOR00", kComButtonLayout}},
        {"CC051_5",
         {"C051_05_CARSELECT00", kComButtonLayout, kHeaderLayout},
         {"C051_05_CARSELECT00", kComButtonLayout}},
        {"CC021_6", {"C021_06_WINDOW00"}, {}},
        {"CC061_3", {"C061_03_WINDOW00"}, {}},
        {"CC051_2_1",
         {kComButtonLayout, "C051_02_SELECTOR00", "C051_02_01_WINDOW00", kHeaderLayout},
         {"C051_02_01_WINDOW00"}},
        {"CC121_5_4_1",
         {"C121_05_04_01_LIST00", "C121_00_TEAM01", kComButtonLayout, "C121_05_04_02_WINDOW00",
          "C121_05_04_04_WINDOW00", "C121_05_04_05_WINDOW00", kHeaderLayout},
         {"C121_05_04_01_LIST00", kComButtonLayout, "C121_05_04_02_WINDOW00", "C121_05_04_04_WINDOW00",
          "C121_05_04_05_WINDOW00"}},
        {"CC110_5_1",
         {kHeaderLayout, "C110_05_CHAMPION00", kComButtonLayout},
         {"C110_05_CHAMPION00", kComButtonLayout}},
    };
    for (const Case& entry : cases) {
        const PageClassRow* row = FindPageClass(entry.page);
        ASSERT_NE(row, nullptr) << entry.page;
        EXPECT_EQ(Names(*row, ResolveDrawOrder(*row)), entry.drawn) << entry.page;
        EXPECT_EQ(Names(*row, ResolveEvents(*row)), entry.events) << entry.page;
    }
    const PageClassRow& data = *FindPageClass("CC081_main");
    // Twelve widgets are drawn, but only the five listed next take events.
    EXPECT_EQ(ResolveDrawOrder(data).count, 12);
    EXPECT_EQ(Names(data, ResolveEvents(data)),
              (std::vector<std::string_view>{"C081_TAB00", kComButtonLayout, "C081_06_DATA06", "C081_07_SELECTOR00",
                                             "C081_08_SELECTOR00"}));
    EXPECT_EQ(data.settings.mark, 2);
    EXPECT_EQ(FindPageClass("CC121_2_3")->settings.choice, LayoutChoice::ContentLevel);
    EXPECT_FALSE(FindPageClass("CC051_2")->settings.registerButtons);
    EXPECT_FALSE(FindPageClass("CC121_10_1")->settings.pageHeader);
    EXPECT_EQ(FindPageClass("CC021_3_3")->settings.timer, 1800);
}

}  // namespace
}  // namespace tlayout
