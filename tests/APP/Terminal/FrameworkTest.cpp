/*
 * Checks the parts that the terminal's pages are built on: the countdown and the headers that hand
 * it on, the values and texts shared between pages, the tables that lead from page to page, the
 * request holders and the widget rows. Much of this state lives in CLocalShared and the layer
 * manager, which are single objects for the whole process, so tests that fill them also empty
 * them. Request tests follow one path: begin a call, fill its answer or fail its controller, run
 * its closure, then read the holder. Page tests build real pages from table rows and check that
 * nothing is left once these are gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Terminal/Framework/LayoutTimer.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/StateControl.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Login/CarSelectPages.h"
#include "APP/Terminal/Login/CommunicationPage.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Pages/StandInPage.h"
#include "APP/Terminal/Teams/TeamPages.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace tlayout {
namespace {

// A step is due on the tick after sixty counted frames, so it takes 61 ticks, and 180 steps take
// 180 * 61 = 10980. A timer that has run out reports no further step and stays at 0 instead of
// going below it.
TEST(LayoutTimerTest, StepsEverySixtyFirstFrameAndRunsOutAfter10980) {
    CLayoutTimer timer;
    timer.init(kCountdownPeriod, kCountdownSteps);
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_FALSE(timer.tick());
    }
    EXPECT_TRUE(timer.tick());
    EXPECT_EQ(timer.getRemain(), 179);
    // The first step has already used 61 ticks, so the count goes on from there.
    int frames = 61;
    while (!timer.isTimeUp()) {
        timer.tick();
        ++frames;
    }
    EXPECT_EQ(frames, 10980);
    EXPECT_FALSE(timer.tick());
    EXPECT_EQ(timer.getRemain(), 0);

    // A pause counts no frames; a step under way keeps its frames through setRemain without clearing.
    timer.init(kCountdownPeriod, 10);
    for (int frame = 0; frame < 30; ++frame) {
        timer.tick();
    }
    timer.setPause(1);
    EXPECT_FALSE(timer.tick());
    EXPECT_EQ(timer.getFrameCount(), 30);
    timer.setPause(0);
    // The 30 frames counted before the pause stay. Thirty more make sixty without a step, and the
    // next tick brings 5 down to 4. With clearing, the step would come thirty ticks later.
    timer.setRemain(5, false);
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FALSE(timer.tick());
    }
    EXPECT_TRUE(timer.tick());
    EXPECT_EQ(timer.getRemain(), 4);
}

// The store carries the countdown from one header to the next as 60 for each remaining step: 10800
// is 180 steps. Coming in takes the value out of the store and starts the timer, and stopping puts
// it back and pauses the timer, so the count is held in one place at a time.
TEST(HeaderTest, TheCountdownIsCarriedFromHeaderToHeaderAndNoticesPauseIt) {
    CPageValueStore store;
    CLayoutTimer timer;
    store.setInt(kKeyHeaderCount, 10800);
    timer.init(kCountdownPeriod, kCountdownSteps);
    timer.setPause(1);
    CHeader first(store, timer, 1, 1);
    first.startIn();
    EXPECT_FALSE(store.exists(kKeyHeaderCount));
    EXPECT_FALSE(timer.isPause());
    EXPECT_EQ(timer.getRemain(), 180);
    // 61 ticks for each of 85 steps bring 180 down to 95. The carried value is then 95 * 60 =
    // 5700, counted with 60 although a step takes 61 ticks.
    for (int frame = 0; frame < 61 * 85; ++frame) {
        timer.tick();
    }
    first.stopCountDown();
    EXPECT_EQ(store.getInt(kKeyHeaderCount), 95 * 60);
    EXPECT_TRUE(timer.isPause());
    // The header has paused the timer, so ticks between two pages cost the player nothing.
    timer.tick();
    EXPECT_EQ(timer.getRemain(), 95);

    CHeader second(store, timer, 2, 1);
    second.startIn();
    EXPECT_EQ(timer.getRemain(), 95);
    EXPECT_FALSE(store.exists(kKeyHeaderCount));
    EXPECT_FALSE(timer.isPause());

    CNoticePH notice("C051_03_WINDOW00");
    // A notice stops the countdown through the header it was given, so the header must be set
    // before startIn.
    notice.setHeader(&second);
    const std::string log = test::CaptureLog([&] { notice.startIn(); });
    EXPECT_TRUE(timer.isPause());
    EXPECT_TRUE(second.isStopped());
    EXPECT_NE(log.find("CNoticePH\u3000in開始\n"), std::string::npos) << log;
    EXPECT_NE(log.find("CNoticePH\u3000TimerStop開始\n"), std::string::npos) << log;
    // Without a header the notice still comes in: it logs that there is none and leaves out the
    // stop, instead of using a null pointer.
    CNoticePH headless("C051_03_WINDOW00");
    const std::string headlessLog = test::CaptureLog([&] { headless.startIn(); });
    EXPECT_NE(headlessLog.find("CNoticePH\u3000ヘッダが存在しない\u2026(0)\n"), std::string::npos) << headlessLog;
    EXPECT_EQ(headlessLog.find("TimerStop"), std::string::npos) << headlessLog;
    // A header that comes in while nothing is carried resumes the timer's own count.
    second.startCountDown();
    CHeader third(store, timer, 3, 1);
    third.startIn();
    EXPECT_EQ(timer.getRemain(), 95);
}

// Keys of this test alone: a number and a text may stand under one key text, each in its own map.
constexpr NumberKey kAbsentNumber{"absent"};
constexpr TextKey kAbsentText{"absent"};
constexpr NumberKey kBothNumber{"both"};
constexpr TextKey kBothText{"both"};
constexpr NumberKey kFlag{"flag"};

// A get and a take treat an absent key differently. A get answers 0 or an empty text and creates
// the key, so exists is true afterwards. A take answers the same but leaves no key. Code that asks
// exists to learn whether something was handed over must therefore not get the value first.
TEST(PageValueStoreTest, GetsMakeKeysTakesRemoveThemAndTheTwoMapsAreApart) {
    CPageValueStore store;
    EXPECT_EQ(store.getInt(kKeyReturnPage), 0);
    EXPECT_TRUE(store.exists(kKeyReturnPage));
    EXPECT_EQ(store.getStr(kKeyTeamName), "");
    EXPECT_TRUE(store.exists(kKeyTeamName));
    const std::string log = test::CaptureLog([&] {
        EXPECT_EQ(store.takeInt(kAbsentNumber), 0);
        EXPECT_EQ(store.takeStr(kAbsentText), "");
        EXPECT_EQ(store.takeInt(kAbsentNumber), 0);
    });
    // Three takes of absent keys give one line in all. The number key and the text key have the
    // same key text, and the text's take adds no line of its own.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "an absent key is logged once: " << log;
    EXPECT_FALSE(store.exists(kAbsentNumber));
    // Taking the number must leave the text under the same key text alone, which shows that the
    // key's type chooses the map.
    store.setInt(kBothNumber, 7);
    store.setStr(kBothText, "seven");
    EXPECT_EQ(store.takeInt(kBothNumber), 7);
    EXPECT_TRUE(store.exists(kBothText));
    EXPECT_EQ(store.takeStr(kBothText), "seven");
    EXPECT_FALSE(store.exists(kBothText));
    // Setting a key twice replaces its value and does not stack, so one take is enough to remove
    // it.
    store.setInt(kFlag, 1);
    store.setInt(kFlag, 1);
    store.takeInt(kFlag);
    EXPECT_FALSE(store.exists(kFlag));
    store.clear();
    EXPECT_TRUE(store.empty());
}

// Layouts hold either a key or a text that is drawn as it stands, and the form of the string
// decides which. The plain word "text" is lower case but has no underscore, and is no key.
TEST(PageTextTest, TheTerminalKeysAreLowerCaseIdentifiersAndListRows) {
    for (const char* key : {"text_back", "but_text00", "text_name03", "text_put_cha00", "_sc_text_rank03"}) {
        EXPECT_TRUE(isPageTextKey(key)) << key;
    }
    for (const char* text : {"BACK", "C051_02_SELECTOR00", "This screen is still to come.", "", "text"}) {
        EXPECT_FALSE(isPageTextKey(text)) << text;
    }
    CLocalShared::Get().m_pageTexts["text_back"] = "Back";
    // An entry under the empty string must never be shown: an empty text is answered as empty
    // without regard to the map.
    CLocalShared::Get().m_pageTexts[""] = "never";
    EXPECT_STREQ(resolvePageText("text_back"), "Back");
    EXPECT_STREQ(resolvePageText(""), "");
    // A key without an entry is answered as itself, so a missing text shows up on the screen as
    // its key.
    EXPECT_STREQ(resolvePageText("text_end"), "text_end");
    // The map is shared by the whole process, and entries left here would change what later tests
    // resolve.
    CLocalShared::Get().m_pageTexts.clear();
}

// One key is given three texts in turn. The encoding is judged from the text that is there at each
// call, so an earlier result must not be kept for a key. Plain ASCII has the same bytes in both
// encodings and passes through unchanged.
TEST(PageTextTest, ATextInShiftJisIsDrawnInUtf8AndUtf8StaysAsItIs) {
    CPageTextMap& texts = CLocalShared::Get().m_pageTexts;
    texts["text_team00"] = "\x83\x65\x81\x5B\x83\x80";
    EXPECT_STREQ(resolvePageText("text_team00"), "テーム");
    texts["text_team00"] = "チーム";
    EXPECT_STREQ(resolvePageText("text_team00"), "チーム");
    texts["text_team00"] = "TEAM";
    EXPECT_STREQ(resolvePageText("text_team00"), "TEAM");
    texts.clear();
}

// The same event number means different things in the compiled and in the table numbering. Event 2
// is an error only in the table and event 55 only in the compiled numbering. A pair of zeros means
// that the event hands over neither flags nor a request, as 63 does in both.
TEST(HandOverTest, EachNumberingHasItsOwnFlagsAndRequests) {
    struct Case {
        int event;
        HandOver compiled;
        HandOver table;
    };
    const Case cases[] = {
        {0, {15, 53}, {0, 0}},
        {2, {0, 53}, {0x30, kErrorRequest}},
        {3, {13, 54}, {15, 0}},
        {20, {12, 51}, {0, 0}},
        {27, {5, 0}, {0x10, 0}},
        {31, {0x46, 0}, {0x10, 0}},
        {38, {0x40, 0}, {0, 0}},
        {44, {0, 0}, {2, 125}},
        {55, {0x30, kErrorRequest}, {15, 110}},
        {57, {0, 0}, {15, 1102}},
        {62, {0, 0}, {15, 51}},
        {63, {0, 0}, {0, 0}},
    };
    for (const Case& entry : cases) {
        // The plain number is wrapped in its numbering's own type, and that type selects the
        // rules. Mixing the two up would give a valid but wrong answer.
        const HandOver compiled = HandOverOf(Compiled(entry.event));
        const HandOver table = HandOverOf(Table(entry.event));
        EXPECT_EQ(compiled.flags, entry.compiled.flags) << entry.event;
        EXPECT_EQ(compiled.request, entry.compiled.request) << entry.event;
        EXPECT_EQ(table.flags, entry.table.flags) << entry.event;
        EXPECT_EQ(table.request, entry.table.request) << entry.event;
    }
}

// Three banks, 97 to 99, are used in turn, so a new page loads into another bank than the page
// before it. An old bank is released some frames later through the queue, which counts an age for
// each entry.
TEST(TexBanksTest, PageBanksTurnOverSkippingTheHandedOverBankAndAreReleasedThreeFramesLate) {
    CTempTexBkID banks;
    // Empty hand-over data names no bank, so none is skipped here and the fourth request is back
    // at 97.
    CTranData none;
    EXPECT_EQ(banks.getNextTempTexBkID(none), 97);
    EXPECT_EQ(banks.getNextTempTexBkID(none), 98);
    EXPECT_EQ(banks.getNextTempTexBkID(none), 99);
    EXPECT_EQ(banks.getNextTempTexBkID(none), 97);

    CTexRelease queue;
    queue.add(97);
    queue.tick();
    // Adding a bank that is already waiting must not restart its age. After two ticks it is still
    // held and after the third it goes. With a fresh age at this point, the last release would
    // still keep it.
    queue.add(97);  // keeps its age
    queue.tick();
    queue.release();
    EXPECT_TRUE(queue.contains(97));
    queue.tick();
    queue.release();
    EXPECT_FALSE(queue.hasEntries());
}

/// A page that the runner can answer, and nothing more.
class FakePage final : public IPage {
public:
    int onInit() override { return 1; }
    bool onWait() override { return true; }
    int onCtrl() override { return kCtrlNothing; }
    int onPress() override { return 0; }
    int onRelease() override { return 0; }
    int onTerm() override { return 1; }
    void update() override {}
    bool isLoading() override { return false; }
    int draw() override { return 1; }
    int getTransEventIdx() const override { return EventIdxInit; }
    void setBoost(bool boost) override { boosted = boost; }
    // Starts as true so that a false seen later proves that the runner called setBoost.
    bool boosted = true;
};

// Picks the event that a row with the select-start-event flag asks for. Event 12 fits the row from
// state 1 to page 30, so a fresh start ends on that page.
class StartChoice final : public CStateControl<TableEvent> {
public:
    using CStateControl::CStateControl;

private:
    void selectStartEvent() override { m_usStartEvent = 12; }
};

// A row reads: from this state, on this event, go to that one, with flags. Start follows row 0 to
// state 1, asks the module for the start event and reaches page 30. Event 13 leads to page 31.
// Negative targets leave the module: start or run then answers no page and reports the module to
// go to.
TEST(StateControlTest, TableRowsMoveFromPageToPageAndTheResetFlagMakesTheNextEntryFresh) {
    static constexpr TransRow<TableEvent> kRows[] = {
        {0, Table(0), 1, TERMINAL_TRANS_SELECT_START_EVENT}, {1, Table(12), 30},   {30, Table(13), 31},
        {31, Table(12), -97, TERMINAL_TRANS_AFTERINIT},      {30, Table(27), -99},
    };
    PageSet pages;
    pages.emplace_back(30, std::make_unique<FakePage>());
    pages.emplace_back(31, std::make_unique<FakePage>());
    // The raw pointers are taken before the pages are moved into the module. Moving a unique_ptr
    // leaves the page itself where it is, so they stay valid for the comparisons.
    IPage* first = pages[0].second.get();
    IPage* second = pages[1].second.get();
    StartChoice module(*FindModule(kStateC051_10), std::move(pages), kRows);

    int reported = kStateNoChange;
    EXPECT_EQ(module.start(reported), first);
    EXPECT_FALSE(static_cast<FakePage*>(first)->boosted);
    EXPECT_EQ(module.run(40, reported), first) << "an event without a row shows the page again";
    EXPECT_EQ(module.run(13, reported), second);
    // The target -97 leaves for C051, and the after-init flag on its row sets the state back to
    // fresh. Without that reset the next start would not begin at the first row again.
    EXPECT_EQ(module.run(12, reported), nullptr);
    EXPECT_EQ(reported, kStateC051);
    EXPECT_EQ(module.getState(), kFreshState);
    reported = kStateNoChange;
    EXPECT_EQ(module.start(reported), first);

    // Left without its reset, it keeps the state, and with no rule to resume from it ends the visit.
    EXPECT_EQ(module.run(27, reported), nullptr);
    EXPECT_EQ(reported, kStateC021);
    EXPECT_EQ(module.getState(), kStateC021);
}

// A module with pages but no rules cannot choose one, so it sends the visitor to the card exit. It
// is started twice to show that the line is logged once and not at each entry.
TEST(StateControlTest, AModuleWithoutRulesLeavesToTheCardExitWithOneLine) {
    PageSet pages;
    pages.emplace_back(11, std::make_unique<FakePage>());
    CStateControl<CompiledEvent> module(*FindModule(kStateC051), std::move(pages), {});
    int reported = kStateNoChange;
    const std::string log = test::CaptureLog([&] {
        EXPECT_EQ(module.start(reported), nullptr);
        reported = kStateNoChange;
        EXPECT_EQ(module.start(reported), nullptr);
    });
    EXPECT_EQ(reported, kStateC021);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // The card exit has nowhere further to send the visitor. Without rules it reports the end,
    // since reporting itself would lead back to the same place without end.
    CStateControl<CompiledEvent> exit(*FindModule(kStateC021), PageSet(), {});
    reported = kStateNoChange;
    exit.start(reported);
    EXPECT_EQ(reported, kStateEnd);
}

// A holder listens to its newest call. The closure of a call that was replaced may still run, on
// the network's thread, and must not mark the holder as done or put its answer in place of the new
// one.
TEST(RequestHolderTest, ASupersededCallThatEndsLateChangesNoHolder) {
    Mode::GameInfo::Initialize();
    RPCCtrlRes<pb::LoadCarResponse> holder;
    EXPECT_FALSE(holder.isDone());
    Sys::Net::PendingCall<pb::LoadCarResponse>& old = holder.begin();
    google::protobuf::Closure* late = old.MakeClosure();
    // The shared pointer keeps the old call alive after prepare has let go of it, so that the late
    // closure and the write to its answer still have an object to work on.
    const std::shared_ptr<Sys::Net::PendingCall<pb::LoadCarResponse>> kept = holder.call();
    holder.prepare();
    Sys::Net::PendingCall<pb::LoadCarResponse>& current = holder.begin();
    google::protobuf::Closure* answer = current.MakeClosure();

    std::thread network([&] {
        kept->GetResponse().set_error(pb::ERR_NOT_FOUND);
        late->Run();
    });
    // Joining first puts the closure's writes before the checks. Without it the two threads would
    // race.
    network.join();
    EXPECT_FALSE(holder.isDone());
    EXPECT_FALSE(holder.response().has_error());

    std::thread second([&] {
        current.GetResponse().set_error(pb::ERR_SUCCESS);
        answer->Run();
    });
    second.join();
    ASSERT_TRUE(holder.isDone());
    const ResResult result = holder.getResResult();
    EXPECT_EQ(result.m_usResult, 0);
    EXPECT_EQ(result.m_usNetErr, 0);
}

// A result has three separate parts: whether a whole answer came, the server's result code and the
// network error. A failed call has no code, so it gives kNoResult and an error that is also noted
// in the game's network status. The next call that gets through clears that note.
TEST(RequestHolderTest, AFailedCallIsDoneWithItsNetworkErrorAndASuccessClearsThatError) {
    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    RPCCtrlRes<pb::LoadUserResponse> holder;
    Sys::Net::PendingCall<pb::LoadUserResponse>& failed = holder.begin();
    failed.GetController().SetFailed("504 Gateway Timeout");
    failed.MakeClosure()->Run();
    ASSERT_TRUE(holder.isDone());
    const ResResult result = holder.getResResult();
    EXPECT_FALSE(result.m_bOk);
    EXPECT_EQ(result.m_usResult, kNoResult);
    EXPECT_NE(result.m_usNetErr, 0);
    EXPECT_EQ(game.GetNetworkStatus().GetLastError().value(), result.m_usNetErr);

    // An answer without all its required fields is no good answer, though the call did not fail.
    Sys::Net::PendingCall<pb::LoadUserResponse>& partial = holder.begin();
    partial.GetResponse().set_error(pb::ERR_NOT_FOUND);
    partial.MakeClosure()->Run();
    EXPECT_FALSE(holder.getResResult().m_bOk);
    EXPECT_EQ(holder.getResResult().m_usResult, 2);
    EXPECT_FALSE(game.GetNetworkStatus().GetLastError());

    // This answer needs no field but its error code, so it counts as whole and m_bOk is true
    // although the code is 2. m_bOk therefore does not say that the server agreed; the code has to
    // be read as well.
    RPCCtrlRes<pb::UpdateUserLockResponse> lock;
    Sys::Net::PendingCall<pb::UpdateUserLockResponse>& answered = lock.begin();
    answered.GetResponse().set_error(pb::ERR_NOT_FOUND);
    answered.MakeClosure()->Run();
    EXPECT_TRUE(lock.getResResult().m_bOk);
    EXPECT_EQ(lock.getResResult().m_usResult, 2);

    // A resource answers no result code of its own.
    RPCCtrlRes<pb::GhostCompetitionTarget> target;
    Sys::Net::PendingCall<pb::GhostCompetitionTarget>& resource = target.begin();
    // For a resource the status of the failed call stands in for the code: 404 gives 2, the same
    // number as ERR_NOT_FOUND gives elsewhere.
    resource.GetController().SetFailed("404 Not Found");
    resource.MakeClosure()->Run();
    EXPECT_EQ(target.getResResult().m_usResult, 2);
}

// Two requests have to survive the end of the UI, because the car right and the user lock may
// still be under way when the last page is gone. The reset returns the other holders to idle and
// empties the login and the value store.
TEST(RequestHolderTest, TheEndOfTheUiKeepsOnlyTheCarRightAndTheUserLock) {
    CRPCCtrlResSet& holders = CLocalShared::Get().m_rHolders;
    holders.m_loadUser.begin();
    holders.m_grantCarRight.begin();
    holders.m_updateUserLock.begin();
    // Request numbers from the hand-over tables are turned into holders here. A number that
    // belongs to none answers null, so callers have to check before they use it.
    EXPECT_EQ(holders.forRequest(562), &holders.get(HolderId::UpdateCar));
    EXPECT_EQ(holders.forRequest(1102), &holders.get(HolderId::LoadGhostCompetitionRanking));
    EXPECT_EQ(holders.forRequest(999), nullptr);
    CLocalShared::Get().m_niLoggedIn = 1;
    CLocalShared::Get().m_valueStore.setInt(kKeyReturnPage, 81);
    CLocalShared::Get().reset();
    EXPECT_TRUE(holders.m_loadUser.isIdle());
    EXPECT_FALSE(holders.m_grantCarRight.isIdle());
    EXPECT_FALSE(holders.m_updateUserLock.isIdle());
    EXPECT_EQ(isLoggedIn(), 0);
    EXPECT_TRUE(CLocalShared::Get().m_valueStore.empty());
    // The reset leaves these two as they are, so the test sets them back by hand. Otherwise their
    // calls would still be held when the next test starts.
    holders.m_grantCarRight.prepare();
    holders.m_updateUserLock.prepare();
}

// Either answer alone is enough for the page to know an access code. Both calls are always
// completed, and one without a code has to count as no code even though it has been answered.
TEST(RequestHolderTest, AnAccessCodeIsKnownFromTheLoginOrTheRegistration) {
    Mode::GameInfo::Initialize();
    CRPCCtrlResSet& holders = CLocalShared::Get().m_rHolders;
    CStandInPage page(*FindPageClass("CC051_8_2"), CLocalShared::Get());
    auto answer = [](auto& holder, bool withCode) {
        auto& call = holder.begin();
        if (withCode) {
            call.GetResponse().set_access_code("0123");
        }
        call.MakeClosure()->Run();
    };
    struct Case {
        bool login;
        bool registration;
    };
    for (const Case& entry : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        answer(holders.m_loadUser, entry.login);
        answer(holders.m_createUser, entry.registration);
        EXPECT_EQ(page.hasAccessCode(), entry.login || entry.registration);
    }
    holders.reset();
}

// Destroying a page normally queues its texture bank for release and takes its layers away. A page
// that was never shown has neither, and must not queue a bank that another page may be using.
TEST(PageSetTest, PagesThatWereNeverShownReleaseNothing) {
    CLocalShared& shared = CLocalShared::Get();
    {
        const ModuleSet modules = MakeTerminalModules(shared);
        ASSERT_EQ(modules.size(), Modules().size());
        EXPECT_NE(modules[1]->findPage(kPageCommunication), nullptr);
        EXPECT_EQ(modules[0]->findPage(kPageCommunication), nullptr);
    }
    EXPECT_FALSE(shared.m_texRelease.hasEntries());
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 0u);
}

// A page reaches its widgets by index and expects a certain class at each one, while the row
// decides what is really built. Checking this in the constructor turns a wrong row into an error
// that names the page, the index and both classes, instead of a bad cast later on.
TEST(PageWidgetsTest, ARowThatDoesNotGiveThePageItsWidgetClassesIsRefusedWhenThePageIsBuilt) {
    // Every row of the table fits its page: building all the modules above builds every page on its row.
    CLocalShared& shared = CLocalShared::Get();
    const PageClassRow& own = *FindPageClass("CC051_5");
    EXPECT_NO_THROW(CC051_5(own, shared));
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing: each changes the
        // row it is handed.
        void (*change)(PageClassRow& row);
        std::string message;
    };
    const Case cases[] = {
        {"a plain selector where the car list is",
         [](PageClassRow& row) { row.widgets[0] = S("C051_05_CARSELECT00", "1:0"); },
         "page CC051_5: widget 0 (C051_05_CARSELECT00) is a tlayout::CTLayoutSelectEventInOut, where the page "
         "expects a tlayout::CTab"},
        {"the header where the common buttons are",
         [](PageClassRow& row) { std::swap(row.widgets[1], row.widgets[2]); },
         "page CC051_5: widget 1 (" + std::string(kHeaderLayout) +
             ") is a tlayout::CHeader, where the page expects a tlayout::CTLayoutSelectEventInOut"},
        {"a row that ends before the common buttons", [](PageClassRow& row) { row.widgetCount = 1; },
         "page CC051_5: widget 1 is not in its row, which has 1, where the page expects a "
         "tlayout::CTLayoutSelectEventInOut"},
    };
    for (const Case& entry : cases) {
        // The change is made to a copy, so the table's own row stays whole for the next case and
        // for other tests.
        PageClassRow row = own;
        entry.change(row);
        try {
            CC051_5 page(row, shared);
            // Reached only when the constructor did not throw, which means that the wrong row was
            // accepted.
            ADD_FAILURE() << entry.what << " was taken";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), entry.message) << entry.what;
        }
    }
    // Each refused page threw in the middle of being built. The widgets made up to that point must
    // have taken their layers back out, or the manager would still count them.
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 0u);
}

// Building the page must already fail, although nothing here lets it come in or uses the widget.
// Otherwise a wrong row would stay hidden until a visitor reached that step.
TEST(PageWidgetsTest, AWidgetThatAPageReachesOnlyInALaterStepIsCheckedWhenThePageIsBuiltToo) {
    // The communication page reaches its notice when it comes in, the team join its header; a row that gives them
    // another class is refused before either step.
    CLocalShared& shared = CLocalShared::Get();
    struct Case {
        const char* page;
        void (*build)(const PageClassRow& row, CLocalShared& shared);
        std::string message;
    };
    const Case cases[] = {
        {"CC021_6", [](const PageClassRow& row, CLocalShared& shared) { CC021_6 page(row, shared); },
         "page CC021_6: widget 0 (C000_TEST_SELECTOR00) is a tlayout::CTLayoutSelectEventInOut, where the page "
         "expects a tlayout::CNoticePH"},
        {"CC121_4_7", [](const PageClassRow& row, CLocalShared& shared) { CC121_4_7 page(row, shared); },
         "page CC121_4_7: widget 0 (C000_TEST_SELECTOR00) is a tlayout::CTLayoutSelectEventInOut, where the page "
         "expects a tlayout::CHeader"},
    };
    for (const Case& entry : cases) {
        const PageClassRow& own = *FindPageClass(entry.page);
        // The unchanged row has to build first. This ties the error below to the replaced widget
        // and not to some other trouble with the page.
        EXPECT_NO_THROW(entry.build(own, shared)) << entry.page;
        PageClassRow row = own;
        row.widgets[0] = S("C000_TEST_SELECTOR00", "1:0");
        try {
            entry.build(row, shared);
            ADD_FAILURE() << entry.page << " took a selector for its first widget";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), entry.message) << entry.page;
        }
    }
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 0u);
}

// Twenty-four name plates belong to four competitions, six to each. A plate mask becomes a
// competition mask: bit 7 lies in the second six and gives 2, and bits 18 and 0 give 8 + 1 = 9.
// Bit 24 lies past the last plate and adds nothing.
TEST(CompetitionQueriesTest, NamePlatesCountBySixAndNoManagerAnswersMinusOne) {
    struct Case {
        int plates;
        int mask;
    };
    for (const Case& entry :
         {Case{0, 0}, Case{1, 1}, Case{1 << 7, 2}, Case{(1 << 18) | 1, 9}, Case{0xFFFFFF, 15}, Case{1 << 24, 0}}) {
        EXPECT_EQ(GetOwnNamePlateToEnableCompeID(entry.plates), entry.mask) << entry.plates;
    }
    // Plates are counted from one here, so plate 24 gives (24 - 1) / 6 = 3. Numbers outside 1 to
    // 24 give 0, which is also the answer for the first competition, so a caller cannot tell the
    // two apart by the result.
    for (const auto& [plate, competition] : {std::pair{1, 0}, {6, 0}, {7, 1}, {24, 3}, {25, 0}, {0, 0}, {-3, 0}}) {
        EXPECT_EQ(GetNamePlateNumToCompeID(plate), competition) << plate;
    }
    // With no competition manager the queries answer -1, which differs from 0, a number that the
    // plate lookup uses for a real competition.
    EXPECT_EQ(getGhostCompetitionId(), -1);
    EXPECT_EQ(getLatestGhostCompetitionId(), -1);
    EXPECT_EQ(getGhostCompetitionAreaId(), -1);
}

}  // namespace
}  // namespace tlayout
