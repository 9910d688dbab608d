/*
 * Drives the card debug modes frame by frame and checks the step, text and mode they answer,
 * together with what the rig's devices and game server received. The root runs with a factory of
 * probes in place of real sub-modes; the car conversion and the print text are checked by plain
 * calls. CardToolTest brings up the readers with a player's card on one of them, and
 * CardToolServerTest adds a network, which must exist before those devices, and an account for
 * that same card. The tool tests alternate between stepping until a condition holds and acting as
 * the person at the cabinet.
 */
#include <gmock/gmock.h>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Card/CUpDataMC2ICC.h"
#include "APP/Mode/Debug/Card/CUserUnlock.h"
#include "APP/Mode/Debug/Card/DebugCorrowT.h"
#include "APP/System/Protobuf/service.pb.h"
#include "tests/APP/Device/DeviceTest.h"
#include "tests/APP/Layout/Target/Messages.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Fixture/ServerCall.h"

namespace {

using namespace Mode;
namespace pb = k529::protobuf;
using testing::HasSubstr;
using testing::StartsWith;
using Pad = DeveloperInput;

constexpr PadWords kExitChord = {.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress};

// The same bits go into all three words, so the key counts as newly pressed, held and repeating in
// this one frame. The next Step({}) is then a frame with the key released.
PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

// ---- The root

/// A sub-mode that answers what it is told, and says what was asked of it.
class Probe final : public Base {
public:
    // The entry last asked of the factory, or -1 if none was since the fixture was built. The root
    // makes the probes itself, so the tests reach them through static members.
    static inline int s_niMade = -1;
    static inline ModeId s_answer = kModeNone;
    // Static, so that the count can still be read when the probe that was ended is gone. It runs
    // on over several probes, and a test compares it with an earlier value.
    static inline int s_niTerms = 0;

    void init() override { ++m_niInits; }
    void term() override { ++s_niTerms; }
    ModeId ctrl() override { return s_answer; }

    int m_niInits = 0;
};

// The entry is noted before the choice, so a refused entry is recorded too. Null for kEntrySample2
// stands for an entry that has no sub-mode.
std::unique_ptr<Base> MakeProbe(int entry) {
    Probe::s_niMade = entry;
    return entry == DebugCorrowT::kEntrySample2 ? nullptr : std::make_unique<Probe>();
}

// The cursor and the probe's statics outlive a root, so the constructor puts them back to a known
// start; without that a test would depend on the ones that ran before it.
class RootTest : public testing::Test {
protected:
    RootTest() {
        Probe::s_niMade = -1;
        Probe::s_answer = kModeNone;
        Probe::s_niTerms = 0;
        // Down wraps around the entries, so the walk reaches the terminal entry from wherever an
        // earlier test left the cursor.
        while (DebugCorrowT::GetCursor() != DebugCorrowT::kEntryTerminal) {
            root.Step(Pressed(Pad::kPadDown));
        }
    }

    /// Up to the running sub-mode of the entry.
    void Run(int entry) {
        // Works only while the root is in its menu, where down moves the cursor.
        while (DebugCorrowT::GetCursor() != entry) {
            root.Step(Pressed(Pad::kPadDown));
        }
        // One frame decides and two empty ones follow before the sub-mode runs. They carry no
        // keys, so the decide is not seen again.
        root.Step(Pressed(Pad::kPadDecide));
        root.Step({});
        root.Step({});
        ASSERT_EQ(root.GetStep(), DebugCorrowT::kStepRunning);
    }

