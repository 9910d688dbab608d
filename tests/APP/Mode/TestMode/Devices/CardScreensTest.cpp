/*
 * Drives the test mode's card reader, dispenser and magnetic card screens frame by frame against
 * simulated units, and checks the state shown, the error kept and what became of the card. The
 * fixture constructors create the drivers and wait until they are idle. A test then selects a row
 * by its text id, scripts the unit's next behaviour or presents a card, and runs frames until the
 * screen reaches the expected state. The data check also needs the network singletons, which its
 * fixture sets up anew around a rig server and updates after each screen frame.
 */
#include <filesystem>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Mode/TestMode/Devices/IcCardTest.h"
#include "APP/Mode/TestMode/Devices/MgCardTest.h"
#include "APP/Mode/TestMode/Devices/VenderTests.h"
#include "APP/System/Protobuf/service.pb.h"
#include "tests/APP/Mode/TestMode/Devices/DeviceScreenFixture.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"

namespace test {
namespace {

namespace pb = k529::protobuf;

using Mode::TestModeIcCardDataCheck;
using Mode::TestModeIcCardHwTest;
using Mode::TestModeMgCardDataCheck;
using Mode::TestModeMgCardPrintTest;
using Mode::TestModeMgCardRWTest;
using Mode::TestModeVenderEjectReadTest;
using Mode::TestModeVenderEjectTest;

// Text id of the row that begins the reader and dispenser tests; Choose puts the cursor on it and
// presses enter.
constexpr int kStart = 204;

// The drive cabinet's tests come first: a process reads the cabinet's device settings once.
class DriveCardScreens : public DeviceScreenTest<Role::Drive> {
protected:
    DriveCardScreens() {
        StartBoard();
        CardVender::Create(CardVender::kDriveModel);
        IcCard::Create(true);
        // Both readers and the dispenser must be idle before a test body runs. EXPECT is used
        // because ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(RunUntil([] { return !IcCard::IsBusy(0) && !IcCard::IsBusy(1) && !CardVender::IsBusy(); }));
    }
};

TEST_F(DriveCardScreens, OnlyACardThatWasReadPassesTheReaderTest) {
    TestModeIcCardHwTest test;
    test.OnEnter(settings);
    hardware.Reader()->FailWith(IcReaderWire::Outcome::UnsupportedCard);
    Choose(test, kStart);
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == TestModeIcCardHwTest::State::ReadFailed; }));
    // The reader is not asked while the failure shows; the next wait meets a card that cannot be read through.
    hardware.Reader()->FailWith(IcReaderWire::Outcome::UnreadableCard);
    // Without this wait the next condition would hold at once, on the failure still showing from
    // the first read.
    ASSERT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == TestModeIcCardHwTest::State::Waiting; }));
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == TestModeIcCardHwTest::State::ReadFailed; }));

    // The outcome goes back to Ok before the card is presented, so that the read which meets the
    // card can succeed.
    hardware.Reader()->FailWith(IcReaderWire::Outcome::Ok);
    hardware.Reader()->Present(rig::MakeIcCard(7));
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == TestModeIcCardHwTest::State::ReadDone; }))
        << "the failed read waits for a card again";
}

TEST_F(DriveCardScreens, ACardTheDispensersReaderCannotReadIsStillEjectedAndThenGives2304) {
    // This is the dispenser's own reader, scripted apart from the one that the reader test uses.
    hardware.VendorReader()->FailWith(IcReaderWire::Outcome::ReadFailed);
    TestModeVenderEjectReadTest test;
    test.OnEnter(settings);
    Choose(test, kStart);
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == TestModeVenderEjectReadTest::State::Failed; }));
    EXPECT_EQ(test.GetError().value(), 2304);
    // A card that can be taken here shows that the failed read did not keep it inside the unit.
    EXPECT_TRUE(hardware.Vendor()->TakeCard().has_value()) << "out of the reader's area";
}

/// The shop's network is made first, while the process has a single thread.
struct NetworkFirst {
    NetworkedCabinet network;
};

// Bases are built in the order listed and destroyed in reverse, so the network exists before the
// device fixture and outlives it. Keep NetworkFirst in front.
class DataCheckAgainstServer : public NetworkFirst, public DeviceScreenTest<Role::Drive> {
protected:
    DataCheckAgainstServer() {
        // The base fixture has already initialised this singleton. It is dropped and made again so
        // that the instance under test starts with the cabinet equipped and the network running.
        Mode::TestModeNetwork::Finalize();
        network.authority.EquipCabinet(std::filesystem::current_path());
        network.Start();
        Mode::TestModeNetwork::Initialize();
        IcCard::Create(false);
        EXPECT_TRUE(RunUntil([] { return !IcCard::IsBusy(IcCard::kPlayer); }));
    }

    // Both services end while the rig network still exists, since this body runs before the bases
    // are destroyed. The base destructor then finalizes TestModeNetwork a second time.
    ~DataCheckAgainstServer() override {
        Mode::TestModeNetwork::Finalize();
        Mode::NetService::Finalize();
    }

