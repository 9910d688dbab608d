// The car present's pages under the terminal's controller, with the IC card reader of the rig and the server's answers
// given by hand: the explanation and the confirmation, the touch of the friend's card, the registration of a blank
// card, the grant and the completion, and the cards that cannot receive the car; the lookup of the touched card is
// logged once where the log is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "APP/Device/Devices.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Terminal/Framework/CarPresentWindows.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Framework/TranMainImpl.h"
#include "APP/Terminal/Login/CarPresentPages.h"
#include "APP/Terminal/Modules/CarPresentModule.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

// The looked-up card is told apart by its user id alone: an answer with 7 is the player's own
// card, one with 9 is a friend's. The two must stay different, and 10 must stay free too, since
// the full garage's owner is kFriend + 1.
constexpr std::uint32_t kPlayer = 7;
constexpr std::uint32_t kFriend = 9;
constexpr int kSettleFrames = 20;

// Plays the server for one request. The holder is cleared and given a new call, the success code
// is set before `fill` runs so that a test could still put another code there, and the closure
// runs last because that is what delivers the answer. Since begin() makes call() non-null by
// itself, a test that wants proof of a page's own request must check call() before it answers.
template <class Response>
void Answer(RPCCtrlRes<Response>& holder, const std::function<void(Response&)>& fill) {
    holder.prepare();
    Sys::Net::PendingCall<Response>& call = holder.begin();
    call.GetResponse().set_error(pb::ERR_SUCCESS);
    fill(call.GetResponse());
    call.MakeClosure()->Run();
}

// Runs the real CC141 module inside a controller whose other two modules are mere doorways. A test
// advances frames through the helpers, presses buttons on the pages directly and answers the
// requests by hand, while all pages and requests share the one CLocalShared.
class CarPresentPagesTest : public test::LayoutFixture {
protected:
    CarPresentPagesTest() {
        // A terminal started afresh, as in a process of its own: the end of a visit keeps the calls of the car right
        // and the user lock, which an earlier test may have left.
        shared.reset();
        // Tests read a non-null call() on these two holders as proof that the visit sent the
        // request, so a call left over here would pass for a send.
        shared.m_rHolders.m_grantCarRight.prepare();
        shared.m_rHolders.m_updateUserLock.prepare();
        hardware.WriteDeviceScripts(".");
        Mode::GameInfo& game = Mode::GameInfo::Initialize();
        Mode::CabinetSetting cabinet;
        // The cabinet must own a card reader before the IC card device is created just below.
        cabinet.mIcCardRw = true;
        game.SetCabinetSetting(cabinet);
        Sys::Device::IcCard::Create(false);
        // The pages find a reader that has finished starting up, so the first wait for a card does
        // not depend on its start.
        EXPECT_TRUE(RunDevicesUntil([] { return !Sys::Device::IcCard::IsBusy(Sys::Device::IcCard::kPlayer); }));
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        // The top menu opens the car present; the card exit ends the UI.
        ModuleSet modules;
        // The controller takes ownership of the modules, so plain pointers are taken before the
        // moves. They stay valid until `main` is reset in the destructor.
        auto exit = std::make_unique<Doorway>(kStateC021, kStateEnd);
        m_pExit = exit.get();
        modules.push_back(std::move(exit));
        // Leaving the top menu's state leads straight into the car present, so no test has to walk
        // through a menu first.
        modules.push_back(std::make_unique<Doorway>(kStateC051, kStateC141));
        const ModuleRow& row = *FindModule(kStateC141);
        auto present = std::make_unique<CC141>(row, MakeModulePages(row, shared), shared);
        m_pPresent = present.get();
        modules.push_back(std::move(present));
        main = std::make_unique<CTranMain>(shared, std::move(modules));
        // The player of this visit has id 7 and exactly one car right. The completion therefore
        // has 1 - 1 = 0 rights left to show.
        Answer<pb::LoadUserResponse>(shared.m_rHolders.m_loadUser, [](pb::LoadUserResponse& answer) {
            answer.set_user_id(kPlayer);
            answer.set_hp600_count(1);
        });
        // The login and the user's data are in place before init(), which starts the visit.
        shared.m_niLoggedIn = 1;
        main->init();
        EXPECT_TRUE(RunFramesUntil([&] { return main->wait(); }));
    }
    ~CarPresentPagesTest() override {
        // The controller is ended and destroyed while the devices and the game info still exist,
        // and these are finalized after it, in the reverse order of their creation.
        main->onTerm();
        main.reset();
        Sys::Device::FinalizeDevices();
        Mode::GameInfo::Finalize();
    }

