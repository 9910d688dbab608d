// The terminal's car services: the card sale with coins, with no credits and the coins inserted after, with an
// empty stacker and in free play; the dress-up of a car with earned parts, saved once and left unchanged once; the
// take-over of a car from an old magnetic card; after the last two the card plays at the drive. And an operator's
// day: a card sold, then the bookkeeping cleared and the terminal's settings reset in its test mode.
#include <chrono>
#include <string>
#include <vector>

#include "APP/Device/PreviousCard/clK527CardData.h"

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/CarServiceSteps.h"
#include "rig/Scenarios/PlaySteps.h"

#include "APP/Setting/BookKeep/BookKeepItems.h"
#include "APP/Setting/SettingData.h"
#include "rig/Scenarios/SavedRecords.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Scenarios/TestModeSteps.h"
#include "rig/Server/World/World.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

using namespace carServices;

// The top menu, the car list and the car menu.
constexpr Point kCarSelect = {150, 198};
constexpr Point kFirstCar = {155, 376};
constexpr Point kDressUp = {1040, 185};
// The dress-up selector: its tabs, its first part, none, its first wheel, its second colour and OK.
constexpr Point kFirstTab = {868, 154};
constexpr Point kSecondTab = {958, 154};
constexpr Point kFirstPart = {872, 354};
constexpr Point kNoPart = {1185, 298};
constexpr Point kFirstWheel = {838, 353};
constexpr Point kSecondColour = {865, 575};
constexpr Point kDressUpOk = {680, 706};

constexpr std::uint32_t kDressUpCard = 51;
constexpr std::uint32_t kSuccessionCard = 52;

// The name keyboard's keys of its capitals page, the confirmation's other buttons and the guide's.
constexpr Point kKeyJ = {649, 413};
constexpr Point kKeyE = {329, 413};
constexpr Point kKeyR = {1161, 413};
constexpr Point kKeyK = {713, 413};
constexpr Point kClearKey = {977, 609};
constexpr Point kQuit = {680, 532};
constexpr Point kGuide = {960, 532};
constexpr Point kGuideNext = {680, 552};
constexpr int kSettleFrames = 60;
constexpr int kReadAttempts = 3;     ///< Cards refused before the take-over gives up.
constexpr int kPreviewFrames = 120;  ///< The preview car loads and turns to its view.
constexpr int kCheckInFrames = 20;   ///< Of the card check's notice, which stands for 60.

// The test mode's rows: the main menu's bookkeeping and other settings, the terminal's reset and two of its rows.
constexpr int kTextBookkeeping = 13;
constexpr int kTextOtherSettings = 14;
constexpr int kTextTerminalReset = 285;
constexpr int kTextClearRecords = 287;
constexpr int kTextResetTerminal = 291;

/// The terminal's count of cards sold, as its disk holds it: in all, or since the operator last cleared it.
std::uint32_t SavedCardsSold(const Cabinet& terminal, Sys::BookKeep::Span span = Sys::BookKeep::kTotal) {
    const SavedRecords saved = ReadSavedRecords(terminal.Directory());
    const auto& book = saved.books[Sys::BookKeep::kTTOpe];
    return book.size() > Sys::BookKeep::TTOpe::kCardsSold ? book[Sys::BookKeep::TTOpe::kCardsSold].values[span].number
                                                          : 0;
}

/// The terminal saves its bookkeeping as its UI ends, on its file threads.
void ExpectCardsSold(Visit& visit, Cabinet& terminal, std::uint32_t cards,
                     Sys::BookKeep::Span span = Sys::BookKeep::kTotal) {
    visit.shop.WaitFor("the terminal to have saved " + std::to_string(cards) + " cards sold", [&] {
        terminal.Attend();
        return SavedCardsSold(terminal, span) == cards;
    });
}

