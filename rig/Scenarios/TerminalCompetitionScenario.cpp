// A player follows the ghost competition at the terminal: where it stands in each of its phases, its rankings, the
// target ghost of the qualifying, the name plates that his car has won, and the special ghost of a past competition
// registered as his car's opponent. The terminal takes the timetable when it registers at start-up, so each phase is
// published before the terminal is switched on again.
#include <google/protobuf/text_format.h>

#include <ctime>
#include <string>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

constexpr std::uint32_t kPlayerCard = 71;
constexpr std::uint32_t kRivalsCard = 72;
constexpr std::int64_t kDay = 86400;
constexpr int kSettleFrames = 60;
constexpr int kPictureFrames = 180;  ///< The target's car is rendered and turns.
/// Every tutorial and notice of the login seen, so that the visit goes straight to the top menu.
constexpr std::uint32_t kSeenTutorials = 0x3fff;

/// The competition published now, and two held before it.
constexpr std::uint32_t kCurrent = 3;
constexpr std::uint32_t kPrevious = 2;
constexpr std::uint32_t kFirst = 1;
constexpr std::uint32_t kSpecialGhostBase = 100;  ///< A competition's special ghost is this plus its id.
constexpr std::uint32_t kTargetCarBase = 900;     ///< And its car.
/// The ranking of the current competition: the rivals' cars and the player's.
constexpr int kRivalCars = 24;
constexpr std::int32_t kPlayersResult = 9'000;  ///< Millimetres of advantage over the target.
/// Plates 1 and 2 of the first competition and 8 and 10 of the second; plate 10 has four colours. The second
/// competition, which has ended, awards plate 7 to all who beat its target, the player among them.
constexpr std::uint32_t kPlates = 1u << 0 | 1u << 1 | 1u << 7 | 1u << 9;
constexpr std::uint32_t kAwardedPlate = 7;
constexpr std::uint32_t kChosenPlate = 10;
constexpr std::uint32_t kChosenColour = 1;

// The top menu and the car menu.
constexpr Point kCarSelect = {150, 198};
constexpr Point kFirstCar = {155, 376};
constexpr Point kCompetition = {1040, 480};
// The phase page's doors.
constexpr Point kRanking = {440, 372};
constexpr Point kPlateDoor = {910, 372};
constexpr Point kOpponent = {440, 522};
constexpr Point kInformation = {910, 522};
// The ranking: its tabs and scroll buttons.
constexpr Point kPreviousTab = {1237, 127};
constexpr Point kPageUp = {1273, 264};
constexpr Point kRowDown = {1273, 488};
constexpr Point kPageDown = {1273, 570};
// The name plates: the third plate button, the colours and decide.
constexpr Point kThirdPlate = {1142, 306};
constexpr Point kSecondColour = {265, 541};
constexpr Point kFifthColour = {565, 541};
constexpr Point kDecide = {1090, 606};
// The opponent: the previous competition's tab, the registration and its confirmation.
constexpr Point kOpponentPreviousTab = {970, 124};
constexpr Point kRaceThisGhost = {980, 581};
constexpr Point kConfirmYes = {520, 440};
constexpr Point kRegisteredOk = {680, 440};
// The information menu, its windows' OK and the tutorial's skip.
constexpr Point kTutorial = {680, 277};
constexpr Point kRules = {680, 407};
constexpr Point kDetails = {680, 537};
constexpr Point kSheetNext = {520, 552};
constexpr Point kSheetOk = {840, 552};
constexpr Point kSkip = {680, 552};
// The drive: from the new car to the card's own, and from the story to the ghost battle.
constexpr int kOwnCarTurns = 1;
constexpr int kGhostBattleTurns = 1;
constexpr std::chrono::seconds kMenuPatience{300};

/// Where the published competition stands: its steps in seconds from now.
struct Phase {
    const char* name;
    std::int64_t qualifyingStart;
    std::int64_t qualifyingClose;
    std::int64_t finalStart;
    std::int64_t finalClose;
};

/// The phases in the order that the player meets them. The qualifying's last day closes ten minutes after the
/// terminal starts, which is the same local day unless the run starts within those minutes of midnight.
constexpr Phase kBeforeQualifying = {"before-qualifying", 2 * kDay, 5 * kDay, 6 * kDay, 9 * kDay};
constexpr Phase kQualifying = {"qualifying", -2 * kDay, 3 * kDay, 5 * kDay, 10 * kDay};
constexpr Phase kLastDay = {"last-day", -5 * kDay, 600, 2 * kDay, 8 * kDay};
constexpr Phase kBreak = {"break", -5 * kDay, -kDay, 2 * kDay, 8 * kDay};
constexpr Phase kFinal = {"final", -8 * kDay, -4 * kDay, -2 * kDay, 4 * kDay};
constexpr Phase kOver = {"over", -10 * kDay, -8 * kDay, -6 * kDay, -3 * kDay};