    // `id` must be a page of the car present, as the result is dereferenced without a check. The
    // page itself belongs to the module.
    CPageBase& Page(int id) const { return *dynamic_cast<CPageBase*>(m_pPresent->findPage(id)); }

    /// Frames until page `id` of the car present runs and takes touches.
    void RunUntilShown(int id) {
        // A fatal assertion in this helper returns from the helper and not from the test, so after
        // a page that never came the test still runs on; the message names the page where the
        // controller stood instead.
        CPageBase& page = Page(id);
        ASSERT_TRUE(RunDevicesUntil([&] {
            main->ctrl();
            return IsShown(*main, page);
        })) << "page "
            << id << ", at " << main->describePage();
    }

    /// The button of the page's event layout `layout`, pressed as the movie reports it.
    void Press(int id, std::size_t layout, int button) {
        CPageBase& page = Page(id);
        ASSERT_LT(layout, page.getEventLayouts().size()) << id;
        // The button goes in through the movie's own callback, and onPress() is then called at
        // once, without a frame between. The answer 2 means that the press was taken, not that the
        // page is finished: the first of two needed buttons gives 2 as well.
        page.getEventLayouts()[layout]->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        EXPECT_EQ(page.onPress(), 2) << "page " << id << " button " << button;
    }

    /// Once the window's screen has stepped in.
    void Photograph(const std::string& name) {
        // The controller keeps running for 20 frames, so the picture is taken of the settled
        // window and not of its way in.
        int frames = 0;
        ASSERT_TRUE(RunDevicesUntil([&] {
            main->ctrl();
            return ++frames == kSettleFrames;
        }));
        Keep(DrawFrame(), "terminal-car-present-" + name);
    }

    bool RunUntilVisitEnds() {
        // The controller's ctrl() answers 1 once the UI has ended, which here happens through the
        // card exit's doorway.
        return RunDevicesUntil([&] { return main->ctrl() == 1; });
    }

    /// From the explanation to the touch.
    void ReachTheTouch() {
        // Walks 56, 57, 58 and 59 with the buttons that a player would press. It may be called at
        // the start or with page 56 already shown, as the first wait then ends at once.
        RunUntilShown(56);
        Press(56, 0, 1);
        RunUntilShown(57);
        // The confirmation on page 57 leads on only after both of its buttons, so a single press
        // would leave the walk standing here.
        Press(57, 0, 1);
        Press(57, 0, 2);
        RunUntilShown(58);
        Press(58, 0, 1);
        RunUntilShown(59);
        // That page 59 takes touches does not yet mean that the reader waits for a card, so this
        // is awaited separately before a test presents one.
        ASSERT_TRUE(RunDevicesUntil([&] {
            main->ctrl();
            return hardware.Reader()->IsWaitingForCard();
        }));
    }

    /// Touches `card`, and answers the lookup with `answer` while the lookup's window stands.
    void TouchAndLookUp(const rig::IcCard& card, const std::function<void(pb::LoadUserResponse&)>& answer) {
        // The reader must already be waiting for a card. The frames run until page 13, the
        // lookup's window, is the current one, and the card is taken away before the answer, so
        // that a later touch starts from an empty reader.
        hardware.Reader()->Present(card);
        ASSERT_TRUE(RunDevicesUntil([&] {
            main->ctrl();
            return main->getImpl().getPage() == &Page(13);
        }));
        hardware.Reader()->Withdraw();
        Answer(shared.m_rHolders.m_loadUserSecondCard, answer);
    }

