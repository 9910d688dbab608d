#include "rig/Scenarios/TerminalSteps.h"

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Hardware/Units/TouchPanel.h"

namespace rig {

void TouchAttract(Visit& visit, Cabinet& terminal) {
    terminal.ForgetShownScreens();
    visit.shop.WaitFor("the terminal's attract", [&] {
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminalAttract && terminal.Report().frame > 0;
    });
    visit.shop.WaitFor("the terminal's UI", [&] {
        TouchOnce(terminal, {680, 384});
        return terminal.Report().mode == Mode::kModeTerminal;
    });
}

void WaitSettled(Visit& visit, Cabinet& terminal, const std::string& screen, int frames) {
    visit.WaitForScreen(terminal, screen);
    const int shown = terminal.Report().frame;
    visit.shop.WaitFor(screen + " to settle", [&] {
        terminal.Attend();
        return terminal.Report().frame > shown + frames;
    });
}

void PhotographSettled(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title,
                       int frames) {
    WaitSettled(visit, terminal, screen, frames);
    visit.Photograph(terminal, screen, title);
    visit.shop.WaitFor(screen + "'s photograph", [&] {
        terminal.Attend();
        return !terminal.OwesPhotographs();
    });
}

void TouchOnce(Cabinet& terminal, Point point) {
    terminal.Hardware().Panel()->Touch(point.x, point.y);
    terminal.Attend();
    terminal.Hardware().Panel()->Release();
    terminal.Attend();
}

void WaitUntilShowing(Visit& visit, Cabinet& terminal, const std::string& screen) {
    visit.shop.WaitFor("the terminal to show " + screen + " now", [&] {
        terminal.Attend();
        return terminal.CurrentScreen() == screen;
    });
}

void Tap(Visit& visit, Cabinet& terminal, Point point, const std::string& next) {
    visit.shop.WaitFor("a touch to lead to " + next, [&] {
        TouchOnce(terminal, point);
        return terminal.CurrentScreen() == next;
    });
}

void TapAway(Visit& visit, Cabinet& terminal, Point point, const std::string& screen) {
    WaitUntilShowing(visit, terminal, screen);
    visit.shop.WaitFor("a touch to lead away from " + screen, [&] {
        TouchOnce(terminal, point);
        return terminal.CurrentScreen() != screen;
    });
}

void WaitForAttractAgain(Visit& visit, Cabinet& terminal) {
    visit.shop.WaitFor("the terminal back in its attract", [&] {
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminalAttract;
    });
}

}  // namespace rig