    // Built before the constructor's body, which already steps it.
    DebugCorrowT root{&MakeProbe};
};

TEST_F(RootTest, TheCursorWrapsAndSurvivesTheRootAndDecideStartsItsEntry) {
    // The fixture leaves the cursor on the terminal entry, so one up wraps to the previous card
    // entry and the down further on wraps back.
    root.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(DebugCorrowT::GetCursor(), DebugCorrowT::kEntryPreviousCard);
    {
        DebugCorrowT again(&MakeProbe);
        EXPECT_EQ(DebugCorrowT::GetCursor(), DebugCorrowT::kEntryPreviousCard) << "shared by every visit";
    }
    root.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(DebugCorrowT::GetCursor(), DebugCorrowT::kEntryTerminal);
    Run(DebugCorrowT::kEntryUserUnlock);
    EXPECT_EQ(Probe::s_niMade, DebugCorrowT::kEntryUserUnlock);
    // The cast holds because MakeProbe makes nothing but probes. One init is expected although the
    // root has been stepped three times since the decide.
    EXPECT_EQ(static_cast<Probe*>(root.GetSubMode())->m_niInits, 1);
}

TEST_F(RootTest, ASubModeThatIsDoneEndsNextFrameAndAnyOtherAnswerAtOnce) {
    struct Row {
        ModeId answer;
        int framesToMenu;
    };
    // The debug menu's id and 12 take one frame more than 9: the root notes the answer in the
    // first frame and is back in its menu after the second, while 9 brings it there in the first.
    constexpr Row kRows[] = {{kModeDebugMenu, 2}, {static_cast<ModeId>(12), 2}, {static_cast<ModeId>(9), 1}};
    for (const Row& row : kRows) {
        Run(DebugCorrowT::kEntryTerminal);
        Probe::s_answer = row.answer;
        // Taken anew for each row, since the count is not reset between them; exactly one term
        // must be added, whichever way the sub-mode ended.
        const int terms = Probe::s_niTerms;
        for (int frame = 0; frame < row.framesToMenu; ++frame) {
            EXPECT_EQ(root.Step({}), kModeNone) << "the root stays while a sub-mode ends";
        }
        EXPECT_EQ(root.GetStep(), DebugCorrowT::kStepMenu) << row.answer;
        EXPECT_EQ(Probe::s_niTerms, terms + 1);
        // Put back before the next Run, whose probe would otherwise give the old answer in its
        // first frames and not stay running.
        Probe::s_answer = kModeNone;
    }
}

TEST_F(RootTest, TheExitChordLeavesFromTheMenuOnlyAndAnEntryWithoutASubModeStartsNothing) {
    Run(DebugCorrowT::kEntryTerminal);
    EXPECT_EQ(root.Step(kExitChord), kModeNone) << "the chord is the sub-mode's";
    // Ends the sub-mode by its own answer, which takes the two frames below, so that the rest of
    // the test starts from the menu.
    Probe::s_answer = kModeDebugMenu;
    root.Step({});
    root.Step({});
    while (DebugCorrowT::GetCursor() != DebugCorrowT::kEntrySample2) {
        root.Step(Pressed(Pad::kPadDown));
    }
    root.Step(Pressed(Pad::kPadDecide));
    // The factory gave null, so the root has to stay in the menu, where the same chord that was
    // ignored above now leaves.
    EXPECT_EQ(root.GetStep(), DebugCorrowT::kStepMenu);
    EXPECT_EQ(root.Step(kExitChord), kModeDebugMenu);
}

// ---- The take-over's car and print

TEST(PreviousCardTest, TheFirstCarCodesKeepNoDressUpButTheirModel) {
    tlayout::Q7pCarRecord previous;
    previous.name = "ＡＢＣ";
    previous.m_uiWheel = 3;
    previous.m_uiNeon = 2;
    previous.m_uiAero = 1;
    // The two codes lie on either side of the limit. Code 14 gives neon 0, aero 0 and wheel 0,
    // while 15 keeps neon 2 and aero 1 and has its wheel 3 converted by convPrevWheel. Name, model
    // and manufacturer come through for both.
    for (const std::uint32_t code : {14u, 15u}) {
        previous.modelIndex = code;
        const tlayout::Q7p2Q8CarRecord car = CUpDataMC2ICC::ConvertCar(previous);
        EXPECT_EQ(car.name, "ＡＢＣ");
        EXPECT_EQ(car.model, static_cast<std::uint32_t>(convPrevCarModel(static_cast<int>(code)))) << code;
        EXPECT_EQ(car.manufacturer, static_cast<std::uint32_t>(convPrevCarManufacturer(static_cast<int>(code))));
        const bool dressed = code >= 15;
        EXPECT_EQ(car.m_uiNeon, dressed ? 2u : 0u) << code;
        EXPECT_EQ(car.m_uiAero, dressed ? 1u : 0u) << code;
        EXPECT_EQ(car.m_uiWheel, dressed ? static_cast<std::uint32_t>(convPrevWheel(3)) : 0u) << code;
        EXPECT_EQ(car.level, 0u);
    }
}

TEST(PreviousCardTest, TheCardIsPrintedTakenOverWithTheSearchCode) {
    // Both lines are indented by the same run of blanks and end with a carriage return; the search
    // code stands alone on the second.
    EXPECT_EQ(CUpDataMC2ICC::MakePrintText("AB12"), "            \x88\xF8\x8C\x70\x8D\xCF\r            AB12\r");
}

// ---- The tools at the rig's readers, without a game server

class CardToolTest : public test::TerminalTest {
protected:
    // The cabinet settings are in place before the devices are created, and each device is waited
    // for before the next step, so a test's tool finds both readers ready from its first frame.
    CardToolTest() {
        Mode::GameInfo& info = Mode::GameInfo::Initialize();
        Mode::CabinetSetting cabinet;
        cabinet.mIcCardRw = true;
        info.SetCabinetSetting(cabinet);
        info.SetMgCardSetting(true);
        Sys::Device::IcCard::Create(false);
        EXPECT_TRUE(RunUntil([] { return !Sys::Device::IcCard::IsBusy(Sys::Device::IcCard::kPlayer); }));
        Sys::Device::MgCard::Create();
        // The wait starts only if Initialize succeeded, because && stops at the first false.
        EXPECT_TRUE(Sys::Device::MgCard::Initialize() && RunUntil(Sys::Device::MgCard::IsReady));
        // CardToolServerTest registers its user from MakeIcCard(7) as well; the two numbers have
        // to stay equal for the login to find that user.
        hardware.Reader()->Present(rig::MakeIcCard(7));
    }
    ~CardToolTest() override { Mode::GameInfo::Finalize(); }

