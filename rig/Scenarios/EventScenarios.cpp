// Two drives of a shop whose operator has set the terminal to hold an event for two cabinets. The drives take the
// event from the terminal as they start. A player with a new card pays at the first drive, which starts the event's
// play at the second as well, where a player without a card takes the standard car. Both enter the event, wait for
// each other, race each other once and see the event's game over with their places, and the drives go back to the
// attract. In the other scenario nobody answers at the second drive, and the first player's entry is called off.
#include <set>
#include <string_view>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

constexpr std::uint32_t kCardNumber = 41;
constexpr int kEventCabinets = 2;
constexpr int kEntranceFrames = 60;  ///< A screen has come in.
constexpr std::chrono::seconds kMenuPatience{300};
constexpr std::string_view kCardRead = "POST /method/load_user ";

bool IsShown(const std::string& screen) {
    return !screen.empty() && !screen.ends_with('~');
}

/// A player at an event drive: each screen photographed once it has come in, and the accelerator pressed on those
/// that ask the player something; the event's own screens wait for the other cabinets.
class EventPlayer {
public:
    EventPlayer(Visit& visit, Cabinet& drive, std::set<std::string> screensLeftAlone)
        : m_visit(visit), m_drive(drive), m_leftAlone(std::move(screensLeftAlone)) {}

    /// Once a frame.
    void Attend() {
        const std::string screen = m_drive.CurrentScreen();
        const int frame = m_drive.Report().frame;
        if (screen != m_screen) {
            m_screen = screen;
            m_since = frame;
            m_isDone = false;
        }
        if (m_drive.Report().mode == Mode::kModeDriveMenu && m_drive.Report().event.nameCount > 0) {
            m_nameCount = m_drive.Report().event.nameCount;
        }
        // The game over shows the place that the play holds after the race, and then clears the play.
        if (screen == "EventWait") {
            m_position = m_drive.Report().event.position;
        }
        if (m_isDone || !IsShown(screen) || frame < m_since + kEntranceFrames ||
            m_drive.Report().mode != Mode::kModeDriveMenu) {
            return;
        }
        if (m_photographed.insert(screen).second) {
            m_visit.PhotographInTurn(m_drive, screen, screen);
            m_visit.shop.WaitFor("the photograph of " + screen, [&] { return !m_drive.OwesPhotographs(); });
        }
        if (!screen.starts_with("Event") && !m_leftAlone.contains(screen)) {
            PressAccelerator(m_drive);
        }
        m_isDone = true;
    }

    int Position() const { return m_position; }
    int NameCount() const { return m_nameCount; }

private:
    Visit& m_visit;
    Cabinet& m_drive;
    std::set<std::string> m_leftAlone;  ///< Screens on which this player presses nothing.
    std::set<std::string> m_photographed;
    std::string m_screen;
    int m_since = 0;        ///< The frame in which the screen came.
    bool m_isDone = false;  ///< The screen has been photographed, and answered where it asks.
    int m_position = -1;    ///< In the race, as the play held it after the race.
    int m_nameCount = 0;    ///< Of the drivers of the event race, as the drive menu held them last.
};

bool IsInVersusRace(const Cabinet& drive) {
    return drive.Report().mode == Mode::kModeVersusRace;
}

/// The shop with an event for two drives, both showing the event's title. The operator sets the event at the
/// terminal's test mode, which the terminal hands to the drives as they start; the second drive is the shop's second
/// seat.
void OpenEventShop(Visit& visit) {
    Shop& shop = visit.shop;
    Sys::Setting::SettingData event;
    event.mEventMode = Sys::Setting::kEventOn1;
    event.mEventModeCount = kEventCabinets;
    Visit::Expect(tools::WriteSavedSettings(shop.Terminal().Directory(), event),
                  "the terminal's settings can be saved");
    SeatSecondDrive(shop.Drive(1));
    OpenShop(visit);

    // Once every cabinet of the event is there, the attract shows the event's title.
    for (Cabinet* drive : {&shop.Drive(0), &shop.Drive(1)}) {
        shop.WaitFor("the " + drive->Name() + " to show the event's title",
                     [&] { return drive->CurrentScreen() == "AttractTitle" && drive->Report().event.mode > 0; });
        visit.PhotographInTurn(*drive, "AttractTitle", "event-title");
        shop.WaitFor("the photograph of the event's title", [&] { return !drive->OwesPhotographs(); });
    }
}

}  // namespace