    /// Frames of the screen with the services that the test mode runs before it.
    [[nodiscard]] bool RunWithServerUntil(Mode::TestModeStdMenu& screen, const std::function<bool()>& condition) {
        // Each pass steps the screen, then the services, then asks the condition. What an update
        // brings in therefore reaches the screen in the next pass at the earliest.
        return RunScreenUntil(screen, [&] {
            Mode::NetService::GetInstance()->Update();
            Mode::TestModeNetwork::GetInstance()->update();
            return condition();
        });
    }

    // Every request that the rig server recorded for the method, parsed as Request. A body that
    // does not parse fails the test but still takes a place in the list, so the size counts all
    // requests.
    template <typename Request>
    std::vector<Request> Received(const std::string& method) const {
        std::vector<Request> requests;
        for (const auto& received : network.server->GetReceived("/method/" + method)) {
            EXPECT_TRUE(requests.emplace_back().ParseFromString(received.content)) << method;
        }
        return requests;
    }
};

TEST_F(DataCheckAgainstServer, ARegisteredPlayerIsLookedUpAndTheirLockGivenBackEvenWhenTheServerRefusesIt) {
    constexpr uint32_t kUserId = 4321;
    pb::LoadUserResponse player;
    player.set_error(pb::ERR_SUCCESS);
    player.set_quilcard_am_id(77);
    player.set_user_id(kUserId);
    player.set_num_of_owned_cars(0);
    player.set_tutorials(0);
    // Replaces the server's answer to one player look-up. The unlock that follows is not scripted,
    // so the rig answers it by itself.
    network.server->AddFault(
        {.pathPrefix = "/method/load_user", .status = 200, .body = player.SerializeAsString(), .count = 1});

    TestModeIcCardDataCheck check;
    check.OnEnter(settings);
    Choose(check, 182);
    ASSERT_EQ(check.GetState(), TestModeIcCardDataCheck::State::Touching);
    const rig::IcCard card = rig::MakeIcCard(7);
    hardware.Reader()->Present(card);
    // Waiting for Unlocking before Showing proves that the screen went through the unlock instead
    // of skipping to the results.
    ASSERT_TRUE(
        RunWithServerUntil(check, [&] { return check.GetState() == TestModeIcCardDataCheck::State::Unlocking; }));
    ASSERT_TRUE(RunWithServerUntil(check, [&] { return check.GetState() == TestModeIcCardDataCheck::State::Showing; }));
    EXPECT_EQ(Mode::NetService::GetInstance()->GetUserLockState(), Mode::ESystemState_NG)
        << "the rig knows no such player";
    using Row = TestModeIcCardDataCheck::ResultRow;
    // Each row reads 0, the lock's row included, although the lock state above is NG.
    for (const Row row : {Row::kPlayer, Row::kMember, Row::kUser, Row::kLock}) {
        EXPECT_EQ(check.GetResult(row), 0) << row;
    }

    const auto lookUps = Received<pb::LoadUserRequest>("load_user");
    ASSERT_EQ(lookUps.size(), 1u);
    EXPECT_EQ(lookUps[0].card_chip_id(), card.chipId);
    // The has_ check tells a zero that was sent from a field left out, which would read as 0 too.
    EXPECT_TRUE(lookUps[0].has_max_cars() && lookUps[0].max_cars() == 0 && !lookUps[0].create_user());
    const auto unlocks = Received<pb::UpdateUserLockRequest>("update_user_lock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].user_id(), kUserId);
    EXPECT_TRUE(unlocks[0].has_unlock_at() && unlocks[0].unlock_at() == 0);
    EXPECT_TRUE(RunWithServerUntil(check, [&] { return check.GetState() == TestModeIcCardDataCheck::State::Idle; }));
}

class MgCardScreens : public DeviceScreenTest<Role::Terminal> {
protected:
    MgCardScreens() {
        MgCard::Create();
        // If Initialize fails, the && skips the wait for readiness.
        EXPECT_TRUE(MgCard::Initialize() && RunUntil(MgCard::IsReady));
    }

    // Inserts only once the unit waits for a card. A failed ASSERT leaves this helper but not the
    // calling test, which carries on.
    void InsertWhenAsked(Mode::TestModeStdMenu& screen, rig::MagneticCard card) {
        ASSERT_TRUE(RunScreenUntil(screen, [&] { return hardware.Magnetic()->IsWaitingForCard(); }));
        ASSERT_TRUE(hardware.Magnetic()->Insert(std::move(card)));
    }

    /// Until the card has come out of the slot and been taken.
    rig::MagneticCard TakeCard(Mode::TestModeStdMenu& screen) {
        std::optional<rig::MagneticCard> card;
        // The condition itself takes the card and keeps it; a second Take after the loop would
        // come too late. On a timeout the caller gets an empty card along with the failure.
        EXPECT_TRUE(RunScreenUntil(screen, [&] { return (card = hardware.Magnetic()->Take()).has_value(); }));
        return card.value_or(rig::MagneticCard());
    }
};

TEST_F(MgCardScreens, TheDataCheckTellsACardThatCanBeTakenOverFromOneThatHasBeenAndFromABlankOne) {
    TestModeMgCardDataCheck check;
    check.OnEnter(settings);
    const auto cardOf = [](bool takenOver) {
        clK527CardData card;
        card.setDtor(takenOver);
        return rig::MagneticCard{card.encode()};
    };
    const std::pair<rig::MagneticCard, int> cases[] = {
        {cardOf(false), TestModeMgCardDataCheck::kCanBeTakenOver},
        {cardOf(true), TestModeMgCardDataCheck::kTakenOver},
        {rig::MagneticCard{}, TestModeMgCardDataCheck::kFailed},
    };
    for (const auto& [card, display] : cases) {
        InsertWhenAsked(check, card);
        EXPECT_TRUE(RunScreenUntil(check, [&] { return check.GetDisplay() == display; })) << display;
        // The card has to leave the slot before the next pass can insert another.
        TakeCard(check);
    }
    // The blank card is the last case, so the error read here is the one it left.
    EXPECT_EQ(check.GetError().value(), 604) << "a blank card";
}

TEST_F(MgCardScreens, TheReadWriteTestPassesAndFailsWith604WhenOneByteComesBackChanged) {
    TestModeMgCardRWTest test;
    test.OnEnter(settings);
    for (const bool spoilt : {false, true}) {
        Choose(test, 354);
        InsertWhenAsked(test, {});
        // Armed once the card is in and before more frames run, so the change falls on this test's
        // read.
        if (spoilt) {
            hardware.Magnetic()->SpoilNextRead(100);
        }
        const int display = spoilt ? TestModeMgCardRWTest::kFailed : TestModeMgCardRWTest::kPassed;
        EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetDisplay() == display; })) << spoilt;
        // The card holds valid data in both passes, so the spoilt pass fails on what the read
        // returned, not on what was written.
        const rig::MagneticCard card = TakeCard(test);
        ASSERT_TRUE(card.image.has_value());
        const clK527CardData written(*card.image);
        EXPECT_TRUE(written.isValid() && written.isDtor() && written.carCode == 4);
        // The screen must be back in state 0 before the next pass chooses the row again.
        EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == 0; }));
    }
    EXPECT_EQ(test.GetError().value(), 604);
}