    // Steps the tool without keys until it stands at the given step. The step is looked at after
    // each frame, so one that is entered and left within a single Step is not noticed, and a frame
    // in which the tool answers a mode does not count as arrival.
    template <class Tool>
    bool RunToStep(Tool& tool, int step) {
        return RunUntil([&] { return tool.Step({}) == kModeNone && tool.GetStep() == step; });
    }
};

TEST_F(CardToolTest, AFailedLoginStopsTheTakeOverWhichThenLeavesAtOnce) {
    CUpDataMC2ICC tool;
    tool.init();
    ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepIdle)) << tool.GetStatusText();
    EXPECT_THAT(tool.GetStatusText(), HasSubstr("LoadUserを失敗しました。\nSELECT + START で終了してください。"));
    EXPECT_FALSE(tool.IsUserLoaded());
    EXPECT_EQ(tool.Step(kExitChord), kModeNone) << "acted on from the next frame";
    EXPECT_EQ(tool.Step({}), kModeDebugMenu) << "no card inside, nobody to save";
    tool.term();
}

// Unlike the take-over, this tool answers the chord in the same frame, and it stops in a step of
// its own after the failed login.
TEST_F(CardToolTest, TheUnlockSavesNothingForAPlayerWhoWasNotLoaded) {
    CUserUnlock tool;
    tool.init();
    ASSERT_TRUE(RunToStep(tool, CUserUnlock::kStepStopped)) << tool.GetStatusText();
    EXPECT_EQ(tool.GetStatusText(), "LoadUserを失敗しました。");
    EXPECT_EQ(tool.Step(kExitChord), kModeDebugMenu);
    tool.term();
}

// ---- The tools against the rig's game server

/// The shop's network is made first, while the process has a single thread.
struct NetworkFirst {
    test::NetworkedCabinet network;
};

/// A car of the previous title that may be taken over.
rig::MagneticCard OldCard() {
    // Code 40 is above the first car codes, so the dress-up is kept. The ids let a test recognise
    // the card in the server's requests, and the empty second field means that nothing is printed
    // on it yet.
    clK527CardData previous;
    previous.carCode = 40;
    previous.aero = 2;
    previous.neon = 3;
    previous.niId1 = 4321;
    previous.niId2 = 8765;
    previous.setName(u"ＯＬＤ");
    return {previous.encode(), ""};
}