/// The card comes out, exactly one, and the player takes it; the visit ends.
void TakeTheCard(Visit& visit, Cabinet& terminal, const std::string& title) {
    PhotographSettled(visit, terminal, "C061/36", title + "-done");
    visit.WaitForScreen(terminal, "C061/37");
    PhotographSettled(visit, terminal, "C061/38", title + "-take-card");
    Visit::Expect(terminal.Hardware().Vendor()->TakeCard().has_value(), "a card waits at the vendor's outlet");
    Visit::Expect(!terminal.Hardware().Vendor()->TakeCard().has_value(), "only one card came out");
    TapAway(visit, terminal, kNoticeButton, "C061/38");
    WaitForAttractAgain(visit, terminal);
}

/// The times that the game server has been asked to change a car.
std::size_t CountCarUpdates(const Shop& shop) {
    const std::string log = shop.ReadServerLog();
    std::size_t count = 0;
    for (std::size_t at = log.find("update_car"); at != std::string::npos; at = log.find("update_car", at + 1)) {
        ++count;
    }
    return count;
}

/// From the attract to the dress-up of the card's first car.
void OpenDressUp(Visit& visit, Cabinet& terminal, const IcCard& card, const std::string& title) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
    WaitSettled(visit, terminal, "C051/19");
    Tap(visit, terminal, kCarSelect, "C051/20");
    WaitSettled(visit, terminal, "C051/20", kPreviewFrames);
    Tap(visit, terminal, kFirstCar, "C051/21");
    WaitSettled(visit, terminal, "C051/21", kSettleFrames);
    Tap(visit, terminal, kDressUp, "C091/54");
    PhotographSettled(visit, terminal, "C091/54", title, kPreviewFrames);
}

/// Whether none of the ten dress-up fields of a car is set.
bool HasNoDressUp(const k529::protobuf::Car& car) {
    return car.custom_color() == 0 && car.wheel() == 0 && car.wheel_color() == 0 && car.aero() == 0 &&
           car.bonnet() == 0 && car.wing() == 0 && car.mirror() == 0 && car.sticker() == 0 &&
           car.sticker_color() == 0 && car.neon() == 0;
}

void LogIn(Visit& visit, Cabinet& terminal, const IcCard& card) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
    WaitSettled(visit, terminal, "C051/19");
}

// The drive's car list, after its new-car row, and its mode select with a card, from the story past the ghost battle.
constexpr int kTimeAttackTurns = 2;
constexpr std::chrono::seconds kMenuPatience{300};
constexpr float kPhotographSeconds = 3.0f;  ///< Into the race, where the car stands on the road.

/// The card's play at the drive, with its car `carTurns` rows below the new-car row, up to a time-attack race that has
/// run a few seconds, which is photographed: what the drive races with.
ProbeReport RaceAtTheDrive(Visit& visit, const IcCard& card, int carTurns, const std::string& title) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    shop.SwitchOn(drive, Program::Probed);
    visit.WaitForScreen(drive, "AttractTitle");
    StartPlayWithCard(visit, drive, "AttractTitle", card);
    ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", carTurns, title + "-cars");
    LeaveCarInformation(visit, drive);
    ChooseAtTheWheel(visit, drive, "ModeSelect", kTimeAttackTurns, title + "-time-attack");
    WalkMenus(
        visit, drive, "the time-attack race",
        [&] { return drive.Report().mode == Mode::kModeTimeAttackRace && drive.Report().race.isRacing; },
        kMenuPatience);
    shop.WaitFor("the race to run", [&] {
        drive.Attend();
        return drive.CurrentScreen() == "RaceRun" && drive.Report().race.raceTime > kPhotographSeconds;
    });
    const ProbeReport report = drive.Report();
    visit.PhotographInTurn(drive, "RaceRun", title + "-race");
    shop.WaitFor("the race's photograph", [&] {
        drive.Attend();
        return !drive.OwesPhotographs();
    });
    return report;
}

