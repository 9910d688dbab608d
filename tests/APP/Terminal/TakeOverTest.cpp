// The communication page's take-over of a previous title's card, against the real driver and the rig's magnetic unit.
#include <gtest/gtest.h>

#include <filesystem>

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Network/Store/TakeOverStore.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TakeOverCompletion.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/CommunicationPage.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

using tlayout::CC021_6;
namespace BookKeep = Sys::BookKeep;

// Drives the communication page by hand against the magnetic unit: the constructor reads a card
// in, Prepare puts the page at the start of the take-over, and RunSequenceUntil steps it,
// disturbing the unit at a chosen state. There is no server, so answers are written into the
// request holders.
class TakeOverTest : public TerminalTest {
protected:
    TakeOverTest() {
        // The cabinet's disk has the store's folders.
        std::filesystem::create_directories("save/database00");
        std::filesystem::create_directories("save/database01");
        Mode::GameInfo::Initialize().SetMgCardSetting(true);
        books->OpenFiles();
        EXPECT_TRUE(RunFramesUntil([&] { return books->Load(); }));
        MgCard::Create();
        // The driver reaches its ready state over several frames, and ReadCard needs it ready.
        EXPECT_TRUE(MgCard::Initialize() && RunUntil(MgCard::IsReady));
        clK527CardData previous;
        previous.carCode = 40;
        previous.niId1 = 1234;
        card.image = previous.encode();
        ReadCard(card);
        // The image the page holds as the card read earlier. It has to equal the card in the unit,
        // or the page ends the take-over with event 48.
        shared.m_mgCardImage = *card.image;
    }
    ~TakeOverTest() override {
        shared.reset();
        BookKeep::Manager::Finalize();
        Mode::GameInfo::Finalize();
    }

    /// Takes the card in as the succession's read page does.
    void ReadCard(const rig::MagneticCard& inserted) {
        // waitRead only starts the read. The card goes in once the unit waits for one, and the
        // driver is free again when isBusy answers kMgNo; the card then stays inside the unit.
        ASSERT_EQ(tlayout::CMCard::waitRead(), tlayout::kMgYes);
        ASSERT_TRUE(RunUntil([&] { return hardware.Magnetic()->IsWaitingForCard(); }));
        ASSERT_TRUE(hardware.Magnetic()->Insert(inserted));
        ASSERT_TRUE(RunUntil([] { return tlayout::CMCard::isBusy() == tlayout::kMgNo; }));
    }

    /// The server has prepared the take-over with this search code.
    void Prepare(const std::string& searchCode = "AB12-CD34") {
        // begin gives a call whose response is filled in by hand, and running its closure marks it
        // as answered, as the network would.
        k529::protobuf::PrepareCarSuccessionResponse& response =
            shared.m_rHolders.m_prepareCarSuccession.begin().GetResponse();
        response.set_error(k529::protobuf::ERR_SUCCESS);
        response.set_search_code(searchCode);
        // This id is what the store records and what the completion names in its log line, so the
        // tests look for 77 in both.
        response.set_succession_id(77);
        shared.m_rHolders.m_prepareCarSuccession.call()->MakeClosure()->Run();
        // With this number set before onInit, the first frame takes the page into the take-over
        // sequence. Starting with onInit also lets a test prepare a second run on the same page.
        shared.m_tranData.m_usNetNum = 71;
        page.onInit();
        page.onCtrl();
        ASSERT_EQ(page.getProcState(), CC021_6::kTakeOverStatus);
    }

    /// One page frame at a time until `condition`, running `at` once when the sequence reaches `state`.
    bool RunSequenceUntil(const std::function<bool()>& condition, int state = -1,
                          const std::function<void()>& at = nullptr) {
        bool done = false;
        return RunUntil([&] {
            // Looked at before onCtrl, so `at` acts on the unit just before the page handles that
            // state. The flag holds for one call of this function: a sequence that comes back to
            // the state, as after a write error, isn't disturbed again unless the caller asks
            // anew.
            if (!done && page.getProcState() == state && at) {
                done = true;
                at();
            }
            page.onCtrl();
            return condition();
        });
    }