// Base classes are built in the order listed and destroyed in reverse. NetworkFirst must stay in
// front: its network then exists before CardToolTest creates the devices and is still there when
// that base is taken down.
class CardToolServerTest : public NetworkFirst, public CardToolTest {
protected:
    CardToolServerTest() {
        network.authority.EquipCabinet(std::filesystem::current_path());
        network.Start(test::kTerminalSerial);
        // The player of the card that lies on the reader.
        const rig::IcCard card = rig::MakeIcCard(7);
        pb::CreateUserRequest request;
        request.set_card_chip_id(card.chipId);
        request.set_access_code(card.accessCode);
        // The account is made before any tool exists, so create_user is the first method in the
        // server's list, and the id it returns is what later requests must carry.
        test::ServerCall<pb::CreateUserResponse> call(request);
        EXPECT_FALSE(call.Error());
        player = call.response.quilcard_am_id();
    }

    // Parses the bodies of the requests received for one method, in order. The server's list is
    // not cleared here, so the result covers the whole test so far, and a test with several rounds
    // compares sizes instead of expecting a fixed one.
    template <typename Request>
    std::vector<Request> Received(const std::string& method) const {
        std::vector<Request> requests;
        for (const auto& received : network.server->GetReceived("/method/" + method)) {
            EXPECT_TRUE(requests.emplace_back().ParseFromString(received.content)) << method;
        }
        return requests;
    }

    /// The methods that the server was asked for, in order.
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (const auto& received : network.server->GetReceived("/method/")) {
            // The method's name is what follows the last slash of the address.
            methods.push_back(received.uri.substr(received.uri.rfind('/') + 1));
        }
        return methods;
    }

    /// The old card goes in once the tool waits for it.
    void Insert(CUpDataMC2ICC& tool, rig::MagneticCard card) {
        // A fatal assertion returns only from this function. The calling test goes on, and its own
        // next check has to catch a card that was never inserted.
        ASSERT_TRUE(RunUntil([&] {
            tool.Step({});
            return hardware.Magnetic()->IsWaitingForCard();
        })) << tool.GetStatusText();
        ASSERT_TRUE(hardware.Magnetic()->Insert(std::move(card)));
    }

    /// The card that the tool ejects, taken out of the slot.
    rig::MagneticCard TakeOut(CUpDataMC2ICC& tool) {
        std::optional<rig::MagneticCard> card;
        // The tool has to be stepped for the card to come out, so each frame steps it and then
        // looks in the slot. EXPECT is used because ASSERT cannot stand in a function that returns
        // a value; on a timeout an empty card is returned, whose missing image the caller can
        // test.
        EXPECT_TRUE(RunUntil([&] {
            tool.Step({});
            return (card = hardware.Magnetic()->Take()).has_value();
        })) << tool.GetStatusText();
        return card.value_or(rig::MagneticCard{});
    }

    std::uint32_t player = 0;
};

