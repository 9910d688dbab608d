/*
 * Steps the terminal's pages and their controller frame by frame, and checks which layouts load,
 * which event ends a page and what is left behind afterwards. One fixture takes single pages by
 * hand through onInit, onWait, onCtrl, onPress and onTerm, while the other gives the controller a
 * small module of its own and lets ctrl() hand the pages over. Both work on the one CLocalShared,
 * whose countdown, texts and texture release list the tests read back. A test that runs the
 * controller calls init(), waits until wait() holds and finishes with onTerm(). Whatever a test
 * installs in GameInfo as touch input or board it takes out again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "APP/Device/Devices.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/IoBoard.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/TranMainImpl.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "APP/Terminal/Pages/StandInPage.h"
#include "engine/Texture/Texture.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"

namespace tlayout {
namespace {

/// The page that each module shows first when the controller starts it afresh, with a card reader that is ready and
/// holds no card, nobody logged in and the terminal online.
constexpr std::pair<TranState, int> kFirstPages[] = {
    {kStateC021, 8},  {kStateC051, 11}, {kStateC051a, 25}, {kStateC051b, 27}, {kStateC061, 33},
    {kStateC071, 39}, {kStateC081, 53}, {kStateC091, 54},  {kStateC121, 71},  {kStateC122, 111},
    {kStateC141, 56}, {kStateC171, 7},  {kStateC181, 7},   {kStateC110, 151}, {kStateC051_10, 30},
};

// The pages under test come from `modules`, a set apart from the one handed to `main`. The test
// calls their steps itself, while the controller merely ticks beside them.
class PageHostTest : public test::LayoutFixture {
protected:
    PageHostTest() { Mode::GameInfo::Initialize(); }

    /// Frames of `page` until `done`.
    bool Step(CPageBase& page, const std::function<bool()>& done) {
        // The condition is asked last in each frame, so `done` sees the page after that frame's
        // ctrl() and update(). Several callers pass a `done` that calls onCtrl(), which therefore
        // runs once per frame.
        return RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return done();
        });
    }

    IModule& Module(int state) const {
        for (const std::unique_ptr<IModule>& module : modules) {
            if (module->getRow().state == state) {
                return *module;
            }
        }
        // The return type is a reference and leaves no null to hand back, so an unknown state ends
        // the test with an exception.
        throw std::out_of_range("no module");
    }

    // Members are built in the order of their declaration. Both `modules` and `main` take
    // `shared`, so it has to stay first.
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
};

TEST_F(PageHostTest, EveryPageLoadsComesInTakesItsButtonsGoesOutAndEnds) {
    main.init();
    ASSERT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    std::size_t pages = 0;
    std::set<std::string> standIns;
    // The controller has come up without a page of its own, so the pages stepped below are run by
    // the test alone.
    ASSERT_EQ(main.getImpl().getPage(), nullptr);
    for (const ModuleRow& row : Modules()) {
        IModule* module = &Module(row.state);
        // A module without an entry in kFirstPages fails the assertion below, so a new module row
        // needs an entry there too.
        const auto first = std::find_if(std::begin(kFirstPages), std::end(kFirstPages),
                                        [&](const auto& entry) { return entry.first == row.state; });
        ASSERT_NE(first, std::end(kFirstPages)) << row.name;
        for (const PageEntry& entry : row.pages) {
            // The cast gives null both for an id that the module lacks and for a page not derived
            // from CPageBase, so one check covers both.
            auto* page = dynamic_cast<CPageBase*>(module->findPage(entry.id));
            ASSERT_NE(page, nullptr) << row.name << " " << entry.id;
            auto* standIn = dynamic_cast<CStandInPage*>(page);
            if (standIn != nullptr) {
                standIns.emplace(entry.className);
            }
            // The boost setting has to match the row's numbering, because the ending event is
            // compared below with the compiled or the table constants accordingly.
            page->setBoost(row.numbering == Numbering::Compiled);
            // Loading takes frames that the countdown counts: each page starts with the whole of it.
            shared.m_layoutTimer.setRemain(kCountdownSteps, true);
            page->onInit();
            ASSERT_TRUE(Step(*page, [&] { return page->onWait(); })) << entry.className;
            // Starts as the value that means "still coming in"; the lambda overwrites it each
            // frame and stops at the first other answer.
            int result = kCtrlAnimating;
            ASSERT_TRUE(Step(*page, [&] { return (result = page->onCtrl()) != kCtrlAnimating; })) << entry.className;
            // One picture per module is kept, taken once its first page has come in. For
            // kStateC051, for example, that is page 11.
            if (entry.id == first->second) {
                Keep(DrawFrame(), "terminal-" + std::string(row.name));
            }
            if (standIn == nullptr) {
                // A page with behaviour of its own is taken through its own ends by its own tests.
                page->onTerm();
                for (CTLayoutBasic* layout : page->getLayouts()) {
                    EXPECT_FALSE(layout->isLoaded()) << entry.className;
                }
                ++pages;
                continue;
            }
            const std::vector<CTLayoutSelectEventInOut*>& events = page->getEventLayouts();
            // The common buttons are left out here because pressing them ends the page; they have
            // their turn after all the others.
            for (std::size_t index = 0; index < events.size(); ++index) {
                if (events[index] == page->getComButton()) {
                    continue;
                }
                // The number of buttons is the number of colons in the state text, so a text with
                // three colons has buttons 1, 2 and 3 pressed.
                std::size_t buttons = 0;
                for (const char character : events[index]->getBtnStatesText()) {
                    buttons += character == ':';
                }
                for (std::size_t button = 1; button <= buttons; ++button) {
                    events[index]->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
                    EXPECT_EQ(page->onPress(), 2) << entry.className << " button " << button;
                    EXPECT_EQ(standIn->getLastPressedButton(), static_cast<int>(button)) << entry.className;
                }
            }
            // Its common buttons end it, back and finish in turn; a page without them is ended as its code would.
            const bool compiled = row.numbering == Numbering::Compiled;
            int expected = compiled ? ToInt(kCompiledFinish) : ToInt(kTableFinish);
            CTLayoutSelectEventInOut* buttons = page->getComButton();
            // A page may have a common button layout that is not among its event layouts. Such a
            // page counts as having none and is ended through its event setter.
            if (buttons != nullptr && std::find(events.begin(), events.end(), buttons) != events.end()) {
                const bool back = pages % 2 == 0;
                buttons->callFunc("selectBtn",
                                  ostrel::Value(static_cast<ostrel::si32>(back ? BtnIDPrev : BtnIDFinish)));
                EXPECT_EQ(page->onPress(), 2) << entry.className;
                if (back) {
                    expected = compiled ? ToInt(kCompiledBack) : ToInt(kTableBack);
                }
            } else if (compiled) {
                page->setTransEventIdx(kCompiledFinish);
            } else {
                // Table-numbered pages were set up with boost off and take their event through the
                // setter for that case.
                page->setTransEventIdx_no_boost(kTableFinish);
            }
            // The start value of -1 lies outside the events: negative answers of onCtrl() keep the
            // loop going, and the first one from 0 up is the event that ended the page.
            int ended = -1;
            ASSERT_TRUE(Step(*page, [&] { return (ended = page->onCtrl()) >= 0; })) << entry.className;
            EXPECT_EQ(ended, expected) << entry.className;
            page->onTerm();
            for (CTLayoutBasic* layout : page->getLayouts()) {
                EXPECT_FALSE(layout->isLoaded()) << entry.className;
            }
            ++pages;
        }
    }
    // The total is fixed on purpose of the check: a page added to or dropped from the module table
    // changes it, and a loop that skipped rows would show here.
    EXPECT_EQ(pages, 186u);
    // Every other class of the table is made by its family's list of page makers; a row lost from a list would leave
    // its page a stand-in without behaviour.
    EXPECT_EQ(standIns, (std::set<std::string>{"CC121_4_2_2", "CC121_5_4_2", "CC121_5_4_3"}));
    // Ending the controller has to empty what the pages left in the shared state: stored values,
    // the login and the banks waiting for release.
    main.onTerm();
    EXPECT_TRUE(shared.m_valueStore.empty());
    EXPECT_EQ(isLoggedIn(), 0);
    EXPECT_FALSE(shared.m_texRelease.hasEntries());
}

TEST_F(PageHostTest, TheCompetitionsAreaIsNamedByItsPlaceText) {
    // This has to come before Create(), since the empty text is the answer expected while no
    // manager exists.
    EXPECT_EQ(getGhostCompetitionAreaText(), "") << "without a competition manager";
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    k529::protobuf::RegisterSystemInfoResponse registration;
    // The area travels from the registration response through the manager to both getters: 3 comes
    // back as the id and as the text "K1 Line".
    registration.mutable_competition_schedule()->set_area(3);
    GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(registration);
    EXPECT_EQ(getGhostCompetitionAreaId(), 3);
    EXPECT_EQ(getGhostCompetitionAreaText(), "K1 Line");
    // The manager is reached through a global instance, so it is destroyed here and does not
    // outlive the test.
    GhostCompetitionTargetMgr::Destroy();
}

TEST_F(PageHostTest, TheTeamCloseDayNoticeShowsTheDayAndGoesBackToTheMenuOrFinishes) {
    Mode::PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
    place.kind = Mode::CabinetKind::Terminal;
    // The same number is passed to makeDateText below, so the expected text follows that
    // function's format and is not spelled out here.
    place.calendar.teamSuspension = 1893456000;
    ASSERT_TRUE(Mode::GameInfo::GetInstance().SetPlaceInfo(place));
    main.init();
    ASSERT_TRUE(RunFramesUntil([&] { return main.wait(); }));
    const ModuleRow* notices = nullptr;
    for (const ModuleRow& row : Modules()) {
        notices = row.name == "C122" ? &row : notices;
    }
    ASSERT_NE(notices, nullptr);
    // Page 32 is looked up in the module named C122 although its class is CC051_11; the checks
    // below pin that pairing.
    auto* page = dynamic_cast<CPageBase*>(Module(notices->state).findPage(32));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getClassName(), "CC051_11");
    ASSERT_EQ(dynamic_cast<CStandInPage*>(page), nullptr);
    // `common` picks the second event layout instead of the first, `button` is the number selected
    // on it and `event` is what onCtrl() must finally return.
    struct Case {
        const char* what;
        bool common;
        int button;
        int event;
    };
    const Case cases[] = {{"OK", false, 1, 12}, {"finish", true, BtnIDFinish, 27}};
    for (const Case& c : cases) {
        page->setBoost(false);
        shared.m_layoutTimer.setRemain(kCountdownSteps, true);
        // Both cases run on the same page object and shared texts. Without the clearing, the
        // second could pass on the strings of the first.
        shared.m_pageTexts.clear();
        page->onInit();
        ASSERT_TRUE(Step(*page, [&] { return page->onWait(); })) << c.what;
        const std::string day = makeDateText(1893456000);
        // A missing key read with operator[] yields an empty string, so an empty expected day
        // would let the two comparisons below pass without any text set.
        EXPECT_FALSE(day.empty());
        EXPECT_EQ(shared.m_pageTexts["text_team_close_day00"], day) << c.what;
        EXPECT_EQ(shared.m_pageTexts["text_team_close_day01"], day) << c.what;
        int result = kCtrlAnimating;
        ASSERT_TRUE(Step(*page, [&] { return (result = page->onCtrl()) != kCtrlAnimating; })) << c.what;
        const std::vector<CTLayoutSelectEventInOut*>& events = page->getEventLayouts();
        ASSERT_EQ(events.size(), 2u);
        CTLayoutSelectEventInOut* layout = events[c.common ? 1 : 0];
        layout->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(c.button)));
        EXPECT_EQ(page->onPress(), 2) << c.what;
        int ended = -1;
        ASSERT_TRUE(Step(*page, [&] { return (ended = page->onCtrl()) >= 0; })) << c.what;
        EXPECT_EQ(ended, c.event) << c.what;
        page->onTerm();
    }
    main.onTerm();
}

/// The top menu's module with rows that hand pages over as each flags value does: its menu (19) opens its popup (22)
/// keeping itself (28: flags 15) or giving itself to be released (25: flags 13), and goes to the car list (20)
/// without loading (38: 0x40); finish from the menu ends the UI.
class HandOverModule final : public CStateControl<CompiledEvent> {
public:
    // Takes the row and the pages of kStateC051 and replaces just the transitions, so that real
    // pages are handed over by the short table below.
    explicit HandOverModule(CLocalShared& shared)
        : CStateControl(*FindModule(kStateC051), MakeModulePages(*FindModule(kStateC051), shared), kRows) {}

    static constexpr int kMenu = 19;
    static constexpr int kCars = 20;
    static constexpr int kPopup = 22;
    static constexpr int kNotice = 14;

private:
    // The event chosen here must have a row from kStartingState: 44 leads to kMenu, which makes
    // the menu the first page.
    void selectStartEvent() override { m_usStartEvent = 44; }

    // Each row reads as state, event, next state and, in the first, an action. Ending the menu
    // with 28 opens the popup, for example, and kCompiledBack there returns to the menu. Pages and
    // events used by the tests need a row here.
    static constexpr TransRow<CompiledEvent> kRows[] = {
        {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
        {kStartingState, Compiled(44), kMenu},
        {kMenu, Compiled(28), kPopup},
        {kMenu, Compiled(25), kPopup},
        {kMenu, Compiled(38), kCars},
        {kMenu, Compiled(29), kNotice},
        {kNotice, kCompiledBack, kMenu},
        {kMenu, kCompiledFinish, kStateEnd},
        {kPopup, kCompiledBack, kMenu},
        {kCars, kCompiledFinish, kMenu},
    };
};

/// Keeps the background loader busy until it is let go, so that no movie can finish its set-up meanwhile.
class LoaderHold final : public LoadRequestExecute {
public:
    // The loader may still be inside execute() and using the mutex of this object, so the
    // destructor waits until the loader is idle before the members go. Releasing comes first, as
    // the loader could otherwise never become idle.
    ~LoaderHold() override {
        release();
        while (!LoadRequest::GetInstance()->IsIdle()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int execute() override {
        std::unique_lock lock(m_mutex);
        // The flag is tested under the lock before sleeping, so a release() that comes before the
        // loader gets here is not lost, and a spurious wake-up does not end the hold.
        m_released.wait(lock, [this] { return m_bReleased; });
        return 0;
    }
    void release() {
        {
            // The inner block drops the lock before the notification, so the woken thread need not
            // wait for it again.
            const std::lock_guard lock(m_mutex);
            m_bReleased = true;
        }
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bReleased = false;
};

class PageHandOverTest : public test::LayoutFixture {
protected:
    PageHandOverTest() {
        Mode::GameInfo::Initialize();
        ModuleSet modules;
        modules.push_back(std::make_unique<HandOverModule>(shared));
        main = std::make_unique<CTranMain>(shared, std::move(modules));
    }

    // The module is found under kStateC051 because HandOverModule carries that row. The cast is
    // dereferenced at once, so `id` must be a page of that module.
    CPageBase& Page(int id) { return *dynamic_cast<CPageBase*>(main->getImpl().findModule(kStateC051)->findPage(id)); }

    /// Frames until the page `id` runs: shown, come in, and taking touches.
    void RunUntilShown(int id) {
        CPageBase& page = Page(id);
        // Being the controller's current page is not enough, as it may still be loading or coming
        // in; the page step and the enabled touches have to hold as well.
        ASSERT_TRUE(RunFramesUntil([&] {
            main->ctrl();
            return main->getImpl().getPage() == &page && main->getImpl().getPageStep() == 2 && page.isMCEventEnable();
        })) << id;
    }

    // This only sets the event; the hand-over happens in later calls of main->ctrl(), so a wait
    // has to follow.
    void End(int id, CompiledEvent event) { Page(id).setTransEventIdx(event); }

    CLocalShared& shared = CLocalShared::Get();
    std::unique_ptr<CTranMain> main;
};

TEST_F(PageHandOverTest, EachFlagsValueHandsTheLayoutsOnAsItSays) {
    using Sys::Device::TouchInput;
    const auto touch = std::make_shared<TouchInput>(TouchInput::kFromTop, TouchInput::kNoMouse);
    Mode::GameInfo::GetInstance().SetTouchInput(touch);
    // The loader has to exist before LoaderHold can queue itself further down.
    ASSERT_TRUE(LoadRequest::Initialize());
    main->init();
    ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    using M = HandOverModule;
    RunUntilShown(M::kMenu);
    CPageBase& menu = Page(M::kMenu);
    // 15: the menu stays loaded under the popup, and is taken back without loading.
    End(M::kMenu, Compiled(28));
    RunUntilShown(M::kPopup);
    EXPECT_TRUE(menu.getLayouts().front()->isLoaded());
    // Every layout of the menu still has its entry under the menu's layer mark, so the menu is
    // kept as a whole and not just its first layout.
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(menu.getLayerMark()), menu.getLayouts().size());
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(kCommonLayoutMark), 2u) << "the touch ripple is still drawn";
    CPowan& ripple = main->getImpl().getTouchEffect();
    // The ripple is moved to a known place first, so that a position equal to the touch can only
    // come from the following ctrl().
    ripple.placeAt(-200, -200);
    ripple.setInt("object_event", kTouchEvent);
    main->ctrl();
    EXPECT_EQ(ripple.getInt("posx"), touch->GetX()) << "and follows a touch over the popup";
    // The bank tells the two kinds of hand-over apart: a kept menu returns with the same one, and
    // a released menu leaves it in the release list.
    const int menuBank2 = menu.getLayouts().front()->getBank();
    End(M::kPopup, kCompiledBack);
    // The loop stops in the very frame in which the menu is current again. Waiting until it is
    // shown would hide a reload, since a reloaded menu has finished its wait by then too.
    ASSERT_TRUE(RunFramesUntil([&] {
        main->ctrl();
        return main->getImpl().getPage() == &menu;
    }));
    EXPECT_TRUE(menu.isWaitFinished()) << "the menu loaded nothing";
    EXPECT_EQ(menu.getLayouts().front()->getBank(), menuBank2);
    EXPECT_FALSE(shared.m_tranData.isLiving());
    RunUntilShown(M::kMenu);

    // 13: the popup's end releases the menu, which loads again. The loader is held meanwhile: a menu whose files were
    // read at once could otherwise be set up in the very frame in which it comes back.
    End(M::kMenu, Compiled(25));
    RunUntilShown(M::kPopup);
    {
        // The hold lives just for this block. Its destructor lets the loader go before
        // RunUntilShown() below, where the menu has to finish loading.
        LoaderHold hold;
        ASSERT_TRUE(LoadRequest::GetInstance()->Request(&hold));
        End(M::kPopup, kCompiledBack);
        ASSERT_TRUE(RunFramesUntil([&] {
            main->ctrl();
            return main->getImpl().getPage() == &menu;
        }));
        EXPECT_FALSE(menu.isWaitFinished()) << "the menu loads anew";
        EXPECT_TRUE(shared.m_texRelease.contains(menuBank2)) << "its bank waits to be released";
    }
    RunUntilShown(M::kMenu);

    // 0x40: the car list starts as if it had loaded.
    End(M::kMenu, Compiled(38));
    ASSERT_TRUE(RunFramesUntil([&] {
        main->ctrl();
        return main->getImpl().getPage() == &Page(M::kCars) && Page(M::kCars).isWaitFinished();
    }));
    // The wait counts as finished while the first layout is not loaded; the two together show that
    // loading was skipped and not merely quick.
    EXPECT_FALSE(Page(M::kCars).getLayouts().front()->isLoaded());
    main->onTerm();
    Mode::GameInfo::GetInstance().SetTouchInput(nullptr);
}

TEST_F(PageHandOverTest, ANoticeOverThePageStopsItsCountdownUntilThePageIsBack) {
    main->init();
    ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    RunUntilShown(HandOverModule::kMenu);
    CLayoutTimer& countdown = shared.m_layoutTimer;
    EXPECT_FALSE(countdown.isPause());
    End(HandOverModule::kMenu, Compiled(29));
    RunUntilShown(HandOverModule::kNotice);
    EXPECT_TRUE(countdown.isPause());
    // The value is read after the pause is confirmed, so the 200 frames that follow must leave it
    // exactly as it is.
    const int remain = countdown.getRemain();
    for (int frame = 0; frame < 200; ++frame) {
        main->ctrl();
    }
    EXPECT_EQ(countdown.getRemain(), remain);
    End(HandOverModule::kNotice, kCompiledBack);
    RunUntilShown(HandOverModule::kMenu);
    EXPECT_FALSE(countdown.isPause());
    main->onTerm();
}

TEST_F(PageHandOverTest, ATouchThatNoButtonTakesMovesTheRippleAndOneOnAButtonGoesToThePage) {
    using Sys::Device::TouchInput;
    const auto touch = std::make_shared<TouchInput>(TouchInput::kFromTop, TouchInput::kNoMouse);
    Mode::GameInfo::GetInstance().SetTouchInput(touch);
    main->init();
    ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    RunUntilShown(HandOverModule::kMenu);
    CPageBase& menu = Page(HandOverModule::kMenu);
    CPowan& ripple = main->getImpl().getTouchEffect();
    ripple.placeAt(-200, -200);

    // No button is selected in this first half, so the touch falls to the ripple and the menu must
    // end up without an event.
    ripple.setInt("object_event", kTouchEvent);
    main->ctrl();
    EXPECT_EQ(ripple.getInt("object_event"), 0) << "a touch is taken once";
    EXPECT_EQ(ripple.getInt("posx"), touch->GetX());
    EXPECT_EQ(ripple.getInt("posy"), touch->GetY());
    EXPECT_FALSE(menu.isSetItTransEventIdx());

    ripple.placeAt(-200, -200);
    CTLayoutSelectEventInOut* selector = menu.getEventLayouts().front();
    // The button is selected before the touch is raised, so the one ctrl() below finds both and
    // has to prefer the button: 3 becomes event 45 and the ripple stays at -200.
    selector->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(3)));
    ripple.setInt("object_event", kTouchEvent);
    main->ctrl();
    EXPECT_EQ(ripple.getInt("posx"), -200) << "a touch on a button leaves the ripple";
    EXPECT_EQ(menu.getTransEventIdx(), 45) << "the top menu's new car";
    main->onTerm();
    Mode::GameInfo::GetInstance().SetTouchInput(nullptr);
}

/// A board whose test switch the test sets.
struct TestSwitchBoard final : Mode::IoBoard {
    bool TakeCoin() override { return false; }
    bool TakeServicePress() override { return false; }
    void SetCoinLock(bool /*locked*/) override {}
    bool IsTestSwitchOn() const override { return testSwitch; }
    boost::system::error_code GetError() const override { return {}; }
    // Set from outside through a reference that the test keeps after it has given the board to
    // GameInfo.
    bool testSwitch = false;
};