/// A touch on the selector, photographed once the car shows it.
void Choose(Visit& visit, Cabinet& terminal, Point point, const std::string& title) {
    TouchOnce(terminal, point);
    PhotographSettled(visit, terminal, "C091/54", title, kSettleFrames);
}

}  // namespace

void PlayTerminalDressUp(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const IcCard card = MakeIcCard(kDressUpCard);
    // Six parts earned open the aero, the four kinds of wheels and the bonnet; a ghost battle cleared opens the
    // special stickers and the first plate frames.
    const std::vector<std::uint32_t> cars = shop.GiveCars(card, {{.name = "DRESSED",
                                                                  .visualModel = 0,
                                                                  .model = getCarModel(0),
                                                                  .manufacturer = getCarSpec(0).maker,
                                                                  .colour = 0,
                                                                  .dressUpParts = 6,
                                                                  .ghostClears = 1}});
    shop.SwitchOn(terminal, Program::Probed);

    // An aero kit, a wheel of the first wheel tab and the second of its two colours, saved with one UpdateCar.
    OpenDressUp(visit, terminal, card, "dressup-open");
    Choose(visit, terminal, kFirstPart, "dressup-aero");
    Choose(visit, terminal, kSecondTab, "dressup-wheel-tab");
    Choose(visit, terminal, kFirstWheel, "dressup-wheel");
    Choose(visit, terminal, kSecondColour, "dressup-wheel-colour");
    const std::size_t updates = CountCarUpdates(shop);
    // The save's answer is held, so that its waiting page stands for its photograph.
    shop.HoldServerAnswers("/method/update_car");
    Tap(visit, terminal, kDressUpOk, "C091/7");
    PhotographSettled(visit, terminal, "C091/7", "dressup-saving");
    shop.ReleaseServerAnswers();
    PhotographSettled(visit, terminal, "C091/55", "dressup-saved", kSettleFrames);
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountCarUpdates(shop) == updates + 1, "the dress-up sends one UpdateCar");
    const k529::protobuf::LoadCarResponse saved = World::ReadCar(shop.ServerDatabase(), cars.front());
    Visit::Expect(saved.car().aero() == 1, "the server keeps the aero kit");
    Visit::Expect(saved.car().wheel() == 34, "the server keeps the first wheel of its type");
    Visit::Expect(saved.car().wheel_color() == 1, "the server keeps the wheel's colour");

    // Changed and changed back: OK sends nothing.
    OpenDressUp(visit, terminal, card, "dressup-again");
    Choose(visit, terminal, kFirstTab, "dressup-again-aero");
    Choose(visit, terminal, kNoPart, "dressup-no-aero");
    Choose(visit, terminal, kFirstPart, "dressup-aero-back");
    Tap(visit, terminal, kDressUpOk, "C091/55");
    PhotographSettled(visit, terminal, "C091/55", "dressup-unchanged", kSettleFrames);
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountCarUpdates(shop) == updates + 1, "a change changed back sends nothing");

    // OK at once sends nothing either.
    OpenDressUp(visit, terminal, card, "dressup-third");
    Tap(visit, terminal, kDressUpOk, "C091/55");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountCarUpdates(shop) == updates + 1, "OK without a change sends nothing");

    // The card's next race at the drive has the parts on the car.
    constexpr int kOnlyCarTurns = 1;
    const TargetReport race = RaceAtTheDrive(visit, card, kOnlyCarTurns, "dressup-drive").target;
    Visit::Expect(race.carId == cars.front(), "the drive races the dressed car");
    constexpr int kWheel = 1;
    constexpr int kWheelColour = 2;
    constexpr int kAero = 3;
    Visit::Expect(race.dressUp[kAero] == 1, "the race's car has the aero kit");
    Visit::Expect(race.dressUp[kWheel] == 34 && race.dressUp[kWheelColour] == 1,
                  "the race's car has the wheel in its colour");
    visit.CheckPhotographs();
}

