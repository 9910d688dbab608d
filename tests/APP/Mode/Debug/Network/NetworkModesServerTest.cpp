// The network start test and the service test against the rig's game server.
#include <gtest/gtest.h>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Mode/Debug/Network/DebugNetworkImpl.h"
#include "APP/Mode/Debug/Network/DebugServiceImpl.h"
#include "rig/Hardware/Units/IcReader.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
namespace pb = k529::protobuf;
using Pad = DeveloperInput;

// The start test's list has to offer this serial, as the search below compares the current entry
// with it.
constexpr char kRigTerminal[] = "999911990001";

/// The shop's network is made first, while the process has a single thread.
struct NetworkFirst {
    test::NetworkedCabinet network;
};

// Bases are constructed in the order listed, so the network exists before SystemFixture begins and
// outlives it on the way down. Swapping the two would break what NetworkFirst is for.
class NetworkModesServerTest : public NetworkFirst, public test::SystemFixture {
protected:
    // EquipCabinet is given the working directory, so it runs once both bases are constructed.
    NetworkModesServerTest() { network.authority.EquipCabinet(std::filesystem::current_path()); }
    // Runs before the bases are destroyed, so the play state ends while the fixture and the
    // network still exist.
    ~NetworkModesServerTest() override { GameInfo::Finalize(); }

    /// What the framework's network check leaves in the play state each frame. This shop has no maker's service, so
    /// its word is left as a passed check would leave it.
    static void CopyNetworkStatus() {
        Sys::Network::StatusWords words{};
        // The check comes before the maker's word is set, as it writes into the same array and
        // could replace that word.
        Sys::Network::CheckNetwork(words);
        words[Sys::Network::kMakerService] = Sys::Net::CheckState::Passed;
        // Both sides use the same stage numbers and the cast carries the value over unchanged, so
        // the two enumerations have to agree.
        for (unsigned stage = 0; stage < NetworkStatus::kStageCount; ++stage) {
            GameInfo::GetInstance().GetNetworkStatus().SetStatus(stage, static_cast<ESystemState>(words[stage]));
        }
    }

    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        // Lists calls in the order in which the server returns them, cut to the last part of the
        // path: "/method/load_user" gives "load_user". Repeated calls stay in the list.
        for (const auto& received : network.server->GetReceived("/method/")) {
            methods.push_back(received.uri.substr(received.uri.rfind('/') + 1));
        }
        return methods;
    }
};

TEST_F(NetworkModesServerTest, TheStartTestRestartsAsATerminalAndRegistersItAndLoadsThePlaces) {
    // The cabinet starts as a drive, so the terminal kind and PCB id checked below must come from
    // applying the chosen serial.
    network.Start(test::kDriveSerial);
    network.authority.IssueCabinet(std::filesystem::current_path(), kRigTerminal);
    DebugNetwork mode;
    mode.init();
    DebugNetwork::Impl& impl = mode.GetImpl();
    // Goes round the list once at most. The bound ends the search if the serial is not offered,
    // and the checks after the apply key then fail.
    for (std::size_t step = 0; step < impl.GetSerials().size() && impl.GetCurrentEntry() != kRigTerminal; ++step) {
        ASSERT_EQ(mode.Step({.repeat = Pad::kPadDown}), kModeNone);
    }
    ASSERT_EQ(mode.Step({.pressed = DebugNetwork::Impl::kKeyApply}), kModeNone);
    EXPECT_EQ(GameInfo::GetInstance().GetPlaceInfo().kind, CabinetKind::Terminal);
    EXPECT_EQ(impl.GetWorkingRecord().pcbId, kTerminalPcbId);

    // The status is copied before each Step, so the mode sees the network as of that frame. The
    // wait ends at kFailed or above, which includes kSucceeded, so a failure is reported with its
    // reason instead of running into the time limit.
    ASSERT_TRUE(test::WaitUntil([&] {
        CopyNetworkStatus();
        EXPECT_EQ(mode.Step({}), kModeNone);
        return impl.GetPlaceListState() >= DebugNetwork::Impl::kFailed;
    })) << impl.GetRegisterState();
    EXPECT_EQ(impl.GetRegisterState(), DebugNetwork::Impl::kSucceeded) << impl.GetLastResult();
    EXPECT_EQ(impl.GetPlaceListState(), DebugNetwork::Impl::kSucceeded) << impl.GetLastResult();
    // Reads what the server received, so the serial and the type are checked as sent and not as
    // the mode reports them.
    const auto registered = network.server->GetReceived("/method/register_system_info");
    ASSERT_FALSE(registered.empty());
    pb::RegisterSystemInfoRequest request;
    ASSERT_TRUE(request.ParseFromString(registered.back().content));
    EXPECT_EQ(request.pcb_serial(), kRigTerminal);
    EXPECT_EQ(request.terminal_type(), pb::T_TERMINAL);

    // Once each: further frames send nothing more.
    const std::size_t sent = network.server->GetReceived("/").size();
    // The passed status is still copied in each of these frames, so a mode that sent again on
    // every good status would raise the count.
    for (int frame = 0; frame < 10; ++frame) {
        CopyNetworkStatus();
        mode.Step({});
    }
    EXPECT_EQ(network.server->GetReceived("/").size(), sent);
    EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress}), kModeDebugMenu);
}

