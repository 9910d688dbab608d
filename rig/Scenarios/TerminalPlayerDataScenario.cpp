// A player checks his car's data at the terminal: the eight tabs of a car with records of every kind, the history
// that the server answers late, the race and game settings changed and saved on the way out, a change undone that
// saves nothing, and finish that saves and ends the visit.
#include <google/protobuf/text_format.h>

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

constexpr std::uint32_t kPlayerCard = 43;
constexpr int kVisualModel = 3;
constexpr int kSettleFrames = 45;

// The top menu, the car list and the car menu.
constexpr Point kCarSelect = {150, 198};
constexpr Point kFirstCar = {155, 376};
constexpr Point kPlayerData = {1040, 345};

/// Tab `number`, 1 to 8, of the strip on the left.
Point TabPoint(int number) {
    constexpr int kFirstTabY = 293;
    constexpr int kTabStep = 48;
    return {160, kFirstTabY + kTabStep * (number - 1)};
}
// Tab 7: transmission, then the meters by their place in the list.
constexpr Point kAutomatic = {795, 217};
constexpr Point kManual = {1045, 217};
constexpr Point kFirstOwnedMeter = {770, 507};  ///< The second place: the first meter that the car owns.
// Tab 8: the music volume from off to high, and the team sticker.
constexpr Point kVolumeLow = {860, 217};
constexpr Point kVolumeMiddle = {1030, 217};
constexpr Point kStickerOn = {795, 477};

/// The visit's countdown, which begins at the login, and the time that the terminal then takes to end the visit.
constexpr std::chrono::seconds kCountdownPatience{300};
constexpr std::chrono::seconds kMenuPatience{300};
constexpr int kOwnCarTurns = 1;      ///< From the new car to the card's own.
constexpr int kTimeAttackTurns = 2;  ///< From the story, past the ghost battle, in the mode select with a card.

/// A car with a record of every kind: two meters and two music sources of its own, the second round of the story,
/// versus races, ghost battles and the map. Its transmission is automatic, its meter the standard one, its music loud.
pb::LoadCarResponse SeededCar() {
    pb::LoadCarResponse state;
    pb::Car& car = *state.mutable_car();
    car.set_name("NIGHT RUNNER");
    car.set_visual_model(kVisualModel);
    car.set_model(getCarModel(kVisualModel));
    car.set_manufacturer(getCarSpec(kVisualModel).maker);
    car.set_region_id(13);
    car.set_level(12);
    car.set_tune_power(8);
    car.set_tune_handling(6);
    car.set_ghost_level(1);
    state.set_odometer(4821377);
    state.set_play_count(75);
    state.set_owned_meters(5);
    state.set_owned_bgm(3);
    state.set_st_clear_div_count(3);
    state.set_st_clear_bits(0x1F);
    state.set_st_clear_count(65);
    state.set_st_consecutive_wins(4);
    state.set_st_consecutive_wins_max(12);
    state.set_vs_play_count(27);
    state.set_vs_star_count(45);
    state.set_vs_cool_or_wild(-2);
    state.set_vs_smooth_or_rough(3);
    state.set_rg_play_count(40);
    state.set_rg_win_count(25);
    state.set_zolt_coin(1200);
    state.set_dressup_level(3);
    state.set_rg_clear_count(1);
    for (int stage = 0; stage < 50; ++stage) {
        state.add_rg_progress(stage < 7 ? 2 : 0);
    }
    pb::CarSetting& setting = *state.mutable_setting();
    setting.set_transmission(false);
    setting.set_meter(0);
    setting.set_volume(3);
    setting.set_bgm(0);
    return state;
}

