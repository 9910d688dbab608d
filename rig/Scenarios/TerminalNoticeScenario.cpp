// The team notices after the login, while the end of the team functions is announced: a member accepted into a team
// that has a new leader and two applicants, players whose team was dissolved by force or by its leader, an applicant
// with a stale notice of being accepted, and a player whose team won a prize.
#include <google/protobuf/text_format.h>

#include <ctime>

#include "APP/System/Protobuf/service.pb.h"
#include "rig/Hardware/Units/IcReader.h"
#include "rig/Scenarios/TerminalSteps.h"
#include "rig/Server/GameServer.h"
#include "rig/Server/World/World.h"

namespace rig {
namespace {

namespace pb = k529::protobuf;

constexpr std::uint32_t kDay = 86400;
constexpr int kStickerFrames = 150;  ///< The sticker window's animation, until its OK is offered.
constexpr int kPictureFrames = 240;  ///< The applicants' cars are rendered one after another.

// The notice windows' OK, the applicants' notice's first choice, a member's first row's "make member", the list's
// OK, the window's yes, the close-day notice's OK and the prize's sticker and guide.
constexpr Point kWindowOk = {680, 586};
constexpr Point kAnswerNow = {680, 265};
constexpr Point kMakeFirstMember = {940, 308};
constexpr Point kListOk = {1110, 628};
constexpr Point kYes = {555, 550};
constexpr Point kCloseDayOk = {680, 514};
constexpr Point kStickerOk = {680, 586};
constexpr Point kGuideOk = {680, 556};

void Notify(const Shop& shop, const IcCard& card, pb::TeamNoticeEntry kind, const std::string& team) {
    pb::LoadTeamInformationResponse::NoticeEntry notice;
    notice.set_notice_type(kind);
    notice.set_field_1(team);
    notice.set_field_2(static_cast<std::uint32_t>(std::time(nullptr)));
    notice.set_field_3(0);
    World::AddTeamNotice(shop.ServerDatabase(), card.accessCode, notice);
}

/// From the attract to the first page after the card's login.
void LogIn(Visit& visit, Cabinet& terminal, const IcCard& card, const std::string& first) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    WaitSettled(visit, terminal, "C051/11", kFadeFrames);
    terminal.Hardware().Reader()->Present(card);
    WaitUntilShowing(visit, terminal, first);
    terminal.Hardware().Reader()->Withdraw();
}

/// The notice of the day that teams close, then the top menu, whose finish ends the visit.
void CloseDayToMenu(Visit& visit, Cabinet& terminal, const std::string& title) {
    WaitUntilShowing(visit, terminal, "C122/32");
    if (!title.empty()) {
        PhotographSettled(visit, terminal, "C122/32", title);
    }
    WaitSettled(visit, terminal, "C122/32");
    TapAway(visit, terminal, kCloseDayOk, "C122/32");
    WaitUntilShowing(visit, terminal, "C051/19");
    WaitSettled(visit, terminal, "C051/19");
    Tap(visit, terminal, kFinishButton, "C021/8");
    WaitForAttractAgain(visit, terminal);
}

}  // namespace

