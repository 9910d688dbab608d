#include <gtest/gtest.h>

#include <ranges>
#include <string>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Target/TargetMenuStart.h"
#include "APP/Mode/Target/TargetModeParts.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Target/HostFixture.h"
#include "tests/APP/Layout/Target/Messages.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Mode::TargetMenuStart;

// Differs from the opponents' ids used below, 773, 774 and 777, so that the player's car cannot
// pass for one of them.
constexpr std::uint32_t kPlayerCar = 4242;

/// A target screen that chooses as the test says when it is set running, and ends a few frames later.
class ChoosingScreen final : public TargetMenuScreen {
public:
    explicit ChoosingScreen(std::function<void()> choose) : m_choose(std::move(choose)) {}

    void Create(const MenuCommonParts*) override { m_frames = -1; }
    // The choice is made at each start and not on creation, so a screen that is opened again after
    // a refused lock chooses again.
    void Start() override {
        m_choose();
        m_frames = 0;
    }
    void Update() override {
        // Updates before Start or after Remove are not counted, so a screen that is not running
        // cannot end.
        if (m_frames >= 0) {
            ++m_frames;
        }
    }
    bool IsLoading() override { return false; }
    bool IsBusy() const override { return false; }
    // True from the fifth update after Start, so the choice and the end fall in different frames.
    bool IsEnd() const override { return m_frames >= kFrames; }
    int GetEndId() const override { return 0; }
    int GetBackEndId() const override { return 4; }
    void Remove() override { m_frames = -1; }
    void Draw() override {}
    void DrawUpdateText() override {}

private:
    static constexpr int kFrames = 5;
    std::function<void()> m_choose;
    // -1 while the screen is not running, otherwise the updates since Start.
    int m_frames = -1;
};

/// The X server before the cabinet's network, in which it could not see which displays are taken.
struct CabinetFirst {
    // The comma expression makes the call for its effect and yields true. Members are initialised
    // in the order of declaration, so the call comes before the cabinet is built.
    bool hasDisplay = (UsePrivateDisplay(), true);
    NetworkedCabinet cabinet;
};

/// The start sub-mode over the drive menu's common menu and menu script, against the rig's game server. The target
/// menus' screens are stand-ins that decide a few frames after they were opened.
class TargetStart : public CabinetFirst, public MenuFixture {
protected:
    TargetStart() {
        // The menu scripts.
        rig::LinkTree(rig::BuildPath("tree") / "data/MENU", "data/MENU");
        cabinet.authority.EquipCabinet(std::filesystem::current_path());
        cabinet.Start();
        // A battle for which the server gives no ghost is raced against one of these, so they must
        // be loaded before a sub-mode starts.
        DefaultGhostManager& ghosts = DefaultGhostManager::Create();
        ghosts.load(DefaultGhostManager::kPath);
        ghosts.loadEx(DefaultGhostManager::kExPath);
        DefaultGhostManager::Connect(game.GetLinks());
        host.Create();
        EXPECT_TRUE(Load([&] { host.Update(); }, [&] { return !host.IsBusy(); }));
        script.m_cmnMenu = &host;
        TargetDataAccessor::MenuDataReset();
        // The same default opponent and ramp in every run.
        TargetDataAccessor::SetSeedSource([] { return 7u; });
        Mode::UserData user = game.GetUserData();
        user.netCarId = kPlayerCar;
        // The tutorial counts as seen, so only the tests that clear this bit deal with it.
        user.tutorials |= pb::TUTORIAL_GHOST;
        // Power and handling add up to ten points, at which the car setting phase is left out.
        user.tuning.power = 5;
        user.tuning.handling = 5;
        game.SetUserData(user);
    }
    // The sub-mode goes first, while the menu, the ghosts and the network service that it works
    // with still exist. The seed source is static and outlives the fixture, so it is taken back at
    // the end.
    ~TargetStart() override {
        start.reset();
        LayoutLayerMgr::GetInstance().Clear();
        host.Reset();
        DefaultGhostManager::Destroy();
        Mode::NetService::Finalize();
        TargetDataAccessor::SetSeedSource(nullptr);
    }

