/*
 * Drives the game state through a hand-set board and a clock under the tests' control, and checks
 * credits, the coin lock, board errors, settings, network state and calendar rules. A test sets
 * fields of the fake board or calls a setter, lets frames pass where the state polls, then reads
 * the result back from the game. SetEventSetting is handed a whole record, in which the fields a
 * call leaves out carry their defaults.
 */
#include "APP/Game/PlayState/IoBoard.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Network/Error/ServerCategory.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

using namespace std::chrono_literals;
using boost::system::error_code;

// Each take removes one item and tells whether there was one, so a count of 3 answers true three
// times and then false. The first comparison keeps idle polls from driving the count below zero.
struct FakeBoard final : IoBoard {
    bool TakeCoin() override { return coins > 0 && coins-- > 0; }
    bool TakeServicePress() override { return presses > 0 && presses-- > 0; }
    void SetCoinLock(bool on) override { locked = on; }
    bool IsTestSwitchOn() const override { return testSwitch; }
    error_code GetError() const override { return error; }

    int coins = 0;
    int presses = 0;
    bool locked = false;
    bool testSwitch = false;
    error_code error;
};

class Cabinet : public test::PlayFixture {
protected:
    // The game becomes the owner here, so the tests must not delete the board, and the raw pointer
    // is good only while the game keeps it. Member initialisers run before this body, so board is
    // already set.
    Cabinet() { game.SetIoBoard(std::unique_ptr<IoBoard>(board)); }

    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            game.Update();
        }
    }

    FakeBoard* board = new FakeBoard;
    // Bound once to the game's live record, so later changes show through it without another call.
    const CreditRecord& credits = game.GetEventSetting();
};

TEST_F(Cabinet, CoinsBecomeCreditsAndAreBookedOnceTheStartUpIsOver) {
    using namespace Sys::BookKeep;
    const auto books = Manager::Initialize(false);
    books->OpenFiles();
    ASSERT_TRUE(RunFramesUntil([&] { return books->Load(); }));

    board->coins = 3;
    board->presses = 1;
    // These frames run before the start-up is declared over, the next five with it over but
    // counting off. In both cases the coins must stay on the board, not be swallowed.
    RunFrames(5);
    game.SetEventSetting({.countCoins = false, .startingUp = false});
    RunFrames(5);
    EXPECT_EQ(board->coins, 3);

    game.SetEventSetting({.coinChute = 2, .startingUp = false});
    RunFrames(5);
    // 3 coins at 2 credits each give 6. The books below count coins, not credits, and so show 3.
    EXPECT_EQ(credits.coinCredits, 6);
    EXPECT_EQ(credits.serviceCredits, 1);
    EXPECT_EQ(books->GetItem(kDriveOpeCoin, kCoins).GetCount({}), 3u);
    EXPECT_EQ(books->GetItem(kDriveOpe, DriveOpe::kServiceSwitch).GetCount({}), 1u);
    Manager::Finalize();
}

TEST_F(Cabinet, PaymentsTakeServiceCreditsFirstAndAllOrNothing) {
    game.SetEventSetting({.coinCredits = 3, .serviceCredits = 1, .fullCourseCost = 7, .coinChute = 2});
    EXPECT_TRUE(game.UseGameCredit());
    // A game costs 2 credits here: the service credit goes first and one coin credit covers the
    // rest.
    EXPECT_EQ(std::tuple(credits.coinCredits, credits.serviceCredits), std::tuple(2, 0));
    EXPECT_EQ(std::tuple(credits.coinCreditsUsed, credits.serviceCreditsUsed), std::tuple(1, 1));

    // The card costs 3 credits and only 2 are left, so the refused payment must take nothing.
    EXPECT_FALSE(game.UseCardCredits());
    EXPECT_EQ(game.GetCredit(), 2);
    EXPECT_EQ(game.GetCoinsForGame(), 0);
    // The course lacks 7 - 2 = 5 credits, which at 2 per coin rounds up to 3 coins.
    EXPECT_EQ(game.CalcCourseChargeCoins(), 3);

    // A chute value of 0 counts as one credit per coin, so the card's 3 credits need 3 coins.
    game.SetEventSetting({.coinChute = 0});
    EXPECT_EQ(game.GetCardCoinsNeeded(), 3);
    game.SetEventSetting({.freePlay = true, .coinCredits = 5});
    EXPECT_TRUE(game.PayContinueCost());
    EXPECT_EQ(game.GetCredit(), 5);
}

