// A visit at the terminal with a player's cars: the car list, a car's detail, the car menu and the doors that lead
// from the menus into the other services.
#include <google/protobuf/text_format.h>

#include <ctime>
#include <string>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

constexpr std::uint32_t kPlayerCard = 41;
constexpr int kCars = 30;
/// The car that the player brings to the front: the second of the second page's first tab.
constexpr int kChosenPlace = 26;
constexpr std::uint32_t kLastPlayed = 1893456000;  ///< The first car's; each next one an hour before.
constexpr int kSettleFrames = 60;
constexpr int kPictureFrames = 300;  ///< Five cars are rendered one after another.

// The car list.
constexpr Point kNextPage = {1245, 169};
constexpr Point kPrevPage = {115, 169};
constexpr Point kFirstCar = {155, 376};
constexpr Point kSecondDetail = {417, 575};
// The car detail.
constexpr Point kToTheFront = {530, 566};
// The top menu and the car menu.
/// Low in its button, where the car list that follows has nothing to press.
constexpr Point kCarSelect = {150, 198};
constexpr Point kNewCar = {680, 245};
constexpr Point kTeam = {1090, 245};
constexpr Point kDressUp = {1040, 185};
constexpr Point kPlayerData = {1040, 345};
/// High in its button, above the competition's popup.
constexpr Point kCompetition = {1040, 480};
// The card touch.
constexpr Point kBuyCard = {895, 522};

std::vector<Shop::GivenCar> PlayersCars() {
    std::vector<Shop::GivenCar> cars;
    for (int car = 0; car < kCars; ++car) {
        // The player's own names: the models' names are the game's messages, which the rig does not read.
        cars.push_back({.name = "CAR " + std::to_string(car + 1),
                        .visualModel = car,
                        .model = getCarModel(car),
                        .manufacturer = getCarSpec(car).maker,
                        .colour = car % 3,
                        .lastPlayedAt = kLastPlayed - static_cast<std::uint32_t>(car) * 3600});
    }
    return cars;
}

constexpr std::int64_t kDay = 86400;

/// A ghost competition in its main draw: qualified a week ago, closing in five days. The server tells every cabinet of
/// it as it registers, so that the car menu opens its door.
void PublishCompetition(const Shop& shop, std::int64_t now) {
    const auto at = [now](int days) { return std::to_string(now + days * kDay); };
    const std::string car =
        "car_id: 900 name: 'GHOST' model: 5 custom_color: 0 wheel: 0 wheel_color: 0 aero: 0 bonnet: 0 wing: 0 "
        "mirror: 0 sticker: 0 sticker_color: 0 neon: 0 trunk: 0 plate: 0 plate_color: 0 special_sticker: 0 "
        "special_sticker_color: 0 tune_power: 0 tune_handling: 0 title: 0 level: 47";
    k529::protobuf::GhostCompetitionTarget target;
    const bool parsed = google::protobuf::TextFormat::ParseFromString(
        "competition_id: 1 trail_id: 1 updated_at: 1 ghost_car { car { " + car +
            " } } competition_schedule { competition_id: 1 qualifying_period_start_at: " + at(-8) +
            " qualifying_period_close_at: " + at(-2) + " competition_start_at: " + at(-1) +
            " competition_close_at: " + at(5) + " competition_end_at: " + at(6) +
            " length_of_period: 86400 length_of_interval: 0 area: 1 minigame_pattern_id: 0 }",
        &target);
    Visit::Expect(parsed, "the scenario's competition parses");
    World::Announce(shop.ServerDatabase(), target);
}

/// Lets the page stand for `frames` and photographs it, numbered in the visit's order.
void Settle(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title, int frames) {
    WaitSettled(visit, terminal, screen, frames);
    visit.PhotographInTurn(terminal, screen, title);
    visit.shop.WaitFor(screen + "'s photograph", [&] {
        terminal.Attend();
        return !terminal.OwesPhotographs();
    });
}

/// Opens a door, photographs the module's first page and comes back with its back button.
void OpenAndComeBack(Visit& visit, Cabinet& terminal, Point door, const std::string& page, const std::string& title,
                     const std::string& back) {
    Tap(visit, terminal, door, page);
    Settle(visit, terminal, page, title, kSettleFrames);
    Tap(visit, terminal, kBackButton, back);
}

void LogIn(Visit& visit, Cabinet& terminal, const IcCard& card) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
}

}  // namespace

void PlayTerminalCars(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const IcCard card = MakeIcCard(kPlayerCard);
    const std::vector<std::uint32_t> cars = shop.GiveCars(card, PlayersCars());
    PublishCompetition(shop, std::time(nullptr));
    shop.SwitchOn(terminal, Program::Probed);

    // Before the login, the card sales; its back leads to the card touch again.
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    OpenAndComeBack(visit, terminal, kBuyCard, "C061/33", "card-sales", "C051/11");

    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
    Settle(visit, terminal, "C051/19", "top-menu", kSettleFrames);
    Tap(visit, terminal, kCarSelect, "C051/20");
    Settle(visit, terminal, "C051/20", "car-list", kPictureFrames);

    // The second page, the detail of its second car, and that car to the front.
    TouchOnce(terminal, kNextPage);
    Settle(visit, terminal, "C051/20", "car-list-page-2", kPictureFrames);
    Tap(visit, terminal, kSecondDetail, "C051/22");
    Settle(visit, terminal, "C051/22", "car-detail", kPictureFrames);
    Tap(visit, terminal, kToTheFront, "C051/20");
    Settle(visit, terminal, "C051/20", "car-moved", kSettleFrames);
    TouchOnce(terminal, kPrevPage);
    Settle(visit, terminal, "C051/20", "car-in-front", kPictureFrames);

    // The car, loaded, turns in the car menu with the competition's days; each of its doors and back.
    Tap(visit, terminal, kFirstCar, "C051/21");
    Settle(visit, terminal, "C051/21", "car-menu", kSettleFrames);
    Settle(visit, terminal, "C051/21", "car-menu-turning", kSettleFrames / 2);
    OpenAndComeBack(visit, terminal, kDressUp, "C091/54", "dress-up", "C051/21");
    OpenAndComeBack(visit, terminal, kPlayerData, "C081/53", "player-data", "C051/21");
    OpenAndComeBack(visit, terminal, kCompetition, "C110/151", "ghost-competition", "C051/21");
    Tap(visit, terminal, kBackButton, "C051/20");
    Tap(visit, terminal, kBackButton, "C051/19");

    // The top menu's doors: the new car comes back; the team's first page has no back, and its finish ends the visit.
    OpenAndComeBack(visit, terminal, kNewCar, "C071/39", "new-car", "C051/19");
    Tap(visit, terminal, kTeam, "C121/68");
    Settle(visit, terminal, "C121/68", "team", kSettleFrames);
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    const std::vector<std::uint32_t> order = shop.ReadCarOrder(card);
    Visit::Expect(!order.empty() && order.front() == cars[kChosenPlace],
                  "the saved car order starts with the car brought to the front");
    Visit::Expect(order.size() == cars.size(), "the saved car order names every car");

    // The next visit lists that car first.
    LogIn(visit, terminal, card);
    Tap(visit, terminal, kCarSelect, "C051/20");
    Settle(visit, terminal, "C051/20", "next-visit", kPictureFrames);
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    visit.CheckPhotographs();
}

}  // namespace rig