void PlayEvent(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    OpenEventShop(visit);

    // The first player pays and touches a new card; the second drive's play starts with the first's.
    StartPlayWithCard(visit, first, "AttractTitle", MakeIcCard(kCardNumber));
    EventPlayer firstPlayer(visit, first, {"EntryCHECK_CARD"});
    EventPlayer secondPlayer(visit, second, {});
    shop.WaitFor(
        "both drives to load the event's race",
        [&] {
            firstPlayer.Attend();
            secondPlayer.Attend();
            for (Cabinet* drive : {&first, &second}) {
                if (const int error = drive->Report().error; error != 0) {
                    throw std::runtime_error("error " + std::to_string(error) + " came on the " + drive->Name());
                }
                if (drive->HasShown("EventCancel")) {
                    throw std::runtime_error("the " + drive->Name() + " cancelled the event's race");
                }
            }
            return IsInVersusRace(first) && IsInVersusRace(second);
        },
        kMenuPatience);
    for (const char* screen : {"EventEntry", "VersusRunArea", "VersusLineUp"}) {
        Visit::Expect(first.HasShown(screen) && second.HasShown(screen), std::string("both drives show ") + screen);
    }

    DriveVersusRace(visit, first, second);

    // Each play comes out of the race to the event's game over with its place, and ends there.
    shop.WaitFor(
        "both plays to end after the event's race",
        [&] {
            firstPlayer.Attend();
            secondPlayer.Attend();
            const auto isBack = [](const Cabinet& drive) {
                return drive.Report().mode == Mode::kModeAttract && drive.HasShown("MenuContinue");
            };
            return isBack(first) && isBack(second);
        },
        kMenuPatience);
    Visit::Expect(first.HasShown("EventWait") && second.HasShown("EventWait"),
                  "both drives wait for each other after the race");
    const int firstPosition = firstPlayer.Position();
    const int secondPosition = secondPlayer.Position();
    Visit::Expect((firstPosition == 0) != (secondPosition == 0) && firstPosition + secondPosition == 1,
                  "the plays hold the places " + std::to_string(firstPosition) + " and " +
                      std::to_string(secondPosition) + " for their game overs");
    Visit::Expect(firstPlayer.NameCount() == kEventCabinets && secondPlayer.NameCount() == kEventCabinets,
                  "both drives hold the names of the event's two drivers");
    ExpectNoLinksInPlay(first);
    ExpectNoLinksInPlay(second);

    // A card new to the game brings no car into an event: its player raced the standard car, and nothing of the play
    // went to the server but the reading of the card.
    const std::string log = shop.ReadServerLog();
    size_t reads = 0;
    for (size_t at = log.find(kCardRead); at != std::string::npos; at = log.find(kCardRead, at + 1)) {
        ++reads;
    }
    Visit::Expect(reads == 1, "the server read the card once, not " + std::to_string(reads) + " times");

    // The event's title shows the last race.
    for (Cabinet* drive : {&first, &second}) {
        shop.WaitFor("the " + drive->Name() + " to show the event's title again",
                     [&] { return drive->CurrentScreen() == "AttractTitle"; });
        visit.PhotographInTurn(*drive, "AttractTitle", "last-race");
    }
    visit.CheckPhotographs();
}

void PlayEventCancel(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& first = shop.Drive(0);
    Cabinet& second = shop.Drive(1);
    OpenEventShop(visit);

    // The first player pays, touches a card and enters; nobody answers at the second drive, whose card check runs
    // out, so that its seat says no. One driver is no race: the first play ends with the notice.
    StartPlayWithCard(visit, first, "AttractTitle", MakeIcCard(kCardNumber));
    EventPlayer firstPlayer(visit, first, {"EntryCHECK_CARD"});
    shop.WaitFor(
        "the first drive to cancel the event's race",
        [&] {
            firstPlayer.Attend();
            for (Cabinet* drive : {&first, &second}) {
                if (IsInVersusRace(*drive)) {
                    throw std::runtime_error("the " + drive->Name() + " races alone");
                }
            }
            return first.HasShown("EventCancel");
        },
        kMenuPatience);
    Visit::Expect(first.HasShown("EventEntry"), "the first player entered the event");
    Visit::Expect(!second.HasShown("EventEntry"), "the second drive, where nobody answered, did not enter");
    shop.WaitFor("both drives to show the event's title again", [&] {
        firstPlayer.Attend();
        return first.Report().mode == Mode::kModeAttract && second.Report().mode == Mode::kModeAttract;
    });
    visit.CheckPhotographs();
}

}  // namespace rig