    // The pages of the touch share one window, held as page 57's first event layout. The tests
    // read its screen_id through here whichever of these pages is current, for instance while 59,
    // 60 or 67 is shown.
    CC141_Multi& Window() const { return *dynamic_cast<CC141_Multi*>(Page(57).getEventLayouts()[0]); }

    // Declared first and so destroyed last: the simulated cabinet outlives the controller and
    // everything that uses its devices.
    rig::CabinetHardware hardware{rig::CabinetHardware::Role::Terminal};
    CLocalShared& shared = CLocalShared::Get();
    std::unique_ptr<CTranMain> main;
    // Neither pointer owns its module; both belong to `main` and are set in the constructor.
    Doorway* m_pExit = nullptr;
    CC141* m_pPresent = nullptr;
};

// The longest way through: touch, lookup, registration (67), its request (7), its confirmation
// (24), the grant, and the completion from 64 to 66. Each request is checked as sent before it is
// answered.
TEST_F(CarPresentPagesTest, ABlankCardIsRegisteredGivenTheCarAndTheVisitEnds) {
    RunUntilShown(56);
    Photograph("1-explanation");
    ReachTheTouch();
    EXPECT_EQ(Window().getInt("screen_id"), CC141_Multi::kTouch);
    EXPECT_EQ(Window().getInt("flg_error"), 0);
    EXPECT_TRUE(Page(59).getLayouts().front()->isLoaded()) << "the confirmation's widgets stay loaded";
    Photograph("2-touch");

    const rig::IcCard blank = rig::MakeIcCard(21);
    // The lookup succeeds but names no user, which is how a blank card looks to the page, and so
    // the registration opens.
    TouchAndLookUp(blank, [](pb::LoadUserResponse&) {});
    RunUntilShown(67);
    EXPECT_EQ(Window().getInt("screen_id"), CC141_Multi::kRegister);
    // The touched card's chip id goes to the second card's slot, so the friend's registration
    // cannot be mistaken for one of the player's own card.
    EXPECT_EQ(shared.m_secondIcCard.getCardChipId(), blank.chipId);
    EXPECT_EQ(shared.m_icCard.getCardChipId(), "") << "the player's own card is not touched";
    Photograph("3-register");
    Press(67, 0, 1);
    // Page 7 stands while the registration's request is out, so its call must exist by now.
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return main->getImpl().getPage() == &Page(7);
    }));
    ASSERT_NE(shared.m_rHolders.m_createUserSecondCard.call(), nullptr) << "the registration is sent";
    Answer<pb::CreateUserResponse>(shared.m_rHolders.m_createUserSecondCard,
                                   [](pb::CreateUserResponse& answer) { answer.set_user_id(kFriend); });
    RunUntilShown(24);
    Photograph("4-registered");
    Press(24, 0, 1);
    // This holder was cleared in the constructor and nothing has answered it yet, so a call in it
    // can only come from the page.
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return shared.m_rHolders.m_grantCarRight.call() != nullptr;
    })) << "the grant follows the registration";
    Answer<pb::GrantCarRightResponse>(shared.m_rHolders.m_grantCarRight, [](pb::GrantCarRightResponse&) {});
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return main->getImpl().getPage() == &Page(64);
    }));
    // Checked before the answer below, which would put a call into the holder itself.
    ASSERT_NE(shared.m_rHolders.m_updateUserLock.call(), nullptr) << "the friend's card is unlocked";
    Photograph("5-given");
    Answer<pb::UpdateUserLockResponse>(shared.m_rHolders.m_updateUserLock, [](pb::UpdateUserLockResponse&) {});
    RunUntilShown(66);
    auto& completion = *dynamic_cast<CC141_4_3Win*>(Page(66).getEventLayouts()[0]);
    // The player came with one right, so rightsLeft(1) gives 0, and the text for 0 is "1:0:0".
    EXPECT_STREQ(completion.getVar("card_states").as_text(), "1:0:0") << "the one right is used";
    Photograph("6-complete");
    // The second button is pressed first on purpose. It is taken but chooses no event, and the
    // first button then completes the pair.
    Press(66, 0, 2);
    EXPECT_EQ(Page(66).getTransEventIdx(), EventIdxInit) << "both buttons are needed";
    Press(66, 0, 1);
    EXPECT_EQ(Page(66).getTransEventIdx(), ToInt(kCompiledFinish));
    ASSERT_TRUE(RunUntilVisitEnds());
    EXPECT_EQ(m_pExit->entries(), 1) << "the visit ends at the card exit";
    // After its exit the module is back in its fresh state, ready for another entry.
    EXPECT_EQ(m_pPresent->getState(), kFreshState);
}

