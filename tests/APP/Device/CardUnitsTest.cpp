/*
 * Drives the card readers, the card vendor and the magnetic card unit through their drivers
 * against simulated units, and checks the vendor's reply parser and the image of clK527CardData on
 * their own. A command answers at once whether it was taken, and Finish then steps frames until
 * the units rest, so a test reads as a row of finished commands. Line faults set on the simulated
 * units provoke retries and errors, and LoggedErrors shows which numbers came of them.
 */
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Vender/VenderReceiver.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

class IcCardTest : public DriveTest {
protected:
    // A refused command gives false without a frame being stepped. Otherwise it waits for both
    // readers and the vendor to be idle, whatever the outcome, so errors need a check of their
    // own. Finish(true) waits for work already under way.
    static bool Finish(bool taken) {
        const auto idle = [] { return !IcCard::IsBusy(0) && !IcCard::IsBusy(1) && !CardVender::IsBusy(); };
        return taken && RunUntil(idle);
    }

    static void StartVendor() {
        StartBoard();
        CardVender::Create(CardVender::kDriveModel);
        IcCard::Create(true);
        EXPECT_FALSE(CardVender::Eject()) << "while it resets";
        // A fatal assertion leaves only this function, so the test body would still go on after a
        // failure here.
        ASSERT_TRUE(Finish(true));
    }
};

TEST_F(IcCardTest, ACardIsCarriedReadAndEjected) {
    // One card only, so that the second ejection below finds the stacker empty.
    hardware.Vendor()->SetStock(1);
    hardware.Vendor()->SetLineFault(LineFault::Noise);
    StartVendor();
    EXPECT_EQ(CardVender::GetStatusBits(), 0x28);
    hardware.Io()->SetLineFault(LineFault::Lossy);
    ASSERT_TRUE(Finish(CardVender::Carry()));
    ASSERT_TRUE(Finish(IcCard::WaitTouch(IcCard::kVender, 10, IcCard::kPausedPolling)));
    ASSERT_TRUE(Finish(CardVender::EjectRF()));
    // The card that comes out has to be the very one the reader reported, which ties the vendor's
    // movements to the reader's answer.
    EXPECT_EQ(hardware.Vendor()->TakeCard(), *IcCard::GetResponse(IcCard::kVender));
    EXPECT_TRUE(LoggedErrors().empty());

    // The command is taken and comes to rest, so Finish holds although it ends in error 2303. With
    // the error standing, the status request below is refused.
    ASSERT_TRUE(Finish(CardVender::Eject()));
    EXPECT_EQ(LoggedErrors(), std::vector{2303});
    EXPECT_FALSE(CardVender::GetStatus());
}

TEST_F(IcCardTest, ACardLeftAtTheReaderIsSeenAndEjected) {
    hardware.Vendor()->SetStock(0);
    StartVendor();
    hardware.Vendor()->LeaveCardAtReader();
    ASSERT_TRUE(Finish(CardVender::GetStatus()));
    // Both bits are kept by the mask, so the comparison also proves that the stacker shows as
    // empty.
    EXPECT_EQ(CardVender::GetStatusBits() & (VenderWire::kCardAtReader | VenderWire::kCardsInStacker),
              VenderWire::kCardAtReader);
    ASSERT_TRUE(Finish(CardVender::EjectRF()));
    EXPECT_TRUE(hardware.Vendor()->TakeCard().has_value());
    ASSERT_TRUE(Finish(CardVender::GetStatus()));
    EXPECT_EQ(CardVender::GetStatusBits() & VenderWire::kCardAtReader, 0);
}

TEST_F(IcCardTest, HalfAVendorReplyGives2301AndAResetRecovers) {
    StartVendor();
    // The reply breaks off in the middle, which counts as error 2301. The line is mended before
    // the reset, as the reset needs an answer too.
    hardware.Vendor()->SetLineFault(LineFault::CutShort);
    ASSERT_TRUE(Finish(CardVender::GetStatus()));
    hardware.Vendor()->SetLineFault(LineFault::None);
    ASSERT_TRUE(Finish(CardVender::Reset()));
    EXPECT_FALSE(CardVender::IsError());

    hardware.Vendor()->SetLineFault(LineFault::Unplugged);
    // Not wrapped in Finish, which would wait out the time limit at 15 ms a frame, about nine
    // seconds for 601 frames.
    ASSERT_TRUE(CardVender::GetStatus());
    EXPECT_EQ(RushUntil(CardVender::IsError), 601);
    EXPECT_EQ(LoggedErrors(), (std::vector{2301, 2301}));
}