TEST_F(PageHandOverTest, ARequestedTestModeEndsTheUiOnceThePageHasLoaded) {
    auto board = std::make_unique<TestSwitchBoard>();
    // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the board
    // where it is, so the reference goes on naming it.
    TestSwitchBoard& testSwitch = *board;
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    game.SetIoBoard(std::move(board));
    ASSERT_TRUE(LoadRequest::Initialize());
    main->init();
    ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    // Keeps the menu in its loading state for as long as the test needs. If an assertion leaves
    // the test early, the destructor still frees the loader.
    LoaderHold hold;
    ASSERT_TRUE(LoadRequest::GetInstance()->Request(&hold));
    EXPECT_EQ(main->ctrl(), 0);  // the menu starts loading
    CPageBase& menu = Page(HandOverModule::kMenu);
    ASSERT_TRUE(menu.isLoading());
    testSwitch.testSwitch = true;
    // The switch takes effect through Update(), which turns it into the request checked on the
    // next line.
    game.Update();
    ASSERT_TRUE(game.IsTestModeRequested());
    // Set so that the check after onTerm() means something: the login must have been taken back
    // from 1 to 0.
    shared.m_niLoggedIn = 1;
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(main->ctrl(), 0) << "not while the page loads";
    }
    ASSERT_TRUE(menu.isLoading());
    hold.release();
    int ended = 0;
    ASSERT_TRUE(RunFramesUntil([&] {
        // Read before ctrl(), which may itself finish the loading. The frame that returns 1 must
        // therefore have begun with the page already loaded.
        const bool wasLoading = menu.isLoading();
        ended = main->ctrl();
        EXPECT_FALSE(ended == 1 && wasLoading) << "not while the page loads";
        return ended == 1;
    }));
    main->onTerm();
    EXPECT_EQ(isLoggedIn(), 0);
    game.SetIoBoard(nullptr);
}