TEST_F(MgCardScreens, APrintThatTheUnitDoesNotCarryOutShows613AndEjectsTheCard) {
    TestModeMgCardPrintTest test;
    test.OnEnter(settings);
    Choose(test, 364);
    InsertWhenAsked(test, {});
    ASSERT_TRUE(RunScreenUntil(test, [&] { return test.GetDisplay() == TestModeMgCardPrintTest::kPrinting; }));
    // Refusing only after kPrinting shows lets the earlier steps succeed and makes the print the
    // command that fails.
    hardware.Magnetic()->RefuseNext();
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetDisplay() == TestModeMgCardPrintTest::kFailed; }));
    EXPECT_EQ(test.GetError().value(), 613);
    EXPECT_TRUE(TakeCard(test).printed.empty());
    EXPECT_FALSE(MgCard::IsError()) << "the unit reported nothing";

    // The same screen prints again after its failure, without being entered anew.
    ASSERT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == 0; }));
    Choose(test, 364);
    InsertWhenAsked(test, {});
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetDisplay() == TestModeMgCardPrintTest::kPrinted; }));
    // Each hex escape is followed by a backslash, which ends it. A hex digit typed straight after
    // one would be read as part of the escape.
    EXPECT_EQ(TakeCard(test).printed, "            \x88\xF8\x8C\x70\x8D\xCF\r            00000\r")
        << "taken over, in the card's own encoding";
}

using TerminalVenderScreens = DeviceScreenTest<Role::Terminal>;

TEST_F(TerminalVenderScreens, AnEjectWithAnEmptyStackerOnlyAsksAndSaysSo) {
    // The stacker is emptied before the drivers start, so the dispenser's driver never sees it
    // stocked.
    hardware.Vendor()->SetStock(0);
    JvioControl::Initialize();
    ASSERT_TRUE(RunUntil(JvioControl::IsReady));
    CardVender::Create(CardVender::kTerminalModel);
    ASSERT_TRUE(RunUntil([] { return !CardVender::IsBusy(); }));
    TestModeVenderEjectTest test;
    test.OnEnter(settings);
    Choose(test, kStart);
    EXPECT_TRUE(RunScreenUntil(test, [&] { return test.GetState() == TestModeVenderEjectTest::State::NoCard; }));
    EXPECT_FALSE(hardware.Vendor()->TakeCard().has_value());
    EXPECT_TRUE(test.IsCursorOn(kStart));
}

}  // namespace
}  // namespace test
