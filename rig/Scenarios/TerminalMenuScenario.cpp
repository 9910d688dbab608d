// From the login to the top menu at a Japanese terminal: the competition's notice, the team notices and the menu for a
// known card; the registration of a new card; and the registration address pushed to a phone whose player is known
// without a personal id and whose login gives no access code.
#include <google/protobuf/text_format.h>

#include <ctime>

#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

constexpr std::uint32_t kKnownCard = 41;
constexpr std::uint32_t kNewCard = 42;
constexpr std::uint32_t kPhoneNumber = 43;
constexpr std::uint32_t kTutorialCompetitionNotice = 4096;
constexpr std::int64_t kDay = 86400;

constexpr char kRegistrationHost[] = "players.example";
/// The title that the phone shows with the address, in half-width katakana.
constexpr char kRegistrationTitle[] = "ﾌﾟﾚｲﾔｰｽﾞｻｲﾄ";

// The pages' buttons. None lies where a button of the page after it comes in.
constexpr Point kNoticeOk = {545, 570};
constexpr Point kCloseDayOk = {680, 514};
constexpr Point kNewPlayer = {480, 405};
constexpr Point kToTheMenu = {680, 552};
constexpr Point kYesSendIt = {500, 465};
constexpr Point kAddressOk = {500, 525};

/// Takes a text-format message that the test writes itself.
template <class Message>
Message Parse(const std::string& text) {
    Message message;
    if (!google::protobuf::TextFormat::ParseFromString(text, &message)) {
        throw std::runtime_error("the scenario's own " + Message::descriptor()->name() + " does not parse");
    }
    return message;
}

/// A competition in its qualifying, and a calendar with a running car campaign and the coming ends of teams and of
/// taking cars over.
void PublishSchedules(const Shop& shop, std::int64_t now) {
    const auto at = [now](int days) { return std::to_string(now + days * kDay); };
    const std::string car =
        "car_id: 900 name: 'GHOST' model: 5 custom_color: 0 wheel: 0 wheel_color: 0 aero: 0 bonnet: 0 wing: 0 "
        "mirror: 0 sticker: 0 sticker_color: 0 neon: 0 trunk: 0 plate: 0 plate_color: 0 special_sticker: 0 "
        "special_sticker_color: 0 tune_power: 0 tune_handling: 0 title: 0 level: 47";
    World::Announce(shop.ServerDatabase(),
                    Parse<k529::protobuf::GhostCompetitionTarget>(
                        "competition_id: 1 trail_id: 1 updated_at: 1 ghost_car { car { " + car +
                        " } } competition_schedule { competition_id: 1 qualifying_period_start_at: " + at(-1) +
                        " qualifying_period_close_at: " + at(10) + " competition_start_at: " + at(11) +
                        " competition_close_at: " + at(12) + " competition_end_at: " + at(13) +
                        " length_of_period: 600 length_of_interval: 600 area: 1 minigame_pattern_id: 0 }"));
    World::Announce(shop.ServerDatabase(),
                    Parse<k529::protobuf::RegisterSystemInfoResponse>(
                        "error: ERR_SUCCESS car_campaign_start_at: " + at(-2) + " car_campaign_end_at: " + at(20) +
                        " team_suspension_announcement_start_at: " + at(-1) + " team_suspension_start_at: " + at(30) +
                        " succession_close_announcement_start_at: " + at(-1) + " succession_close_at: " + at(40)));
}

/// The mode's picture fades in over its first page: a card is held to the reader once it is seen.
void WaitFrames(Visit& visit, Cabinet& terminal, int frames) {
    const int from = terminal.Report().frame;
    visit.shop.WaitFor("the terminal's fade", [&] {
        terminal.Attend();
        return terminal.Report().frame > from + frames;
    });
}

void FinishAtTheMenu(Visit& visit, Cabinet& terminal, const std::string& title) {
    WaitUntilShowing(visit, terminal, "C051/19");
    PhotographSettled(visit, terminal, "C051/19", title);
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
}

}  // namespace

