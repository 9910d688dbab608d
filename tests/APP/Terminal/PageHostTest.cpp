#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Pages/StandInPage.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace tlayout {
namespace {

class PageHostTest : public test::LayoutFixture {
protected:
    PageHostTest() { Mode::GameInfo::Initialize(); }

    /// Frames of `page` until `done`.
    bool Step(CPageBase& page, const std::function<bool()>& done) {
        return RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return done();
        });
    }

    CLocalShared& shared = CLocalShared::Get();
    CTranMain main{shared, MakeTerminalModules(shared)};
};

TEST_F(PageHostTest, EveryPageLoadsComesInTakesItsButtonsGoesOutAndEnds) {
    main.init();
    ASSERT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    std::size_t pages = 0;
    for (const ModuleRow& row : Modules()) {
        IModule* module = main.findModule(row.state);
        ASSERT_NE(module, nullptr);
        bool first = true;
        for (const PageEntry& entry : row.pages) {
            auto* page = dynamic_cast<CStandInPage*>(module->findPage(entry.id));
            ASSERT_NE(page, nullptr) << row.name << " " << entry.id;
            page->setBoost(row.numbering == Numbering::Compiled);
            page->onInit();
            ASSERT_TRUE(Step(*page, [&] { return page->onWait(); })) << entry.className;
            int result = kCtrlAnimating;
            ASSERT_TRUE(Step(*page, [&] { return (result = page->onCtrl()) != kCtrlAnimating; })) << entry.className;
            if (first) {
                Keep(DrawFrame(), "terminal-" + std::string(row.name));
                first = false;
            }
            const std::vector<CTLayoutSelectEventInOut*>& events = page->getEventLayouts();
            for (std::size_t index = 0; index < events.size(); ++index) {
                if (events[index] == page->getComButton()) {
                    continue;
                }
                std::size_t buttons = 0;
                for (const char character : events[index]->getBtnStatesText()) {
                    buttons += character == ':';
                }
                for (std::size_t button = 1; button <= buttons; ++button) {
                    events[index]->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
                    EXPECT_EQ(page->onPress(), 2) << entry.className << " button " << button;
                    EXPECT_EQ(page->getLastPressedButton(), static_cast<int>(button)) << entry.className;
                }
            }
            if (row.numbering == Numbering::Compiled) {
                page->setTransEventIdx(kCompiledFinish);
            } else {
                page->setTransEventIdx_no_boost(kTableFinish);
            }
            ASSERT_TRUE(Step(*page, [&] { return page->onCtrl() >= 0; })) << entry.className;
            page->onTerm();
            for (CTLayoutBasic* layout : page->getLayouts()) {
                EXPECT_FALSE(layout->isLoaded()) << entry.className;
            }
            ++pages;
        }
    }
    EXPECT_EQ(pages, 186u);
    main.onTerm();
    EXPECT_TRUE(shared.m_valueStore.empty());
    EXPECT_EQ(isLoggedIn(), 0);
    EXPECT_FALSE(shared.m_texRelease.hasEntries());
}

}  // namespace
}  // namespace tlayout