TEST_F(Cabinet, TheAcceptorIsLockedAbove254CreditsOrOnRequest) {
    game.SetEventSetting({.coinCredits = 254, .startingUp = false});
    EXPECT_FALSE(board->locked);
    board->coins = 1;
    // This coin takes the count from 254 to 255, the first value that locks.
    RunFrames(1);
    EXPECT_TRUE(board->locked);
    // Dropping the request cannot open the acceptor while the credits alone still lock it.
    game.SetCoinLock(false);
    EXPECT_TRUE(board->locked);
    // Back at 254 the lock opens at once, without a frame in between.
    game.UseCredits(1);
    EXPECT_FALSE(board->locked);

    game.SetCoinLock(true);
    game.UseCredits(1);
    EXPECT_TRUE(board->locked);
}

TEST_F(Cabinet, ABoardErrorIsShownOnceForEachOccurrence) {
    int shown = 0;
    game.GetLinks().showError = [&](const error_code&) { ++shown; };
    game.SetEventSetting({.startingUp = false});
    const error_code jam(101, boost::system::generic_category());
    board->error = jam;
    RunFrames(2);
    EXPECT_EQ(shown, 0);

    // The jam is already present when watching starts and is reported then. Clearing it lets the
    // next one be reported, so jam, none, jam gives 2, although each state lasts three frames.
    game.SetCabinetState({.watchDevices = true});
    for (const error_code& error : {jam, error_code(), jam}) {
        board->error = error;
        RunFrames(3);
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(Cabinet, TheTestSwitchAsksForTheTestModeUnlessLocked) {
    board->testSwitch = true;
    game.SetTestModeRequestLock(true);
    RunFrames(1);
    EXPECT_FALSE(game.IsTestModeRequested());
    // The switch seen under the lock is remembered, so the request appears without another frame.
    game.SetTestModeRequestLock(false);
    EXPECT_TRUE(game.IsTestModeRequested());
    board->testSwitch = false;
    RunFrames(1);
    EXPECT_FALSE(game.IsTestModeRequested());
}

TEST_F(Cabinet, ChangedSettingsSurviveARestart) {
    const auto loadAndGet = [](GameInfo& state) {
        state.LoadSettings();
        // ASSERT_TRUE returns without a value and would not compile in a lambda that returns the
        // settings.
        EXPECT_TRUE(RunFramesUntil([&] {
            state.Update();
            return state.IsReady();
        }));
        return Sys::Setting::GameSetting::GetInstance().Get();
    };
    Sys::Setting::SettingData settings = loadAndGet(game);
    settings.mGameCost = 7;
    game.SetSettingData(settings);
    GameInfo::Finalize();

    // Wipes the copy in memory, so the 7 read below must come from storage. After Finalize the
    // test uses the object Initialize returns, no longer game.
    Sys::Setting::GameSetting::GetInstance().Set({});
    EXPECT_EQ(loadAndGet(GameInfo::Initialize()).mGameCost, 7);
}

TEST_F(Cabinet, ANewPlayForgetsThePlayerButNotTheCabinet) {
    PlaceInfo place;
    place.kind = CabinetKind::Drive;
    ASSERT_TRUE(game.SetPlaceInfo(place));
    // The refused value must also leave the stored place alone, which the check for Drive at the
    // end confirms.
    place.kind = static_cast<CabinetKind>(3);
    EXPECT_FALSE(game.SetPlaceInfo(place));
    game.SetEventSetting({.coinCredits = 4});
    game.GetNetworkStatus().SetOfflineMode(false);
    ChangeUser([](UserData& data) { data.netCarId = 9; });
    game.SetCarID(2, 19);

    game.SetDefault();
    EXPECT_EQ(user.netCarId, 0u);
    EXPECT_FALSE(game.IsRaceCarEntry(2));
    EXPECT_EQ(game.GetCredit(), 4);
    EXPECT_EQ(game.GetPlaceInfo().kind, CabinetKind::Drive);
    EXPECT_TRUE(game.GetNetworkStatus().IsOnline());
}

TEST_F(Cabinet, OnlyNetworkErrorsTakeTheCabinetOffTheLine) {
    const NetworkStatus& status = game.GetNetworkStatus();
    EXPECT_TRUE(status.GetOfflineMode());
    const error_code unspecific = Sys::Error::DebugError::General;
    // The steps build on each other. The General error comes once while online and once while
    // offline, and keeps the state both times.
    const std::pair<error_code, bool> steps[] = {
        {{}, true},
        {unspecific, true},
        {error_code(550, Sys::Net::Error::GetProtocolCategory()), false},
        {unspecific, false},
        {error_code(4, unspecific.category()), true},
    };
    for (const auto& [error, online] : steps) {
        game.SetNetworkError(error);
        EXPECT_EQ(status.IsOnline(), online) << error;
    }
}

TEST_F(Cabinet, WhileTheServerIsAwayOnlyItsAnswerPutsTheTerminalOnline) {
    NetworkStatus& status = game.GetNetworkStatus();
    const error_code away = Sys::Server::Error::ServerError::Refused;
    status.SetServerAway(true);
    game.SetNetworkError({});
    EXPECT_FALSE(status.IsOnline()) << "an answer from the relay's own store";
    EXPECT_EQ(status.GetLastError(), error_code{});

    status.SetServerAway(false);
    game.SetNetworkError({});
    EXPECT_TRUE(status.IsOnline());
    status.SetServerAway(true);
    game.SetNetworkError({});
    EXPECT_TRUE(status.IsOnline()) << "the relay's answers leave the flag as it was";
    game.SetNetworkError(away);
    EXPECT_FALSE(status.IsOnline());
}

TEST_F(Cabinet, TheClosingWindowReachesAcrossMidnight) {
    Sys::Setting::SettingData settings;
    settings.mCloseType = Sys::Setting::kCloseByWeekday;
    // Close times count quarter hours from midnight: 95 * 15 = 1425 minutes, which is 23:45.
    settings.mCloseSat = 95;  // 23:45
    settings.mCloseMon = 0;
    game.SetCloseTimes(settings);

    // The clock starts at noon on a Saturday. The window opens 15 minutes before closing and ends
    // 30 minutes after it, end excluded: 23:30 to 00:15 for Saturday, and Sunday 23:45 to 00:30
    // for Monday's 0.
    const std::pair<std::chrono::minutes, bool> cases[] = {
        {11h + 29min, false}, {11h + 30min, true}, {12h + 14min, true},  {12h + 15min, false},
        {35h + 44min, false}, {35h + 45min, true}, {36h + 30min, false},
    };
    std::chrono::minutes passed{};
    for (const auto& [sinceNoon, closing] : cases) {
        // Advance takes a step, but the table holds times since noon, so the previous entry is
        // subtracted.
        clock.Advance(sinceNoon - std::exchange(passed, sinceNoon));
        EXPECT_EQ(game.GetCloseTimes().IsInClosingWindow(), closing) << sinceNoon.count();
    }
}

TEST_F(Cabinet, DeadlinesCountLocalCalendarDays) {
    PlaceInfo place;
    place.calendar.successionClose = test::kNoon + 60;
    game.SetPlaceInfo(place);
    EXPECT_FALSE(game.IsSuccessionClosed());
    EXPECT_FALSE(game.IsTeamSuspended());

    // One second before midnight: the succession deadline, a minute past noon, is over, but the
    // day has not changed.
    clock.Advance(12h - 1s);
    EXPECT_TRUE(game.IsSuccessionClosed());
    EXPECT_FALSE(game.Is24HourOver(test::kNoon));
    clock.Advance(1s);
    // Only 12 hours have passed, yet a new calendar day has begun, and that is what counts.
    EXPECT_TRUE(game.Is24HourOver(test::kNoon));
    EXPECT_EQ(game.GetDays(test::kNoon), 29);
    // A time of 0 is not over by the 24-hour rule but is over by the 30-day one.
    EXPECT_FALSE(game.Is24HourOver(0));
    EXPECT_TRUE(game.Is30daysOver(0));
    clock.Advance(29 * 24h);
    EXPECT_TRUE(game.Is30daysOver(test::kNoon));
}

TEST_F(Cabinet, TheClockOffsetHoldsOnlyInTheOperatorsOfflineMode) {
    Sys::Setting::SettingData settings;
    settings.mClockOffset = 3600;
    game.SetSettingData(settings);
    EXPECT_EQ(game.GetLocalTime().GetHour(), 12);
    // The offset of 3600 seconds was stored before but had no effect; this flag makes it count,
    // moving 12 to 13.
    settings.mOfflineMode = 1;
    game.SetSettingData(settings);
    EXPECT_EQ(game.GetLocalTime().GetHour(), 13);
}

TEST_F(Cabinet, AVersusContinueNeedsAnotherCabinet) {
    int cabinets = 1;
    // Starts as true, so that only a refusal sent through the link can clear it.
    bool allowed = true;
    game.GetLinks().getVersusCount = [&] { return cabinets; };
    game.GetLinks().sendVersusState = [&](bool allow) { allowed = allow; };
    game.SetVersusContinue(true);
    EXPECT_FALSE(allowed || game.IsVersusContinue());
    cabinets = 2;
    game.SetVersusContinue(true);
    EXPECT_TRUE(allowed);
    game.SetVersusReady(false);
    EXPECT_FALSE(allowed);
}

}  // namespace
}  // namespace Mode
