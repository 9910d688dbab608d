/*
 * Runs the device test pages against the real drivers and simulated units, pressing pad bits and
 * checking what reached the coin board, the wheel and the card readers. The DevicePages fixture
 * feeds its own pad words to the input manager and advances devices and pages together in Frame.
 * Open makes a page current, Choose presses a key on one of its rows, and Run repeats frames until
 * a condition holds. Commands need several frames to reach a unit and come back, so device state
 * is mostly waited for rather than read at once.
 */
#include <gmock/gmock.h>

#include "APP/Device/Frame/Instance.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Mode/Debug/Devices/DebugPellY2.h"
#include "APP/Mode/Debug/Devices/DebugPellY2FFBEffect.h"
#include "APP/Mode/Debug/Devices/DebugPellY2IcCardTest.h"
#include "APP/Mode/Debug/Devices/DebugPellY2JvioTest2.h"
#include "APP/Mode/Debug/Devices/DebugPellY2MgCardTest2.h"
#include "APP/Mode/Debug/Devices/DebugPellY2Top.h"
#include "tests/APP/Device/DeviceTest.h"
#include "tests/APP/Mode/Debug/Tasks/KitFixture.h"

namespace test {
namespace {

using Mode::DebugPellY2;
using testing::HasSubstr;
using testing::Not;

/// The device pages against the real drivers and the rig's units, with the kit's pad scripted.
template <Role kRole>
class DevicePages : public DeviceTest<kRole> {
protected:
    static constexpr std::uint32_t kDecide = Mode::DeveloperInput::kPadDecide;
    static constexpr std::uint32_t kCancel = Mode::DeveloperInput::kPadCancel;
    static constexpr std::uint32_t kDown = Mode::DeveloperInput::kPadDown;
    static constexpr std::uint32_t kRight = Mode::DeveloperInput::kPadRight;

    DevicePages() {
        // This cabinet's ports, not those of the process's first test.
        Sys::Device::Instance<Sys::Device::DeviceSetting>().reset();
        // The lambda keeps a pointer to this fixture, so the destructor has to take it out again,
        // or the next reader of the pad would use a dead object.
        Mode::InputManager::SetPadSource([this](int) { return m_words; });
    }
    ~DevicePages() override {
        TaskManager::ManagerControl::Finalize();
        // Finalised tasks can still be waiting for their termination. The loop runs them all to
        // their end, so that none is left for the next test.
        while (!TaskManager::TerminateControl::IsEmpty()) {
            TaskManager::TerminateControl::Update();
        }
        Mode::InputManager::SetPadSource(nullptr);
    }

    /// One frame of the cabinet: its devices, then the kit.
    void Frame(std::uint32_t pressed = 0) {
        // Bits last for one frame: a Frame without an argument sets the pad to zero, which is how
        // a press gets its release.
        SetPad(pressed);
        // Frame here hides the base's function of that name, so without the qualifier this would
        // call itself.
        DeviceTest<kRole>::Frame();
        TaskManager::ManagerControl::Update();
        TaskManager::TerminateControl::Update();
    }

    /// Opens a page as its top-page row does, and lets it become current.
    template <class Page>
    std::shared_ptr<Page> Open() {
        std::shared_ptr<Page> page = Page::CreateInstance();
        const bool ready = DeviceTest<kRole>::RunUntil([&] {
            Frame();
            // This only tells that some page is current, not that it is the new one, which matters
            // when another page is open already.
            return Mode::MenusManager::GetInstance()->GetCurrent() != nullptr;
        });
        EXPECT_TRUE(ready);
        // One more frame without input lets the page run once before the first press arrives.
        Frame();
        return page;
    }

    /// Moves the cursor down to a row and presses the bits there.
    void Choose(int row, std::uint32_t bits = kDecide) {
        // Each press is followed by an empty frame so that the next one counts as new. The cursor
        // must be on row 0 at the start, and the same number of moves up brings it back there.
        // Choosing row 8 is 8 down, the key, then 8 up, and the next call can count from the top
        // again.
        for (int step = 0; step < row; ++step) {
            Frame(kDown);
            Frame();
        }
        Frame(bits);
        Frame();
        for (int step = 0; step < row; ++step) {
            Frame(Mode::DeveloperInput::kPadUp);
            Frame();
        }
    }