    /// Every item opens a screen that chooses this way.
    void MakeChoosing(std::function<void()> choose) {
        MenuLayoutTarget2::Screens screens;
        for (int item = 0; item < MenuLayoutTarget2::kItemCount; ++item) {
            // Each screen holds its own copy of the function, but captures by reference are
            // shared, so a counter in the test counts the starts of all the screens. What is
            // captured must live as long as frames are run.
            screens[item] = std::make_unique<ChoosingScreen>(choose);
        }
        // The sub-mode takes over the screens, so a test reaches them only through it.
        start = std::make_unique<TargetMenuStart>(&host, &script, std::move(screens));
        answer = Mode::kModeNone;
    }

    void Make() {
        MenuLayoutTarget2::Screens screens;
        for (int item = 0; item < MenuLayoutTarget2::kItemCount; ++item) {
            const int back = item < MenuLayoutTarget2::kSearch ? 4 : 2;
            screens[item] = std::make_unique<ScriptedScreen>(0, back);
        }
        start = std::make_unique<TargetMenuStart>(&host, &script, std::move(screens));
        // A test can make several sub-modes; an answer left from the last one would end
        // RunToTheEnd after one frame.
        answer = Mode::kModeNone;
    }

    /// The host's frame: the network, the common menu and its script, then the sub-mode.
    void Frame() {
        // The network is updated first, so an answer that has arrived can be used by the sub-mode
        // in the same frame.
        Mode::NetService::GetInstance()->Update();
        Sys::Font::Update();
        host.Update();
        script.ExecFrame();
        // Until wait reports ready, ctrl is not called and no phase is noted. The frame that
        // becomes ready also returns here, so ctrl starts with the next one.
        if (!ready) {
            ready = start->wait();
            return;
        }
        answer = start->ctrl();
        phases.push_back(start->GetPhase());
        // The script has no such layout until the opponent's movie exists, hence the null check.
        // The flag stays set after the movie is gone.
        if (FlashCommonInOut* shown = script.GetLayout(TargetMenuStart::kOpponentMovie)) {
            opponentShown = opponentShown || menu::HasContent(*shown);
        }
    }

    // To be called once after Make, and after SetStartGhost where that is used. On failure
    // ASSERT_TRUE leaves only this function, and the test goes on with its next line.
    void Begin() {
        start->init();
        ready = false;
        phases.clear();
        ASSERT_TRUE(Load([&] { Frame(); }, [&] { return ready; }));
    }

    bool ReachPhase(int phase) {
        return Load([&] { Frame(); }, [&] { return start->GetPhase() == phase; });
    }

    /// Steps on to the end, pressing the accelerator now and then for the screens that wait for it.
    bool RunToTheEnd() {
        int frame = 0;
        return RunFramesUntil([&] {
            if (++frame % 50 == 0) {
                Press(kAccel, [&] { Frame(); });
            } else {
                Frame();
            }
            return answer != Mode::kModeNone;
        });
    }

    // The phase is noted once for each call of ctrl, so this is the length of a phase in frames
    // since Begin, and 0 means that it was never noted.
    int FramesIn(int phase) const { return static_cast<int>(std::ranges::count(phases, phase)); }

    Mode::MenuDComMenu host;
    LayoutScript script;
    std::unique_ptr<TargetMenuStart> start;
    bool ready = false;
    Mode::ModeId answer = Mode::kModeNone;
    // The phase after each call of ctrl, in order and with repeats.
    std::vector<int> phases;
    bool opponentShown = false;
};