    // The holder has a call once the page has sent one. A test that runs the sequence twice calls
    // prepare on the holder in between, so that this starts as false again.
    bool SucceedCarSent() const { return shared.m_rHolders.m_succeedCar.call() != nullptr; }
    /// The server's answer to the latest SucceedCar.
    void AnswerSucceedCar(k529::protobuf::ErrorCode code) {
        k529::protobuf::SucceedCarResponse& response = shared.m_rHolders.m_succeedCar.begin().GetResponse();
        response.set_error(code);
        response.set_car_id(5);
        shared.m_rHolders.m_succeedCar.call()->MakeClosure()->Run();
    }
    /// Whether a run of frames of the take-over completion sent SucceedCar for take-over 77; without a network its
    /// call fails at once.
    bool CompletionSends(int frames) {
        tlayout::TakeOverCompletion& completion = tlayout::TakeOverCompletion::Get();
        const std::string log = CaptureEveryLevel([&] {
            for (int frame = 0; frame < frames; ++frame) {
                completion.Update();
            }
            // Waits for a call that went out in the last frames; the Update after it lets the
            // completion take the result, still inside the capture.
            ASSERT_TRUE(RunUntil([&] { return !completion.isSending(); }));
            completion.Update();
        });
        // The line end is part of the search, so a longer id beginning with 77 doesn't match.
        return log.find("SucceedCar 77\n") != std::string::npos;
    }
    // A store that can't be read gives 99999, which is neither empty nor 77, so it fails either
    // kind of expectation instead of passing as no record.
    std::vector<std::uint32_t> Recorded() { return store.pending().value_or(std::vector<std::uint32_t>{99999}); }
    std::uint32_t Prints() {
        return books->GetItem(BookKeep::kSystem, BookKeep::System::kPrints).GetCount(BookKeep::kSinceClear);
    }
    bool Stopped() const { return !page.isActive(); }

    // Declared before the page and the shared data, so the books exist when the page is built and
    // are destroyed after it.
    std::shared_ptr<BookKeep::Manager> books = BookKeep::Manager::Initialize(true);
    tlayout::CLocalShared& shared = tlayout::CLocalShared::Get();
    CC021_6 page{*tlayout::FindPageClass("CC021_6"), shared};
    rig::MagneticCard card;
    Sys::TakeOverStore store;
};

TEST_F(TakeOverTest, TheCardIsComparedWrittenAndPrintedBeforeTheTakeOverIsCompleted) {
    Prepare();
    ASSERT_TRUE(RunSequenceUntil([&] { return SucceedCarSent(); }));
    EXPECT_EQ(Prints(), 1u) << "counted before SucceedCar";
    EXPECT_EQ(page.getTransEventIdx(), tlayout::EventIdxInit);
    // eject only starts the movement; the card can be taken from the slot once the driver is free.
    ASSERT_TRUE(tlayout::CMCard::eject() == tlayout::kMgYes &&
                RunUntil([] { return tlayout::CMCard::isBusy() == tlayout::kMgNo; }));
    // Take gets a card that was ejected into the slot, while PullOut gets one that is still inside
    // the unit.
    const std::optional<rig::MagneticCard> out = hardware.Magnetic()->Take();
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(clK527CardData(common::ByteSpan(out->image->data(), out->image->size())).isDtor())
        << "written back as taken over";
    EXPECT_EQ(out->printed, tlayout::CMCard::makeSucceededLine("AB12-CD34", tlayout::isJapaneseLocale()));
}