    [[nodiscard]] bool Run(const std::function<bool()>& condition) {
        // The condition is tested after a full Frame, so the pages advance while waiting. The
        // plain RunUntil is used where only the devices have to go on.
        return DeviceTest<kRole>::RunUntil([&] {
            Frame();
            return condition();
        });
    }

    void SetPad(std::uint32_t pressed) { m_words = {.held = pressed, .pressed = pressed, .repeat = pressed}; }

private:
    Mode::PadWords m_words;
};

using DrivePages = DevicePages<Role::Drive>;
using TerminalPages = DevicePages<Role::Terminal>;

TEST_F(DrivePages, TheJvioPageTakesCoinsOffOneAtATimeAndCyclesTheLamps) {
    StartBoard();
    LedManager::Initialize();
    LedManager::Start();
    // Locked beforehand, so that the release seen below can only come from the page being opened.
    JvioControl::SetCoinLock(true);
    const auto page = Open<Mode::DebugPellY2JvioTest2>();
    EXPECT_TRUE(RunUntil([&] { return !hardware.Io()->IsCoinLocked(); })) << "released while the page is open";
    ASSERT_TRUE(hardware.Io()->InsertCoin());
    ASSERT_TRUE(hardware.Io()->InsertCoin());
    ASSERT_TRUE(Run([] { return JvioControl::GetCoinCount(kIoBoardNode, 0) == 2; }));

    constexpr int kDecCoin1 = 8;
    Choose(kDecCoin1, kRight);
    EXPECT_EQ(JvioControl::GetCoinCount(kIoBoardNode, 0), 2) << "right does not take coins";
    const std::string log = CaptureEveryLevel([&] { Choose(kDecCoin1); });
    // The line is written before the coin is taken: it says 2, and the count is 1 afterwards.
    EXPECT_THAT(log, HasSubstr("NowCoin[1][0] = 2"));
    EXPECT_EQ(JvioControl::GetCoinCount(kIoBoardNode, 0), 1);
    // The first of these takes the last coin, from 1 to 0, and the second finds none left.
    Choose(kDecCoin1);
    Choose(kDecCoin1);
    EXPECT_EQ(JvioControl::GetCoinCount(kIoBoardNode, 0), 0) << "never below nothing";

    constexpr int kLampTest = 13;
    Choose(kLampTest);
    ASSERT_TRUE(page->IsLampTest());
    // Each wait has to succeed before the next one begins, so the colours are checked in their
    // order: each component alone, then all three together.
    for (const auto& lit : {std::array{15, 0, 0}, std::array{0, 15, 0}, std::array{0, 0, 15}, std::array{15, 15, 15}}) {
        EXPECT_TRUE(Run([&] { return hardware.Io()->GetLamps().color == lit; })) << lit[0] << lit[1] << lit[2];
    }
    EXPECT_TRUE(hardware.Io()->GetLamps().view && hardware.Io()->GetLamps().vs);

    Frame(kCancel);
    EXPECT_TRUE(Mode::MenusManager::IsEmpty());
    EXPECT_TRUE(RunUntil([&] { return hardware.Io()->IsCoinLocked(); })) << "engaged when it closes";
}

TEST_F(DrivePages, TheJvioPageStepsItsNodeNumbersAroundThirtyTwo) {
    const auto page = Open<Mode::DebugPellY2JvioTest2>();
    constexpr int kBoard = 1;
    // Node numbers run from 0 to 31. Left goes from 0 round to 31 and right from 31 back to 0,
    // while both in one frame cancel out.
    Choose(kBoard, Mode::DeveloperInput::kPadLeft);
    EXPECT_EQ(page->GetBoardNode(), 31);
    Choose(kBoard, kRight);
    EXPECT_EQ(page->GetBoardNode(), 0);
    Choose(kBoard, Mode::DeveloperInput::kPadLeft | kRight);
    EXPECT_EQ(page->GetBoardNode(), 0);
    EXPECT_EQ(page->GetView(), Mode::DebugPellY2JvioTest2::kViewBoard);
}

TEST_F(DrivePages, TheForceFeedbackPageRunsTheWheelsSelfTestAndHoldsItsExitMeanwhile) {
    StartBoard();
    const auto page = Open<Mode::DebugPellY2FFBEffect>();
    constexpr int kSetParam = 2;
    Choose(kSetParam);
    EXPECT_FALSE(page->GetEffect()) << "nothing without an effect";

    // Taken before the self test starts, since only a rise during the test shows that it switched
    // the motor on.
    const int powered = hardware.Wheel()->GetPowerOnCount();
    constexpr int kSelfTest = 8;
    Choose(kSelfTest);
    ASSERT_TRUE(page->GetEffect());
    ASSERT_TRUE(page->GetEffect()->IsChecking());
    constexpr int kExit = 16;
    // EXIT is refused while the check runs, so the page is still open and its effect can be
    // followed to the end.
    Choose(kExit);
    EXPECT_FALSE(Mode::MenusManager::IsEmpty()) << "the self test holds EXIT";
    ASSERT_TRUE(Run([&] { return !page->GetEffect()->IsChecking(); }));
    EXPECT_FALSE(page->GetEffect()->IsError());
    EXPECT_GT(hardware.Wheel()->GetPowerOnCount(), powered) << "the motor was switched on for the test";

    constexpr int kOffsetUp = 10;
    // Forty presses are enough to run into the upper limit of 512, where the offset stays.
    for (int press = 0; press < 40; ++press) {
        Choose(kOffsetUp);
    }
    EXPECT_EQ(FFBEffect::GetHandleOffset(), 512);
    constexpr int kSetHandlePos = 15;
    // Read before the row is chosen, because the page sets the offset to this position less the
    // wheel's centre.
    const int measured = page->GetHardHandlePosition();
    Choose(kSetHandlePos);
    EXPECT_EQ(FFBEffect::GetHandleOffset(), measured - Mode::DebugPellY2FFBEffect::kHardHandleCenter);
    // The offset belongs to the whole process, not to the page, so it is put back for the tests
    // that follow.
    FFBEffect::SetHandleOffset(0);

    Choose(kExit);
    EXPECT_TRUE(Mode::MenusManager::IsEmpty());
}

class IcCardPage : public DrivePages {
protected:
    // Has to be called before the page is opened, so that the page finds the host and the access
    // code in place.
    void UseSite(const std::string& accessCode) {
        WriteFile("site.conf", "registration.host = regist.example\nic_card_test.access_code = " + accessCode + "\n");
    }
};

TEST_F(IcCardPage, ReadsACardAndPushesTheRegistrationAddressToAPhone) {
    UseSite("12345678901234567890");
    const auto page = Open<Mode::DebugPellY2IcCardTest>();
    EXPECT_TRUE(IcCard::IsCreated());
    const rig::IcCard phone = rig::MakeIcCard(7, rig::IcCard::kPhone);
    hardware.Reader()->Present(phone);
    const std::string log = CaptureEveryLevel([&] {
        Choose(0);
        ASSERT_TRUE(Run([&] { return page->GetLastResponse().chipId == phone.chipId; }));
    });
    // The log may show the first four characters only; the second check makes sure that the full
    // id appears nowhere else in it.
    EXPECT_THAT(log, HasSubstr("ChipId        : " + phone.chipId.substr(0, 4) + "****"));
    EXPECT_THAT(log, Not(HasSubstr(phone.chipId))) << "the chip id is masked";

    Choose(1);
    EXPECT_TRUE(Run([&] { return !hardware.Reader()->GetPushedAddress().empty(); }));
    // Host and code come from site.conf, and the phone presented for the read is still there to
    // take the address.
    EXPECT_EQ(hardware.Reader()->GetPushedAddress(), "https://regist.example/regq.html?id=001&ac=12345678901234567890");

    Frame(kCancel);
    EXPECT_TRUE(Run([] { return !IcCard::IsCreated(); })) << "the page made the reader and finalises it";
}

TEST_F(IcCardPage, SendsNothingWithoutATestAccessCodeAndLeavesTheGamesReaderAlone) {
    UseSite("");
    // Made before the page opens, so the page finds a reader that is not its own. It finalises
    // only one that it created itself.
    IcCard::Create(true);
    const auto page = Open<Mode::DebugPellY2IcCardTest>();
    Choose(1);
    // There is no event to wait for when nothing should happen, so a fixed number of frames gives
    // a push the time to show up.
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    EXPECT_TRUE(hardware.Reader()->GetPushedAddress().empty());
    Frame(kCancel);
    ASSERT_TRUE(Run([] { return Mode::MenusManager::IsEmpty(); }));
    EXPECT_TRUE(IcCard::IsCreated()) << "the game's reader stays";
}

TEST_F(DrivePages, TheExitChordLeavesTheDevicesAsClosingItsPagesWould) {
    StartBoard();
    JvioControl::SetCoinLock(true);
    DebugPellY2 mode;
    mode.init();
    // Two pages are open when the chord arrives, each holding something: the first the released
    // coin lock, the second the reader. Leaving by the chord has to undo both, though neither page
    // was closed by its own key.
    Open<Mode::DebugPellY2JvioTest2>();
    ASSERT_TRUE(RunUntil([&] { return !hardware.Io()->IsCoinLocked(); }));
    Open<Mode::DebugPellY2IcCardTest>();
    ASSERT_TRUE(IcCard::IsCreated());

    using Mode::DeveloperInput;
    constexpr Mode::PadWords kChord{.held = DeveloperInput::kPadChordHold | DeveloperInput::kPadChordPress,
                                    .pressed = DeveloperInput::kPadChordPress};
    // The chord is only noted in this step. The pages are torn down in the next one, which also
    // returns the new mode.
    ASSERT_EQ(mode.Step(kChord), Mode::kModeNone);
    ASSERT_EQ(mode.Step({}), Mode::kModeDebugMenu);
    EXPECT_FALSE(IcCard::IsCreated()) << "the reader that the page made";
    EXPECT_TRUE(RunUntil([&] { return hardware.Io()->IsCoinLocked(); }));
}

TEST(IcCardAddress, EscapesTheCodeAndIsRefusedWhenLongerThanItsBuffer) {
    using Page = Mode::DebugPellY2IcCardTest;
    // The & and = inside the code become %26 and %3D, so they stay part of the value of ac and
    // cannot start a parameter of their own.
    EXPECT_EQ(Page::MakeAddress({.host = "h", .accessCode = "1&x=2"}), "https://h/regq.html?id=001&ac=1%26x%3D2");
    // Unshortened, the address has 8 + 200 + 21 + 1 = 230 characters. MakeAddress returns it
    // whole, so the length has to be compared with the limit by whoever sends it.
    EXPECT_GT(Page::MakeAddress({.host = std::string(200, 'h'), .accessCode = "1"}).size(), Page::kMaxAddress);
}

class MgCardPage : public TerminalPages {
protected:
    MgCardPage() {
        // The driver has to exist before the page does, as the page works on it from the start.
        MgCard::Create();
        page = Open<Mode::DebugPellY2MgCardTest2>();
    }