TEST(TargetMenuStartRules, TheSameOpponentAndTheSameAreaAreCountedApart) {
    // Starts from an empty record, where the first battle counts as 1. Opponent 31 on area 2 sets
    // the opponent's count back to 1 while the area's goes on to 3; then area 5 does the reverse,
    // giving 2 and 1.
    Mode::TargetRecord record;
    TargetMenuStart::CountRepeats(record, 30, 2);
    TargetMenuStart::CountRepeats(record, 30, 2);
    EXPECT_EQ(record.mSameOpponentCount, 2);
    EXPECT_EQ(record.mSameRunAreaCount, 2);
    TargetMenuStart::CountRepeats(record, 31, 2);
    EXPECT_EQ(record.mOpponent_car_id, 31u);
    EXPECT_EQ(record.mSameOpponentCount, 1);
    EXPECT_EQ(record.mSameRunAreaCount, 3);
    TargetMenuStart::CountRepeats(record, 31, 5);
    EXPECT_EQ(record.mSameOpponentCount, 2);
    EXPECT_EQ(record.mRunAreaID, 5);
    EXPECT_EQ(record.mSameRunAreaCount, 1);
}

TEST_F(TargetStart, AFirstBattleShowsTheTutorialOnceThenTheBattleInfoThenTheMenus) {
    Mode::UserData user = game.GetUserData();
    user.tutorials &= ~static_cast<std::uint32_t>(pb::TUTORIAL_GHOST);
    game.SetUserData(user);
    Make();
    Begin();
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kTutorial));
    // The bit is set as soon as the tutorial shows, not when the player leaves it, so it is shown
    // once even if it is cut short.
    EXPECT_NE(game.GetUserData().tutorials & pb::TUTORIAL_GHOST, 0u);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return start->GetTutorialMovie().IsInEnd(); }));
    // Thirty more frames without input prove that the tutorial does not run out by itself.
    Run(30, [&] { Frame(); });
    EXPECT_EQ(start->GetPhase(), TargetMenuStart::kTutorial);  // Only the accelerator ends it.
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kSelection));
    Run(2, [&] { Frame(); });
    // The network wait shows at least its least time, although the server answers at once.
    EXPECT_GE(FramesIn(TargetMenuStart::kBattleInfo), TargetMenuStart::kNetworkWaitFrames);
    // Two frames into the menus the countdown still has its full value, so the time spent on the
    // tutorial and the network is not taken from the player.
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_Timer.GetCount(), TargetMenuStart::kCountdown);
}

TEST_F(TargetStart, AChoiceRunsThroughTheOpponentAndTheMusicAndCountsTheOpponent) {
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        // A copy, since the battle changes the record it is compared with. In the second run it
        // holds the counts that the first one left.
        const Mode::TargetRecord before = game.GetUserData().target;
        Make();
        Begin();
        EXPECT_TRUE(RunToTheEnd());
        EXPECT_TRUE(opponentShown);
        EXPECT_EQ(answer, Mode::kSubModeFinished);
        EXPECT_EQ(FramesIn(TargetMenuStart::kTutorial), 0);
        EXPECT_GT(FramesIn(TargetMenuStart::kOpponent), 0);
        EXPECT_GT(FramesIn(TargetMenuStart::kBgm), 0);
        // Ten tuning points take no car setting.
        EXPECT_EQ(FramesIn(TargetMenuStart::kCarSetting), 0);
        // The opponent and its ramp are drawn anew for each battle.
        const Mode::TargetRecord& record = game.GetUserData().target;
        const bool sameOpponent = record.mOpponent_car_id == before.mOpponent_car_id;
        const bool sameArea = record.mRunAreaID == before.mRunAreaID;
        // The draw decides whether the opponent or the area repeats, so the expected count is
        // worked out from the two records: one more on a repeat, otherwise 1.
        EXPECT_EQ(record.mSameOpponentCount, sameOpponent ? before.mSameOpponentCount + 1 : 1);
        EXPECT_EQ(record.mSameRunAreaCount, sameArea ? before.mSameRunAreaCount + 1 : 1);
        start->setEnd();
        EXPECT_TRUE(Load([&] { Frame(); }, [&] { return start->IsEnd(); }));
        start.reset();
        // The accessor lives only as long as the sub-mode; after this point GetInstance gives
        // null.
        EXPECT_EQ(TargetDataAccessor::GetInstance(), nullptr);
    }
}

