#include <gtest/gtest.h>

#include "APP/System/Protobuf/k529.pb.h"
#include "tests/APP/Layout/Target/HostFixture.h"
#include "tests/APP/Layout/Target/Messages.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace test {
namespace {

namespace pb = k529::protobuf;

constexpr std::uint32_t kCrownCar = 777;

constexpr int kCrownArea = 3;

/// The cabinet comes before the screens, whose threads must start in its network.
/// The cabinet before the menus, but the X server before both: inside the cabinet's network an X server cannot see
/// which displays are taken, and would take one from another test.
struct CabinetFirst {
    bool hasDisplay = (UsePrivateDisplay(), true);
    NetworkedCabinet cabinet;
};

/// A shop whose server knows one crown holder, whom another cabinet is racing now.
class Lock : public CabinetFirst, public HostFixture {
protected:
    Lock() {
        // The screens work in a directory of their own, which must hold the cabinet's keys too.
        cabinet.authority.EquipCabinet(std::filesystem::current_path());
        cabinet.Start();
        pb::CrownList crowns;
        pb::Crown& crown = *crowns.add_crowns();
        crown.set_car_id(kCrownCar);
        crown.set_area(kCrownArea);
        crown.mutable_car()->set_car_id(kCrownCar);
        crown.mutable_car()->set_name("CROWN");
        FillRequired(crowns);
        cabinet.server->AddFault(
            {.pathPrefix = "/resource/crown_list", .status = 200, .body = crowns.SerializeAsString()});
        pb::LockCrownResponse refused;
        refused.set_error(pb::ERR_USER_LOCKED);
        FillRequired(refused);
        cabinet.server->AddFault(
            {.pathPrefix = "/method/lock_crown", .status = 200, .body = refused.SerializeAsString()});

        Mode::NetService& net = *Mode::NetService::GetInstance();
        net.LoadCrownList();
        EXPECT_TRUE(WaitUntil([&] {
            net.Update();
            return net.GetCrownListState() != Mode::ESystemState_Checking;
        }));
        EXPECT_TRUE(net.IsCrownCar(kCrownCar, kCrownArea));
    }

    /// The by-level screen has chosen the crown holder of the area from the crown list.
    void ChooseCrownHolder() {
        TargetDataAccessor::Create();
        TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
        accessor.SetCrownCarInfo();
        accessor.SetCrownListSelected(1);
        accessor.m_RootId = pb::GHOST_SELECT_BY_LEVEL;
        TargetGhostCarData& crowns = accessor.GetCrownList();
        for (int n = 0; n < crowns.GetEntryCount(); ++n) {
            if (crowns.GetItem(n)->area == kCrownArea) {
                crowns.Select(n);
            }
        }
        ASSERT_EQ(accessor.GetSelectedGhost()->GetCarId(), kCrownCar);
    }
};

TEST_F(Lock, ACrownHolderRacedElsewhereIsRefusedAndTheMenuComesBackWithAFreshCountdown) {
    Make(0);
    ChooseCrownHolder();
    Press(kRight, [&] { Frame(); });
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(
        Load([&] { Frame(); },
             [&] { return host->GetDataCheck() == MenuLayoutTarget2::DataCheck::Refused && message.IsInEnd(); }));
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, MenuLayoutTarget2::kRootTimeUp);
    EXPECT_EQ(TargetMenuMemory::Get().rootId, MenuLayoutTarget2::kRootTimeUp);

    UseGlyphCache();
    LayoutLayerMgr::GetInstance().Regist([&] { message.Draw(); }, menu::kLayerScreen);
    Run(3, [&] { Frame(); });
    Keep(DrawFrame([&] {
             Frame();
             message.DrawUpdateText();
         }),
         "target-lock-refused");
    DropGlyphCache();

    // Let the count run down a little, so that the fresh countdown shows.
    TargetMenuState::GetTimer().Start(50);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return host->GetMovie().IsInEnd(); }));
    EXPECT_EQ(host->GetRunningScreen(), nullptr);
    EXPECT_EQ(scripted[MenuLayoutTarget2::kByLevel]->removed, 1);
    EXPECT_FALSE(host->IsFinished());
    EXPECT_GT(TargetMenuState::GetTimer().GetCount(), 90);
}

TEST_F(Lock, ARefusalClosesByItselfOnlyAfterItsTenSeconds) {
    Make(0);
    ChooseCrownHolder();
    Press(kRight, [&] { Frame(); });
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return message.IsInEnd(); }));
    Run(MenuLayoutTarget2::kRefusalFrames - 10, [&] { Frame(); });
    EXPECT_EQ(host->GetDataCheck(), MenuLayoutTarget2::DataCheck::Refused);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return host->GetRunningScreen() == nullptr; }));
    EXPECT_FALSE(host->IsFinished());
}

}  // namespace
}  // namespace test