void PlayTerminalSuccession(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const IcCard card = MakeIcCard(kSuccessionCard);
    shop.GiveCars(card,
                  {{.name = "FIRST", .visualModel = 1, .model = getCarModel(1), .manufacturer = getCarSpec(1).maker}});
    shop.SwitchOn(terminal, Program::Probed);

    // Car 20 of an old card: accepted, named, confirmed, prepared and completed on the server.
    LogIn(visit, terminal, card);
    constexpr std::uint32_t kOldCar = 20;
    const MagneticCard oldCard = MakePreviousCard(kOldCar);
    InsertPreviousCard(visit, terminal, oldCard, "succession");
    PhotographSettled(visit, terminal, "C071/43", "succession-check", kCheckInFrames);
    PhotographSettled(visit, terminal, "C071/46", "succession-accepted");
    Tap(visit, terminal, kNameTheCar, "C071/49");
    PhotographSettled(visit, terminal, "C071/49", "succession-name", kPreviewFrames);
    // A word of the dictionary is refused; an empty name becomes the default.
    for (const Point key : {kClearKey, kKeyJ, kKeyE, kKeyR, kKeyK}) {
        TouchOnce(terminal, key);
        WaitSettled(visit, terminal, "C071/49", kRetouchFrames / 3);
    }
    PhotographSettled(visit, terminal, "C071/49", "succession-name-typed");
    TouchOnce(terminal, kDecideKey);
    PhotographSettled(visit, terminal, "C071/49", "succession-name-refused", kSettleFrames);
    Visit::Expect(terminal.CurrentScreen().starts_with("C071/49"), "a word of the dictionary is refused");
    TouchOnce(terminal, kClearKey);
    WaitSettled(visit, terminal, "C071/49", kRetouchFrames / 3);
    Tap(visit, terminal, kDecideKey, "C071/47");
    PhotographSettled(visit, terminal, "C071/47", "succession-confirm");
    // The guide, from the confirmation and back to it.
    Tap(visit, terminal, kGuide, "C071/40");
    PhotographSettled(visit, terminal, "C071/40", "succession-guide-first");
    Tap(visit, terminal, kGuideNext, "C071/41");
    PhotographSettled(visit, terminal, "C071/41", "succession-guide-second");
    Tap(visit, terminal, kGuideNext, "C071/47");
    WaitSettled(visit, terminal, "C071/47");
    const std::size_t prepared = CountRequests(shop, "prepare_car_succession");
    const std::size_t succeeded = CountRequests(shop, "succeed_car");
    shop.HoldServerAnswers("/method/prepare_car_succession");
    Tap(visit, terminal, kTakeOver, "C071/7");
    PhotographSettled(visit, terminal, "C071/7", "succession-working");
    shop.ReleaseServerAnswers();
    PhotographSettled(visit, terminal, "C071/50", "succession-player");
    PhotographSettled(visit, terminal, "C071/51", "succession-car");
    PhotographSettled(visit, terminal, "C071/3", "succession-take-card");
    const MagneticCard returned = TakePreviousCard(visit, terminal);
    PhotographSettled(visit, terminal, "C071/52", "succession-closing");
    Visit::Expect(CountRequests(shop, "prepare_car_succession") == prepared + 1, "the server prepared the take-over");
    Visit::Expect(CountRequests(shop, "succeed_car") == succeeded + 1, "the server completed the take-over");
    Visit::Expect(returned.image.has_value() && clK527CardData(*returned.image).isDtor(),
                  "the old card comes back marked as taken over");
    const std::vector<k529::protobuf::Car> madeCars = World::ReadCars(shop.ServerDatabase(), card.accessCode);
    Visit::Expect(madeCars.size() == 2, "the server made the taken-over car");
    const k529::protobuf::Car& made = madeCars.front();
    Visit::Expect(made.visual_model() == static_cast<std::uint32_t>(convPrevCarVisualModel(kOldCar)) &&
                      made.model() == static_cast<std::uint32_t>(convPrevCarModel(kOldCar)),
                  "the server made the car that the old one converts to");
    const std::string kept = World::ReadSuccessionCard(shop.ServerDatabase(), made.car_id());
    Visit::Expect(kept == std::string(oldCard.image->begin(), oldCard.image->end()),
                  "the server was sent the old card's bytes as they were read");
    Visit::Expect(!made.search_code().empty() && returned.printed.find(made.search_code()) != std::string::npos,
                  "the old card has the new car's search code printed on it");
    TapAway(visit, terminal, kNoticeButton, "C071/52");
    WaitForAttractAgain(visit, terminal);

    // The same card again: it cannot be used. Each notice gives it back for another try; the third ends the attempt.
    LogIn(visit, terminal, card);
    InsertPreviousCard(visit, terminal, returned, "succession-again");
    MagneticCard used = returned;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        if (attempt == 1) {
            PhotographSettled(visit, terminal, "C071/44", "succession-used-card");
        } else {
            WaitSettled(visit, terminal, "C071/42");
            visit.shop.WaitFor("the card reader to wait for the card again",
                               [&] { return terminal.Hardware().Magnetic()->IsWaitingForCard(); });
            Visit::Expect(terminal.Hardware().Magnetic()->Insert(std::move(used)), "the card reader takes the card");
            WaitSettled(visit, terminal, "C071/44");
        }
        TapAway(visit, terminal, kNoticeButton, "C071/44");
        used = TakePreviousCard(visit, terminal);
    }
    PhotographSettled(visit, terminal, "C071/45", "succession-last-attempt");
    TapAway(visit, terminal, kNoticeButton, "C071/45");
    WaitForAttractAgain(visit, terminal);

    // Car 3: the preview with its logo, then quitting at the confirmation gives the card back.
    LogIn(visit, terminal, card);
    InsertPreviousCard(visit, terminal, MakePreviousCard(3), "succession-low");
    PhotographSettled(visit, terminal, "C071/48", "succession-preview", kPreviewFrames);
    Tap(visit, terminal, kReadCard, "C071/49");
    WaitSettled(visit, terminal, "C071/49", kPreviewFrames);
    Tap(visit, terminal, kDecideKey, "C071/47");
    Tap(visit, terminal, kQuit, "C071/2");
    TakePreviousCard(visit, terminal);
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountRequests(shop, "prepare_car_succession") == prepared + 1, "quitting asks the server nothing");

    // Car 3 taken over under the card's own name: its dress-up starts afresh.
    LogIn(visit, terminal, card);
    InsertPreviousCard(visit, terminal, MakePreviousCard(3), "succession-low-again");
    WaitSettled(visit, terminal, "C071/48", kPreviewFrames);
    Tap(visit, terminal, kReadCard, "C071/49");
    WaitSettled(visit, terminal, "C071/49", kPreviewFrames);
    Tap(visit, terminal, kDecideKey, "C071/47");
    Tap(visit, terminal, kTakeOver, "C071/50");
    TakePreviousCard(visit, terminal);
    TapAway(visit, terminal, kNoticeButton, "C071/52");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(CountRequests(shop, "prepare_car_succession") == prepared + 2, "the server prepared car 3");

    // The card's next play at the drive lists the taken-over cars under their names, the last first after the
    // new-car row.
    const std::vector<k529::protobuf::Car> owned = World::ReadCars(shop.ServerDatabase(), card.accessCode);
    Visit::Expect(owned.size() == 3 && owned[0].name() == "ＯＬＤ" && owned[1].name() == "ＧＵＥＳＴ",
                  "the server holds the taken-over cars under their names");
    Visit::Expect(
        owned[0].visual_model() == static_cast<std::uint32_t>(convPrevCarVisualModel(3)) && HasNoDressUp(owned[0]),
        "car 3 is taken over with none of its card's dress-up");
    constexpr int kTakenOverTurns = 1;
    const TargetReport race = RaceAtTheDrive(visit, card, kTakenOverTurns, "succession-drive").target;
    Visit::Expect(race.carId == owned.front().car_id(), "the drive races the taken-over car");
    visit.CheckPhotographs();
}