TEST_F(TargetStart, AServerThatFailsShowsTheMessageAndRacesADefaultGhost) {
    cabinet.server->AddFault({.pathPrefix = "/method/load_ghost_battle_info", .status = 500, .body = ""});
    Make();
    Begin();
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return start->GetMessageMovie().IsInEnd(); }));
    // Both the running choice and the one remembered for the menus are set to none, so nothing
    // from the failed request is raced.
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, TargetDataAccessor::kRootNone);
    EXPECT_EQ(TargetMenuMemory::Get().rootId, TargetDataAccessor::kRootNone);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kOpponent));
    // The selection is passed over altogether: the message leads straight to the opponent.
    EXPECT_EQ(FramesIn(TargetMenuStart::kSelection), 0);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return start->GetShownCar() != nullptr; }));
    // IsNoCar says that no car was chosen from the server's ghosts, yet a car is shown, the
    // default ghost.
    EXPECT_TRUE(start->IsNoCar());
    // The default ghost of the player's level is the opponent.
    EXPECT_NE(start->GetShownCar()->visual_model(), 0u);
    EXPECT_TRUE(RunToTheEnd());
}

TEST_F(TargetStart, ALockRefusedAtTheOpponentReturnsToTheMenusAndTheNextChoiceIsRacedAsChosen) {
    constexpr int kAreas[] = {3, 4};
    pb::CrownList crowns;
    // The holder's id is 770 plus the area: 773 holds area 3 and 774 holds area 4. The id tells at
    // the end which choice was raced.
    for (const int area : kAreas) {
        pb::Crown& crown = *crowns.add_crowns();
        crown.set_car_id(770 + area);
        crown.set_area(area);
        crown.mutable_car()->set_car_id(770 + area);
        crown.mutable_car()->set_name("HOLDER");
        crown.mutable_car()->set_visual_model(5);
    }
    // Fills the required fields that the test does not set, without which the message could not be
    // serialised properly.
    FillRequired(crowns);
    // With status 200 the fault is no error but a replacement: the server returns this list as its
    // own answer.
    cabinet.server->AddFault({.pathPrefix = "/resource/crown_list", .status = 200, .body = crowns.SerializeAsString()});
    int choices = 0;
    MakeChoosing([&] {
        // The first choice is area 3's holder, the next area 4's.
        TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
        accessor.SetCrownListSelected(1);
        accessor.m_RootId = pb::GHOST_SELECT_BY_LEVEL;
        TargetGhostCarData& list = accessor.GetCrownList();
        for (int n = 0; n < list.GetEntryCount(); ++n) {
            // The index stops at 1, so a third start would choose area 4 again and not read past
            // the array.
            if (list.GetItem(n)->area == kAreas[std::min(choices, 1)]) {
                list.Select(n);
            }
        }
        ++choices;
    });
    Begin();
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kSelection));
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return start->GetMenus().GetMovie().IsInEnd(); }));
    Press(kAccel, [&] { Frame(); });
    // The menus' own lock is granted; the opponent's is refused, as when another cabinet took the crown meanwhile. A
    // new lock first gives the last one back: that call is refused too.
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kGhostTrail));
    pb::LockCrownResponse refused;
    refused.set_error(pb::ERR_USER_LOCKED);
    FillRequired(refused);
    // Added only now, because a fault set earlier would be used up by the menus' own lock. Of the
    // two refusals one goes to the call that gives the old lock back and one to the new lock; the
    // next choice is granted again.
    cabinet.server->AddFault(
        {.pathPrefix = "/method/lock_crown", .status = 200, .body = refused.SerializeAsString(), .count = 2});
    const size_t requestsBefore = cabinet.server->GetReceived().size();
    // The requests of the refusal and of the next choice, in the order in which the server took them.
    const auto requestsSince = [&] {
        std::string paths;
        for (const auto& request : cabinet.server->GetReceived() | std::views::drop(requestsBefore)) {
            paths += " " + request.uri;
        }
        return paths;
    };
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return start->GetLockMessageMovie().IsInEnd(); }))
        << start->GetPhase() << " " << start->GetStep() << " " << TargetDataAccessor::GetInstance()->m_RootId;
    // The refused car is dropped and the remembered root goes back to its initial value, so the
    // menus open afresh and not on the lost choice.
    EXPECT_TRUE(start->IsNoCar());
    EXPECT_EQ(TargetMenuMemory::Get().rootId, TargetDataAccessor::kRootInitial);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kSelection));
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return start->GetMenus().GetMovie().IsInEnd(); }));
    Press(kAccel, [&] { Frame(); });
    // Waits for the step and not only for the phase, as the car is known only when the opponent's
    // screen is up. The long message tells where the sequence stopped if it does not get there.
    ASSERT_TRUE(Load([&] { Frame(); },
                     [&] { return start->GetStep() == static_cast<int>(TargetMenuStart::OpponentStep::Screen); }))
        << "phase " << start->GetPhase() << ", step " << start->GetStep() << ", root "
        << TargetDataAccessor::GetInstance()->m_RootId << ", choices " << choices << ", lock "
        << Mode::NetService::GetInstance()->GetGhostLockState() << ", a message shown "
        << start->GetMessageMovie().IsInEnd() << ", the lock's message shown " << start->GetLockMessageMovie().IsInEnd()
        << ", the target data's result " << TargetDataAccessor::GetInstance()->m_ResultState
        << ", the server's requests since the refusal" << requestsSince();
    EXPECT_EQ(choices, 2);
    EXPECT_FALSE(start->IsNoCar());
    ASSERT_NE(start->GetShownCar(), nullptr);
    // 774 is the holder of area 4, the second choice. If the refused choice had stayed, this would
    // be 773.
    EXPECT_EQ(start->GetShownCar()->car_id(), 774u);
    EXPECT_TRUE(RunToTheEnd()) << "phase " << start->GetPhase() << ", step " << start->GetStep() << ", car display "
                               << (Mode::target::IsCarDisplayLoading() ? "loading" : "idle")
                               << ", the opponent's script " << (script.IsEnd() ? "ended" : "running");
}