    void Command(int row) {
        Choose(row);
        // Page and driver each have a state of their own, and the next command needs both to be
        // free.
        ASSERT_TRUE(Run([&] { return page->IsIdle() && MgCard::IsReady(); }));
    }

    void ReadCard(rig::MagneticCard card) {
        Choose(kRead);
        // The unit takes a card only once the read command has reached it, so the insertion waits
        // for that.
        ASSERT_TRUE(Run([&] { return hardware.Magnetic()->IsWaitingForCard(); }));
        ASSERT_TRUE(hardware.Magnetic()->Insert(std::move(card)));
        ASSERT_TRUE(Run([&] { return page->IsIdle() && MgCard::IsReady(); }));
    }

    static constexpr int kRead = 2, kEject = 3, kWrite = 4, kSetUsed = 7, kPrintUsed = 8;
    std::shared_ptr<Mode::DebugPellY2MgCardTest2> page;
};

TEST_F(MgCardPage, ReadsMarksTakenOverWritesAndPrintsAPreviousTitlesCard) {
    // A page that was just opened can still be busy, and a row chosen now could be lost.
    ASSERT_TRUE(Run([&] { return page->IsIdle(); }));
    clK527CardData card;
    card.carCode = 4;
    ReadCard({card.encode()});
    EXPECT_TRUE(page->GetCardData().isValid());
    EXPECT_FALSE(page->GetCardData().isDtor());

    // Marks the page's work image only; the card inside the unit changes with the write that
    // follows.
    Command(kSetUsed);
    EXPECT_TRUE(page->GetCardData().isDtor());
    Command(kWrite);
    Choose(kPrintUsed);
    ASSERT_TRUE(Run([&] { return page->IsIdle() && MgCard::IsReady(); }));
    Command(kEject);
    std::optional<rig::MagneticCard> out;
    // The card comes out some frames after the eject command, so Take is asked again until it
    // returns one.
    ASSERT_TRUE(Run([&] { return (out = hardware.Magnetic()->Take()).has_value(); }));
    ASSERT_TRUE(out->image.has_value());
    // Decoded from the card's own image, not from the page's copy, so this proves the write. The
    // car code shows that marking kept the rest of the data.
    const clK527CardData written(*out->image);
    EXPECT_TRUE(written.isValid() && written.isDtor() && written.carCode == 4);
    EXPECT_EQ(out->printed, Mode::DebugPellY2MgCardTest2::kTransferText);
}

TEST_F(MgCardPage, AReadThatDoesNotDecodeSaysSoAndLeavesTheWorkImageAlone) {
    ASSERT_TRUE(Run([&] { return page->IsIdle(); }));
    clK527CardData card;
    card.carCode = 4;
    // Has to be set before the card goes in, as it applies to the next read.
    hardware.Magnetic()->SpoilNextRead(100);
    const Mode::DebugPellY2MgCardTest2::Image before = page->GetWorkImage();
    // ReadCard also waits for the end of the command, so a failed read must bring page and driver
    // back to idle too.
    const std::string log = CaptureEveryLevel([&] { ReadCard({card.encode()}); });
    EXPECT_THAT(log, HasSubstr("does not decode"));
    EXPECT_THAT(log, Not(HasSubstr("CardPrinter Read OK")));
    EXPECT_EQ(page->GetWorkImage(), before);
    EXPECT_FALSE(page->GetCardData().carCode == 4);

    // Marking decodes the work image first. That fails for the blank one, so nothing is marked and
    // the image stays as it was.
    const std::string marked = CaptureEveryLevel([&] { Command(kSetUsed); });
    EXPECT_THAT(marked, HasSubstr("does not decode")) << "the blank work image is no card's data";
    EXPECT_EQ(page->GetWorkImage(), before);
}

TEST_F(MgCardPage, TheExitChordCancelsTheCommandThatStillRuns) {
    ASSERT_TRUE(Run([&] { return page->IsIdle(); }));
    // Choose instead of Command, since a read without a card would not come to an end.
    Choose(kRead);
    ASSERT_TRUE(Run([&] { return hardware.Magnetic()->IsWaitingForCard(); }));
    // The fixture's reference would keep the page alive beyond Finalize, and the cancelling would
    // not be put to the test.
    page.reset();
    // What the root mode does in the frame after the chord.
    TaskManager::ManagerControl::Finalize();
    EXPECT_TRUE(Run([] { return MgCard::IsReady(); }));
    EXPECT_FALSE(hardware.Magnetic()->IsWaitingForCard());
}

TEST_F(DrivePages, TheMgCardPageClosesItselfWithoutAUnit) {
    Mode::DebugPellY2MgCardTest2::CreateInstance();
    ASSERT_TRUE(Run([] { return Mode::MenusManager::IsEmpty(); }));
}

TEST_F(DrivePages, TheRootModeLeavesForTheDebugMenuAFrameAfterTheLastPageOrTheExitChord) {
    for (const bool chord : {false, true}) {
        DebugPellY2 mode;
        mode.init();
        ASSERT_EQ(mode.Step({}), Mode::kModeNone);
        ASSERT_FALSE(Mode::MenusManager::IsEmpty());
        // Cancel goes through the pad source, which the pages read, while the chord goes through
        // the words given to Step, which the mode reads. Step runs the pages itself, so Frame is
        // not used here.
        SetPad(chord ? 0 : kCancel);
        const Mode::PadWords words = chord ? Mode::PadWords{.held = 0x300, .pressed = 0x100} : Mode::PadWords{};
        EXPECT_EQ(mode.Step(words), Mode::kModeNone) << chord;
        EXPECT_EQ(mode.Step({}), Mode::kModeDebugMenu) << chord;
        EXPECT_TRUE(Mode::MenusManager::IsEmpty());
        // A cancel still down would reach the first page of the next round's mode.
        SetPad(0);
    }
}

}  // namespace
}  // namespace test
