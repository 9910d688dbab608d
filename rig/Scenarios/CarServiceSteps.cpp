/*
 * Plays the terminal's card sale and old card take-over by tapping buttons, feeding the simulated
 * coin and card units and waiting on the cabinet's reported state. The take-over steps run in
 * order: a card is made, inserted from the top menu, and later taken back from the slot. Nothing
 * is kept between calls; progress lives in the cabinet and the server's log.
 */
#include "rig/Scenarios/CarServiceSteps.h"

#include "APP/Device/PreviousCard/clK527CardData.h"

namespace rig {

using namespace carServices;

void InsertCoins(Visit& visit, Cabinet& terminal, int coins) {
    // Read before the first coin, as the wait below needs the old total: 1 credit and 3 coins wait
    // for exactly 4.
    const int credits = terminal.Report().credits;
    for (int coin = 0; coin < coins; ++coin) {
        Visit::Expect(terminal.Hardware().Io()->InsertCoin(), "the terminal's coin acceptor takes a coin");
    }
    visit.shop.WaitFor("the terminal to count the coins", [&] {
        terminal.Attend();
        return terminal.Report().credits == credits + coins;
    });
}

void OpenSale(Visit& visit, Cabinet& terminal, const std::string& title) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    Tap(visit, terminal, kBuyCard, "C061/33");
    PhotographSettled(visit, terminal, "C061/33", title);
}

MagneticCard MakePreviousCard(std::uint32_t carCode, std::uint32_t serial) {
    clK527CardData record;
    record.setName(u"ＯＬＤ");
    record.carCode = carCode;
    // Follows the car code, so code 12 gives 4112; two cards of one car differ only in niId2.
    record.niId1 = 4100 + carCode;
    record.niId2 = serial;
    record.customColor = 2;
    record.wheel = 5;
    record.aero = 1;
    record.wing = 2;
    record.neon = 3;
    record.vinyl = 4;
    return {record.encode(), ""};
}

void InsertPreviousCard(Visit& visit, Cabinet& terminal, MagneticCard card, const std::string& title) {
    Tap(visit, terminal, kTakeOverDoor, "C071/39");
    PhotographSettled(visit, terminal, "C071/39", title + "-start");
    Tap(visit, terminal, kReadCard, "C071/42");
    PhotographSettled(visit, terminal, "C071/42", title + "-insert");
    // The page can show before the reader is ready, and a refused card fails the scenario.
    visit.shop.WaitFor("the card reader to wait for a card",
                       [&] { return terminal.Hardware().Magnetic()->IsWaitingForCard(); });
    Visit::Expect(terminal.Hardware().Magnetic()->Insert(std::move(card)), "the card reader takes the card");
}

MagneticCard TakePreviousCard(Visit& visit, Cabinet& terminal) {
    std::optional<MagneticCard> card;
    visit.shop.WaitFor("the old card to come out", [&] {
        terminal.Attend();
        // An empty take keeps the wait going, so the card is there once it ends.
        return (card = terminal.Hardware().Magnetic()->Take()).has_value();
    });
    return *card;
}

std::size_t CountRequests(const Shop& shop, const std::string& method) {
    const std::string log = shop.ReadServerLog();
    std::size_t count = 0;
    // Counts plain text matches, overlapping ones too: "aa" occurs twice in "aaa".
    for (std::size_t at = log.find(method); at != std::string::npos; at = log.find(method, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace rig