TEST_F(TargetStart, AChallengerHandedInSkipsTheTutorialAndTheMenus) {
    Mode::UserData user = game.GetUserData();
    user.tutorials &= ~static_cast<std::uint32_t>(pb::TUTORIAL_GHOST);
    game.SetUserData(user);
    pb::GhostCar challenger;
    // Comes before the id and the name are set, so that these stand whatever the default car
    // brings.
    game.SetDefaultGhostCar(challenger);
    challenger.mutable_car()->set_car_id(777);
    challenger.mutable_car()->set_name("CHALLENGER");
    Make();
    // Must be given between Make and Begin, because init, called in Begin, starts the sequence.
    start->SetStartGhost(pb::GHOST_ACCEPT_CHALLENGER, challenger);
    Begin();
    ASSERT_TRUE(ReachPhase(TargetMenuStart::kDirectStart));
    // The tutorial bit was cleared above and is set here although no tutorial frame is noted, so a
    // player who begins with a challenger is not shown it later.
    EXPECT_NE(game.GetUserData().tutorials & pb::TUTORIAL_GHOST, 0u);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, pb::GHOST_ACCEPT_CHALLENGER);
    EXPECT_TRUE(RunToTheEnd());
    EXPECT_EQ(FramesIn(TargetMenuStart::kTutorial), 0);
    EXPECT_EQ(FramesIn(TargetMenuStart::kSelection), 0);
    // The direct start joins the usual way at the ghost's trail, after the menus.
    EXPECT_GT(FramesIn(TargetMenuStart::kGhostTrail), 0);
}

}  // namespace
}  // namespace test
