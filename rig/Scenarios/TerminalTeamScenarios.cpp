// Visits at the terminal for teams: a player founds one, and others look through the shop's teams and apply.
#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Scenarios/TeamSteps.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/GameServer.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

namespace pb = k529::protobuf;
using namespace team;

constexpr std::int64_t kDay = 86400;
constexpr std::uint32_t kDayU = 86400;  ///< A day, in the server's times.
constexpr int kSettleFrames = 60;
constexpr int kStickerFrames = 150;  ///< The sticker window's animation, until its OK is offered.
constexpr int kPictureFrames = 360;  ///< Four member cars are rendered one after another.

// The buttons of the team pages that only these visits press.
constexpr Point kCardNext = {680, 586};
constexpr Point kStickerOk = {680, 586};
constexpr Point kByName = {680, 245};
constexpr Point kNextPage = {1260, 116};
constexpr Point kPrevPage = {100, 116};
constexpr Point kMembers = {980, 386};
constexpr Point kNextMembers = {1260, 204};
constexpr Point kSearchApply = {830, 286};
constexpr Point kStickers = {920, 415};
constexpr Point kEarnedOk = {680, 574};
constexpr Point kMedalOk = {680, 524};
constexpr Point kBackFiveRows = {115, 624};
constexpr Point kBackOneRow = {275, 624};
constexpr Point kOnOneRow = {1085, 624};
constexpr Point kOnFiveRows = {1245, 624};
constexpr int kMedalFrames = 180;  ///< The plates turn into the medal, which comes in, until its OK is offered.

// The leader's and the member's tops, the team notices after the login, and the leader's pages.
constexpr Point kTopMembers = {715, 165};
constexpr Point kTopSecond = {1125, 165};   ///< The leader's applicants, the member's team data.
constexpr Point kTopSettings = {715, 295};  ///< The member's leave.
constexpr Point kTopDissolve = {1125, 295};
constexpr Point kAnswerNow = {680, 265};
constexpr Point kAnswerLater = {680, 465};
/// An applicant's answers on the row of the page at rest (0 to 2).
constexpr Point ApproveOn(int row) {
    return {890, 308 + 134 * row};
}
constexpr Point RejectOn(int row) {
    return {1060, 308 + 134 * row};
}
constexpr Point kApplicantsNext = {1260, 646};
constexpr Point kApplicantsOk = {1110, 646};
constexpr Point kWindowYes = {555, 550};
constexpr Point kWindowNo = {805, 550};
constexpr Point kAnswersSavedOk = {680, 586};
constexpr Point FontButton(int font) {
    return {1000, 193 + 54 * font};
}
constexpr Point kRecruitingClosed = {1150, 516};
constexpr Point kSettingsSave = {1160, 628};
constexpr Point kOwnMemberRow = {358, 347};
constexpr Point CarSlot(int slot) {
    return {155 + 262 * slot, 406};
}
constexpr Point kMakeTeamCar = {530, 566};
constexpr Point kQuestionYes = {980, 446};
constexpr Point kYoungTeamYes = {555, 506};
constexpr Point kLastConfirmationYes = {555, 506};
constexpr Point kEndResultOk = {680, 506};
constexpr int kScrollFrames = 45;  ///< The applicants' page scroll and the redraw after it.

/// A capital or a digit of the keyboard's page of capitals, where the edition starts it.
void Settle(Visit& visit, Cabinet& terminal, const std::string& screen, const std::string& title,
            int frames = kSettleFrames) {
    WaitSettled(visit, terminal, screen, frames);
    visit.PhotographInTurn(terminal, screen, title);
    visit.shop.WaitFor(screen + "'s photograph", [&] {
        terminal.Attend();
        return !terminal.OwesPhotographs();
    });
}

/// From the attract to the top menu, leaving what the team notices after the login ask for to later.
void ToTopMenu(Visit& visit, Cabinet& terminal, const IcCard& card) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.shop.WaitFor("the top menu or a team notice", [&] {
        terminal.Attend();
        const std::string screen = terminal.CurrentScreen();
        return screen == "C051/19" || screen == "C122/115" || screen == "C122/116";
    });
    terminal.Hardware().Reader()->Withdraw();
    if (terminal.CurrentScreen() != "C051/19") {
        WaitSettled(visit, terminal, terminal.CurrentScreen());
        Tap(visit, terminal, kAnswerLater, "C051/19");
    }
    WaitSettled(visit, terminal, "C051/19");
}