TEST(VenderReceiver, FindsTheReplyBehindBrokenFrames) {
    // A frame is 0x02, a letter, a two-byte length, the data, a sum and 0x03. The sum covers
    // letter, length and data: 0x30 + 1 + 0x31 = 0x62 for the good reply below. The first two
    // frames have a correct sum and must be refused for their content; the third has a wrong sum
    // and the last a wrong end byte.
    const common::Bytes broken[] = {
        {0x02, 'Z', 0, 0, 'Z', 0x03},
        {0x02, '2', 0, 5, 9, 9, 9, 9, 9, 0x64, 0x03},
        {0x02, '0', 0, 1, '1', 0x00, 0x03},
        {0x02, '0', 0, 1, '1', 0x62, 0x00},
    };
    for (const common::Bytes& bytes : broken) {
        VenderReceiver receiver;
        EXPECT_FALSE(receiver.Feed(bytes));
        // Goes to the same receiver, so whatever the broken frame left behind must not swallow the
        // start of the good one.
        const auto reply = receiver.Feed(common::Bytes{0x02, '0', 0, 1, '1', 0x62, 0x03});
        EXPECT_TRUE(reply && reply->data == common::Bytes{'1'} && !receiver.IsIncomplete());
    }
}

TEST_F(IcCardTest, WaitsEndWithACardATimeOutOrACancel) {
    hardware.Reader()->SetLineFault(LineFault::Noise);
    // Created without the vendor's reader, which is why that reader has no response to give.
    IcCard::Create(false);
    ASSERT_TRUE(Finish(true));
    EXPECT_EQ(IcCard::GetResponse(IcCard::kVender), nullptr);
    ASSERT_TRUE(Finish(IcCard::WaitTouch(0, 1, IcCard::kPausedPolling)));
    EXPECT_EQ(IcCard::GetResult(0), -200);

    // Not wrapped in Finish: with no card and no time limit the reader would stay busy. One frame
    // passes so that the cancel meets a wait under way.
    ASSERT_TRUE(IcCard::WaitTouch(0, IcCard::kNoTimeLimit, IcCard::kPausedPolling));
    Frame();
    ASSERT_TRUE(Finish(IcCard::Cancel(0)));
    EXPECT_EQ(IcCard::GetResult(0), 3);

    hardware.Reader()->Present(rig::MakeIcCard(0xAB, IcCardResponse::kPhone));
    ASSERT_TRUE(Finish(IcCard::WaitTouch(0, 300, IcCard::kPausedPolling)));
    // The seed shows in both numbers, as hexadecimal AB at the end of the chip id and as decimal
    // 171 at the end of the access code.
    EXPECT_EQ(IcCard::GetResponse(0)->chipId, "CA0000000000000000000000000000AB");
    EXPECT_EQ(IcCard::GetResponse(0)->accessCode, "30000000000000000171");

    auto phone = std::make_unique<IcCardResponse>(*IcCard::GetResponse(0));
    ASSERT_TRUE(IcCard::SendUrl(0, "https://host/regq.html", "title", phone.get(), 300, 0));
    // The copy dies as soon as the call has returned, so SendUrl must take what it needs from the
    // response at once and may not keep the pointer.
    phone.reset();
    ASSERT_TRUE(Finish(true));
    EXPECT_EQ(hardware.Reader()->GetPushedAddress(), "https://host/regq.html");
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(IcCardTest, FailingReadersNameTheirUnit) {
    hardware.VendorReader()->SetLineFault(LineFault::Corrupt);
    IcCard::Create(true);
    ASSERT_TRUE(Finish(true));
    hardware.Reader()->SetLineFault(LineFault::Unplugged);
    ASSERT_TRUE(Finish(IcCard::WaitTouch(0, 300, IcCard::kPausedPolling)));
    // The vendor's reader fails first, on a corrupt line at creation, and gives 722. The other
    // then falls silent during its wait and gives 711.
    EXPECT_EQ(LoggedErrors(), (std::vector{722, 711}));
    EXPECT_FALSE(IcCard::ReqLed(0, 4));

    hardware.Reader()->SetLineFault(LineFault::None);
    hardware.VendorReader()->SetLineFault(LineFault::None);
    // Both lines are mended first, and the second reset is sent only if the first was taken.
    ASSERT_TRUE(Finish(IcCard::Reset(0) && IcCard::Reset(1)));
    EXPECT_FALSE(IcCard::IsError(0) || IcCard::IsError(1));
    EXPECT_EQ(hardware.Reader()->GetLedPattern(), 3);

    // The front end can go, and come again, in the middle of a wait.
    ASSERT_TRUE(IcCard::WaitTouch(0, 300, 0));
    Frame();
    IcCard::Finalize();
    hardware.Reader()->Present(rig::MakeIcCard(1));
    IcCard::Create(true);
    ASSERT_TRUE(Finish(true));
    EXPECT_FALSE(IcCard::IsError(0));
}

class MgCardTest : public TerminalTest {
protected:
    MgCardTest() {
        MgCard::Create();
        // A non-fatal check, since gtest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(Finish(MgCard::Initialize()));
    }

    // Unlike the readers' Finish, this one also asks for success: the unit becomes ready after a
    // failure too, so readiness alone would prove little.
    static bool Finish(bool sent) { return sent && RunUntil(MgCard::IsReady) && !MgCard::IsError(); }
};

TEST_F(MgCardTest, ACardIsWrittenPrintedAndReadBack) {
    const MgCard::Image image = clK527CardData().encode();
    // A blank card has nothing to read, so the read ends in error 604. Until that error is
    // cleared, the next command is refused.
    hardware.Magnetic()->Insert({});
    EXPECT_FALSE(Finish(MgCard::ReadData(true, false, MgCard::kAllTracks)));
    EXPECT_EQ(MgCard::GetErrorCode().value(), 604);
    EXPECT_FALSE(MgCard::Eject());
    MgCard::ClearError();

    // A hundred bytes are too few for all tracks and are turned down before anything is sent for
    // Finish to wait on.
    EXPECT_FALSE(MgCard::WriteData(std::span(image).first(100), MgCard::kAllTracks, false));
    ASSERT_TRUE(Finish(MgCard::WriteData(image, MgCard::kAllTracks, false)));
    ASSERT_TRUE(Finish(MgCard::Transport('2', '1', '0', '0')));
    ASSERT_TRUE(Finish(MgCard::PrintText("USED", 1, true, true)));
    ASSERT_TRUE(Finish(MgCard::Eject()));
    EXPECT_TRUE(MgCard::IsFirstStatus4());
    const rig::MagneticCard card = hardware.Magnetic()->Take().value();
    EXPECT_EQ(card.printed, "USED");

    hardware.Magnetic()->SetLineFault(LineFault::Noise);
    // Started with no card in the unit. The status 0, 0, 4 marks the wait, and only then is the
    // card inserted, so the read must finish by itself on a noisy line.
    ASSERT_TRUE(MgCard::ReadData(true, false, MgCard::kAllTracks));
    ASSERT_TRUE(RunUntil([] { return MgCard::GetStatusChars() == MgCard::Status{'0', '0', '4'}; }));
    hardware.Magnetic()->Insert(card);
    ASSERT_TRUE(Finish(true));
    EXPECT_EQ(MgCard::GetStatusChars(), (MgCard::Status{'1', '0', '0'}));
    MgCard::Image read;
    MgCard::CopyData(read);
    EXPECT_EQ(read, image);
}

TEST_F(MgCardTest, AWaitIsCancelledAndFaultsAreLogged) {
    ASSERT_TRUE(MgCard::ReadData(false, false, MgCard::kAllTracks));
    ASSERT_TRUE(Finish(MgCard::Cancel()));
    EXPECT_TRUE(MgCard::IsThirdStatus0() && MgCard::IsFirstStatus0());

    hardware.Magnetic()->FailNext(MgCardWire::kJam);
    EXPECT_FALSE(Finish(MgCard::RequestStatus()));
    hardware.Magnetic()->SetLineFault(LineFault::Unplugged);
    // Taken although the jam's error still stands, unlike the ejection in the test above. The
    // silent line then runs into its limit, which is counted in frames and can be rushed.
    ASSERT_TRUE(MgCard::Initialize());
    RushUntil(MgCard::IsReady);
    EXPECT_TRUE(MgCard::IsError());
    EXPECT_EQ(LoggedErrors(), (std::vector{602, 611}));
}

TEST_F(MgCardTest, ARefusedCommandIsNoErrorAndASpoiltReadDiffersByOneByte) {
    // Only the next command is refused, so the second request shows the status going back to
    // normal without a reset.
    hardware.Magnetic()->RefuseNext();
    ASSERT_TRUE(Finish(MgCard::RequestStatus()));
    EXPECT_TRUE(MgCard::IsThirdStatus2());
    ASSERT_TRUE(Finish(MgCard::RequestStatus()));
    EXPECT_TRUE(MgCard::IsThirdStatus0());

    const MgCard::Image image = clK527CardData().encode();
    hardware.Magnetic()->Insert({image});
    ASSERT_TRUE(Finish(MgCard::ReadData(false, false, MgCard::kAllTracks)));
    // Spoils one read only: the first round sees exactly one wrong byte, at index 100, and the
    // second sees none. The driver reports no error for it, so noticing the change is up to
    // whoever decodes the image.
    hardware.Magnetic()->SpoilNextRead(100);
    for (const int spoilt : {1, 0}) {
        ASSERT_TRUE(Finish(MgCard::ReadData(true, false, MgCard::kAllTracks)));
        MgCard::Image read;
        MgCard::CopyData(read);
        int differing = 0;
        for (std::size_t i = 0; i < read.size(); ++i) {
            differing += read[i] != image[i];
        }
        EXPECT_EQ(differing, spoilt);
        EXPECT_EQ(read[100] != image[100], spoilt == 1);
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST(PreviousCard, SurvivesItsImageAndNoticesEveryChange) {
    clK527CardData card;
    // The numbers all differ and many lie at the top of their range, so fields that are swapped or
    // cut short show in the comparison.
    static_cast<K527CarValues&>(card) = {255,      254,      0xFFFFF,  999998,   253,      252,      251,      250,
                                         249,      0xFFFFFF, 0xFFFFFE, 0xFFFFFD, 0xFFFFFC, 0xFFFFFB, 0xFFFFFA, 0xFFFFF9,
                                         0xFFFFF8, 0xFFFFF7, true,     true,     true,     true,     true,     248,
                                         247,      246,      245,      244,      243,      242,      241};
    card.setName(u"★１");
    const clK527CardData::Image image = card.encode();

    clK527CardData decoded(image);
    EXPECT_TRUE(decoded.isValid());
    EXPECT_EQ(decoded, card);
    // A name shorter than five characters is filled up with ideographic spaces.
    EXPECT_EQ(decoded.GetSuccessionData().name, (std::array{U'★', U'１', U'\u3000', U'\u3000', U'\u3000'}));
    EXPECT_EQ(decoded.encode(), image);
    EXPECT_NE(decoded.encode(true), image);

    // Each byte in turn is raised by one, so no position may be left out of the validity check.
    for (std::size_t i = 0; i < image.size(); ++i) {
        clK527CardData::Image changed = image;
        ++changed[i];
        EXPECT_FALSE(clK527CardData(changed).isValid()) << i;
    }
    // Neither blank data of the right length nor data one byte too long may pass, and one byte too
    // few is refused below.
    for (const common::Bytes& foreign : {common::Bytes(207), common::Bytes(207, 0xFF), common::Bytes(208)}) {
        EXPECT_FALSE(clK527CardData(foreign).isValid());
    }
    EXPECT_FALSE(clK527CardData(std::span(image).first(206)).isValid());
    // Set for the class and not for one card, so it comes last: the image was encoded under the
    // former phrase and now fails its check value.
    clK527CardData::UsePassPhrase("another site");
    EXPECT_EQ(clK527CardData(image).getErrors(), clK527CardData::kWrongCheckValue);
}

TEST(PreviousCard, OnlyAnOrdinaryUnusedCardIsTakenOver) {
    const std::function<void(clK527CardData&)> spoilers[] = {
        [](auto& card) { card.niId1 = card.kSpecialId; },
        [](auto& card) { card.niId2 = card.kSpecialId; },
        [](auto& card) { card.setIdType(clK527CardData::IdType::Development); },
        [](auto& card) { card.setDtor(true); },
        [](auto& card) { card.setK504PresentCard(true); },
    };
    for (const auto& spoil : spoilers) {
        clK527CardData card;
        // The untouched card is accepted first, so the refusal after spoiling is due to that one
        // mark. Each card goes through its image, which shows that the mark is stored as well.
        EXPECT_TRUE(judgeValidSuccessionData(clK527CardData(card.encode())));
        spoil(card);
        EXPECT_FALSE(judgeValidSuccessionData(clK527CardData(card.encode())));
    }
}

}  // namespace
}  // namespace test
