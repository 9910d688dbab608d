// A player whose plays have earned two ready-tuned cars gives one at the terminal to a friend's blank card, which is
// registered on the way; a second visit finds that card holding the car already and his own card refused; the friend's
// play at the drive then offers the car.
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/PresentSteps.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

using namespace present;

constexpr std::uint32_t kPlayerCard = 61;
constexpr std::uint32_t kFriendCard = 62;
constexpr std::uint32_t kEarnedRights = 2;

CarRights ReadRights(const Shop& shop, const IcCard& card, const std::string& whose) {
    const std::optional<CarRights> rights = World::ReadCarRights(shop.ServerDatabase(), card.chipId);
    Visit::Expect(rights.has_value(), whose + " card has a player");
    return *rights;
}

/// The lookup of `card` at the touch leads to `refusal`, which is photographed.
void TouchRefused(Visit& visit, Cabinet& terminal, const IcCard& card, const std::string& refusal,
                  const std::string& title) {
    terminal.ForgetShownScreens();
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C141/13");
    terminal.Hardware().Reader()->Withdraw();
    PhotographSettled(visit, terminal, refusal, title);
}

}  // namespace

void PlayTerminalPresent(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    const IcCard player = MakeIcCard(kPlayerCard);
    const IcCard friendCard = MakeIcCard(kFriendCard);
    shop.GiveCarRights(player, kEarnedRights);
    shop.SwitchOn(terminal, Program::Probed);
    shop.SwitchOn(drive, Program::Probed);

    // The friend's card is blank: it gets its player, and he gets the car.
    GiveReadyTunedCarAtTerminal(visit, player, friendCard, Pictures::Taken);
    Visit::Expect(ReadRights(shop, friendCard, "the friend's").readyTunedCar, "the friend's card holds the car");
    Visit::Expect(ReadRights(shop, player, "the player's").rights == kEarnedRights - 1,
                  "the player has one right less");
    Visit::Expect(shop.ReadServerLog().find("update_user_lock") != std::string::npos, "the friend's card is unlocked");

    // Next time that card holds the car already, and his own card cannot have it: after each he may touch another,
    // and then he finishes.
    LogInAtTerminal(visit, terminal, player);
    OpenPresent(visit, terminal, Pictures::None);
    TouchRefused(visit, terminal, friendCard, "C141/61", "present-holds-a-car");
    Tap(visit, terminal, kWindowLeft, "C141/59");
    PhotographSettled(visit, terminal, "C141/59", "present-touch-another");
    TouchRefused(visit, terminal, player, "C141/60", "present-own-card");
    Tap(visit, terminal, kWindowRight, "C021");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(ReadRights(shop, player, "the player's").rights == kEarnedRights - 1, "a refused card costs nothing");

    // The friend's play at the drive offers the car.
    visit.WaitForScreen(drive, "AttractLogo");
    StartPlayWithCard(visit, drive, "AttractMovie", friendCard);
    WaitForScreenToComeIn(visit, drive, "EntryReadyTunedCar");
    visit.PhotographInTurn(drive, "EntryReadyTunedCar", "ready-tuned-car");
    visit.shop.WaitFor("the photograph of the ready-tuned car", [&] { return !drive.OwesPhotographs(); });
    visit.CheckPhotographs();
}

}  // namespace rig