TEST_F(NetworkModesServerTest, TheServiceTestPlaysAPlayerThroughCarGhostSaveAndTrail) {
    network.Start(test::kTerminalSerial);
    const rig::IcCard card = rig::MakeIcCard(9);
    DebugService mode(DebugServiceSettings{.cards = {{card.chipId, card.accessCode}}});
    mode.init();
    DebugService::Impl& impl = mode.GetImpl();
    // Down passes the no-card entry, which stands first, and the decide takes the card.
    ASSERT_EQ(mode.Step({.repeat = Pad::kPadDown}), kModeNone);
    ASSERT_EQ(mode.Step({.pressed = DebugService::Impl::kKeyDecide}), kModeNone);
    ASSERT_EQ(impl.GetChipId(), card.chipId);

    // Runs one test to its end. A test that lacks something stays idle and fails the first check;
    // otherwise frames are stepped until its answer has come. Success is returned and not
    // asserted, because the trail is expected to fail.
    const auto run = [&](int test) {
        impl.RunTest(test);
        EXPECT_EQ(impl.GetTestState(test), DebugService::Impl::kRunning) << test;
        EXPECT_TRUE(test::WaitUntil([&] {
            EXPECT_EQ(mode.Step({}), kModeNone);
            return impl.GetTestState(test) != DebugService::Impl::kRunning;
        })) << test;
        return impl.GetTestState(test) == DebugService::Impl::kSucceeded;
    };
    using Impl = DebugService::Impl;
    // The order matters, as later tests need what earlier ones leave: the user must exist before
    // it is loaded, the car before its record, and the save opens the session that the trail
    // names.
    ASSERT_TRUE(run(Impl::kTestRegisterSystemInfo)) << impl.GetLastResult();
    ASSERT_TRUE(run(Impl::kTestCreateUser)) << impl.GetLastResult();
    ASSERT_TRUE(run(Impl::kTestLoadUser)) << impl.GetLastResult();
    EXPECT_EQ(impl.m_user.cars_size(), 0);
    ASSERT_TRUE(run(Impl::kTestCreateCar)) << impl.GetLastResult();
    // The user is loaded again to fetch the new car. The first load gave no cars; this one gives
    // one, which moves the cursor to the car choice.
    ASSERT_TRUE(run(Impl::kTestLoadUser)) << impl.GetLastResult();
    ASSERT_EQ(impl.m_user.cars_size(), 1);
    EXPECT_EQ(impl.GetLevel(), Impl::kLevelCar);
    // The lock that the test asks for, ten seconds from now, is a time of day that the server takes as such.
    ASSERT_TRUE(run(Impl::kTestUpdateUserLock)) << impl.GetLastResult();
    ASSERT_TRUE(run(Impl::kTestLoadCar)) << impl.GetLastResult();
    EXPECT_TRUE(impl.m_car.IsInitialized());
    ASSERT_TRUE(run(Impl::kTestSaveGhostBattle)) << impl.GetLastResult();
    ASSERT_NE(impl.GetGhostSessionId(), 0u) << "the server opens a session for the run's trail";
    EXPECT_EQ(impl.GetTest(), Impl::kTestRegisterGhostTrail);
    // The test's trail is empty, which the server refuses: the answer says so, and the area moves on all the same.
    EXPECT_FALSE(run(Impl::kTestRegisterGhostTrail));
    EXPECT_EQ(impl.GetTestState(Impl::kTestRegisterGhostTrail), Impl::kFailed);
    EXPECT_EQ(impl.GetAreaCounter(), 1);
    const auto trails = network.server->GetReceived("/method/register_ghost_trail");
    ASSERT_EQ(trails.size(), 1u);
    pb::RegisterGhostTrailRequest trail;
    ASSERT_TRUE(trail.ParseFromString(trails.back().content));
    // The session comes from the save's answer and the car from load_car, so these checks tie the
    // three requests together.
    EXPECT_EQ(trail.ghost_session_id(), impl.GetGhostSessionId());
    EXPECT_EQ(trail.ghost().car().car_id(), impl.m_car.car().car_id());

    // The full list, with load_user twice, also shows that no test sent a request beyond its own.
    const std::vector<std::string> expected = {
        "register_system_info", "create_user", "load_user",        "create_car",          "load_user",
        "update_user_lock",     "load_car",    "save_game_result", "register_ghost_trail"};
    EXPECT_EQ(Methods(), expected);
    EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress}), static_cast<ModeId>(61));
}

}  // namespace