pb::GhostCompetitionTarget MakeTarget(std::uint32_t id, std::int64_t now, const Phase& phase) {
    const auto at = [now](std::int64_t seconds) { return std::to_string(now + seconds); };
    const std::string car = "car_id: " + std::to_string(kTargetCarBase + id) + " name: 'TARGET " + std::to_string(id) +
                            "' model: 5 visual_model: 5 custom_color: 0 wheel: 0 wheel_color: 0 aero: 0 bonnet: 0 "
                            "wing: 0 mirror: 0 sticker: 0 sticker_color: 0 neon: 0 trunk: 0 plate: 0 plate_color: 0 "
                            "special_sticker: 0 special_sticker_color: 0 tune_power: 10 tune_handling: 10 title: 0 "
                            "level: 47 last_played_at: " +
                            std::to_string(now - 3 * kDay) +
                            " last_played_place { place_id: 'JPN0123' shop_name: 'HARBOUR ARCADE' region_id: 13 }";
    pb::GhostCompetitionTarget target;
    const bool parsed = google::protobuf::TextFormat::ParseFromString(
        "competition_id: " + std::to_string(id) + " special_ghost_id: " + std::to_string(kSpecialGhostBase + id) +
            " trail_id: 1 updated_at: 1 ghost_car { area: 1 car { " + car +
            " } } competition_schedule { competition_id: " + std::to_string(id) + " qualifying_period_start_at: " +
            at(phase.qualifyingStart) + " qualifying_period_close_at: " + at(phase.qualifyingClose) +
            " competition_start_at: " + at(phase.finalStart) + " competition_close_at: " + at(phase.finalClose) +
            " competition_end_at: " + at(phase.finalClose + kDay) +
            " length_of_period: 864000 length_of_interval: 0 area: 1 minigame_pattern_id: 0 }",
        &target);
    Visit::Expect(parsed, "the scenario's competition parses");
    return target;
}

std::size_t CountLines(const std::string& log, const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

class CompetitionVisits {
public:
    explicit CompetitionVisits(Visit& visit)
        : m_visit(visit), m_shop(visit.shop), m_terminal(visit.shop.Terminal()), m_card(MakeIcCard(kPlayerCard)) {
        m_carId = m_shop
                      .GiveCars(m_card, {{.name = "PLAYER",
                                          .visualModel = 3,
                                          .model = getCarModel(3),
                                          .manufacturer = getCarSpec(3).maker,
                                          // An entrant has driven: his tie in the ranking shows when.
                                          .lastPlayedAt = static_cast<std::uint32_t>(std::time(nullptr) - 2 * 3600),
                                          .ownedNameplates = kPlates}})
                      .front();
        World::GiveTutorials(m_shop.ServerDatabase(), m_card.accessCode, kSeenTutorials);
        std::vector<Shop::GivenCar> rivals;
        for (int car = 0; car < kRivalCars; ++car) {
            const int model = car % 20;
            rivals.push_back({.name = "RIVAL " + std::to_string(car + 1),
                              .visualModel = model,
                              .model = getCarModel(model),
                              .manufacturer = getCarSpec(model).maker,
                              .colour = car % 3,
                              .lastPlayedAt = static_cast<std::uint32_t>(std::time(nullptr) - car * 3600)});
        }
        const std::vector<std::uint32_t> rivalCars = m_shop.GiveCars(MakeIcCard(kRivalsCard), rivals);
        const std::filesystem::path database = m_shop.ServerDatabase();
        const std::int64_t now = std::time(nullptr);
        World::HoldCompetition(database, MakeTarget(kFirst, now - 60 * kDay, kOver));
        World::HoldCompetition(database, MakeTarget(kPrevious, now - 30 * kDay, kOver));
        for (int car = 0; car < kRivalCars; ++car) {
            // The fifth and sixth tie.
            const std::int32_t result = 30'000 - (car == 5 ? 4 : car) * 1'000;
            World::EnterCompetition(database, kCurrent, rivalCars[car], result);
            if (car < 4) {
                World::EnterCompetition(database, kPrevious, rivalCars[car], result / 2);
            }
        }
        World::EnterCompetition(database, kCurrent, m_carId, kPlayersResult);
        World::EnterCompetition(database, kPrevious, m_carId, kPlayersResult / 2);
    }

    /// The terminal started anew with the competition in `phase`, and the player on its phase page.
    void OpenIn(const Phase& phase) {
        // Each start writes a new log: the last timetable's visits are read before it goes.
        if (m_terminal.IsOn()) {
            ExpectNoErrorLines(m_terminal);
        }
        m_terminal.SwitchOff();
        World::Announce(m_shop.ServerDatabase(), MakeTarget(kCurrent, std::time(nullptr), phase));
        m_shop.SwitchOn(m_terminal, Program::Probed);
        TouchAttract(m_visit, m_terminal);
        m_visit.WaitForScreen(m_terminal, "C051/11");
        m_terminal.Hardware().Reader()->Present(m_card);
        m_visit.WaitForScreen(m_terminal, "C051/19");
        m_terminal.Hardware().Reader()->Withdraw();
        WaitSettled(m_visit, m_terminal, "C051/19", kSettleFrames);
        Tap(m_visit, m_terminal, kCarSelect, "C051/20");
        WaitSettled(m_visit, m_terminal, "C051/20", kSettleFrames);
        Tap(m_visit, m_terminal, kFirstCar, "C051/21");
        WaitSettled(m_visit, m_terminal, "C051/21", kSettleFrames);
        Tap(m_visit, m_terminal, kCompetition, "C110/151");
        Photograph("C110/151", std::string("phase-") + phase.name);
    }

    /// Touches `point` on `page` until it has gone, and waits for `next` to stand.
    void Leave(const std::string& page, Point point, const std::string& next) {
        TapAway(m_visit, m_terminal, point, page);
        WaitUntilShowing(m_visit, m_terminal, next);
    }

    void Photograph(const std::string& screen, const std::string& title, int frames = kSettleFrames) {
        WaitSettled(m_visit, m_terminal, screen, frames);
        m_visit.PhotographInTurn(m_terminal, screen, title);
        m_shop.WaitFor(screen + "'s photograph", [&] {
            m_terminal.Attend();
            return !m_terminal.OwesPhotographs();
        });
    }

    void Finish(const std::string& page) {
        Leave(page, kFinishButton, "C021/8");
        WaitForAttractAgain(m_visit, m_terminal);
        ExpectNoErrorLines(m_terminal);
    }

    std::size_t CountRequests(const std::string& method) const {
        const std::string log = m_shop.ReadServerLog();
        return CountLines(log, "/" + method + " ") + CountLines(log, "/" + method + "?");
    }

    Visit& m_visit;
    Shop& m_shop;
    Cabinet& m_terminal;
    IcCard m_card;
    std::uint32_t m_carId = 0;
};

}  // namespace