// The capture covers the frames from the presented card to page 13, so the log holds the lookup
// but none of the walk to the touch. The lookup is left unanswered, as the test ends there.
TEST_F(CarPresentPagesTest, TheTouchedCardsLookupIsLoggedOnceWhereTheLogIsPrinted) {
    RunUntilShown(56);
    ReachTheTouch();
    hardware.Reader()->Present(rig::MakeIcCard(21));
    const std::string log = test::CaptureEveryLevel([&] {
        ASSERT_TRUE(RunDevicesUntil([&] {
            main->ctrl();
            return main->getImpl().getPage() == &Page(13);
        }));
    });
    hardware.Reader()->Withdraw();
    ASSERT_NE(shared.m_rHolders.m_loadUserSecondCard.call(), nullptr);
    ExpectOneSendLogged(log, "LoadUser of the second card");
}

// Two refusals in one visit: the player's own card, told by the answered id 7, leads to window 60,
// and a friend who has the car leads to window 61. The first is left by a button, the second by
// the countdown.
TEST_F(CarPresentPagesTest, ACardThatCannotReceiveTheCarLetsThePlayerTouchAnother) {
    ReachTheTouch();
    // His own card: its window, and the touch again in its retry wording.
    TouchAndLookUp(rig::MakeIcCard(22), [](pb::LoadUserResponse& answer) { answer.set_user_id(kPlayer); });
    RunUntilShown(60);
    EXPECT_EQ(Window().getInt("screen_id"), CC141_Multi::kOwnCard);
    Photograph("7-own-card");
    Press(60, 0, 1);
    RunUntilShown(59);
    // The same touch screen had flg_error 0 on the first visit; coming back from a refused card
    // sets it to 1.
    EXPECT_EQ(Window().getInt("flg_error"), 1);
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return hardware.Reader()->IsWaitingForCard();
    }));

    // A friend who already has such a car: his window, after whose countdown his lock still ends.
    TouchAndLookUp(rig::MakeIcCard(23), [](pb::LoadUserResponse& answer) {
        answer.set_user_id(kFriend);
        answer.set_has_hp600_car(true);
    });
    RunUntilShown(61);
    EXPECT_EQ(Window().getInt("screen_id"), CC141_Multi::kHasCar);
    Photograph("8-has-car");
    // Empties the countdown shared by the pages, so the notice ends the visit without any press.
    shared.m_layoutTimer.setRemain(0, true);
    ASSERT_TRUE(RunUntilVisitEnds());
    EXPECT_NE(shared.m_rHolders.m_updateUserLock.call(), nullptr) << "the friend's lock ends";
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyUnlockAwaited)) << "the card exit waits for it";
    EXPECT_EQ(m_pExit->entries(), 1);
}

