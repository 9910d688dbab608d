// Visits at the terminal: a touch on its attract, a card, and the end of the visit.
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

constexpr std::uint32_t kPlayerCard = 31;
constexpr int kFadeFrames = 90;
constexpr int kWindowInFrames = 40;

/// Until the terminal's attract stands, then touches it in its middle.
void TouchAttract(Visit& visit, Cabinet& terminal) {
    visit.shop.WaitFor("the terminal's attract", [&] {
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminalAttract && terminal.Report().frame > 0;
    });
    visit.shop.WaitFor("the terminal's UI", [&] {
        terminal.Hardware().Panel()->Touch(680, 384);
        terminal.Attend();
        terminal.Hardware().Panel()->Release();
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminal;
    });
}

/// Photographs a page once it has stood for `frames`, when its windows have come in.
void PhotographSettled(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title,
                       int frames) {
    visit.WaitForScreen(terminal, screen);
    const int shown = terminal.Report().frame;
    visit.shop.WaitFor(screen + " to settle", [&] {
        terminal.Attend();
        return terminal.Report().frame > shown + frames;
    });
    visit.Photograph(terminal, screen, title);
    visit.shop.WaitFor(screen + "'s photograph", [&] {
        terminal.Attend();
        return !terminal.OwesPhotographs();
    });
}

struct Point {
    int x;
    int y;
};
constexpr Point kNoticeButton = {680, 494};
constexpr Point kFinishButton = {1210, 705};

/// Touches the screen until the terminal shows `next`.
void Tap(Visit& visit, Cabinet& terminal, Point point, const std::string& next) {
    visit.shop.WaitFor("a touch to lead to " + next, [&] {
        terminal.Hardware().Panel()->Touch(point.x, point.y);
        terminal.Attend();
        terminal.Hardware().Panel()->Release();
        terminal.Attend();
        return terminal.CurrentScreen() == next;
    });
}

void WaitForAttractAgain(Visit& visit, Cabinet& terminal) {
    visit.shop.WaitFor("the terminal back in its attract", [&] {
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminalAttract;
    });
}

}  // namespace

void PlayTerminalLogin(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(terminal, Program::Probed);
    shop.SwitchOn(drive, Program::Probed);

    // A known card: its data and team load, and the visit ends with its result saved.
    const IcCard card = MakeIcCard(kPlayerCard);
    shop.GiveReadyTunedCar(card);
    TouchAttract(visit, terminal);
    // The mode's picture fades in over its first page.
    PhotographSettled(visit, terminal, "C051/11", "1-touch", kFadeFrames);
    terminal.Hardware().Reader()->Present(card);
    visit.Photograph(terminal, "C051/13", "2-login");
    visit.WaitForScreen(terminal, "C051/13");
    terminal.Hardware().Reader()->Withdraw();
    // Nothing to announce: the top menu, whose finish ends the visit. The saving window stands too short a time to be
    // photographed once it has come in.
    visit.WaitForScreen(terminal, "C051/19");
    Tap(visit, terminal, kFinishButton, "C021/8");
    PhotographSettled(visit, terminal, "C021/8", "3-closing", kWindowInFrames);
    WaitForAttractAgain(visit, terminal);
    const std::string log = shop.ReadServerLog();
    Visit::Expect(log.find("load_team_information") != std::string::npos, "the login loads the player's team");
    Visit::Expect(log.find("save_terminal_result") != std::string::npos, "the end of the visit saves its result");

    // The next visitor's phone: this edition serves none, and the notice's OK leads back to the touch.
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(MakeIcCard(kPlayerCard + 1, IcCard::kPhone));
    PhotographSettled(visit, terminal, "C051/17", "4-unsupported", kWindowInFrames);
    terminal.Hardware().Reader()->Withdraw();
    Tap(visit, terminal, kNoticeButton, "C051/11");
    // He finishes without a card: nobody is logged in, and nothing more is saved.
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    const std::string after = shop.ReadServerLog();
    Visit::Expect(after.find("save_terminal_result", after.find("save_terminal_result") + 1) == std::string::npos,
                  "a visitor who did not log in leaves no result");
    visit.CheckPhotographs();
}

}  // namespace rig