/// From the attract through the login's team notices: the first one stands.
void ToNotices(Visit& visit, Cabinet& terminal, const IcCard& card, const std::string& notice) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, notice);
    terminal.Hardware().Reader()->Withdraw();
    WaitSettled(visit, terminal, notice);
}

void FinishVisit(Visit& visit, Cabinet& terminal) {
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
}

/// Two cars, the first played last, so that the terminal lists it first.
std::vector<Shop::GivenCar> TwoCars(const std::string& first, const std::string& second) {
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    return {{.name = first, .visualModel = 1, .model = 1, .lastPlayedAt = now},
            {.name = second, .visualModel = 2, .model = 2, .lastPlayedAt = now - kDayU}};
}

}  // namespace

void PlayTerminalTeamFound(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const IcCard card = MakeIcCard(51);
    shop.GiveCars(card, OneCar("FOUNDER"));
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    World::FoundTeam(shop.ServerDatabase(),
                     {.name = FullWidth("TAKEN"), .home = ShopPlace(), .createdAt = now - 9 * 86400});
    shop.SwitchOn(terminal, Program::Probed);

    ToTeam(visit, terminal, card, "C121/68");
    Settle(visit, terminal, "C121/68", "team-guide");
    Tap(visit, terminal, kGuideOk, "C121/69");
    Settle(visit, terminal, "C121/69", "no-team");
    Tap(visit, terminal, kFoundTeam, "C121/73");
    Tap(visit, terminal, kGuideOk, "C121/74");
    Settle(visit, terminal, "C121/74", "name-entry");

    // A word of the dictionary is refused on the keyboard itself.
    TypeName(visit, terminal, "IDIOT");
    Settle(visit, terminal, "C121/74", "name-refused", 90);
    // A name that a team has: the window, and an empty entry.
    TypeName(visit, terminal, "TAKEN");
    Settle(visit, terminal, "C121/75", "name-in-use");
    Tap(visit, terminal, kNoticeButton, "C121/74");
    Settle(visit, terminal, "C121/74", "name-entry-again");
    // A free name is confirmed, founded and shown on the card, and the sticker goes on the car.
    TypeName(visit, terminal, "NIGHT");
    Settle(visit, terminal, "C121/76", "confirmation");
    Tap(visit, terminal, kConfirmYes, "C121/77");
    Settle(visit, terminal, "C121/77", "team-card");
    Tap(visit, terminal, kCardNext, "C121/79");
    Settle(visit, terminal, "C121/79", "sticker", kStickerFrames);
    Tap(visit, terminal, kStickerOk, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(World::ReadTeam(shop.ServerDatabase(), card.accessCode).has_value(),
                  "the server holds the player's new team");
    Visit::Expect(World::ReadTerminalResult(shop.ServerDatabase(), card.accessCode).has_value(),
                  "the visit's result is saved");

    // The next visit starts on the leader's top of that team.
    ToTeam(visit, terminal, card, "C121/71");
    Settle(visit, terminal, "C121/71", "leader-top");
    FinishVisit(visit, terminal);
    ExpectNoErrorLines(terminal);
    visit.CheckPhotographs();
}

void PlayTerminalTeamJoin(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const std::filesystem::path database = shop.ServerDatabase();
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    const IcCard leader = MakeIcCard(61);
    const IcCard applicant = MakeIcCard(62);
    const IcCard searcher = MakeIcCard(63);
    shop.GiveCars(leader, OneCar("CAPTAIN"));
    shop.GiveCars(applicant, OneCar("ROOKIE"));
    shop.GiveCars(searcher, OneCar("SEEKER"));
    const IcCard latecomer = MakeIcCard(64);
    shop.GiveCars(latecomer, OneCar("LATE"));

    // 25 teams in the shop, the newest first in its list: the leader's with five members, one that a last member will
    // fill, one that will be gone, and 22 others.
    const pb::Place home = ShopPlace();
    for (int team = 22; team >= 1; --team) {
        World::FoundTeam(database, {.name = FullWidth("T") + std::to_string(team),
                                    .home = home,
                                    .createdAt = now - static_cast<std::uint32_t>(team + 3) * 86400});
    }
    const std::uint32_t going =
        World::FoundTeam(database, {.name = FullWidth("GOING"), .home = home, .createdAt = now - 3 * 86400});
    const std::uint32_t almost = World::FoundTeam(
        database, {.name = FullWidth("ALMOST"), .home = home, .createdAt = now - 2 * 86400, .members = 49});
    const std::uint32_t ours =
        World::FoundTeam(database, {.name = FullWidth("OURS"), .home = home, .createdAt = now - 86400, .members = 4});
    World::PutInTeam(database, leader.accessCode, ours, true);
    shop.SwitchOn(terminal, Program::Probed);

    // The applicant pages through the shop's teams, looks at the first one's members and applies.
    ToTeam(visit, terminal, applicant, "C121/68");
    Tap(visit, terminal, kGuideOk, "C121/69");
    Tap(visit, terminal, kJoinTeam, "C121/80");
    Tap(visit, terminal, kGuideOk, "C121/81");
    Settle(visit, terminal, "C121/81", "search");
    Tap(visit, terminal, kShopTeams, "C121/86");
    Settle(visit, terminal, "C121/86", "team-list");
    TouchOnce(terminal, kNextPage);
    Settle(visit, terminal, "C121/86", "team-list-2");
    TouchOnce(terminal, kNextPage);
    Settle(visit, terminal, "C121/86", "team-list-last");
    TouchOnce(terminal, kPrevPage);
    Settle(visit, terminal, "C121/86", "team-list-back");
    TouchOnce(terminal, kPrevPage);
    WaitSettled(visit, terminal, "C121/86");
    Tap(visit, terminal, kFirstTeam, "C121/88");
    Settle(visit, terminal, "C121/88", "join");
    Tap(visit, terminal, kMembers, "C121/87");
    Settle(visit, terminal, "C121/87", "members", kPictureFrames);
    TouchOnce(terminal, kNextMembers);
    Settle(visit, terminal, "C121/87", "members-2");
    Tap(visit, terminal, kBackButton, "C121/88");
    Tap(visit, terminal, kApply, "C121/89");
    Settle(visit, terminal, "C121/89", "applied");
    Tap(visit, terminal, kNoticeButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(World::ReadApplication(database, applicant.accessCode) == ours,
                  "the server holds the application to the team looked at");

    // The leader's next login is told of the applicant by the team notices before the top menu.
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(leader);
    visit.WaitForScreen(terminal, "C122/115");
    terminal.Hardware().Reader()->Withdraw();
    Settle(visit, terminal, "C122/115", "leader-told-of-applicant");
    FinishVisit(visit, terminal);

    // A name that no team has: nothing to join.
    ToTeam(visit, terminal, searcher, "C121/68");
    Tap(visit, terminal, kGuideOk, "C121/69");
    Tap(visit, terminal, kJoinTeam, "C121/80");
    Tap(visit, terminal, kGuideOk, "C121/81");
    Tap(visit, terminal, kByName, "C121/74");
    TypeName(visit, terminal, "NOBODY");
    Settle(visit, terminal, "C121/84", "no-such-team");
    TouchOnce(terminal, kSearchApply);
    WaitSettled(visit, terminal, "C121/84");
    Visit::Expect(terminal.CurrentScreen() == "C121/84", "the join of no team does nothing");
    FinishVisit(visit, terminal);

    // A team that fills up, and one that is dissolved, while the player looks at them.
    const auto joinWhile = [&](int row, const std::function<void()>& meanwhile, const std::string& notice,
                               const std::string& title) {
        ToTeam(visit, terminal, searcher, "C121/68");
        Tap(visit, terminal, kGuideOk, "C121/69");
        Tap(visit, terminal, kJoinTeam, "C121/80");
        Tap(visit, terminal, kGuideOk, "C121/81");
        Tap(visit, terminal, kShopTeams, "C121/86");
        WaitSettled(visit, terminal, "C121/86");
        Tap(visit, terminal, {kFirstTeam.x, kFirstTeam.y + row * 50}, "C121/88");
        WaitSettled(visit, terminal, "C121/88");
        meanwhile();
        Tap(visit, terminal, kApply, notice);
        Settle(visit, terminal, notice, title);
        Tap(visit, terminal, kNoticeButton, "C021/8");
        WaitForAttractAgain(visit, terminal);
    };
    joinWhile(
        1, [&] { World::PutInTeam(database, latecomer.accessCode, almost, false); }, "C121/109", "team-full");
    joinWhile(
        2, [&] { World::DissolveTeam(database, going); }, "C121/110", "team-gone");
    Visit::Expect(!World::ReadApplication(database, searcher.accessCode).has_value(),
                  "no application to a locked or dissolved team");
    visit.CheckPhotographs();
}

void PlayTerminalTeamStickers(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const std::filesystem::path database = shop.ServerDatabase();
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    const IcCard leader = MakeIcCard(71);
    shop.GiveCars(leader, OneCar("CAPTAIN"));
    const std::uint32_t team = World::FoundTeam(
        database, {.name = FullWidth("NIGHT"), .home = ShopPlace(), .createdAt = now - 40 * 86400, .members = 6});
    World::PutInTeam(database, leader.accessCode, team, true);
    // 198 entries collected before: a hundred became a medal, 98 stand on the plates.
    std::vector<pb::TeamSticker> collected(198);
    for (std::size_t entry = 0; entry < collected.size(); ++entry) {
        collected[entry].set_team_id(5000 + entry);
        collected[entry].set_team_name("TEAM " + std::to_string(entry + 1));
        collected[entry].set_count(1 + entry % 3);
    }
    World::AddTeamStickerEntries(database, team, collected, now - 2 * 86400);
    // Three stickers of other teams won since: the second hundred is full, and one entry begins the third.
    for (const char* name : {"DAWN", "DUSK", "NOON"}) {
        const std::uint32_t other =
            World::FoundTeam(database, {.name = FullWidth(name), .home = ShopPlace(), .createdAt = now - 5 * 86400});
        World::EarnTeamSticker(database, leader.accessCode, other);
    }
    shop.SwitchOn(terminal, Program::Probed);

    ToTeam(visit, terminal, leader, "C121/71");
    Tap(visit, terminal, kStickers, "C121/95");
    Settle(visit, terminal, "C121/95", "sticker-prize");
    TouchOnce(terminal, kNoticeButton);
    Settle(visit, terminal, "C121/95", "stickers-earned");
    TouchOnce(terminal, kEarnedOk);
    Settle(visit, terminal, "C121/95", "stickers-medal", kMedalFrames);
    TouchOnce(terminal, kMedalOk);
    Settle(visit, terminal, "C121/95", "sticker-list");
    // On five rows and back, one on, and one back past the top to the last rows.
    for (const auto& [button, title] : {std::pair{kOnFiveRows, "sticker-list-on-five"},
                                        {kBackFiveRows, "sticker-list-back-five"},
                                        {kOnOneRow, "sticker-list-on-one"},
                                        {kBackOneRow, "sticker-list-back-one"},
                                        {kBackOneRow, "sticker-list-wrapped"}}) {
        TouchOnce(terminal, button);
        Settle(visit, terminal, "C121/95", title);
    }
    Tap(visit, terminal, kBackButton, "C121/71");
    FinishVisit(visit, terminal);
    Visit::Expect(World::ReadTeamStickerTotal(database, team) == 201, "the team's collection holds 201 entries");
    visit.CheckPhotographs();
}

void PlayTerminalTeamLeader(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const std::filesystem::path database = shop.ServerDatabase();
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    const IcCard leader = MakeIcCard(81);
    const IcCard member = MakeIcCard(82);
    const IcCard busyLeader = MakeIcCard(83);
    const std::vector<std::uint32_t> leaderCars = shop.GiveCars(leader, TwoCars("CAPTAIN", "RESERVE"));
    shop.GiveCars(member, OneCar("WINGMAN"));
    shop.GiveCars(busyLeader, OneCar("CHIEF"));
    const std::uint32_t team = World::FoundTeam(
        database, {.name = FullWidth("NIGHT"), .home = ShopPlace(), .createdAt = now - 40 * kDayU, .members = 1});
    World::PutInTeam(database, leader.accessCode, team, true);
    World::PutInTeam(database, member.accessCode, team, false);
    const std::vector<std::uint32_t> applicants = World::AddTeamApplicants(database, team, 7, now - kDayU);
    const std::uint32_t busy = World::FoundTeam(
        database, {.name = FullWidth("CROWD"), .home = ShopPlace(), .createdAt = now - 40 * kDayU, .members = 2});
    World::PutInTeam(database, busyLeader.accessCode, busy, true);
    World::AddTeamApplicants(database, busy, 60, now - kDayU);
    shop.SwitchOn(terminal, Program::Probed);

    // Seven applicants on three pages: the first approved and the third rejected, the fifth approved, the rest held.
    ToNotices(visit, terminal, leader, "C122/115");
    Tap(visit, terminal, kAnswerNow, "C122/92");
    Settle(visit, terminal, "C122/92", "applicants");
    TouchOnce(terminal, ApproveOn(0));
    WaitSettled(visit, terminal, "C122/92", kRetouchFrames);
    TouchOnce(terminal, RejectOn(2));
    Settle(visit, terminal, "C122/92", "applicants-answered");
    TouchOnce(terminal, kApplicantsNext);
    Settle(visit, terminal, "C122/92", "applicants-2", kScrollFrames);
    TouchOnce(terminal, ApproveOn(1));
    WaitSettled(visit, terminal, "C122/92", kRetouchFrames);
    TouchOnce(terminal, kApplicantsNext);
    Settle(visit, terminal, "C122/92", "applicants-3", kScrollFrames);
    // No keeps every answer; yes sends them.
    Tap(visit, terminal, kApplicantsOk, "C122/93");
    Settle(visit, terminal, "C122/93", "send-answers");
    Tap(visit, terminal, kWindowNo, "C122/92");
    Settle(visit, terminal, "C122/92", "applicants-kept");
    Tap(visit, terminal, kApplicantsOk, "C122/93");
    Tap(visit, terminal, kWindowYes, "C122/94");
    Settle(visit, terminal, "C122/94", "answers-saved");
    const SavedTeam answered = World::ReadTeamState(database, team);
    Visit::Expect(std::ranges::count(answered.members, applicants[0]) == 1 &&
                      std::ranges::count(answered.members, applicants[4]) == 1 && answered.members.size() == 5,
                  "the two approved applicants are members");
    Visit::Expect(
        answered.applicants == std::vector<std::uint32_t>{applicants[1], applicants[3], applicants[5], applicants[6]},
        "the four held applicants still wait, the rejected one no more");

    // The sticker's fourth font, and no more applicants.
    Tap(visit, terminal, kAnswersSavedOk, "C051/19");
    WaitSettled(visit, terminal, "C051/19");
    Tap(visit, terminal, kTeamDoor, "C121/71");
    Tap(visit, terminal, kTopSettings, "C121/90");
    Settle(visit, terminal, "C121/90", "settings");
    TouchOnce(terminal, FontButton(3));
    WaitSettled(visit, terminal, "C121/90", kRetouchFrames);
    TouchOnce(terminal, kRecruitingClosed);
    Settle(visit, terminal, "C121/90", "settings-changed");
    Tap(visit, terminal, kSettingsSave, "C121/91");
    Settle(visit, terminal, "C121/91", "settings-saved");
    const SavedTeam set = World::ReadTeamState(database, team);
    Visit::Expect(set.stickerFont == 3 && set.closed, "the server holds the font and the closed recruiting");
    Tap(visit, terminal, kNoticeButton, "C021/8");
    WaitForAttractAgain(visit, terminal);

    // A new team car, which the members' list shows and the visit's result carries.
    ToTopMenu(visit, terminal, leader);
    Tap(visit, terminal, kTeamDoor, "C121/71");
    Tap(visit, terminal, kTopMembers, "C121/87");
    WaitSettled(visit, terminal, "C121/87");
    Tap(visit, terminal, kOwnMemberRow, "C121/106");
    Settle(visit, terminal, "C121/106", "team-cars", kPictureFrames);
    Tap(visit, terminal, CarSlot(1), "C121/107");
    Settle(visit, terminal, "C121/107", "team-car-detail");
    Tap(visit, terminal, kMakeTeamCar, "C121/108");
    Settle(visit, terminal, "C121/108", "team-car-changed");
    Tap(visit, terminal, kNoticeButton, "C121/87");
    Settle(visit, terminal, "C121/87", "members-new-team-car", kPictureFrames);
    FinishVisit(visit, terminal);
    const std::optional<SavedTerminalResult> saved = World::ReadTerminalResult(database, leader.accessCode);
    Visit::Expect(saved.has_value() && saved->teamCarId == leaderCars[1],
                  "the visit's result carries the new team car");

    // A member's status page shows the new settings at his next login.
    ToTopMenu(visit, terminal, member);
    Tap(visit, terminal, kTeamDoor, "C121/72");
    Tap(visit, terminal, kTopSecond, "C121/98");
    Settle(visit, terminal, "C121/98", "member-sees-settings");
    FinishVisit(visit, terminal);

    // Sixty applicants, loaded anew from the leader's menu: the first fifty are listed, and leaving touches none.
    ToTopMenu(visit, terminal, busyLeader);
    Tap(visit, terminal, kTeamDoor, "C121/71");
    Tap(visit, terminal, kTopSecond, "C121/92");
    Settle(visit, terminal, "C121/92", "sixty-applicants");
    FinishVisit(visit, terminal);
    const SavedTeam crowd = World::ReadTeamState(database, busy);
    Visit::Expect(crowd.applicants.size() == 60 && crowd.members.size() == 3, "the sixty applicants still wait");
    visit.CheckPhotographs();
}

void PlayTerminalTeamLeave(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const std::filesystem::path database = shop.ServerDatabase();
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));

    // A leader of a team founded that many days ago: its own time and his founding.
    const auto leadTeam = [&](int number, int daysAgo) {
        const IcCard card = MakeIcCard(number);
        shop.GiveCars(card, OneCar("LEAD" + std::to_string(number)));
        const std::uint32_t founded = now - static_cast<std::uint32_t>(daysAgo) * kDayU;
        const std::uint32_t team = World::FoundTeam(database, {.name = FullWidth("TEAM") + std::to_string(number),
                                                               .home = ShopPlace(),
                                                               .createdAt = founded,
                                                               .members = 2});
        World::PutInTeam(database, card.accessCode, team, true);
        World::SetLastFounding(database, card.accessCode, founded);
        return std::pair{card, team};
    };
    const auto [today, todayTeam] = leadTeam(91, 0);
    const auto [young, youngTeam] = leadTeam(92, 29);
    const auto [old, oldTeam] = leadTeam(93, 30);
    const IcCard leaving = MakeIcCard(94);
    shop.GiveCars(leaving, OneCar("GOER"));
    World::PutInTeam(database, leaving.accessCode, oldTeam, false);
    shop.SwitchOn(terminal, Program::Probed);

    const auto dissolve = [&](const IcCard& card, const std::string& title) {
        ToTeam(visit, terminal, card, "C121/71");
        Tap(visit, terminal, kTopDissolve, "C121/99");
        Settle(visit, terminal, "C121/99", title + "-question");
        TouchOnce(terminal, kQuestionYes);
    };
    // The founding day: the warning's yes dissolves at once.
    dissolve(today, "founding-day");
    Settle(visit, terminal, "C121/100", "founding-day-warning");
    Tap(visit, terminal, kYoungTeamYes, "C121/102");
    Settle(visit, terminal, "C121/102", "founding-day-dissolved");
    Tap(visit, terminal, kEndResultOk, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(World::ReadTeamState(database, todayTeam).dissolved, "the team of today is dissolved");

    // 29 days: the warning with one day, then the last confirmation.
    dissolve(young, "young");
    Settle(visit, terminal, "C121/100", "young-warning");
    Tap(visit, terminal, kYoungTeamYes, "C121/101");
    Settle(visit, terminal, "C121/101", "young-last-confirmation");
    Tap(visit, terminal, kLastConfirmationYes, "C121/102");
    Tap(visit, terminal, kEndResultOk, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(World::ReadTeamState(database, youngTeam).dissolved, "the team of 29 days is dissolved");

    // A member leaves the old team, and his next login finds him in no team.
    ToTeam(visit, terminal, leaving, "C121/72");
    Tap(visit, terminal, kTopSettings, "C121/103");
    Settle(visit, terminal, "C121/103", "leave-question");
    Tap(visit, terminal, kQuestionYes, "C121/104");
    Settle(visit, terminal, "C121/104", "leave-confirmation");
    Tap(visit, terminal, kLastConfirmationYes, "C121/105");
    Settle(visit, terminal, "C121/105", "left");
    Tap(visit, terminal, kEndResultOk, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(!World::ReadTeam(database, leaving.accessCode).has_value(), "the member is in no team");
    ToTeam(visit, terminal, leaving, "C121/68");
    Settle(visit, terminal, "C121/68", "left-no-team");
    FinishVisit(visit, terminal);

    // 30 days: the last confirmation at once.
    dissolve(old, "old");
    Settle(visit, terminal, "C121/101", "old-last-confirmation");
    Tap(visit, terminal, kLastConfirmationYes, "C121/102");
    Tap(visit, terminal, kEndResultOk, "C021/8");
    WaitForAttractAgain(visit, terminal);
    Visit::Expect(World::ReadTeamState(database, oldTeam).dissolved, "the team of 30 days is dissolved");
    visit.CheckPhotographs();
}

}  // namespace rig
