#include "rig/Scenarios/PresentSteps.h"

namespace rig {
namespace {

using namespace present;

/// Frames between the two presses of a page that needs both of its buttons; a press needs a frame of its own.
constexpr int kBetweenPresses = 15;
/// Frames after the second press within which the page should have gone on.
constexpr int kAnswerFrames = 120;

void WaitFrames(Visit& visit, Cabinet& terminal, int frames) {
    const int from = terminal.Report().frame;
    visit.shop.WaitFor(std::to_string(frames) + " frames", [&] {
        terminal.Attend();
        return terminal.Report().frame >= from + frames;
    });
}

/// Presses both buttons, in turn, until the page goes on to `next`. Pressing them again in the same order completes
/// the pair whichever press was lost.
void PressBoth(Visit& visit, Cabinet& terminal, Point first, Point second, const std::string& page,
               const std::string& next) {
    WaitSettled(visit, terminal, page);
    visit.shop.WaitFor("both buttons to lead to " + next, [&] {
        if (terminal.CurrentScreen().starts_with(next)) {
            return true;
        }
        TouchOnce(terminal, first);
        WaitFrames(visit, terminal, kBetweenPresses);
        TouchOnce(terminal, second);
        const int pressed = terminal.Report().frame;
        visit.shop.WaitFor("the answer to both buttons", [&] {
            terminal.Attend();
            return terminal.CurrentScreen().starts_with(next) || terminal.Report().frame >= pressed + kAnswerFrames;
        });
        return terminal.CurrentScreen().starts_with(next);
    });
}

void Show(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title, Pictures pictures) {
    if (pictures == Pictures::Taken) {
        PhotographSettled(visit, terminal, screen, title);
    } else {
        WaitSettled(visit, terminal, screen);
    }
}

}  // namespace

void LogInAtTerminal(Visit& visit, Cabinet& terminal, const IcCard& card) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
}

void OpenPresent(Visit& visit, Cabinet& terminal, Pictures pictures) {
    WaitSettled(visit, terminal, "C051/19");
    Tap(visit, terminal, kGiveACar, "C141/56");
    Show(visit, terminal, "C141/56", "present-explanation", pictures);
    Tap(visit, terminal, kExplanationOk, "C141/57");
    Show(visit, terminal, "C141/57", "present-confirmation", pictures);
    PressBoth(visit, terminal, kAgreeFirst, kAgreeSecond, "C141/57", "C141/58");
    Show(visit, terminal, "C141/58", "present-guidance", pictures);
    Tap(visit, terminal, kWindowLeft, "C141/59");
}

void GivePresent(Visit& visit, Cabinet& terminal, const IcCard& friendCard, Pictures pictures) {
    terminal.ForgetShownScreens();
    terminal.Hardware().Reader()->Present(friendCard);
    visit.WaitForScreen(terminal, "C141/13");
    terminal.Hardware().Reader()->Withdraw();
    // A blank card gets its player first, which the registration's notice confirms.
    visit.shop.WaitFor("the lookup of the friend's card", [&] {
        terminal.Attend();
        const std::string screen = terminal.CurrentScreen();
        return screen.starts_with("C141/67") || screen.starts_with("C141/64");
    });
    if (terminal.CurrentScreen().starts_with("C141/67")) {
        Show(visit, terminal, "C141/67", "present-register", pictures);
        Tap(visit, terminal, kWindowLeft, "C141/24");
        Show(visit, terminal, "C141/24", "present-registered", pictures);
        TapAway(visit, terminal, kToGrant, "C141/24");
    }
    Show(visit, terminal, "C141/64", "present-given", pictures);
    Show(visit, terminal, "C141/65", "present-next-play", pictures);
    Show(visit, terminal, "C141/66", "present-thanks", pictures);
    PressBoth(visit, terminal, kOwnCardTaken, kFriendCardTaken, "C141/66", "C021");
}

void GiveReadyTunedCarAtTerminal(Visit& visit, const IcCard& giver, const IcCard& friendCard, Pictures pictures) {
    Cabinet& terminal = visit.shop.Terminal();
    LogInAtTerminal(visit, terminal, giver);
    OpenPresent(visit, terminal, pictures);
    Show(visit, terminal, "C141/59", "present-touch", pictures);
    GivePresent(visit, terminal, friendCard, pictures);
    WaitForAttractAgain(visit, terminal);
}

}  // namespace rig