/// The same with the terminal's card readers, driven by their devices at the cabinet's pace.
class TestModeWithReadersTest : public PageHandOverTest {
protected:
    TestModeWithReadersTest() {
        // The scripts and the cabinet settings are in place before the devices are created, and
        // the constructor then waits until both readers are ready for a command.
        hardware.WriteDeviceScripts(".");
        Mode::GameInfo& game = Mode::GameInfo::GetInstance();
        Mode::CabinetSetting cabinet;
        cabinet.mIcCardRw = true;
        game.SetCabinetSetting(cabinet);
        game.SetMgCardSetting(true);
        Sys::Device::IcCard::Create(false);
        Sys::Device::MgCard::Create();
        EXPECT_TRUE(Sys::Device::MgCard::Initialize());
        EXPECT_TRUE(RunUntil([] {
            return !Sys::Device::IcCard::IsBusy(Sys::Device::IcCard::kPlayer) && Sys::Device::MgCard::IsReady();
        }));
    }
    // The destructor body runs before the members are destroyed, so the devices are shut down
    // while `hardware` still exists.
    ~TestModeWithReadersTest() override { Sys::Device::FinalizeDevices(); }

    // The devices work in real time, so each try sleeps 15 ms and then updates the devices and the
    // update manager before it asks the condition.
    static bool RunUntil(const std::function<bool()>& condition) {
        return test::WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            Sys::Device::UpdateDevices();
            Sys::Utility::UpdateManager::Update();
            return condition();
        });
    }

    rig::CabinetHardware hardware{rig::CabinetHardware::Role::Terminal};
};