TEST_F(TakeOverTest, TheTakeOverIsRecordedBeforeTheCardIsWrittenAndForgottenOnceTheServerHasMadeTheCar) {
    Prepare();
    bool recordedBeforeWrite = false;
    ASSERT_TRUE(RunSequenceUntil([&] { return SucceedCarSent(); }, CC021_6::kTakeOverWriteWait,
                                 [&] { recordedBeforeWrite = Recorded() == std::vector<std::uint32_t>{77}; }));
    EXPECT_TRUE(recordedBeforeWrite);
    EXPECT_EQ(Recorded(), std::vector<std::uint32_t>{77}) << "kept while SucceedCar is out";
    AnswerSucceedCar(k529::protobuf::ERR_SUCCESS);
    // One frame is enough: the page sees the answer, forgets the record and chooses its event.
    page.onCtrl();
    EXPECT_EQ(page.getTransEventIdx(), 51);
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(TakeOverTest, ALostAnswerIsAskedAgainAndThenLeftToTheCompletionWhichKeepsItUntilTheServerAnswers) {
    Prepare();
    ASSERT_TRUE(RunSequenceUntil([&] { return SucceedCarSent(); }));
    // A full retry interval passes without a send, because the page still holds the take-over;
    // otherwise both would ask the server for the same car.
    EXPECT_FALSE(CompletionSends(tlayout::TakeOverCompletion::kRetryFrames)) << "not while the page holds it";
    // Without a network every SucceedCar fails: the page asks three times, then tells the player.
    ASSERT_TRUE(RunSequenceUntil([&] { return page.isSetItTransEventIdx(); }));
    EXPECT_EQ(page.getTransEventIdx(), 55);
    EXPECT_EQ(Recorded(), std::vector<std::uint32_t>{77});
    // After the page lets go, the completion waits kFirstFrames, so one frame more has to bring
    // the send.
    EXPECT_TRUE(CompletionSends(tlayout::TakeOverCompletion::kFirstFrames + 1)) << "the page's release is sent soon";
    EXPECT_EQ(Recorded(), std::vector<std::uint32_t>{77}) << "a failed call forgets nothing";
    // The two halves make up the wait after a failed call: nothing goes out in the first, and the
    // second with one frame more passes kRetryFrames.
    EXPECT_FALSE(CompletionSends(tlayout::TakeOverCompletion::kRetryFrames / 2)) << "and is tried again after a while";
    EXPECT_TRUE(CompletionSends(tlayout::TakeOverCompletion::kRetryFrames / 2 + 1));
    // No server answers here, so the record is removed by hand.
    ASSERT_TRUE(store.forget(77));
}

TEST_F(TakeOverTest, AWriteThatTheUnitRefusesLeavesTheCardAndOwesNothing) {
    Prepare();
    ASSERT_TRUE(RunSequenceUntil([&] { return page.isSetItTransEventIdx(); }, CC021_6::kTakeOverWrite,
                                 [&] { hardware.Magnetic()->RefuseNext(); }));
    // The unit refused the command, so the card is surely unwritten: the page ends with its card
    // event, and the record made ahead of the write must be gone again.
    EXPECT_EQ(page.getTransEventIdx(), 48);
    EXPECT_FALSE(SucceedCarSent());
    EXPECT_TRUE(Recorded().empty());
    const std::optional<rig::MagneticCard> out = hardware.Magnetic()->PullOut();
    ASSERT_TRUE(out.has_value());
    EXPECT_FALSE(clK527CardData(common::ByteSpan(out->image->data(), out->image->size())).isDtor());
}

TEST_F(TakeOverTest, ACardOtherThanTheOneReadIsNeitherWrittenNorTakenOver) {
    Prepare();
    clK527CardData other;
    other.carCode = 41;
    // The cards are exchanged just before the page reads again, so it finds car code 41 where the
    // stored image has 40.
    ASSERT_TRUE(RunSequenceUntil([&] { return page.isSetItTransEventIdx(); }, CC021_6::kTakeOverRead,
                                 [&] {
                                     hardware.Magnetic()->PullOut();
                                     ASSERT_TRUE(hardware.Magnetic()->Insert(rig::MagneticCard{other.encode(), {}}));
                                 }));
    EXPECT_EQ(page.getTransEventIdx(), 48);
    EXPECT_FALSE(SucceedCarSent());
    EXPECT_EQ(*hardware.Magnetic()->PullOut()->image, other.encode());
}

TEST_F(TakeOverTest, ACardTakenOutBeforeTheWriteEndsTheTakeOverAndAfterItStillCompletesIt) {
    struct Case {
        const char* what;
        int state;
        bool completed;
    };
    // The write is the dividing line. Before the compare nothing has been written, so losing the
    // card ends the take-over; at the two print states the card is already marked, so SucceedCar
    // must go out even though nothing can be printed.
    constexpr Case kCases[] = {
        {"before the compare", CC021_6::kTakeOverCompare, false},
        {"before the print setting", CC021_6::kTakeOverPrintSetting, true},
        {"before the print", CC021_6::kTakeOverPrint, true},
    };
    for (const Case& item : kCases) {
        // Empties the unit from the run before, whether the card is inside or in the slot.
        // ReadCard then inserts `card`, the test's own unwritten copy.
        if (!hardware.Magnetic()->PullOut()) {
            hardware.Magnetic()->Take();
        }
        ReadCard(card);
        shared.m_rHolders.m_succeedCar.prepare();
        Prepare();
        ASSERT_TRUE(RunSequenceUntil([&] { return page.isSetItTransEventIdx() || SucceedCarSent() || Stopped(); },
                                     item.state, [&] { hardware.Magnetic()->PullOut(); }))
            << item.what;
        EXPECT_EQ(SucceedCarSent(), item.completed) << item.what;
        EXPECT_FALSE(Stopped()) << item.what;
        if (!item.completed) {
            EXPECT_EQ(page.getTransEventIdx(), 48) << item.what;
        }
    }
    // None of the three runs got as far as a finished print, so the counter never moved.
    EXPECT_EQ(Prints(), 0u);
}

TEST_F(TakeOverTest, TwoWriteErrorsAreWrittenAgainAndAThirdStopsThePage) {
    Prepare();
    const auto failWrite = [&] { hardware.Magnetic()->FailNext(Sys::Device::MgCardWire::kWriteFault); };
    // Each call arms one fault for one write. The third write, with no fault armed, succeeds, so
    // two retries are within the limit.
    ASSERT_TRUE(RunSequenceUntil([&] { return page.getWriteRetries() == 1; }, CC021_6::kTakeOverWrite, failWrite));
    ASSERT_TRUE(RunSequenceUntil([&] { return page.getWriteRetries() == 2; }, CC021_6::kTakeOverWrite, failWrite));
    ASSERT_TRUE(RunSequenceUntil([&] { return SucceedCarSent(); }));
    EXPECT_EQ(Prints(), 1u);

    if (!hardware.Magnetic()->PullOut()) {
        hardware.Magnetic()->Take();
    }
    ReadCard(card);
    shared.m_rHolders.m_succeedCar.prepare();
    // The page starts over with its retry count too, or the loop below wouldn't see 1 again.
    Prepare();
    for (int retries = 1; retries <= 2; ++retries) {
        ASSERT_TRUE(
            RunSequenceUntil([&] { return page.getWriteRetries() == retries; }, CC021_6::kTakeOverWrite, failWrite));
    }
    ASSERT_TRUE(RunSequenceUntil([&] { return Stopped(); }, CC021_6::kTakeOverWrite, failWrite));
    EXPECT_TRUE(Stopped());
    EXPECT_FALSE(SucceedCarSent());
    // The card may be written all the same, and the stopped page waits for the operator's restart: the completion
    // need not.
    EXPECT_EQ(Recorded(), std::vector<std::uint32_t>{77});
    EXPECT_TRUE(CompletionSends(tlayout::TakeOverCompletion::kFirstFrames + 1));
}

TEST_F(TakeOverTest, ARefusedPrintIsNotCountedAndTheTakeOverIsCompletedAllTheSame) {
    Prepare();
    ASSERT_TRUE(RunSequenceUntil([&] { return SucceedCarSent(); }, CC021_6::kTakeOverPrint,
                                 [&] { hardware.Magnetic()->RefuseNext(); }));
    // The counter stands for prints that were made, so a refused one leaves it at 0 while
    // SucceedCar is sent all the same.
    EXPECT_EQ(Prints(), 0u);
    EXPECT_FALSE(Stopped());

    // A search code too long for one print is cut to fit, not refused.
    const std::string longCode(300, 'X');
    const std::string line = tlayout::CMCard::makeSucceededLine(longCode, true);
    // 242 characters and the carriage return, which has to survive the cut because it ends the
    // line.
    EXPECT_EQ(line.size(), 243u);
    EXPECT_EQ(line.back(), '\r');
}

}  // namespace
}  // namespace test
