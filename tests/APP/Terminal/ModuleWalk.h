// Walks of a module's rows: from its first start, the events that its pages end with one after another, and where the
// module is then. Every walk that leaves checks that the next entry starts afresh.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/StateControl.h"
#include "APP/Terminal/Pages/PageFactory.h"

namespace tlayout {

struct ModuleWalk {
    const char* what;
    std::vector<int> events;
    int page;       ///< The page shown at the end; 0 when the module has left.
    int leave = 0;  ///< Where it left to; kStateNoChange for an event that names nothing.
};

/// `Module` is built from the row of `state`, with `extra` after its pages. `start` is the walk without events.
template <class Module, class... Extra>
void CheckModuleWalk(int state, const ModuleWalk& walk, const ModuleWalk& start, Extra&... extra) {
    CLocalShared& shared = CLocalShared::Get();
    const ModuleRow& row = *FindModule(state);
    Module module(row, MakeModulePages(row, shared), extra...);
    int reported = kStateNoChange;
    IPage* page = module.start(reported);
    ASSERT_EQ(page, module.findPage(start.page)) << walk.what;
    for (const int event : walk.events) {
        ASSERT_NE(page, nullptr) << walk.what << ": left before event " << event;
        reported = kStateNoChange;
        page = module.run(event, reported);
    }
    if (walk.page != 0) {
        EXPECT_EQ(page, module.findPage(walk.page)) << walk.what;
        EXPECT_EQ(module.getState(), walk.page) << walk.what;
        return;
    }
    EXPECT_EQ(page, nullptr) << walk.what;
    EXPECT_EQ(reported, walk.leave) << walk.what;
    if (walk.leave == kStateNoChange) {
        return;
    }
    EXPECT_EQ(module.getState(), kFreshState) << walk.what << ": every way out resets";
    reported = kStateNoChange;
    EXPECT_EQ(module.start(reported), module.findPage(start.page)) << walk.what << ": the next entry";
}

/// The first walk has no events: it names the page that every start shows.
template <class Module, class... Extra>
void CheckModuleWalks(int state, std::initializer_list<ModuleWalk> walks, Extra&... extra) {
    const ModuleWalk& start = *walks.begin();
    for (const ModuleWalk& walk : walks) {
        CheckModuleWalk<Module>(state, walk, start, extra...);
    }
}

}  // namespace tlayout