TEST_F(TestModeWithReadersTest, LeavingForTheTestModeStopsTheCardWaitsOfBothReaders) {
    auto board = std::make_unique<TestSwitchBoard>();
    TestSwitchBoard& testSwitch = *board;
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    game.SetIoBoard(std::move(board));
    main->init();
    ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    int started = 0;
    // Both card waits are started directly, without a page that would ask for a card.
    ASSERT_EQ(shared.m_icCard.waitTouch(started), kIcOk);
    ASSERT_EQ(CMCard::waitRead(), kMgYes);
    // Both readers must be seen waiting first; otherwise the check after the end could pass
    // without anything having been stopped.
    ASSERT_TRUE(
        RunUntil([&] { return hardware.Reader()->IsWaitingForCard() && hardware.Magnetic()->IsWaitingForCard(); }));

    testSwitch.testSwitch = true;
    game.Update();
    // The controller runs inside RunUntil() here, so the devices are updated between its frames
    // and can answer it.
    ASSERT_TRUE(RunUntil([&] { return main->ctrl() == 1; }));
    EXPECT_TRUE(RunUntil([&] {
        // Each reader is checked on the program's side as well, as a reader that no longer waits
        // could still be held busy there.
        return !hardware.Reader()->IsWaitingForCard() && !shared.m_icCard.isReaderBusy() && CMCard::isBusy() == kMgNo;
    })) << "neither reader waits for a card any more";
    main->onTerm();
    game.SetIoBoard(nullptr);
}

