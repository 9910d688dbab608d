// A new player's entry: a coin, a new card at the seat's reader, a new car bought on the four purchase screens and
// named by the time, and the car registered with the game server; then the play goes on.
#include <chrono>
#include <thread>

#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

constexpr std::chrono::seconds kPurchasePatience{240};

/// A press of the accelerator that the game's menus take as a new one.
void PressAccelerator(Cabinet& drive) {
    drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    drive.Hardware().Io()->Move(Sys::Device::kAnalogAccel, 0.0);
}

}  // namespace

void PlayEntry(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    HoldTerminal(shop);
    shop.SwitchOn(shop.Terminal(), Program::Probed);
    shop.SwitchOn(drive, Program::Probed);

    // Coins start a play in the attract's second round, as a player would find it.
    visit.WaitForScreen(drive, "AttractLogo");
    shop.WaitFor("the drive to show the attract movie again", [&] {
        drive.Attend();
        return drive.CurrentScreen() == "AttractMovie";
    });
    const Mode::CreditRecord prices;
    for (int coin = 0; coin < prices.gameCost; ++coin) {
        Visit::Expect(drive.Hardware().Io()->InsertCoin(), "the coin acceptor takes a coin");
    }
    visit.Photograph(drive, "EntryCHECK_CARD", "1-card");
    // Where the attract asks for the accelerator to start, the player presses it.
    auto lastPress = std::chrono::steady_clock::now();
    const auto pressNow = [&] {
        if (std::chrono::steady_clock::now() - lastPress < std::chrono::seconds(3)) {
            return false;
        }
        lastPress = std::chrono::steady_clock::now();
        return true;
    };
    shop.WaitFor("the drive to ask for a card", [&] {
        drive.Attend();
        if (drive.CurrentScreen().starts_with("Attract") && pressNow()) {
            PressAccelerator(drive);
        }
        return drive.HasShown("EntryCHECK_CARD");
    });
    drive.Hardware().Reader()->Present(MakeIcCard(7));

    // A card that the server does not know has no cars: the purchase follows. The player decides each screen.
    visit.Photograph(drive, "EntryBuyMaker", "2-maker");
    visit.Photograph(drive, "EntryBuyType", "3-type");
    visit.Photograph(drive, "EntryBuyColor", "4-colour");
    visit.Photograph(drive, "EntryBuyTransmission", "5-transmission");
    visit.WaitForScreen(drive, "EntryBuyMaker");
    shop.WaitFor(
        "the purchase to reach the name",
        [&] {
            drive.Attend();
            if (pressNow()) {
                PressAccelerator(drive);
            }
            return drive.CurrentScreen() == "EntrySEL_CARNAME";
        },
        kPurchasePatience);
    for (const char* screen : {"EntryBuyType", "EntryBuyColor", "EntryBuyTransmission"}) {
        Visit::Expect(drive.HasShown(screen), std::string("the purchase shows ") + screen);
    }

    // Left alone, the name becomes the standard one, and the new car is registered and shown.
    visit.Photograph(drive, "EntrySEL_CARNAME", "6-name");
    visit.Photograph(drive, "EntryADDCAR_END", "7-new-car");
    visit.WaitForScreen(drive, "EntryADDCAR_END");
    shop.WaitFor("the play to go on past the entry", [&] {
        drive.Attend();
        return !drive.CurrentScreen().starts_with("Entry");
    });
    visit.CheckPhotographs();
}

}  // namespace rig