/// Eleven ghost battles, one more than the tab lists, from a win by 2.5 seconds to a loss by more than it can show,
/// and time-attack records on several courses, one course twice and one that is no course.
pb::LoadGameHistoryResponse SeededHistory() {
    pb::LoadGameHistoryResponse history;
    history.set_error(pb::ERR_SUCCESS);
    const int kResults[] = {2500, -800, -99999, 100000, -150000, 12000, 300, -4200, 61000, -20, 7000};
    const char* const kRivals[] = {"VELMORA",  "QUISTEN", "BRANTHOLM", "ORVIKKA", "TESSILAN", "DURMEVO",
                                   "KALPHIRE", "ZENBRIL", "MOSKARREN", "ELVATHO", "FRUNDELL"};
    for (int battle = 0; battle < 11; ++battle) {
        auto& record = *history.add_ghost_history();
        record.set_opponent_name(kRivals[battle]);
        record.set_opponent_visual_model(battle % 8);
        record.set_opponent_region_id(13);
        record.set_opponent_tune_power(battle);
        record.set_opponent_tune_handling(10 - battle);
        record.set_area(battle % 5);
        record.set_result(kResults[battle]);
        record.set_played_at(1893456000 - battle * 86400);
        record.set_played_shop_name("Bayside Arcade");
    }
    const struct {
        std::uint32_t course;
        std::uint32_t time;
        std::uint32_t rank;
    } kTimes[] = {{0, 92345, 3},    {3, 101200, 12}, {3, 99870, 9}, {7, 88010, 1},
                  {12, 130455, 40}, {18, 215300, 2}, {25, 60000, 1}};
    for (const auto& time : kTimes) {
        auto& record = *history.add_ta_records();
        record.set_course(time.course);
        record.set_time(time.time);
        record.set_tune_power(8);
        record.set_tune_handling(6);
        record.set_whole_rank(time.rank);
        record.set_whole_participants(120);
        record.set_model_rank(1 + time.rank / 4);
        record.set_model_participants(18);
    }
    return history;
}

/// The UpdateCar requests that the server has had.
int CountCarSaves(const Shop& shop) {
    const std::string log = shop.ReadServerLog();
    int count = 0;
    for (std::size_t at = log.find("/method/update_car "); at != std::string::npos;
         at = log.find("/method/update_car ", at + 1)) {
        ++count;
    }
    return count;
}

/// Touches once, and again only when `next` has not begun to come in three seconds later.
void Go(Visit& visit, Cabinet& terminal, Point point, const std::string& next) {
    Tap(visit, terminal, point, next);
    visit.WaitForScreen(terminal, next);
}

/// A touch on the data check, and its photograph once the tab has settled.
void Show(Visit& visit, Cabinet& terminal, Point point, const std::string& title, int frames = kSettleFrames) {
    TouchOnce(terminal, point);
    PhotographSettled(visit, terminal, "C081/53", title, frames);
}

void LogIn(Visit& visit, Cabinet& terminal, const IcCard& card) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
    WaitSettled(visit, terminal, "C051/19", kSettleFrames);
}

/// From the top menu to the data check of the card's one car.
void OpenPlayerData(Visit& visit, Cabinet& terminal) {
    Go(visit, terminal, kCarSelect, "C051/20");
    WaitSettled(visit, terminal, "C051/20", kSettleFrames);
    Go(visit, terminal, kFirstCar, "C051/21");
    WaitSettled(visit, terminal, "C051/21", kSettleFrames);
    Go(visit, terminal, kPlayerData, "C081/53");
}

}  // namespace