TEST_F(PageHandOverTest, AfterTwoHundredPageChangesOnlyTheCommonDrawsAreLeftAndThePageBanksAreFree) {
    main->init();
    ASSERT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    using M = HandOverModule;
    RunUntilShown(M::kMenu);
    for (int round = 0; round < 100; ++round) {
        // Even rounds keep the menu under the popup and odd rounds release it. With two changes in
        // each of the 100 rounds, a draw or bank left behind by either way would add up.
        End(M::kMenu, round % 2 == 0 ? Compiled(28) : Compiled(25));
        RunUntilShown(M::kPopup);
        End(M::kPopup, kCompiledBack);
        RunUntilShown(M::kMenu);
    }
    End(M::kMenu, kCompiledFinish);
    int ended = 0;
    ASSERT_TRUE(RunFramesUntil([&] { return (ended = main->ctrl()) == 1; }));
    // The total equals the count under the common mark, so no draw of any page remains.
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 2u);
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(kCommonLayoutMark), 2u);
    // The ended UI still ages its banks: the last page's goes a few frames later, before the end of the mode.
    ASSERT_TRUE(RunFramesUntil([&] {
        // The controller is run on after it has returned 1, because the release list empties over
        // further frames.
        main->ctrl();
        return !shared.m_texRelease.hasEntries();
    }));
    for (int bank = kFirstPageBank; bank <= kLastPageBank; ++bank) {
        EXPECT_EQ(qoTextureGetCount(bank), 0) << bank;
    }
    EXPECT_GT(qoTextureGetCount(kCommonLayoutBank), 0) << "the common layouts stay until the mode ends";
    main->onTerm();
    // The range now begins at the common bank, which onTerm() has to free along with the rest.
    for (int bank = kCommonLayoutBank; bank <= kLastPageBank; ++bank) {
        EXPECT_EQ(qoTextureGetCount(bank), 0) << bank;
    }
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 0u);
}

}  // namespace
}  // namespace tlayout