// Covers the order of two locks. The lock of the full garage's owner must be released before the
// next card's grant is sent, and a card with a known user goes from the lookup to the grant
// without page 67.
TEST_F(CarPresentPagesTest, AFullGarageIsUnlockedBeforeTheNextLookupAndAnotherPlayersCardIsGivenTheCarAtOnce) {
    ReachTheTouch();
    TouchAndLookUp(rig::MakeIcCard(24), [](pb::LoadUserResponse& answer) {
        answer.set_user_id(kFriend + 1);
        // With 100 cars the friend has no room for another, and the lookup leads to window 62
        // instead of the grant.
        answer.set_num_of_owned_cars(100);
    });
    RunUntilShown(62);
    EXPECT_EQ(Window().getInt("screen_id"), CC141_Multi::kFullCard);
    Press(62, 0, 1);
    RunUntilShown(59);
    ASSERT_NE(shared.m_rHolders.m_updateUserLock.call(), nullptr) << "the full garage's lock ends";
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyUnlockAwaited));
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return hardware.Reader()->IsWaitingForCard();
    }));

    // Another player's card: the lookup waits for that unlock first, then grants at once, without a registration.
    shared.m_rHolders.m_updateUserLock.prepare();
    shared.m_rHolders.m_updateUserLock.begin();
    TouchAndLookUp(rig::MakeIcCard(25), [](pb::LoadUserResponse& answer) { answer.set_user_id(kFriend); });
    int frames = 0;
    // Runs 2 * 20 + 60 = 100 frames with the lookup already answered, time enough for a grant that
    // did not wait for the unlock to show itself.
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return ++frames == 2 * kSettleFrames + 60;
    }));
    EXPECT_EQ(shared.m_rHolders.m_grantCarRight.call(), nullptr) << "no grant while the unlock is out";
    Answer<pb::UpdateUserLockResponse>(shared.m_rHolders.m_updateUserLock, [](pb::UpdateUserLockResponse&) {});
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return shared.m_rHolders.m_grantCarRight.call() != nullptr;
    }));
    // The mark goes away once the unlock is answered, so the card exit has nothing left to wait
    // for.
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyUnlockAwaited));
    EXPECT_EQ(shared.m_rHolders.m_createUserSecondCard.call(), nullptr) << "a known player is not registered";
    Answer<pb::GrantCarRightResponse>(shared.m_rHolders.m_grantCarRight, [](pb::GrantCarRightResponse&) {});
    ASSERT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return main->getImpl().getPage() == &Page(64);
    }));
}

// Leaving the touch must also release the reader, or it would go on waiting for a card under a
// page that has no use for one. The second half returns to the touch and lets the countdown run
// out there.
TEST_F(CarPresentPagesTest, BackFromTheTouchCancelsTheWaitAndTheCountdownFinishesTheVisit) {
    ReachTheTouch();
    Press(59, 0, BtnIDPrev);
    RunUntilShown(58);
    // The cancel reaches the reader some frames later, so it is awaited and not checked at once.
    EXPECT_TRUE(RunDevicesUntil([&] {
        main->ctrl();
        return !hardware.Reader()->IsWaitingForCard();
    })) << "the wait was cancelled";
    EXPECT_EQ(Window().getInt("screen_id"), CC141_Multi::kGuidance);
    Press(58, 0, 1);
    RunUntilShown(59);
    shared.m_layoutTimer.setRemain(0, true);
    ASSERT_TRUE(RunUntilVisitEnds());
    // The value store keeps a mark that the time ran out, besides the visit going to the card
    // exit.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyTimeoutFinish), 1);
    EXPECT_EQ(m_pExit->entries(), 1);
}

TEST_F(CarPresentPagesTest, TheCompletionCountsTheRightsLeftDownToNone) {
    // One right is taken off for the car just given, but never below zero. The count is cut to 16
    // bits first: 65538 keeps 2, and 2 - 1 = 1.
    EXPECT_EQ(CC141_4_3::rightsLeft(3), 2);
    EXPECT_EQ(CC141_4_3::rightsLeft(1), 0);
    EXPECT_EQ(CC141_4_3::rightsLeft(0), 0) << "not 65535";
    EXPECT_EQ(CC141_4_3::rightsLeft(65536 + 2), 1) << "the count's low 16 bits";
}

}  // namespace
}  // namespace tlayout