void PlayTerminalCardSale(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    shop.SwitchOn(terminal, Program::Probed);

    // Coins first, then the purchase: the price is taken from the credits.
    OpenSale(visit, terminal, "sale-guide");
    InsertCoins(visit, terminal, kCardPrice);
    Tap(visit, terminal, kGuideBuy, "C061/34");
    PhotographSettled(visit, terminal, "C061/34", "sale-covered");
    Tap(visit, terminal, kPurchaseBuy, "C061/36");
    Visit::Expect(terminal.Report().credits == 0, "the card's price is taken from the credits");
    TakeTheCard(visit, terminal, "sale-paid");
    ExpectCardsSold(visit, terminal, 1);

    // No credits: the popup asks for coins, and the coins buy by themselves once they cover the price.
    OpenSale(visit, terminal, "sale-guide-again");
    Tap(visit, terminal, kGuideBuy, "C061/34");
    PhotographSettled(visit, terminal, "C061/34", "sale-short");
    TouchOnce(terminal, kPurchaseBuy);
    PhotographSettled(visit, terminal, "C061/34", "sale-short-popup");
    InsertCoins(visit, terminal, 1);
    PhotographSettled(visit, terminal, "C061/34", "sale-one-more-coin");
    InsertCoins(visit, terminal, kCardPrice - 1);
    visit.WaitForScreen(terminal, "C061/36");
    Visit::Expect(terminal.Report().credits == 0, "the coins paid for the card");
    TakeTheCard(visit, terminal, "sale-by-itself");
    ExpectCardsSold(visit, terminal, 2);

    // No cards left: the notice, and nothing is taken. The coins go in at the guide, whose back leads to the menu.
    OpenSale(visit, terminal, "sale-guide-coins");
    InsertCoins(visit, terminal, kCardPrice);
    Tap(visit, terminal, kBackButton, "C051/11");
    terminal.Hardware().Vendor()->SetStock(0);
    WaitSettled(visit, terminal, "C051/11");
    Tap(visit, terminal, kBuyCard, "C061/35");
    PhotographSettled(visit, terminal, "C061/35", "sale-no-cards");
    TapAway(visit, terminal, kNoticeButton, "C061/35");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(!terminal.Hardware().Vendor()->TakeCard().has_value(), "no card came out of the empty stacker");
    Visit::Expect(SavedCardsSold(terminal) == 2, "nothing more was counted");
    Visit::Expect(terminal.Report().credits == kCardPrice, "the coins stay as credits");

    // Free play: the card costs nothing.
    terminal.SwitchOff();
    Sys::Setting::SettingData settings;
    settings.mFreePlay = 1;
    Visit::Expect(tools::WriteSavedSettings(terminal.Directory(), settings), "the terminal's settings can be saved");
    terminal.Hardware().Vendor()->SetStock(5);
    shop.SwitchOn(terminal, Program::Probed);
    OpenSale(visit, terminal, "sale-free-guide");
    Tap(visit, terminal, kGuideBuy, "C061/34");
    PhotographSettled(visit, terminal, "C061/34", "sale-free");
    const int credits = terminal.Report().credits;
    Tap(visit, terminal, kPurchaseBuy, "C061/36");
    TakeTheCard(visit, terminal, "sale-free");
    Visit::Expect(terminal.Report().credits == credits, "free play takes no credits");
    WaitForAttractAgain(visit, terminal);
    ExpectCardsSold(visit, terminal, 3);
}

