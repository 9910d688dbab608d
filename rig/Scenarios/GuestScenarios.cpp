// Plays at the card screen: what it refuses, where the player goes on as a guest, and a card held before it came.
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

constexpr std::uint32_t kPhoneNumber = 41;
constexpr std::uint32_t kCardNumber = 42;
constexpr std::uint32_t kEarlyCardNumber = 43;
constexpr int kRefusalFrames = 90;        ///< Into the three seconds that the card screen tells of a refused phone.
constexpr int kGuestTimeAttackTurns = 1;  ///< The guest's mode select: the story, then time attack.
constexpr std::chrono::seconds kNetworkPatience{240};  ///< For a cabinet to notice a change and act on it.

}  // namespace

void PlayPhoneCard(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", MakeIcCard(kPhoneNumber, IcCard::kPhone));
    // The card screen says that phones are not taken, and stands while the player reads it.
    const int touched = drive.Report().frame;
    shop.WaitFor("the refusal to be read", [&] {
        drive.Attend();
        return drive.Report().frame > touched + kRefusalFrames;
    });
    Visit::Expect(drive.CurrentScreen() == "EntryCHECK_CARD",
                  "the card screen still tells of the phone, where the drive shows " + drive.CurrentScreen());
    visit.Photograph(drive, "EntryCHECK_CARD", "phone-refused");
    // The guest's mode select takes the wheel and the accelerator, and leads to the time attack's course.
    ChooseAtTheWheel(visit, drive, "ModeSelect", kGuestTimeAttackTurns, "guest-mode-select");
    WaitForScreenToComeIn(visit, drive, "MenuTimeAttack");
    visit.PhotographInTurn(drive, "MenuTimeAttack", "time-attack-course");
    visit.CheckPhotographs();
}

void PlayCardOffline(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    shop.WaitFor(
        "the drive to be online", [&] { return drive.Report().isOnline; }, kNetworkPatience);
    // The server goes while the drive asks for the card, before anything else has found it gone.
    ComeToTheCardScreen(visit, drive, "AttractTitle");
    shop.TakeServerAway();
    drive.Hardware().Reader()->Present(MakeIcCard(kCardNumber));
    // The card cannot be looked up: the player is told that the server could not be reached, and closes the message.
    WaitForScreenToComeIn(visit, drive, "ConnectionError");
    visit.PhotographInTurn(drive, "ConnectionError", "server-not-reached");
    shop.WaitFor("the photograph of the message", [&] { return !drive.OwesPhotographs(); });
    Visit::Expect(!drive.Report().isOnline, "the drive shows itself offline");
    // The terminal's heart beat is what the drives' icons and attracts go by, until its own checks find the server.
    Visit::Expect(!shop.Terminal().Report().isOnline,
                  "the terminal, which could not reach the server, shows itself offline");
    PressAccelerator(drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kGuestTimeAttackTurns, "offline-mode-select");
    WaitForScreenToComeIn(visit, drive, "MenuTimeAttack");
    visit.PhotographInTurn(drive, "MenuTimeAttack", "offline-course");
    visit.CheckPhotographs();
}

void PlayCardHeldEarly(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    // The player puts in the coins and holds the card at the reader at once, before the card screen has come.
    InsertGameCoins(drive);
    drive.Hardware().Reader()->Present(MakeIcCard(kEarlyCardNumber));
    // Meanwhile the welcome stands with its count, not a black screen.
    visit.Photograph(drive, "DriveMenuScreen", "welcome");
    shop.WaitFor("the " + drive.Name() + " to ask for a card", [&] {
        drive.Attend();
        return drive.HasShown("EntryCHECK_CARD");
    });
    // The card that was held all along is read: a new card goes on to the car purchase.
    visit.WaitForScreen(drive, "EntryBuyMaker");
    visit.CheckPhotographs();
}

}  // namespace rig