void PlayTerminalCompetition(Visit& visit) {
    CompetitionVisits visits(visit);

    // Before the qualifying: the days until it, and the information pages.
    visits.OpenIn(kBeforeQualifying);
    visits.Leave("C110/151", kInformation, "C110/157");
    visits.Photograph("C110/157", "information");
    visits.Leave("C110/157", kTutorial, "C110/158");
    visits.Photograph("C110/158", "tutorial");
    visits.Leave("C110/158", kSkip, "C110/157");
    visits.Leave("C110/157", kRules, "C110/159");
    visits.Photograph("C110/159", "rules");
    TouchOnce(visits.m_terminal, kSheetNext);
    WaitSettled(visit, visits.m_terminal, "C110/159", kSettleFrames);
    TouchOnce(visits.m_terminal, kSheetNext);
    visits.Photograph("C110/159", "rules-last-sheet");
    visits.Leave("C110/159", kSheetOk, "C110/157");
    visits.Leave("C110/157", kDetails, "C110/160");
    visits.Photograph("C110/160", "details");
    visits.Finish("C110/160");

    // During the qualifying the ranking asks for the player's row and then for the target, whose car turns in the
    // popup.
    visits.OpenIn(kQualifying);
    const std::size_t rankings = visits.CountRequests("load_ghost_competition_ranking");
    visits.Leave("C110/151", kRanking, "C110/153");
    Visit::Expect(visits.CountRequests("load_ghost_competition_ranking") == rankings + 1 &&
                      visits.CountRequests("ghost_competition_target") >= 1,
                  "the qualifying's ranking asks for the ranking and the target");
    visits.Photograph("C110/153", "qualifying-target", kPictureFrames);
    visits.Leave("C110/153", kBackButton, "C110/151");

    // The name plates: the second competition's page holds the plate that it awarded; plate 10 in its second colour
    // goes out in one UpdateCar, and the visit ends. Plate 10 has four colours: its fifth colour button does nothing.
    Visit::Expect((World::ReadCar(visits.m_shop.ServerDatabase(), visits.m_carId).owned_nameplates() &
                   1u << (kAwardedPlate - 1)) != 0,
                  "the ended competition has awarded the car its plate");
    visits.Leave("C110/151", kPlateDoor, "C110/154");
    visits.Photograph("C110/154", "plates");
    TouchOnce(visits.m_terminal, kThirdPlate);
    WaitSettled(visit, visits.m_terminal, "C110/154", kSettleFrames);
    TouchOnce(visits.m_terminal, kSecondColour);
    WaitSettled(visit, visits.m_terminal, "C110/154", kSettleFrames);
    TouchOnce(visits.m_terminal, kFifthColour);
    visits.Photograph("C110/154", "plate-chosen");
    const std::size_t updates = visits.CountRequests("update_car");
    visits.Leave("C110/154", kDecide, "C021/8");
    WaitForAttractAgain(visit, visits.m_terminal);
    Visit::Expect(visits.CountRequests("update_car") == updates + 1, "the plate is saved with one UpdateCar");
    const pb::LoadCarResponse saved = World::ReadCar(visits.m_shop.ServerDatabase(), visits.m_carId);
    Visit::Expect(saved.setting().nameplate() == kChosenPlate && saved.setting().nameplate_color() == kChosenColour,
                  "the server holds plate 10 in its second colour, not the fifth colour that it lacks");

    // The qualifying's last day.
    visits.OpenIn(kLastDay);
    visits.Finish("C110/151");

    // In the break the results are being decided: the ranking is empty.
    visits.OpenIn(kBreak);
    visits.Leave("C110/151", kRanking, "C110/152");
    visits.Photograph("C110/152", "break-ranking");
    visits.Finish("C110/152");

    // In the final: 25 entrants with the player's own row, scrolled by rows and pages and round; the previous
    // competition's tab asks for its ranking and comes back on it.
    visits.OpenIn(kFinal);
    visits.Leave("C110/151", kRanking, "C110/152");
    visits.Photograph("C110/152", "final-ranking");
    TouchOnce(visits.m_terminal, kRowDown);
    visits.Photograph("C110/152", "final-row-down");
    TouchOnce(visits.m_terminal, kPageDown);
    visits.Photograph("C110/152", "final-page-down");
    TouchOnce(visits.m_terminal, kPageDown);
    WaitSettled(visit, visits.m_terminal, "C110/152", kSettleFrames);
    TouchOnce(visits.m_terminal, kPageDown);
    visits.Photograph("C110/152", "final-round");
    TouchOnce(visits.m_terminal, kPageUp);
    visits.Photograph("C110/152", "final-page-up");
    const std::size_t before = visits.CountRequests("load_ghost_competition_ranking");
    visits.Leave("C110/152", kPreviousTab, "C110/152");
    Visit::Expect(visits.CountRequests("load_ghost_competition_ranking") == before + 1,
                  "the previous competition's tab asks for its ranking");
    visits.Photograph("C110/152", "previous-ranking");
    visits.Leave("C110/152", kBackButton, "C110/151");

    // The previous competition's special ghost becomes the car's opponent, and the page comes back on it.
    visits.Leave("C110/151", kOpponent, "C110/155");
    visits.Photograph("C110/155", "opponent", kPictureFrames);
    visits.Leave("C110/155", kOpponentPreviousTab, "C110/155");
    visits.Photograph("C110/155", "opponent-previous", kPictureFrames);
    TouchOnce(visits.m_terminal, kRaceThisGhost);
    visits.Photograph("C110/155", "opponent-confirm");
    visits.Leave("C110/155", kConfirmYes, "C110/156");
    visits.Photograph("C110/156", "opponent-registered");
    const pb::LoadCarResponse registered = World::ReadCar(visits.m_shop.ServerDatabase(), visits.m_carId);
    Visit::Expect(registered.opponent_ghost().car().name() == "TARGET " + std::to_string(kPrevious),
                  "the car's opponent is the previous competition's special ghost");
    visits.Leave("C110/156", kRegisteredOk, "C110/155");
    visits.Photograph("C110/155", "opponent-again", kPictureFrames);
    visits.Finish("C110/155");

    // The car's next drive play shows that ghost after the car's information, and its ghost battle races it.
    Cabinet& drive = visits.m_shop.Drive();
    visits.m_shop.SwitchOn(drive, Program::Probed);
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", visits.m_card);
    ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car");
    LeaveCarInformation(visit, drive);
    WaitForScreenToComeIn(visit, drive, "EntryTERMTARGET");
    visit.PhotographInTurn(drive, "EntryTERMTARGET", "drive-opponent");
    visits.m_shop.WaitFor("the drive's photograph", [&] {
        drive.Attend();
        return !drive.OwesPhotographs();
    });
    PressAccelerator(drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kGhostBattleTurns, "ghost-battle");
    WalkMenus(
        visit, drive, "the race against the registered ghost",
        [&] { return drive.Report().mode == Mode::kModeTargetRace; }, kMenuPatience);
    Visit::Expect(drive.Report().target.opponentCarId == kTargetCarBase + kPrevious,
                  "the drive's ghost battle races the previous competition's special ghost");
    drive.SwitchOff();

    // Over.
    visits.OpenIn(kOver);
    visits.Finish("C110/151");
    visit.CheckPhotographs();
}

}  // namespace rig