void PlayTerminalPlayerData(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const IcCard card = MakeIcCard(kPlayerCard);
    const std::uint32_t carId =
        World::GiveCars(shop.ServerDatabase(), card.chipId, card.accessCode, {SeededCar()}).front();
    World::GiveGameHistory(shop.ServerDatabase(), carId, SeededHistory());
    shop.SwitchOn(terminal, Program::Probed);

    LogIn(visit, terminal, card);

    // The car menu asks for the history on the way in; the server keeps its answer until both history tabs stand.
    shop.HoldServerAnswers("/method/load_game_history");
    OpenPlayerData(visit, terminal);
    PhotographSettled(visit, terminal, "C081/53", "basic-data", kSettleFrames * 2);
    Show(visit, terminal, TabPoint(2), "story");
    Show(visit, terminal, TabPoint(3), "in-shop-versus");
    Show(visit, terminal, TabPoint(4), "ghost-battles");
    Show(visit, terminal, TabPoint(5), "battle-history-loading");
    Show(visit, terminal, TabPoint(6), "time-attack-loading");
    shop.ReleaseServerAnswers();
    PhotographSettled(visit, terminal, "C081/53", "time-attack", kSettleFrames);
    Show(visit, terminal, TabPoint(5), "battle-history");
    Show(visit, terminal, TabPoint(6), "time-attack-again");

    // Manual, the car's first own meter and a low volume; back saves them with one UpdateCar.
    Show(visit, terminal, TabPoint(7), "race-settings");
    TouchOnce(terminal, kManual);
    Show(visit, terminal, kFirstOwnedMeter, "race-settings-changed");
    Show(visit, terminal, TabPoint(8), "game-settings");
    Show(visit, terminal, kVolumeLow, "game-settings-changed");
    const int savesBefore = CountCarSaves(shop);
    Go(visit, terminal, kBackButton, "C051/19");
    Visit::Expect(CountCarSaves(shop) == savesBefore + 1, "back after the changes sends one UpdateCar");
    const pb::LoadCarResponse saved = World::ReadCar(shop.ServerDatabase(), carId);
    Visit::Expect(saved.setting().transmission() && saved.setting().meter() == 1 && saved.setting().volume() == 1,
                  "the server keeps the manual transmission, meter 1 and volume 1");
    WaitSettled(visit, terminal, "C051/19", kSettleFrames);

    // A change changed back saves nothing.
    OpenPlayerData(visit, terminal);
    WaitSettled(visit, terminal, "C081/53", kSettleFrames);
    Show(visit, terminal, TabPoint(7), "race-settings-saved");
    TouchOnce(terminal, kAutomatic);
    WaitSettled(visit, terminal, "C081/53", kSettleFrames);
    TouchOnce(terminal, kManual);
    WaitSettled(visit, terminal, "C081/53", kSettleFrames);
    Go(visit, terminal, kBackButton, "C051/19");
    Visit::Expect(CountCarSaves(shop) == savesBefore + 1, "a change changed back sends no UpdateCar");
    WaitSettled(visit, terminal, "C051/19", kSettleFrames);

    // Finish after a change saves it and ends the visit.
    OpenPlayerData(visit, terminal);
    WaitSettled(visit, terminal, "C081/53", kSettleFrames);
    Show(visit, terminal, TabPoint(8), "game-settings-saved");
    TouchOnce(terminal, kVolumeMiddle);
    WaitSettled(visit, terminal, "C081/53", kSettleFrames);
    Go(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountCarSaves(shop) == savesBefore + 2, "finish after a change sends one UpdateCar");
    Visit::Expect(World::ReadCar(shop.ServerDatabase(), carId).setting().volume() == 2, "the server keeps volume 2");
    if (visit.IsLong()) {
        // The visit's countdown runs out on the data check after a change: saved as by finish.
        LogIn(visit, terminal, card);
        OpenPlayerData(visit, terminal);
        WaitSettled(visit, terminal, "C081/53", kSettleFrames);
        TouchOnce(terminal, TabPoint(8));
        WaitSettled(visit, terminal, "C081/53", kSettleFrames);
        Show(visit, terminal, kStickerOn, "game-settings-sticker");
        shop.WaitFor(
            "the countdown to end the visit",
            [&] {
                terminal.Attend();
                return terminal.Report().mode != Mode::kModeTerminal;
            },
            kCountdownPatience);
        WaitForAttractAgain(visit, terminal);
        Visit::Expect(CountCarSaves(shop) == savesBefore + 3, "the time-out after a change sends one UpdateCar");
        Visit::Expect(World::ReadCar(shop.ServerDatabase(), carId).car().team_sticker(),
                      "the server keeps the team sticker on");

        // The next drive play with the card races with the manual transmission and meter 1, its music at level 2.
        Cabinet& drive = shop.Drive();
        shop.SwitchOn(drive, Program::Probed);
        visit.WaitForScreen(drive, "AttractTitle");
        StartPlayWithCard(visit, drive, "AttractTitle", card);
        ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car");
        LeaveCarInformation(visit, drive);
        ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, "time-attack");
        WalkMenus(
            visit, drive, "the time-attack race",
            [&] { return drive.Report().mode == Mode::kModeTimeAttackRace && drive.Report().race.isRacing; },
            kMenuPatience);
        const SettingsReport settings = drive.Report().settings;
        Visit::Expect(settings.transmission == 1, "the race takes the manual transmission");
        Visit::Expect(settings.meter == 1, "the race shows meter 1");
        Visit::Expect(settings.musicLevel == 2, "the music plays at level 2");
        // Standing on the road a few seconds in, the race shows its meter.
        constexpr float kPhotographSeconds = 3.0f;
        shop.WaitFor("the race to run", [&] {
            drive.Attend();
            return drive.CurrentScreen() == "RaceRun" && drive.Report().race.raceTime > kPhotographSeconds;
        });
        visit.PhotographInTurn(drive, "RaceRun", "race-meter");
        shop.WaitFor("the race's photograph", [&] {
            drive.Attend();
            return !drive.OwesPhotographs();
        });
    }
    visit.CheckPhotographs();
}

}  // namespace rig
