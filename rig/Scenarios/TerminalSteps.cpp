/*
 * Drives the terminal cabinet for a visit by waiting on conditions while attending to it and
 * pressing its touch panel. The waits run through the shop's WaitFor, whose condition calls Attend
 * first and then reads the terminal's report or current screen. TouchUntil is the core of the
 * touching steps: Tap and TapAway only give it a different condition to end on. Separate helpers
 * build a shop place and a car for the scenarios' setup, and one checks the terminal's log for
 * unexpected error lines.
 */
#include "rig/Scenarios/TerminalSteps.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <optional>
#include <sstream>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/TouchPanel.h"
#include "rig/Server/GameServer.h"

namespace rig {
namespace {

constexpr const char* kErrorPrefixes[] = {"[KTR2S:Err]", "[KTR2D:Err]", "[KTR2T:Err]"};

/// Error-level lines of every visit, which say nothing is wrong: the terminal's printed trace of the modules it runs,
/// of the requests it sends and of the notices that freeze a page's countdown, the stores of a shop that has no crown
/// car, ranking or promotion yet, and the competition's textures refusing the awards' load type, of which they load
/// only the plates.
constexpr const char* kVisitLines[] = {
    "]tranMain ",
    "]requestREC",
    "]requestRES",
    "]getResResult : ",
    "]CNoticePH\u3000in開始",
    "]CNoticePH\u3000TimerStop開始",
    "] storage: load_crown(): not found, area_id=",
    "] storage: load_ranking(): ranking not found",
    "] contents: load_async(): not found, file_type=1",
    "][Load] None LoadType:3",
};

}  // namespace

void TouchAttract(Visit& visit, Cabinet& terminal) {
    // Must come before the touch: WaitForScreen accepts a screen shown once, so pages remembered
    // from an earlier visit would satisfy this visit's waits at once.
    terminal.ForgetShownScreens();
    visit.shop.WaitFor("the terminal's attract", [&] {
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminalAttract && terminal.Report().frame > 0;
    });
    TouchUntil(visit, terminal, {680, 384}, "the terminal's UI",
               [&] { return terminal.Report().mode == Mode::kModeTerminal; });
}

void WaitSettled(Visit& visit, Cabinet& terminal, const std::string& screen, int frames) {
    visit.WaitForScreen(terminal, screen);
    // Counted from the moment the wait above returns. With 100 here and 40 frames asked for, the
    // wait ends at frame 141.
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
    // Holds the page until no photograph is owed, so that the caller's next touch cannot change it
    // first.
    visit.shop.WaitFor(screen + "'s photograph", [&] {
        terminal.Attend();
        return !terminal.OwesPhotographs();
    });
}

void TouchOnce(Cabinet& terminal, Point point) {
    terminal.Hardware().Panel()->Touch(point.x, point.y);
    // Attending between the two changes lets the press be handled before the release replaces it.
    terminal.Attend();
    terminal.Hardware().Panel()->Release();
    terminal.Attend();
}

void TouchUntil(Visit& visit, Cabinet& terminal, Point point, const std::string& what,
                const std::function<bool()>& done) {
    std::optional<int> touchedAt;
    std::string touchedOn;
    visit.shop.WaitFor(what, [&] {
        terminal.Attend();
        // Tested before any touch, so nothing is pressed when the condition already holds, even on
        // a screen still on its way.
        if (done()) {
            return true;
        }
        const std::string screen = terminal.CurrentScreen();
        if (screen.ends_with("~")) {
            return false;
        }
        // The frame count starts again when the cabinet does.
        const int frame = terminal.Report().frame;
        // After a touch at frame 100, the same screen is left alone up to frame 159 and touched
        // again from 160. A count below 100 means a restart, which also earns a new touch.
        const bool unanswered = touchedAt && (frame < *touchedAt || frame >= *touchedAt + kRetouchFrames);
        if (!touchedAt || screen != touchedOn || unanswered) {
            TouchOnce(terminal, point);
            touchedAt = frame;
            touchedOn = screen;
        }
        // A touch never ends the wait itself; its effect is judged on a later round.
        return false;
    });
}

void WaitUntilShowing(Visit& visit, Cabinet& terminal, const std::string& screen) {
    visit.shop.WaitFor("the terminal to show " + screen + " now", [&] {
        terminal.Attend();
        return terminal.CurrentScreen() == screen;
    });
}

void Tap(Visit& visit, Cabinet& terminal, Point point, const std::string& next) {
    TouchUntil(visit, terminal, point, "a touch to lead to " + next, [&] { return terminal.CurrentScreen() == next; });
}

void TapAway(Visit& visit, Cabinet& terminal, Point point, const std::string& screen) {
    // Without this wait, any other screen showing beforehand would meet the condition below, and
    // the step would end without a touch.
    WaitUntilShowing(visit, terminal, screen);
    TouchUntil(visit, terminal, point, "a touch to lead away from " + screen,
               [&] { return terminal.CurrentScreen() != screen; });
}

void WaitForAttractAgain(Visit& visit, Cabinet& terminal) {
    visit.shop.WaitFor("the terminal back in its attract", [&] {
        terminal.Attend();
        return terminal.Report().mode == Mode::kModeTerminalAttract;
    });
}

k529::protobuf::Place ShopPlace() {
    // Read from default-constructed settings, so the place follows whatever shop those defaults
    // name.
    const Sys::Arcauth::Shop shop = GameServerSettings{}.shop;
    k529::protobuf::Place place;
    place.set_place_id(shop.placeId);
    place.set_shop_name(shop.name);
    place.set_region_id(shop.regionId);
    return place;
}

std::vector<Shop::GivenCar> OneCar(const std::string& name) {
    return {
        {.name = name, .visualModel = 1, .model = 1, .lastPlayedAt = static_cast<std::uint32_t>(std::time(nullptr))}};
}

void ExpectNoErrorLines(const Cabinet& terminal) {
    std::istringstream log(terminal.ReadLog());
    std::string found;
    for (std::string line; std::getline(log, line);) {
        const auto Holds = [&](const char* text) { return line.find(text) != std::string::npos; };
        // Both lists are matched anywhere in the line, and one kVisitLines text is enough to
        // excuse it. Offending lines are gathered so that a failure names them all.
        if (std::ranges::any_of(kErrorPrefixes, Holds) && std::ranges::none_of(kVisitLines, Holds)) {
            found += "\n  " + line;
        }
    }
    Visit::Expect(found.empty(), "the terminal's log holds no error line; instead:" + found);
}

}  // namespace rig
