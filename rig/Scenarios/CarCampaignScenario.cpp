// The car campaign at the terminal: a known player takes part, scratches lotteries until he holds the fifteen pieces,
// chooses the third colour and names the car, which the server then holds and his next visit lists; a player who
// registers his card in the same visit takes part and makes his car under his own user.
#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <string>

#include "rig/Scenarios/CampaignSteps.h"

namespace rig {
namespace {

using namespace campaign;

constexpr std::uint32_t kKnownCard = 51;
constexpr std::uint32_t kNewCard = 52;
constexpr Point kCarSelect = {150, 198};  ///< The top menu's.
// The registration of a new card.
constexpr Point kNewPlayer = {480, 405};
constexpr Point kToTheMenu = {680, 552};

}  // namespace

void PlayCarCampaign(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    PublishCampaign(shop, std::time(nullptr));
    const IcCard known = MakeIcCard(kKnownCard);
    shop.GiveCars(known, {{.name = "OLD", .visualModel = 3, .model = 3, .manufacturer = 0}});
    shop.SwitchOn(terminal, Program::Probed);

    // The known player scratches every lottery.
    LogInForCampaign(visit, terminal, known);
    CampaignVisit first(visit, known, "known");
    first.TakePart();
    Visit::Expect(first.Scratch(true), "the first lottery wins on either field");
    first.ScratchUntilTheLastPiece();
    first.Photograph("C181/142", "fourteen-pieces");
    Visit::Expect(first.Campaign()->pieces == kLastPiece, "fourteen pieces are saved before the last");
    first.MakeTheCar("RACER");
    first.ExpectTheCar("ＲＡＣＥＲ");
    const std::uint32_t carId = World::ReadCars(shop.ServerDatabase(), known.accessCode).front().car_id();

    // His next visit lists the car.
    LogInForCampaign(visit, terminal, known);
    Tap(visit, terminal, kCarSelect, "C051/20");
    PhotographSettled(visit, terminal, "C051/20", "known-next-visit", 300);
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    const std::vector<std::uint32_t> order = shop.ReadCarOrder(known);
    Visit::Expect(std::find(order.begin(), order.end(), carId) != order.end(), "the next visit lists the new car");

    // A new card, registered in this visit: its login answer names no user, every request names the registration's.
    const IcCard fresh = MakeIcCard(kNewCard);
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    WaitSettled(visit, terminal, "C051/11", kFadeFrames);
    terminal.Hardware().Reader()->Present(fresh);
    WaitSettled(visit, terminal, "C051/23");
    terminal.Hardware().Reader()->Withdraw();
    TapAway(visit, terminal, kNewPlayer, "C051/23");
    WaitSettled(visit, terminal, "C051/24");
    TapAway(visit, terminal, kToTheMenu, "C051/24");
    WaitUntilShowing(visit, terminal, "C051/19");
    CampaignVisit second(visit, fresh, "new");
    second.TakePart();
    Visit::Expect(second.Scratch(false), "the new player's first lottery wins");
    Visit::Expect(second.Campaign()->pieces == 1, "the new player's piece is saved under his user");
    second.HoldPieces(kLastPiece);
    second.MakeTheCar("NEW");
    second.ExpectTheCar("ＮＥＷ");
    visit.CheckPhotographs();
}

}  // namespace rig