namespace {

/// On the terminal's reset page: the row of `text`, its question answered YES, and the page photographed with the row's
/// COMPLETE.
void ResetRow(Visit& visit, Cabinet& terminal, int text, const std::string& title) {
    ChooseRow(visit, terminal, text);
    PressPanel(visit, terminal, Sys::Device::kSwitchUp);  // from NO to YES
    PressPanel(visit, terminal, Sys::Device::kSwitchEnter);
    TakePhotograph(visit, terminal, "TestMode/Other/ConfigInit", title);
}

void ExpectNothingCounted(Cabinet& terminal, const std::string& when) {
    const TestModeReport& report = terminal.Report().testMode;
    Visit::Expect(report.playCounts == std::array<int32_t, 3>{} && report.credits == 0,
                  "the main menu counts no credits used and no card bought " + when);
}

}  // namespace

void PlayOperatorDay(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    OpenShop(visit);
    ReleaseTerminal(shop);
    visit.WaitForScreen(drive, "AttractMovie");

    // A player buys a card with coins.
    OpenSale(visit, terminal, "sale-guide");
    InsertCoins(visit, terminal, kCardPrice);
    Tap(visit, terminal, kGuideBuy, "C061/34");
    Tap(visit, terminal, kPurchaseBuy, "C061/36");
    TakeTheCard(visit, terminal, "sale");
    ExpectCardsSold(visit, terminal, 1);

    // The operator finds the sale on the main menu and in the bookkeeping.
    SwitchTestModeOn(visit, terminal);
    const std::array<int32_t, 3> sold = {kCardPrice, 0, 1};
    Visit::Expect(terminal.Report().testMode.playCounts == sold, "the main menu counts the card and its credits");
    ChooseRow(visit, terminal, kTextBookkeeping);
    WaitOnScreen(visit, terminal, "TestMode/Bookkeeping");
    TakePhotograph(visit, terminal, "TestMode/Bookkeeping", "bookkeeping-sold");
    ChooseRow(visit, terminal, kTextExit);
    WaitOnScreen(visit, terminal, "TestMode/Main");

    // The bookkeeping cleared: its page reads 0.
    ChooseRow(visit, terminal, kTextOtherSettings);
    WaitOnScreen(visit, terminal, "TestMode/Other");
    ChooseRow(visit, terminal, kTextTerminalReset);
    WaitOnScreen(visit, terminal, "TestMode/Other/ConfigInit");
    ResetRow(visit, terminal, kTextClearRecords, "reset-bookkeeping");
    // The page shows the counts since the last clearing; the totals stay.
    ExpectCardsSold(visit, terminal, 0, Sys::BookKeep::kSinceClear);
    Visit::Expect(SavedCardsSold(terminal) == 1, "the bookkeeping's total still holds the card");
    // The main menu's counts are the credits', which the bookkeeping's clearing leaves; the reset of the terminal's
    // settings clears the credits with them.
    ResetRow(visit, terminal, kTextResetTerminal, "reset-terminal");
    ChooseRow(visit, terminal, kTextExit);
    WaitOnScreen(visit, terminal, "TestMode/Other");
    ChooseRow(visit, terminal, kTextExit);
    WaitOnScreen(visit, terminal, "TestMode/Main");
    TakePhotograph(visit, terminal, "TestMode/Main", "main-menu-cleared");
    ExpectNothingCounted(terminal, "after the resets");
    ChooseRow(visit, terminal, kTextBookkeeping);
    WaitOnScreen(visit, terminal, "TestMode/Bookkeeping");
    TakePhotograph(visit, terminal, "TestMode/Bookkeeping", "bookkeeping-cleared");
    ChooseRow(visit, terminal, kTextExit);
    WaitOnScreen(visit, terminal, "TestMode/Main");

    // The drive's test menu, and both cabinets back to their games.
    SwitchTestModeOn(visit, drive);
    visit.CheckPhotographs();
    terminal.Hardware().Io()->SetTestSwitch(false);
    drive.Hardware().Io()->SetTestSwitch(false);
    WaitForStartUp(visit, drive);
    shop.WaitFor("the terminal to leave its test mode", [&] { return terminal.Report().mode != Mode::kModeTest; });
    ExpectNothingCounted(terminal, "after the test mode");
}

}  // namespace rig