TEST_F(CardToolServerTest, ACarIsTakenOverOnceAndTheCardRewrittenAndPrintedAndTheEarlierPlayerSavedFirst) {
    CUpDataMC2ICC tool;
    tool.init();
    const rig::MagneticCard old = OldCard();
    // Insert takes its card by value, so old stays as it was and can be compared with the bytes
    // that the server received.
    Insert(tool, old);
    ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepWaitTakeOut)) << tool.GetStatusText();
    EXPECT_THAT(tool.GetStatusText(), StartsWith("引継処理を終了しました。\n磁気カードを抜いてください。\ncar_id : "));
    rig::MagneticCard rewritten = TakeOut(tool);

    const auto prepared = Received<pb::PrepareCarSuccessionRequest>("prepare_car_succession");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].user_id(), player);
    EXPECT_EQ(prepared[0].q7p_binary(), std::string(old.image->begin(), old.image->end())) << "the card as it was read";
    EXPECT_EQ(prepared[0].q7p_id1(), 4321u);
    // The three characters of the name set in OldCard come back filled up to five with full-width
    // blanks.
    EXPECT_EQ(prepared[0].car().name(), "ＯＬＤ　　") << "the card's five characters";
    EXPECT_EQ(Received<pb::SucceedCarRequest>("succeed_car").size(), 1u);
    ASSERT_TRUE(rewritten.image.has_value());
    // Decodes the image from the ejected card, so the checks below see what was really written and
    // not what the tool holds in memory.
    const clK527CardData after(*rewritten.image);
    EXPECT_TRUE(after.isDtor()) << "taken over";
    EXPECT_EQ(after.niId1, 4321u) << "and otherwise as it was";
    EXPECT_EQ(after.carCode, 40u);
    // The search code is the take-over's: the server numbers them in the order of its take-overs.
    EXPECT_THAT(rewritten.printed, StartsWith("            \x88\xF8\x8C\x70\x8D\xCF\r            "));
    EXPECT_EQ(rewritten.printed.back(), '\r');
    EXPECT_TRUE(tool.IsUserLoaded());

    // The next card: the player of the first is saved before the next login replaces him, and the card that has
    // been taken over is refused.
    Insert(tool, rewritten);
    ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepIdle)) << tool.GetStatusText();
    EXPECT_THAT(tool.GetStatusText(),
                StartsWith("エラー 引継ぎ可能条件を満たしていません。\nSELECT + START で磁気カードを排出"));
    // The exact list shows the order: the first player's save comes between the succession and the
    // second login. The refused card adds no prepare_car_succession after that login.
    EXPECT_THAT(Methods(), testing::ElementsAre("create_user", "load_user", "prepare_car_succession", "succeed_car",
                                                "save_terminal_result", "load_user"));
    EXPECT_EQ(Received<pb::PrepareCarSuccessionRequest>("prepare_car_succession").size(), 1u) << "nothing sent";

    // Leaving gives the card back, and then saves the player.
    EXPECT_EQ(tool.Step(kExitChord), kModeNone);
    EXPECT_TRUE(TakeOut(tool).image.has_value());
    ModeId next = kModeNone;
    // The assignment inside the condition keeps the answer of the very frame that ended the wait.
    ASSERT_TRUE(RunUntil([&] { return (next = tool.Step({})) != kModeNone; }));
    EXPECT_EQ(next, kModeDebugMenu);
    const auto saves = Received<pb::SaveTerminalResultRequest>("save_terminal_result");
    // One save was made before the second login and one on leaving.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].user_id(), player);
    EXPECT_FALSE(tool.IsUserLoaded());
    tool.term();
}

TEST_F(CardToolServerTest, AFailedWriteOrPrintStopsTheTakeOverWithItsError) {
    struct Row {
        int failAt;  ///< The step in which the unit fails the command that it carries out.
        Sys::Device::MgCardWire::Fault fault;
        const char* text;
    };
    const Row kRows[] = {
        {CUpDataMC2ICC::kStepWaitSucceed, Sys::Device::MgCardWire::kWriteFault, "データ書き込みに失敗しました。"},
        {CUpDataMC2ICC::kStepWaitPrintSetting, Sys::Device::MgCardWire::kPrinterFault, "印字設定に失敗しました。"},
    };
    for (const Row& row : kRows) {
        CUpDataMC2ICC tool;
        tool.init();
        clK527CardData previous;
        previous.carCode = 40;
        // The step's number differs between the rows, so each gets its own id, and the server does
        // not take the second card for the first.
        previous.niId1 = 5000 + row.failAt;  // A card not taken over yet.
        Insert(tool, {previous.encode(), ""});
        ASSERT_TRUE(RunToStep(tool, row.failAt)) << tool.GetStatusText();
        // Set only once the tool waits in that step, so that the fault hits this command and not
        // an earlier one.
        hardware.Magnetic()->FailNext(row.fault);
        ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepIdle)) << tool.GetStatusText();
        EXPECT_THAT(tool.GetStatusText(), StartsWith(row.text));
        EXPECT_EQ(tool.Step(kExitChord), kModeNone);
        const rig::MagneticCard card = TakeOut(tool);
        ModeId next = kModeNone;
        ASSERT_TRUE(RunUntil([&] { return (next = tool.Step({})) != kModeNone; }));
        tool.term();
        // Each row checks the trace its own command would have left: the taken-over mark for the
        // write, the text for the print.
        if (row.fault == Sys::Device::MgCardWire::kWriteFault) {
            ASSERT_TRUE(card.image.has_value());
            EXPECT_FALSE(clK527CardData(*card.image).isDtor()) << "the write did not happen";
        } else {
            EXPECT_TRUE(card.printed.empty());
        }
    }
}

