/*
 * Plays coins, a service press and a coin jam on the test hardware and checks that they arrive as
 * credits and as a logged error. The play state is stepped inside the wait condition, so each
 * check of a condition sees the state just after an update.
 */
#include "APP/Game/PlayState/Board/JvsIoBoard.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "tests/APP/Device/DeviceTest.h"

namespace Mode {
namespace {

using CoinChute = test::DriveTest;

TEST_F(CoinChute, CoinsServiceAndAJamReachThePlayState) {
    StartBoard();
    GameInfo& game = GameInfo::Initialize();
    game.SetIoBoard(std::make_unique<JvsIoBoard>());
    game.SetEventSetting({.coinCredits = 252, .startingUp = false});
    game.SetCabinetState({.watchDevices = true});
    const auto playUntil = [&](const std::function<bool()>& condition) {
        return RunUntil([&] {
            game.Update();
            return condition();
        });
    };

    // Coins go in only after the play state has opened the coin lock.
    ASSERT_TRUE(playUntil([&] { return !hardware.Io()->IsCoinLocked(); }));
    {
        const auto board = hardware.Io();
        for (int coin = 0; coin < 3; ++coin) {
            board->InsertCoin();
        }
        board->Tap(Sys::Device::kSwitchService);
    }
    ASSERT_TRUE(playUntil([&] { return hardware.Io()->IsCoinLocked() && game.GetEventSetting().serviceCredits > 0; }));

    hardware.Io()->SetCoinCondition(Sys::Device::CoinCondition::Jammed);
    ASSERT_TRUE(playUntil([&] { return !LoggedErrors().empty(); }));
    EXPECT_EQ(LoggedErrors(), std::vector({101}));
    EXPECT_EQ(hardware.Io()->GetCoinCount(), 0);
    // The 252 credits set at the start plus the three coins.
    EXPECT_EQ(game.GetEventSetting().coinCredits, 255);
    EXPECT_EQ(game.GetEventSetting().serviceCredits, 1);
    GameInfo::Finalize();
}

}  // namespace
}  // namespace Mode
