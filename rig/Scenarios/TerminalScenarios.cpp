// Visits at the terminal: a touch on its attract, a card, and the end of the visit.
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

using Sys::Device::IcReaderWire::Outcome;

constexpr std::uint32_t kPlayerCard = 31;
constexpr std::uint32_t kSecondPlayerCard = 33;
constexpr std::uint32_t kStoppedCard = 35;
constexpr int kLoginInFrames = 20;
/// The tutorials that the first player has seen: the finished competition, the team campaign and two early ones.
constexpr std::uint32_t kSeenTutorials = 0x2000 | 0x200 | 0x5;
/// Between five and ten minutes: the notice says ten.
constexpr std::uint32_t kLockSeconds = 420;
/// The first player's two cars, played on these days: the later comes first.
const std::vector<std::uint32_t> kLastPlayed = {1700000000, 1700090000};

/// Until the visit has come to the card exit, finishing on any page that the login leads to.
void FinishVisit(Visit& visit, Cabinet& terminal) {
    visit.shop.WaitFor("the login window to end", [&] {
        terminal.Attend();
        return terminal.CurrentScreen() != "C051/13";
    });
    TouchUntil(visit, terminal, kFinishButton, "the card exit",
               [&] { return terminal.CurrentScreen().starts_with("C021/"); });
}

std::size_t CountLines(const std::string& log, const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

void PlayTerminalLogin(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    const IcCard card = MakeIcCard(kPlayerCard);
    shop.RegisterPlayer(card);
    const std::vector<std::uint32_t> carIds = World::GiveCars(shop.ServerDatabase(), card.accessCode, kLastPlayed);
    World::GiveTutorials(shop.ServerDatabase(), card.accessCode, kSeenTutorials);
    World::LockPlayer(shop.ServerDatabase(), card.accessCode, kLockSeconds);
    shop.SwitchOn(terminal, Program::Probed);
    shop.SwitchOn(drive, Program::Probed);

    // A card that another cabinet plays is locked: the notice says for how many minutes, and its OK lets him touch
    // again.
    TouchAttract(visit, terminal);
    // The mode's picture fades in over its first page.
    PhotographSettled(visit, terminal, "C051/11", "1-touch", kFadeFrames);
    terminal.Hardware().Reader()->Present(card);
    PhotographSettled(visit, terminal, "C051/15", "2-locked", kWindowInFrames);
    terminal.Hardware().Reader()->Withdraw();
    World::LockPlayer(shop.ServerDatabase(), card.accessCode, 0);
    Tap(visit, terminal, kNoticeButton, "C051/11");

    // Once free, the card's data and team load. A magnetic card that the visit left in the printer comes out before
    // the result is saved.
    Visit::Expect(terminal.Hardware().Magnetic()->LeaveAtPrinter({}), "the magnetic unit takes a card to hold");
    terminal.ForgetShownScreens();
    terminal.Hardware().Reader()->Present(card);
    // The login window stands for at least 60 frames: time for it to come in.
    PhotographSettled(visit, terminal, "C051/13", "3-login", kLoginInFrames);
    terminal.Hardware().Reader()->Withdraw();
    // Nothing to announce: the top menu, whose finish ends the visit.
    FinishVisit(visit, terminal);
    PhotographSettled(visit, terminal, "C021/3", "4-take-card", kWindowInFrames);
    Visit::Expect(shop.ReadServerLog().find("save_terminal_result") == std::string::npos,
                  "nothing is saved while the magnetic card waits to be taken");
    Visit::Expect(terminal.Hardware().Magnetic()->Take().has_value(), "the magnetic card was ejected to the slot");
    // The top menu's finish ends the visit at once: the save shows no window and leads to the goodbye.
    visit.WaitForScreen(terminal, "C021/4");
    PhotographSettled(visit, terminal, "C021/8", "5-closing", kWindowInFrames);
    WaitForAttractAgain(visit, terminal);
    const std::string log = shop.ReadServerLog();
    Visit::Expect(log.find("load_team_information") != std::string::npos, "the login loads the player's team");
    const std::optional<SavedTerminalResult> saved = World::ReadTerminalResult(shop.ServerDatabase(), card.accessCode);
    Visit::Expect(saved.has_value(), "the end of the visit saves its result");
    Visit::Expect(saved->tutorials == kSeenTutorials, "the save keeps the tutorials that the card has seen");
    Visit::Expect(saved->carOrder == "[" + std::to_string(carIds[1]) + "," + std::to_string(carIds[0]) + "]",
                  "the save holds the cars in the order that they were shown, the last played first");

    // The next visitor's phone: this edition serves none, and the notice's OK leads back to the touch. His own card
    // then logs him in, and the save names him.
    const IcCard second = MakeIcCard(kSecondPlayerCard);
    shop.RegisterPlayer(second);
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(MakeIcCard(kSecondPlayerCard + 1, IcCard::kPhone));
    PhotographSettled(visit, terminal, "C051/17", "6-unsupported", kWindowInFrames);
    terminal.Hardware().Reader()->Withdraw();
    Tap(visit, terminal, kNoticeButton, "C051/11");
    terminal.ForgetShownScreens();
    terminal.Hardware().Reader()->Present(second);
    visit.WaitForScreen(terminal, "C051/13");
    terminal.Hardware().Reader()->Withdraw();
    FinishVisit(visit, terminal);
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(World::ReadTerminalResult(shop.ServerDatabase(), second.accessCode).has_value(),
                  "the second visit's save names its own player");

    // A third visitor's card has been stopped, and his next touch is not read; he leaves without a card: nobody is
    // logged in, and nothing more is saved.
    const IcCard stopped = MakeIcCard(kStoppedCard);
    shop.RegisterPlayer(stopped);
    World::MarkPlayer(shop.ServerDatabase(), stopped.accessCode, {.refusal = pb::ERR_ID_BANNED});
    const std::size_t saves = CountLines(shop.ReadServerLog(), "save_terminal_result");
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(stopped);
    PhotographSettled(visit, terminal, "C051/14", "7-stopped", kWindowInFrames);
    terminal.Hardware().Reader()->Withdraw();
    Tap(visit, terminal, kNoticeButton, "C051/11");
    // The notice that follows has its button at the same place.
    terminal.ForgetShownScreens();
    WaitSettled(visit, terminal, "C051/11", kWindowInFrames);
    terminal.Hardware().Reader()->FailWith(Outcome::ReadFailed);
    terminal.Hardware().Reader()->Present(stopped);
    PhotographSettled(visit, terminal, "C051/16", "8-not-read", kWindowInFrames);
    terminal.Hardware().Reader()->Withdraw();
    terminal.Hardware().Reader()->FailWith(Outcome::Ok);
    Tap(visit, terminal, kNoticeButton, "C051/11");
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountLines(shop.ReadServerLog(), "save_terminal_result") == saves,
                  "a visitor who did not log in leaves no result");

    // Started while the game server is away, the terminal cannot be used: its notice's OK ends the UI.
    terminal.SwitchOff();
    shop.TakeServerAway();
    shop.SwitchOn(terminal, Program::Probed);
    TouchAttract(visit, terminal);
    PhotographSettled(visit, terminal, "C051/12", "9-unavailable", kFadeFrames);
    TouchUntil(visit, terminal, kNoticeButton, "the notice's OK to end the UI",
               [&] { return terminal.Report().mode == Mode::kModeTerminalAttract; });
    shop.BringServerBack();
    visit.CheckPhotographs();
}

}  // namespace rig