void PlayTerminalTeamNotices(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    const std::filesystem::path database = shop.ServerDatabase();
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    pb::RegisterSystemInfoResponse calendar;
    calendar.set_error(pb::ERR_SUCCESS);
    calendar.set_team_suspension_announcement_start_at(now - kDay);
    calendar.set_team_suspension_start_at(now + 30 * kDay);
    World::Announce(database, calendar);

    // A member newly accepted into NIGHT, whose leader has changed since, and two players who apply to it.
    const IcCard member = MakeIcCard(81);
    const IcCard first = MakeIcCard(82);
    const IcCard second = MakeIcCard(83);
    shop.GiveCars(member, OneCar("NEWBIE"));
    shop.GiveCars(first, OneCar("HOPEFUL"));
    shop.GiveCars(second, OneCar("PATIENT"));
    const std::uint32_t night = World::FoundTeam(
        database, {.name = "NIGHT", .home = ShopPlace(), .createdAt = now - 20 * kDay, .members = 4, .stickerFont = 1});
    World::PutInTeam(database, member.accessCode, night, false);
    Notify(shop, member, pb::NOTICE_JOINED, "NIGHT");
    World::ChangeLeader(database, "TEAM" + std::to_string(night) + "-1");
    World::Apply(database, first.accessCode, night);
    World::Apply(database, second.accessCode, night);

    // A player whose team was dissolved by force, one whose leader dissolved his, one whose team won a prize, which
    // shows alone, and one who has applied to a team with an old notice of being accepted, which shows none.
    const IcCard dissolved = MakeIcCard(84);
    const IcCard winner = MakeIcCard(85);
    const IcCard abandoned = MakeIcCard(86);
    const IcCard applying = MakeIcCard(87);
    shop.GiveCars(dissolved, OneCar("LEFTOVER"));
    shop.GiveCars(winner, OneCar("WINNER"));
    shop.GiveCars(abandoned, OneCar("ALONE"));
    shop.GiveCars(applying, OneCar("EAGER"));
    Notify(shop, abandoned, pb::NOTICE_DISSOLVED, "EVENING");
    const std::uint32_t noon = World::FoundTeam(database, {.name = "NOON", .home = ShopPlace(), .createdAt = now});
    World::Apply(database, applying.accessCode, noon);
    Notify(shop, applying, pb::NOTICE_JOINED, "NOON");
    const std::uint32_t gone = World::FoundTeam(database, {.name = "DUSK", .home = ShopPlace(), .createdAt = now});
    World::PutInTeam(database, dissolved.accessCode, gone, false);
    World::DissolveTeam(database, gone);
    const std::uint32_t dawn = World::FoundTeam(database, {.name = "DAWN", .home = ShopPlace(), .createdAt = now});
    World::PutInTeam(database, winner.accessCode, dawn, false);
    Notify(shop, winner, pb::NOTICE_TEAM_PRIZE, "DAWN");
    Notify(shop, winner, pb::NOTICE_JOINED, "DAWN");
    shop.SwitchOn(terminal, Program::Probed);

    // The member: accepted, a new leader, the applicants, one of whom he makes a member.
    LogIn(visit, terminal, member, "C122/111");
    PhotographSettled(visit, terminal, "C122/111", "joined", kStickerFrames);
    Tap(visit, terminal, kWindowOk, "C122/114");
    PhotographSettled(visit, terminal, "C122/114", "new-leader");
    Tap(visit, terminal, kWindowOk, "C122/116");
    PhotographSettled(visit, terminal, "C122/116", "applicants-waiting");
    Tap(visit, terminal, kAnswerNow, "C122/117");
    PhotographSettled(visit, terminal, "C122/117", "applicants", kPictureFrames);
    TouchOnce(terminal, kMakeFirstMember);
    PhotographSettled(visit, terminal, "C122/117", "one-made-member");
    Tap(visit, terminal, kListOk, "C122/118");
    PhotographSettled(visit, terminal, "C122/118", "send-new-members");
    Tap(visit, terminal, kYes, "C122/119");
    PhotographSettled(visit, terminal, "C122/119", "new-members-in");
    Tap(visit, terminal, kWindowOk, "C122/32");
    CloseDayToMenu(visit, terminal, "close-day");
    Visit::Expect(World::ReadTeam(database, first.accessCode) == night, "the applicant made a member is in the team");
    Visit::Expect(World::ReadApplication(database, second.accessCode) == night,
                  "the applicant left to the leader still waits: the server received approvals only");
    const std::optional<SavedTerminalResult> saved = World::ReadTerminalResult(database, member.accessCode);
    Visit::Expect(saved.has_value() && saved->noticesConfirmed, "the visit's result says the notices were confirmed");

    // Meanwhile the second applicant joins another team: the member's next login shows no notice.
    World::PutInTeam(database, second.accessCode, dawn, false);
    LogIn(visit, terminal, member, "C122/32");
    Visit::Expect(terminal.CurrentScreen() == "C122/32", "no notice came back");
    CloseDayToMenu(visit, terminal, "");

    // The team dissolved by force: its name and day.
    LogIn(visit, terminal, dissolved, "C122/123");
    PhotographSettled(visit, terminal, "C122/123", "dissolved-by-force");
    Tap(visit, terminal, kWindowOk, "C122/32");
    CloseDayToMenu(visit, terminal, "");

    // The team that its leader dissolved: the sticker is crossed out before OK is offered.
    LogIn(visit, terminal, abandoned, "C122/112");
    PhotographSettled(visit, terminal, "C122/112", "dissolved", kStickerFrames);
    Tap(visit, terminal, kWindowOk, "C122/32");
    CloseDayToMenu(visit, terminal, "");

    // An application with a notice of being accepted but no team: the notices close at once.
    LogIn(visit, terminal, applying, "C122/32");
    CloseDayToMenu(visit, terminal, "");
    const std::optional<SavedTerminalResult> closed = World::ReadTerminalResult(database, applying.accessCode);
    Visit::Expect(closed.has_value() && closed->noticesConfirmed, "the applicant's notices count as confirmed");

    // The prize, alone, then the sticker and the guide.
    LogIn(visit, terminal, winner, "C122/122");
    PhotographSettled(visit, terminal, "C122/122", "prize");
    Tap(visit, terminal, kWindowOk, "C122/79");
    PhotographSettled(visit, terminal, "C122/79", "prize-sticker", kStickerFrames);
    Tap(visit, terminal, kStickerOk, "C122/68");
    PhotographSettled(visit, terminal, "C122/68", "prize-guide");
    Tap(visit, terminal, kGuideOk, "C122/32");
    CloseDayToMenu(visit, terminal, "");
    visit.CheckPhotographs();
}

}  // namespace rig