TEST_F(CardToolServerTest, APlayerWithAHundredCarsTakesNoneOverButIsSavedOnLeaving) {
    // The two sides of the limit: 99 cars still lead to the wait for a card, 100 stop the tool
    // before it reads one.
    for (const int cars : {99, 100}) {
        pb::LoadUserResponse user;
        user.set_error(pb::ERR_SUCCESS);
        user.set_user_id(player);
        for (int car = 0; car < cars; ++car) {
            user.add_cars()->set_car_id(static_cast<std::uint32_t>(100 + car));
        }
        // Called after the test's own values are set, to complete the message before it is
        // serialized.
        test::FillRequired(user);
        // Status 200 with a body replaces the server's answer by this user. The count of 1 uses it
        // up in this round's login, so the next round can add its own.
        network.server->AddFault(
            {.pathPrefix = "/method/load_user", .status = 200, .body = user.SerializePartialAsString(), .count = 1});
        CUpDataMC2ICC tool;
        tool.init();
        if (cars < CUpDataMC2ICC::kMostCars) {
            ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepWaitRead)) << tool.GetStatusText();
            EXPECT_EQ(tool.GetStatusText(), "所有車数は99台です。\n磁気カードを入れてください。");
            tool.Step(kExitChord);  // The read is cancelled.
        } else {
            ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepIdle)) << tool.GetStatusText();
            EXPECT_THAT(tool.GetStatusText(), StartsWith("所有する車の台数が100台です。"));
            EXPECT_FALSE(hardware.Magnetic()->IsWaitingForCard()) << "no card is read";
            tool.Step(kExitChord);
        }
        // Counted before the frames that save, because the list also holds the save of the round
        // before; leaving must add exactly one in both cases.
        const std::size_t saves = Received<pb::SaveTerminalResultRequest>("save_terminal_result").size();
        ModeId next = kModeNone;
        ASSERT_TRUE(RunUntil([&] { return (next = tool.Step({})) != kModeNone; })) << tool.GetStatusText();
        EXPECT_EQ(Received<pb::SaveTerminalResultRequest>("save_terminal_result").size(), saves + 1) << cars;
        tool.term();
    }
}

TEST_F(CardToolServerTest, TheUnlockLoadsAndSavesThePlayerAndLeftWhileLoadingSavesNothing) {
    {
        // The block ends the tool's life before the second part starts.
        CUserUnlock tool;
        tool.init();
        ASSERT_TRUE(RunToStep(tool, CUserUnlock::kStepDone)) << tool.GetStatusText();
        EXPECT_EQ(tool.GetStatusText(), "SaveTerminalResultが成功しました。");
        const auto saves = Received<pb::SaveTerminalResultRequest>("save_terminal_result");
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].user_id(), player);
        EXPECT_EQ(tool.Step(kExitChord), kModeDebugMenu);
        tool.term();
    }
    // The login's answer comes after the tool has gone, and reaches nothing of it.
    network.server->AddFault({.pathPrefix = "/method/load_user", .kind = rig::Fault::Kind::Hold});
    {
        CUserUnlock tool;
        tool.init();
        ASSERT_TRUE(RunUntil([&] {
            tool.Step({});
            // Two, because the login of the first block is in the list too. At that point the
            // request has arrived and its answer is held back, so the tool must still be waiting.
            return network.server->GetReceived("/method/load_user").size() == 2;
        })) << tool.GetStatusText();
        EXPECT_EQ(tool.GetStep(), CUserUnlock::kStepWaitLoadUser);
        // Leaving does not wait for the login, and with no player loaded there is nothing to save.
        EXPECT_EQ(tool.Step(kExitChord), kModeDebugMenu);
        tool.term();
    }
    network.server->ReleaseHeld();
    // An empty request is enough: only its completion matters, and its result is not looked at.
    test::ServerCall<pb::CreateUserResponse> after(pb::CreateUserRequest{});
    after.Wait();  // The held answer went out before this one.
    // The one save is that of the first block.
    EXPECT_EQ(Received<pb::SaveTerminalResultRequest>("save_terminal_result").size(), 1u);
}

}  // namespace
