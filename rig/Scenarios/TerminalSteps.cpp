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
        terminal.Hardware().Panel()->Touch(680, 384);
        terminal.Attend();
        terminal.Hardware().Panel()->Release();
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminal;
    });
}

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

}  // namespace rig