void PlayTerminalMenu(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const std::int64_t now = std::time(nullptr);
    PublishSchedules(shop, now);
    const IcCard known = MakeIcCard(kKnownCard);
    shop.RegisterPlayer(known);
    World::GiveCars(shop.ServerDatabase(), known.accessCode, {static_cast<std::uint32_t>(now - kDay)});
    const IcCard phone = MakeIcCard(kPhoneNumber, IcCard::kPhone);
    shop.RegisterPlayer(phone);
    World::MarkPlayer(shop.ServerDatabase(), phone.accessCode, {.withoutPersonalId = true, .withoutAccessCode = true});
    shop.SwitchOn(terminal, Program::Probed,
                  std::string("registration.host = ") + kRegistrationHost +
                      "\nregistration.title = " + kRegistrationTitle + "\n");

    // A known card: the competition's notice, nothing of teams, the menu.
    TouchAttract(visit, terminal);
    PhotographSettled(visit, terminal, "C051/11", "0-touch", kFadeFrames);
    terminal.Hardware().Reader()->Present(known);
    PhotographSettled(visit, terminal, "C051_10/30", "1-competition-notice");
    terminal.Hardware().Reader()->Withdraw();
    TapAway(visit, terminal, kNoticeOk, "C051_10/30");
    // No team notice waits, but teams are to be suspended: the day of it, then the menu.
    PhotographSettled(visit, terminal, "C122/32", "2-team-close-day");
    TapAway(visit, terminal, kCloseDayOk, "C122/32");
    FinishAtTheMenu(visit, terminal, "3-top-menu");
    const std::optional<SavedTerminalResult> saved = World::ReadTerminalResult(shop.ServerDatabase(), known.accessCode);
    Visit::Expect(saved.has_value(), "the known card's visit is saved");
    Visit::Expect((saved->tutorials & kTutorialCompetitionNotice) != 0, "the saved result has seen the notice");
    Visit::Expect(saved->noticesConfirmed, "the team notices were gone through");

    // A new card: registered as a new player, then the menu.
    const IcCard fresh = MakeIcCard(kNewCard);
    TouchAttract(visit, terminal);
    WaitUntilShowing(visit, terminal, "C051/11");
    WaitFrames(visit, terminal, kFadeFrames);
    terminal.Hardware().Reader()->Present(fresh);
    PhotographSettled(visit, terminal, "C051/23", "4-new-player");
    terminal.Hardware().Reader()->Withdraw();
    TapAway(visit, terminal, kNewPlayer, "C051/23");
    PhotographSettled(visit, terminal, "C051/24", "5-registered");
    TapAway(visit, terminal, kToTheMenu, "C051/24");
    FinishAtTheMenu(visit, terminal, "6-new-player-menu");
    Visit::Expect(shop.ReadServerLog().find("create_user") != std::string::npos, "the new card is registered");
    Visit::Expect(World::ReadTerminalResult(shop.ServerDatabase(), fresh.accessCode).has_value(),
                  "the save names the new player");

    // A phone: the player site's address, after its access code has been asked for.
    TouchAttract(visit, terminal);
    WaitUntilShowing(visit, terminal, "C051/11");
    WaitFrames(visit, terminal, kFadeFrames);
    terminal.Hardware().Reader()->Present(phone);
    PhotographSettled(visit, terminal, "C051a/26", "7-address-question");
    TapAway(visit, terminal, kYesSendIt, "C051a/26");
    PhotographSettled(visit, terminal, "C051b/28", "8-address-sent");
    terminal.Hardware().Reader()->Withdraw();
    Visit::Expect(shop.ReadServerLog().find("ask_access_code") != std::string::npos,
                  "the terminal asks for the access code that the login did not give");
    const std::string address = terminal.Hardware().Reader()->GetPushedAddress();
    Visit::Expect(address == std::string("https://") + kRegistrationHost + "/regq.html?id=006&ac=" + phone.accessCode,
                  "the phone holds the registration address, not " + address);
    TapAway(visit, terminal, kAddressOk, "C051b/28");
    TapAway(visit, terminal, kNoticeOk, "C051_10/30");
    TapAway(visit, terminal, kCloseDayOk, "C122/32");
    FinishAtTheMenu(visit, terminal, "9-phone-menu");
    ExpectNoErrorLines(terminal);
}

}  // namespace rig
