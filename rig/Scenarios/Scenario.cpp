/*
 * Holds the table of scenarios that the rig can play and the methods of Visit that they share. A
 * scenario waits for screens, asks for photographs and states what it expects; the waits run
 * through the shop, and a broken expectation leaves as a runtime_error. Photographs get their file
 * from ShotPath, and CheckPhotographs later waits for those still owed and judges the figures of
 * each, for which m_whiteShots remembers the pictures meant to be white. The numbered photographs
 * of a cabinet share one count in m_shotsInTurn.
 */
#include "rig/Scenarios/Scenario.h"

#include "APP/System/Version/VersionInfo.h"
#include "rig/Scenarios/SettledShot.h"

namespace rig {
namespace {

using namespace std::chrono_literals;

// The fields are filled by position, so an entry that needs a late one must also fill those before
// it, as "terminal-cuts" does with std::nullopt and false ahead of its parts; an entry that stops
// early takes the defaults of the rest. Where the text on the short form says how many times as
// fast the frames run, the number after the edition says the same, 3 for most, 4 for "outage" and
// 6 for "soak": change both together. The order here is the order in which GetScenarios gives
// them.
constexpr Scenario kScenarios[] = {
    {"boot", "both cabinets pass every start-up check and are online", PlayBoot, 1, nullptr, 30s},
    {"boot-plain", "the game without the probe boots and registers, and again with its saves", PlayPlainBoot, 1,
     nullptr, 33s},
    {"maker-unreachable",
     "the maker's service does not answer a drive's board: the drive says so and records E0532, starts online "
     "without the update check, and is accepted when it asks again a minute later",
     PlayMakerUnreachable, 1, nullptr, 75s},
    {"coin-jam",
     "a jammed coin stops the start-up with E0101; the test switch leads to the test mode, which shows it, and "
     "its error log, until the reset clears it",
     PlayCoinJam, 1, nullptr, 17s},
    {"test-mode",
     "a drive with coins in: the test switch brings the main menu, every screen is opened and left, the game volume "
     "is set to 7, the error log and the reset are opened; releasing it starts the drive again with its credits and "
     "coins cleared, and the volume stays",
     PlayTestMode, 1, nullptr, 113s},
    {"test-mode-terminal",
     "every row of the terminal's test mode and every device test: a card of the previous title and one taken over, "
     "the card read and write passed and failed with E0604, a failed print with E0613, an eject from an empty "
     "stacker, a touch calibration",
     PlayTestModeTerminal, 1, nullptr, 92s},
    {"operator-day",
     "a card sold at the terminal shows on its test mode's main menu and in its bookkeeping; the bookkeeping cleared "
     "reads 0, and after the reset of the terminal's settings the main menu counts nothing either; the resets and the "
     "drive's test menu are photographed",
     PlayOperatorDay, 1, nullptr, 58s},
    {"test-mode-drive",
     "a drive's device tests: the calibration of the controls and its motor, the switches, the lamps, the camera test "
     "shown by the site's presses, the dispenser's carry, read and eject, and the network checks",
     PlayTestModeDrive, 1, nullptr, 62s},
    {"batch-setting",
     "the terminal's change of the game cost brings both drives, one holding credits, into their batch setting; they "
     "take it when the terminal's test mode ends; with a drive in a race the terminal refuses; the terminal's error "
     "log, "
     "reset and clock",
     PlayBatchSetting, 2, nullptr, 126s},
    {"offline-switch",
     "the site's sequence on the game settings screen reboots the drive 600 frames later; started again, it is "
     "offline",
     PlayOfflineSwitch, 1, nullptr, 86s},
    {"late-terminal", "a drive alone says after a minute what it waits for, and then goes on", PlayLateTerminal, 1,
     nullptr, 72s},
    {"hostile-lan",
     "a host on the shop's network that is no cabinet: its results with no certificate, a self-signed one, one of "
     "another authority and the relay's server certificate are refused at the TLS handshake and rank nothing; from a "
     "hundred addresses it holds two hundred connections that say nothing, trickle their heads, handshakes or bodies "
     "or stop half-way, opening each again that the relay closes, another host leaves connections half-open, and "
     "the stranger forges and repeats the terminal's link frames, "
     "while a player plays at the drive, whose every request is served within 1 s and whose settings stay; then three "
     "hundred connections hold the strangers' places with whole requests in the clear that ask for TLS and never "
     "begin it, with requests whose answers they do not take, or with handshakes that stall, a hundred connections "
     "under the drive's stolen certificate, each turned to TLS from the clear, keep no more than one certificate may "
     "have, and a flood of "
     "handshakes begun and dropped, from its hundred addresses and then from every address of the shop's that no "
     "machine has, while a cabinet's every request on a new connection is served within 1 s; a "
     "cabinet "
     "that claims another's serial is refused; each malformed request gets its 4xx over a cabinet's TLS and in the "
     "clear; then a result of the drive's that the server refuses leaves the shop's ranking as it was",
     PlayHostileLan, 1,
     "with a play from the coin to the mode select, at least 20 s of attack and 8 s of each of the others, where the "
     "long form plays a time-attack race to the game over, attacks for at least a minute and 30 s with each of the "
     "others",
     135s, 570s},
    {"damaged-records",
     "both copies of a drive's error list are damaged: its start-up screen says that saved records are damaged, its "
     "log names the file, and its error log starts afresh with E2406",
     PlayDamagedRecords, 1, nullptr, 9s},
    {"race", "a time-attack race, driven at the wheel from its loading to its result, with sound and force", PlayRace,
     1, "with its frames run three times as fast", 87s, 252s, std::nullopt, 3},
    {"terminal-login",
     "a touch on the terminal's attract and a card that another cabinet plays: the notice gives its minutes, and once "
     "free the card's data and team load; the magnetic card left in the printer comes out before the visit's result "
     "is saved with the card's tutorials and car order; the next visitor's phone is not served, his card's save "
     "names him, and one whose card is stopped and then not read leaves without a card and saves nothing; started "
     "with the game server away, the terminal cannot be used and its notice ends the UI",
     PlayTerminalLogin, 1, nullptr, 194s},
    {"terminal-cars",
     "a player with 30 cars pages to the second page, opens a car's detail, brings it to the front, loads it and sees "
     "it turn in the car menu; the card sales, the dress-up, the player data, the running ghost competition, the new "
     "car and the team open and lead back, the visit ends, the saved car order starts with that car and the next visit "
     "lists it first",
     PlayTerminalCars, 1, nullptr, 129s},
    {"terminal-card-sale",
     "coins at the terminal buy an IC card: one card comes out and the price leaves the credits; a purchase opened "
     "with no credits asks for coins and buys by itself once they cover the price; an empty stacker refuses the "
     "sale and takes nothing; in free play the card costs nothing; the terminal counts every card sold",
     PlayTerminalCardSale, 1, nullptr, 102s},
    {"terminal-player-data",
     "a player's car with records of every kind shows them in the eight tabs of its data; the server answers the "
     "history late, and both history tabs fill when it comes; the transmission, meter and music volume changed are "
     "saved with one UpdateCar on the way back, a change changed back saves nothing, and finish after a change saves "
     "it and ends the visit; the visit's countdown run out after a change saves it too, and the next drive play with "
     "the card races with the manual transmission and meter 1, its music at the level chosen",
     PlayTerminalPlayerData, 1, "the countdown run out, and the drive play", 79s, 340s},
    {"car-campaign",
     "a player takes part in the car campaign and scratches lotteries, over as many visits as they take, until he "
     "holds the fifteen pieces, chooses the third colour and names the car; the server holds it in that colour under "
     "that name and his next visit lists it; a player who registers his card in the same visit takes part, wins his "
     "first piece and, given the pieces up to the last by the rig, makes his car under his own user",
     PlayCarCampaign, 1, "with its frames run three times as fast", 130s, 375s, std::nullopt, 3},
    {"terminal-dressup",
     "a car with earned parts and a ghost battle cleared opens its dress-up with the tabs that they give; an aero kit, "
     "a wheel and its colour are put on the turning car and OK saves them with one UpdateCar; in the next visits a "
     "change taken back, and OK at once, send nothing; the card's next race at the drive has them on the car",
     PlayTerminalDressUp, 1, "with its frames run three times as fast", 82s, 173s, std::nullopt, 3},
    {"terminal-succession",
     "an old magnetic card with car 20 is read and accepted; a word of the dictionary is refused as the car's name and "
     "an empty name becomes the default; the server prepares and completes the take-over, the card comes back marked "
     "and printed, and the same card again cannot be used, three tries and the last notice; car 3 shows its preview "
     "and quitting gives the card back, and taken over it comes without its card's dress-up; the card's next play at "
     "the drive lists the taken-over cars under their names and races the last",
     PlayTerminalSuccession, 1, "with its frames run three times as fast", 113s, 0s, std::nullopt, 3},
    {"terminal-menu",
     "at a Japanese terminal: a known card sees the ghost competition's notice and the top menu, and its saved result "
     "has seen the notice; a new card registers its player and reaches the menu; a phone whose player is known "
     "without a personal id is asked for its access code and gets the player site's address, then the notice and "
     "the menu; the terminal's log holds no error line but its printed trace and the shop's empty stores",
     PlayTerminalMenu, 1, nullptr, 85s, 0s, Sys::VersionInfo::KIND_JP},
    {"terminal-present",
     "a player whose plays have earned two ready-tuned cars touches a friend's blank card at the terminal: it is "
     "registered, the right passes to it and the visit ends; in his next visit that card holds the car already and his "
     "own card cannot have it, each with its notice; the friend's play at the drive offers the car",
     PlayTerminalPresent, 1, "with its frames run three times as fast", 50s, 149s, std::nullopt, 3},
    {"terminal-team-found",
     "a player in no team founds one: a word of the dictionary is refused, a name that a team has gives its window and "
     "an empty entry, a free name is confirmed and founded; the card shows the shop, today and 0 days, the sticker "
     "goes on the player's car and OK ends the visit; the next visit starts on the leader's top of that team, and the "
     "terminal's log holds no error line but its printed trace and the shop's empty stores",
     PlayTerminalTeamFound, 1, "with its frames run three times as fast", 34s, 94s, std::nullopt, 3},
    {"terminal-team-stickers",
     "a team leader whose team held 198 sticker entries and won three more opens its collection: the prize window for "
     "200, the three stickers won, the plates turning into the second hundred-medal and its window, then two "
     "hundred-medals and one plate; the list scrolls by five rows and back, by one and back, and one more back wraps "
     "to the last rows; back returns to the leader's top, and the server holds 201 entries",
     PlayTerminalTeamStickers, 1, "with its frames run three times as fast", 21s, 0s, std::nullopt, 3},
    {"terminal-team-leader",
     "a team leader answers seven applicants on three pages: two approved, one rejected, the rest held, a no that "
     "keeps them and a yes that sends them, and the server holds exactly that; he closes recruiting under the fourth "
     "font, which a member's status page shows, and makes his second car the team car, which the members' list shows "
     "and the visit's result carries; with sixty applicants, loaded from the leader's menu, the first fifty are listed "
     "and none is touched",
     PlayTerminalTeamLeader, 1, "with its frames run three times as fast", 61s, 0s, std::nullopt, 3},
    {"terminal-team-leave",
     "leaders dissolve their teams on the founding day at once after the warning, 29 days after it through the warning "
     "with one day and the last confirmation, and 30 days after it through the last confirmation alone; a member "
     "leaves his team after two confirmations and his next visit finds him in no team",
     PlayTerminalTeamLeave, 1, "with its frames run three times as fast", 55s, 0s, std::nullopt, 3},
    {"terminal-team-join",
     "with 25 teams in the shop a player pages their list forward and back, opens a team's members four to a page with "
     "their pictures and applies, which the server holds and the leader's next visit shows; a search by a name that "
     "no team has offers no join; a team that fills up and one that is dissolved while looked at each give their "
     "window, whose OK ends the visit",
     PlayTerminalTeamJoin, 1, "with its frames run three times as fast", 70s, 185s, std::nullopt, 3},
    {"terminal-competition",
     "a player follows the ghost competition at the terminal, started anew with each timetable: before the "
     "qualifying, with the information pages; during it the ranking asks for the player's row and the target, whose "
     "car shows in its popup; the car's plate and colour chosen by touch go out in one UpdateCar and end the visit, "
     "and a colour that the plate lacks does nothing; the last day; in the break an empty ranking; in the final 25 "
     "entrants with the player's row, scrolled by rows and pages and round, and the previous competition's tab with "
     "its ranking; that competition's special ghost registered as the car's opponent, the page back on it, and the "
     "car's next drive play shows that ghost and races it in its ghost battle; over; under every timetable the "
     "terminal's log holds no error line but its printed trace and the shop's empty stores",
     PlayTerminalCompetition, 1, "with its frames run three times as fast", 130s, 0s, std::nullopt, 3},
    {"terminal-team-notices",
     "while the end of teams is announced, a member accepted into a team whose leader has changed and which has two "
     "applicants sees the joined, new-leader and applicants notices in turn, makes one applicant a member and ends on "
     "the closing day's notice and the top menu; the server keeps the other application and the confirmation, and "
     "his next login shows no notice; players whose team was dissolved by force or by its leader see its name and "
     "day; an applicant in no team with a notice of being accepted sees none; a prize notice shows alone, then the "
     "sticker and the guide",
     PlayTerminalTeamNotices, 1, "with its frames run three times as fast", 76s, 150s, std::nullopt, 3},
    {"attract", "a drive goes from its warning into the attract loop, and coins lead through the drive menu to a race",
     PlayAttract, 1, "with its frames run three times as fast", 73s, 208s, std::nullopt, 3},
    {"entry",
     "a friend gives a new card a ready-tuned car at the terminal, where the card is registered; with a coin and that "
     "card the player takes the car, buys it on the four purchase screens, and the server registers it with its "
     "twenty tuning steps",
     PlayEntry, 1, "with its frames run three times as fast", 90s, 228s, std::nullopt, 3},
    {"update",
     "the terminal downloads a new version from the maker's service and the drive from the terminal; both mark the "
     "same packages, and a package that fails its check marks nothing",
     PlayUpdate, 1, nullptr, 77s},
    {"time-attack",
     "a whole play from the attract to the game over with a new card, car and race; after a restart of the shop the "
     "card brings back the car and its record",
     PlayTimeAttack, 1,
     "with the new car's name ended at its END key, not left to its minute, and its frames run three times as fast",
     148s, 454s, std::nullopt, 3},
    {"story", "a new card's player wins the story's first episode and tunes the car; the next day the card finds both",
     PlayStory, 1, "with its frames run three times as fast", 149s, 376s, std::nullopt, 3},
    {"ghost-battle",
     "one player's run is recorded and uploaded; a second player at another drive finds it by level, races it, wins "
     "and fits the dress-up part",
     PlayGhostBattle, 2,
     "up to the second player's race, with the first player at an ordinary pace, both new cars' names ended at their "
     "END key, and its frames run three times as fast",
     150s, 890s, std::nullopt, 3},
    {"versus",
     "two drives meet: one, with a new card and car, waits for a challenger, the other challenges it; they agree on "
     "the course, race each other, agree on the winner and see the race's stars",
     PlayVersus, 2,
     "with the new car's name ended at its END key, not left to its minute, and its frames run three times as fast",
     167s, 561s, std::nullopt, 3},
    {"event",
     "the terminal holds an event for two drives: a player with a card starts the event's play at both, the two "
     "enter, wait for each other, race each other once and see the event's game over with their places",
     PlayEvent, 2, "with its frames run three times as fast", 103s, 280s, std::nullopt, 3},
    {"event-cancel",
     "the terminal holds an event for two drives: a player with a card enters at one, nobody answers at the other, "
     "and the event's race is called off with its notice",
     PlayEventCancel, 2, nullptr, 85s},
    {"full-shop",
     "a terminal and four drives: four players meet and race, and one drive's power is cut in the race; the others "
     "leave the broken race without an error, meet again, race to the goal and agree on their places",
     PlayFullShop, 4, "with its frames run three times as fast", 143s, 389s, std::nullopt, 3},
    {"outage",
     "the server, and then the terminal, go away in the middle of a play and come back: the drive plays on, says "
     "what it misses, is online again by itself once the server is back and once started anew after the terminal's "
     "loss, and the result that the relay kept reaches the server once",
     PlayOutage, 1,
     "with the terminal gone between plays, not during a second play's race, the new car's name ended at its END "
     "key, and its frames run four times as fast",
     168s, 899s, std::nullopt, 4},
    {"missing-content",
     "a drive lacks a font and the script of every play: its log names both files, and coins start no play",
     PlayMissingContent, 1, nullptr, 53s},
    {"phone-card",
     "a phone held at the card screen of an edition that takes no phones: the screen says that phones are not "
     "taken here, and the play goes on as a guest's",
     PlayPhoneCard, 1, nullptr, 62s},
    {"card-held-early",
     "coins and a card held at the reader at once, before the card screen has come: the screen reads the card and "
     "the new player goes on to the car purchase",
     PlayCardHeldEarly, 1, nullptr, 38s},
    {"card-offline",
     "a card at a drive whose server has gone: the player is told that the server could not be reached, and plays as "
     "a guest",
     PlayCardOffline, 1, nullptr, 69s},
    {"soak",
     "a drive plays the time attack, the story and the ghost battle in turn, twenty times or CABINET_SOAK_PLAYS, with "
     "random presses of its buttons and lever: no play hangs, no error is logged, and from the third play on its "
     "memory, descriptors and threads stay level, below 1.5 GiB, and neither cabinet's memory grows by more than "
     "16 MiB after the first play",
     PlaySoak, 1,
     "with one play of each mode, unless CABINET_SOAK_PLAYS says otherwise, each with the card and the car that the "
     "first play buys, and its frames run six times as fast: no play may hang or log an error and the drive's peak "
     "stays below 1.5 GiB, but the plays end before its memory, descriptors and threads are held level, and no "
     "cabinet's memory is held to what it held after the first play",
     170s, 0s, std::nullopt, 6},
    {"power-cut",
     "the drive's power goes at a write of its settings, bookkeeping, error log or databases, 200 times or "
     "CABINET_POWER_CUTS; each time the disk holds the old or the new value of each record, and the drive starts "
     "with it",
     PlayPowerCut, 1, "but 5 times, unless CABINET_POWER_CUTS says otherwise", 120s},
    {"terminal-cuts",
     "the terminal's power goes in the middle of a take-over of an old card, of a present, of a card sale, of a car "
     "campaign, of an application to a team and of a team's founding, at the steps that the server's log and the card "
     "units place, and it starts again each time: the card and the server agree, no car is lost or given twice, no "
     "card is spent without its car, the right is the giver's or the friend's, a sale cut off after its purchase "
     "neither gives nor counts a card and one cut once its card has left the stacker gives it and counts it once, a "
     "campaign car that was not made "
     "is made in the next visit, no team is founded twice and no application or member is lost or added twice; "
     "CABINET_TERMINAL_CUTS names the transactions to cut",
     PlayTerminalCuts, 1,
     "with a take-over cut as the server prepares it, with its card written and as the server completes it, a card "
     "sale cut after its purchase, as its card leaves the stacker and with its card out, and an application and a "
     "founding cut as the server applies "
     "them, where the long form cuts the take-over every 100 ms from the prepare on and then once a second through its "
     "results to a second past the old card's return, and the present, the card sale, the campaign's last piece and "
     "car, the application and the founding every 100 ms from their touch on, each to a second past its last step "
     "(the last piece's to a second past the lock that the set complete page takes), and cuts a campaign once with "
     "its car named, its sweeps shared among shops that play side by side; and with its frames run three times as "
     "fast",
     161s, 750s, std::nullopt, 3, false, TerminalCutsParts},
    {"developer-menu",
     "the developer program reaches its menu, which shows each of its pages; every tool of the menu's pages is "
     "entered, photographed as it opens with its name and keys, and left with the exit chord twice, leaving the "
     "textures as the menu had them; entries without a mode are ignored; no picture is of one colour; the quit chord "
     "ends the program with status 0",
     PlayDeveloperMenu, 1, "entering each tool once", 150s, 293s},
    {"developer-races",
     "in the developer program the demo selection starts a course view with four cars and the course selection the "
     "map viewer; the race set-up test refuses to start with every slot empty and starts the course view with the "
     "car, custom colour and aero kit chosen; the layout viewer plays its script of three layers to the end; the "
     "competition pictures' bench shows its values; each tool leaves with the exit chord",
     PlayDeveloperRaces},
    {"developer-set-ups",
     "in the developer program the development race set-up starts a time attack on the course chosen, which a second "
     "visit shows again, and a story race from its episode page; two drives started anew decide the versus kind, the "
     "first waits for the second, and both versus races run",
     PlayDeveloperSetUps, 2},
    {"link-states",
     "two drives in the developer program's linked-play state test: one allows a battle, the other accepts and joins "
     "it, both choose the run area in one match and every countdown to the continue choice runs out on both, which "
     "then enter another battle together; each leaves with the exit chord",
     PlayLinkStates, 2, nullptr, 114s},
    {"relay",
     "a relay serial boots into the relay's own mode: it registers and pings, its first upload slot makes the network "
     "log's table and the next puts the logged requests as gzip over HTTPS; with the server away it goes offline and "
     "comes back; in the developer program with a test card it plays ghost battles against the server again and "
     "again, and a declined request ends a battle as a failure",
     PlayRelay, 1, nullptr, 152s, 0s, std::nullopt, 4, true},
    {"car-colours",
     "in the developer program's car viewer a broken custom colour file outlives the custom page; the first default "
     "colour of the first car, turned red and saved, changes its own block of the file alone; with a broken library "
     "a save of the library writes no custom colour file; a guest's time attack then races the car in red",
     PlayCarColors},
    {"car-data-check",
     "the developer program's car data check steps the first car through its aero kits under every bonnet and ends "
     "by itself; its log in the working directory has a header of 28 fields and lines of 17 with no loop error",
     PlayCarDataCheck},
    {"event-editor",
     "in the developer program the event editor loads a scene of episode 1, records car 0's run and adds a camera "
     "key, saving both into the scene's own files; the exit chord leaves it and it starts again; the car copy tool "
     "is left from its folder list, goes back to the list from a folder without a parameter file and stages a shot; "
     "a story race of episode 1 then opens with the saved key and run",
     PlayEventEditor},
    {"menu-car",
     "the developer program's menu car test shows the car posed by each of its four movies and changes a dress-up "
     "part; with a movie that does not load it still opens, and the exit chord leaves",
     PlayMenuCar},
};

/// A page of text lights about one pixel in a hundred.
/// A picture of one colour edge to edge, whether dark, grey or white, shows nothing: a figure on it is more than this.
constexpr double kLeastDetailShare = 0.002;
// The bound for pictures asked for with PhotographWhite. It is compared with a strict "more than":
// of a million pixels at least 990,001 must be bright, so that a line of text on the white, at
// about one pixel in a hundred, is enough to bring the picture to the bound.
constexpr double kLeastWhiteShare = 0.99;

}  // namespace

// A view of the table itself, not a copy. The table has static storage, so the span and the
// pointers in its entries stay valid for as long as the program runs.
std::span<const Scenario> GetScenarios() {
    return kScenarios;
}

// The text is a clause that follows "expected that", so callers word it as the state that should
// hold, not as the failure: "the drive is online" becomes "expected that the drive is online". It
// is built before the call, whether or not the check holds, so anything read for the text is read
// each time.
void Visit::Expect(bool holds, const std::string& what) {
    if (!holds) {
        throw std::runtime_error("expected that " + what);
    }
}

// Waits until the cabinet has shown the screen, and gives up before the patience runs out when an
// error or the end of the program makes further waiting pointless. It asks whether the screen has
// been shown, not whether it is there now, so a screen that came and went between two polls still
// counts.
void Visit::WaitForScreen(Cabinet& cabinet, const std::string& screen) {
    // Serves both as the name of the wait and as the end of the error text below, so it has to
    // read well after "the wait for".
    const std::string what = "the " + cabinet.Name() + " to show " + screen;
    shop.WaitFor(what, [&] {
        // Asked before Attend, so that "it ended" is said only of a cabinet that was already off
        // before its last Attend. One that goes off between the two lines gets another poll, in
        // which a screen shown just before the end can still be found.
        const bool wasOn = cabinet.IsOn();
        cabinet.Attend();
        // Comes before the look at the error and the end: a screen that has been shown fulfils the
        // wait even if the cabinet has failed or ended since. That also lets a scenario wait for a
        // screen that goes with an error.
        if (cabinet.HasShown(screen)) {
            return true;
        }
        // An error number of 0 means none. Either cause alone is enough: a running cabinet with an
        // error, or one that is off without any.
        if (const int error = cabinet.Report().error; error != 0 || !wasOn) {
            // The end takes precedence in the text. With error 532 on a running cabinet it reads
            // "error 532 came during the wait for ...", but a cabinet that is off gives "it ended
            // during the wait for ..." even if its last report holds an error.
            throw std::runtime_error((wasOn ? "error " + std::to_string(error) + " came" : "it ended") +
                                     " during the wait for " + what);
        }
        return false;
    });
}

// Places the request and does not wait for the picture here; CheckPhotographs waits for what the
// cabinet still owes. A scenario that must not go on before the picture is taken uses
// PhotographSettled.
void Visit::Photograph(Cabinet& cabinet, const std::string& screen, const std::string& title) {
    cabinet.PhotographAt(screen, ShotPath(cabinet, title));
}

// For a screen that is meant to be white from edge to edge, which the usual check would reject as
// blank.
void Visit::PhotographWhite(Cabinet& cabinet, const std::string& screen, const std::string& title) {
    // The path is the key by which CheckPhotographs finds the picture again, so it has to be built
    // from the same cabinet and title as the request in the next line.
    m_whiteShots.insert(ShotPath(cabinet, title));
    Photograph(cabinet, screen, title);
}

// Puts a running number before the title, so that a cabinet's pictures sort in the order in which
// they were asked for. The same title may then be used again without two requests sharing a file.
void Visit::PhotographInTurn(Cabinet& cabinet, const std::string& screen, const std::string& title) {
    // A cabinet's first request makes its entry at 0 and raises it to 1. PhotographSettled raises
    // the same count, so mixing the two kinds leaves no number used twice.
    const int turn = ++m_shotsInTurn[cabinet.Name()];
    // Two digits keep the order by name up to 99: the third picture "menu" of a cabinet named
    // "drive" becomes "drive-03-menu.png", the twelfth "drive-12-menu.png".
    Photograph(cabinet, screen, (turn < 10 ? "0" : "") + std::to_string(turn) + "-" + title);
}

// Unlike the other requests this one returns only when the picture is there. On each poll
// SettledShot is told the current screen, the frame number and whether the state is the one meant,
// and its answer decides whether a request is placed or taken back. The condition `meant` is
// called again on each poll until then, so it should only look and change nothing.
void Visit::PhotographSettled(Cabinet& cabinet, const std::string& title, int frames,
                              const std::function<bool()>& meant) {
    // Counted once, before the wait: requests that are withdrawn and placed again keep their
    // number and leave no gap.
    const int turn = ++m_shotsInTurn[cabinet.Name()];
    // The number makes the name new for this cabinet, so an earlier picture with the same title
    // cannot end the wait at once.
    const std::filesystem::path file = ShotPath(cabinet, (turn < 10 ? "0" : "") + std::to_string(turn) + "-" + title);
    // Lives outside the condition because it has to carry what it saw from one poll to the next;
    // made inside, it would start afresh each time.
    SettledShot shot(frames);
    shop.WaitFor("the picture " + title + " of the " + cabinet.Name(), [&] {
        // Looked at before Observe, so that a picture already taken ends the wait and is neither
        // withdrawn nor asked for again, even if the screen has changed since.
        if (cabinet.Photographs().contains(file)) {
            return true;
        }
        // The frame comes from the cabinet's own report, so settling is measured in frames of the
        // game and not in polls of the rig, which may come faster or slower than the frames.
        const SettledShot::Step step = shot.Observe(cabinet.CurrentScreen(), cabinet.Report().frame, meant());
        // Withdrawing goes before asking. When one step holds both, the old request is gone before
        // the new one is placed for the same file; the other way round, the withdrawal could take
        // the new request with it if both name the same screen.
        if (step.withdraw) {
            cabinet.WithdrawPhotograph(*step.withdraw);
        }
        if (step.ask) {
            // The screen to wait for comes from the step, while the file stays the same for all
            // the requests of this call.
            cabinet.PhotographAt(*step.ask, file);
        }
        // Placing a request never ends the wait; the picture is looked for from the next poll on.
        return false;
    });
}

// For a way out of the program that leads to a mode which it does not have: the program has to end
// by itself, with status 0, and name that mode in its log. A crash, or a good end that names
// another mode, fails.
void Visit::WaitForMissingMode(Cabinet& cabinet, int mode) {
    // The status and the log are looked at only after the end, when the program writes no more to
    // its log.
    shop.WaitFor("the " + cabinet.Name() + " to end", [&] { return !cabinet.IsOn(); });
    // One more Attend after the end, before the status is asked for: the wait above only asks IsOn
    // and may have finished without one.
    cabinet.Attend();
    Expect(cabinet.ExitStatus() == 0, "the " + cabinet.Name() + " shuts down in good order");
    // FindMissingMode gives an empty optional when the log lacks the words. That is unequal to
    // every number, mode 0 included, so a program that ended for another reason fails here too.
    Expect(FindMissingMode(cabinet) == mode, "the " + cabinet.Name() + " leaves for mode " + std::to_string(mode));
}

// Waits for the pictures that are still owed and then judges them all. It belongs after a
// scenario's last request, since a picture asked for later is not judged, and while the cabinets
// can still show the screens that they owe. The cabinets are taken one after the other, and the
// first failure ends the check.
void Visit::CheckPhotographs() {
    for (Cabinet* cabinet : shop.Cabinets()) {
        // Covers the wait alone. The checks further down stand outside, so their errors leave with
        // their own text and without the list of owed pictures.
        try {
            // True at once for a cabinet that was asked for no picture, which then also has
            // nothing to judge below.
            shop.WaitFor("the " + cabinet->Name() + "'s photographs", [&] { return !cabinet->OwesPhotographs(); });
        } catch (const Interrupted&) {
            // Handlers are tried in order. Standing first, this one lets an interruption leave
            // with its own type, even if that is a kind of runtime_error, so that callers can
            // still tell it from a failure.
            throw;
        } catch (const std::runtime_error& error) {
            // The error of the wait says only that the photographs did not come. The list of what
            // is owed names the screens to look for, and it is read now, while the cabinet still
            // has its requests.
            throw std::runtime_error(std::string(error.what()) + ", still owed: " + cabinet->DescribeOwedPhotographs());
        }
        // Holds the pictures that were taken, each under its file with the figures measured from
        // it, so the files need not be opened again.
        for (const auto& [file, figures] : cabinet->Photographs()) {
            // The two checks exclude each other in practice: a picture of one colour has no detail
            // to count, so a white one has to be judged by its brightness alone.
            if (m_whiteShots.contains(file)) {
                // A white picture is held to this stricter rule rather than let through, so a dark
                // or half-drawn screen in its place is still noticed.
                Expect(figures.brightShare > kLeastWhiteShare, file.string() + " is white from edge to edge");
            } else {
                // Says only that something is drawn, not that it is the right thing. Of a million
                // pixels more than 2,000 must count as detail, where a page of text has about
                // 10,000.
                Expect(figures.detailShare > kLeastDetailShare, file.string() + " is not blank");
            }
        }
    }
}

// Takes a last picture of each cabinet that is still on, for someone who looks into a failed
// scenario. It makes no check of its own and a picture that does not come is passed over, so that
// the failure which led here stays the one that is reported.
void Visit::PhotographFailure() {
    // For each cabinet, not for all together: with a terminal and four drives that take no
    // picture, the waits add up to about 25 seconds.
    constexpr std::chrono::seconds kPatience(5);
    for (Cabinet* cabinet : shop.Cabinets()) {
        // A cabinet that is off draws no more frames, and waiting for its picture would only use
        // up the patience.
        if (!cabinet->IsOn()) {
            continue;
        }
        // The title is fixed, so a cabinet has one such picture, and a second call in the same
        // visit names the same file.
        const std::filesystem::path file = ShotPath(*cabinet, "failure");
        // Set before the requests, so the time that they take counts towards the patience. The
        // steady clock does not jump when the host's time is set.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        // Asked for first and whatever the screen is, since a cabinet may have failed before it
        // named any screen.
        cabinet->PhotographNow(file);
        // The request by screen needs a name to wait for. Without one the loop goes on to the next
        // cabinet with only the request above placed, and does not wait for its result.
        if (!cabinet->CurrentScreen().empty()) {
            // Names the same file as the request above, so whichever of the two is fulfilled first
            // ends the wait. The screen is the one showing now, which the cabinet need not leave
            // and enter again through the scenario.
            cabinet->PhotographAt(cabinet->CurrentScreen(), file);
            // The deadline is part of the condition, so running out of time ends the wait like a
            // success. WaitFor would throw instead, and the cabinets after this one would go
            // without a picture.
            shop.RunUntil(
                [&] { return cabinet->Photographs().contains(file) || std::chrono::steady_clock::now() > deadline; });
        }
    }
}

// The one place that forms a picture's name, from the cabinet and the title: PhotographWhite and
// the request that follows it rely on getting the same path for the same two.
std::filesystem::path Visit::ShotPath(const Cabinet& cabinet, const std::string& title) const {
    // The cabinet's name comes first, so one title used at several cabinets gives several files:
    // "failure" at "drive" is "drive-failure.png".
    return m_shots / (cabinet.Name() + "-" + title + ".png");
}

// Occupies the terminal's magnetic card unit until ReleaseTerminal, so the two belong in pairs
// around the part of a scenario that needs it. The terminal must have such a unit, since the
// pointer is used without a test.
void HoldTerminal(Shop& shop) {
    // The empty braces make a card with default values: it matters here that a card is in the
    // unit, not what it holds.
    shop.Terminal().Hardware().Magnetic()->Insert({});
}

// Ends what HoldTerminal began. The card that is taken out is dropped, since it carries nothing
// that a scenario would look at.
void ReleaseTerminal(Shop& shop) {
    shop.Terminal().Hardware().Magnetic()->Take();
}

// Gives the number of the mode that the cabinet's log says is missing, or nothing when the log
// does not say so. The first mention counts, even if more follow.
std::optional<int> FindMissingMode(const Cabinet& cabinet) {
    // Has to match the program's log line word for word, with the space at the end, after which
    // the number begins.
    constexpr std::string_view kWords = "this build has no mode ";
    // Kept in a variable because the number is read in place from its characters below, so the
    // text has to outlive the search.
    const std::string log = cabinet.ReadLog();
    const size_t found = log.find(kWords);
    // The words are 23 characters long, so with a find at 100 the number is read from 123. atoi
    // stops at the first character that is no digit: "mode 37" and a line break give 37. If the
    // log ends right after the words, it meets the closing null character and gives 0.
    return found == std::string::npos ? std::nullopt : std::optional(std::atoi(&log[found + kWords.size()]));
}

}  // namespace rig
