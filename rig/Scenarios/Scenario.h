// Scripted visits to a fresh shop. A scenario acts through the cabinets' hardware, waits only on what it observes, and
// throws when something does not hold.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "rig/Shop/Shop.h"

namespace rig {

/// How much of its play a scenario goes through. A scenario with one form plays it in both.
enum class Form {
    Short,  ///< What the tests run: the checks that matter most, in a few minutes where the play allows it.
    Long,   ///< The whole play, on request.
};

/// What a scenario works with.
class Visit {
public:
    Visit(Shop& shop, std::filesystem::path shots, Form form = Form::Short)
        : shop(shop), m_shots(std::move(shots)), m_form(form) {}

    bool IsLong() const { return m_form == Form::Long; }

    static void Expect(bool holds, const std::string& what);

    /// A probed cabinet. Also throws as soon as it shows an error or ends.
    void WaitForScreen(Cabinet& cabinet, const std::string& screen);

    /// Has the next frame of that screen saved as CABINET-`title`.png.
    void Photograph(Cabinet& cabinet, const std::string& screen, const std::string& title);
    /// The same, titled NN-`title` with NN counting the cabinet's photographs of this kind, so that a listing of the
    /// files follows the play.
    void PhotographInTurn(Cabinet& cabinet, const std::string& screen, const std::string& title);
    /// Titled as PhotographInTurn, of whatever screen the cabinet shows once that has stood for `frames` frames while
    /// `meant` holds of the cabinet's report, and waits until it is taken. A screen that ends by itself, as a tool's
    /// does when it has loaded, can go before the probe has taken its frame: the photograph is then asked again of the
    /// screen that has come, once that has stood. A screen shown while `meant` fails is never taken.
    void PhotographSettled(Cabinet& cabinet, const std::string& title, int frames, const std::function<bool()>& meant);
    /// The same for a screen that shows nothing but white, such as a monitor's test picture: it is checked for being
    /// white from edge to edge rather than for not being blank.
    void PhotographWhite(Cabinet& cabinet, const std::string& screen, const std::string& title);

    /// Waits for the cabinet to end because it has asked for a mode that the game does not have.
    void WaitForMissingMode(Cabinet& cabinet, int mode);

    /// Waits for those that were asked for, and expects that none is blank.
    void CheckPhotographs();

    /// After a failure: photographs whatever each cabinet still shows.
    void PhotographFailure();

    std::filesystem::path ShotPath(const Cabinet& cabinet, const std::string& title) const;

    Shop& shop;

private:
    std::filesystem::path m_shots;
    Form m_form;
    std::map<std::string, int> m_shotsInTurn;  ///< By cabinet.
    std::set<std::filesystem::path> m_whiteShots;
};

/// A part of a long form that is played beside the others, in a process and a fresh shop of its own.
struct ScenarioPart {
    std::string name;                                ///< Of its log and its folder of pictures.
    std::map<std::string, std::string> environment;  ///< That tells its play which part it is.
};

/// Set in the process of each part, to the part's name.
inline constexpr char kScenarioPartVariable[] = "CABINET_SCENARIO_PART";
/// Set in the process of each part, to a folder that all the parts of the run share, empty when the run starts.
inline constexpr char kScenarioSharedFolderVariable[] = "CABINET_SCENARIO_SHARED";

struct Scenario {
    const char* name;
    const char* summary;
    void (*play)(Visit&);
    int drives = 1;  ///< In its shop.
    /// How its short form differs from the whole play, or null for a scenario with one form.
    const char* shortForm = nullptr;
    /// As measured on a shared 15-core machine with other builds running; 0 where it has not been measured.
    std::chrono::seconds shortDuration{0};
    std::chrono::seconds longDuration{0};  ///< For a scenario with two forms.
    /// The edition that its cabinets' disks must be of, a Sys::VersionInfo::LocaleKind, whatever the run asks; none
    /// takes the run's.
    std::optional<int> locale = std::nullopt;
    /// How many times as fast as a display's 60 Hz its cabinets run their frames in the short form (Cabinet::
    /// SetBlankSpeed); the long form keeps the display's own.
    int shortBlankSpeed = 1;
    bool hasRelay = false;  ///< Its shop has a relay cabinet (Shop::Relay).
    /// For a long form played in parts side by side, the parts; null for one that plays in one shop.
    std::vector<ScenarioPart> (*longParts)() = nullptr;
};

std::span<const Scenario> GetScenarios();

/// A cabinet ends when its start-up does, for want of a mode to go on with, and a drive cabinet cannot start without a
/// terminal. A card that is left in the terminal's printer keeps it at its last check until the card is taken.
void HoldTerminal(Shop& shop);
void ReleaseTerminal(Shop& shop);

/// The mode that the cabinet has ended for, if that is why it has.
std::optional<int> FindMissingMode(const Cabinet& cabinet);

// StartUpScenarios.cpp.
void PlayBoot(Visit& visit);
/// The maker's service does not answer a drive's board: the drive says so, starts online, and is accepted later.
void PlayMakerUnreachable(Visit& visit);
void PlayPlainBoot(Visit& visit);
void PlayCoinJam(Visit& visit);
void PlayLateTerminal(Visit& visit);
void PlayDamagedRecords(Visit& visit);

// HostileLanScenario.cpp.
void PlayHostileLan(Visit& visit);

// RaceScenarios.cpp.
void PlayRace(Visit& visit);

// AttractScenarios.cpp.
void PlayAttract(Visit& visit);

// TerminalScenarios.cpp.
void PlayTerminalLogin(Visit& visit);
void PlayTerminalCars(Visit& visit);
void PlayTerminalPlayerData(Visit& visit);

// TerminalServiceScenarios.cpp.
void PlayTerminalCardSale(Visit& visit);
void PlayOperatorDay(Visit& visit);
void PlayTerminalDressUp(Visit& visit);
void PlayTerminalSuccession(Visit& visit);
// TerminalCutsScenario.cpp.
void PlayTerminalCuts(Visit& visit);
/// The long form's sweeps shared out among shops that play them side by side.
std::vector<ScenarioPart> TerminalCutsParts();

// CarCampaignScenario.cpp.
void PlayCarCampaign(Visit& visit);

// TerminalMenuScenario.cpp.
void PlayTerminalMenu(Visit& visit);
// TerminalPresentScenario.cpp.
/// A ready-tuned car given at the terminal to a friend's blank card, which then refuses a second one, and offered at
/// the friend's play.
void PlayTerminalPresent(Visit& visit);

// TerminalTeamScenarios.cpp.
void PlayTerminalTeamFound(Visit& visit);
/// A leader opens his team's sticker collection: its prize, the stickers won, the new medal, and the list scrolled.
void PlayTerminalTeamStickers(Visit& visit);
void PlayTerminalTeamLeader(Visit& visit);
void PlayTerminalTeamLeave(Visit& visit);
void PlayTerminalTeamJoin(Visit& visit);

// TerminalCompetitionScenario.cpp.
void PlayTerminalCompetition(Visit& visit);

// TerminalNoticeScenario.cpp.
/// The team notices after the login: accepted, a new leader, applicants answered by a member, a team dissolved by
/// force and a prize, each ending on the notice of the day that teams close.
void PlayTerminalTeamNotices(Visit& visit);

// EntryScenarios.cpp.
void PlayEntry(Visit& visit);
void PlayCardHeldEarly(Visit& visit);

// TimeAttackScenarios.cpp.
void PlayTimeAttack(Visit& visit);

// UpdateScenarios.cpp.
void PlayUpdate(Visit& visit);

// StoryScenarios.cpp.
/// A play without a card through the mode select and the story's choices into a story race.
void PlayStory(Visit& visit);

// GhostBattleScenarios.cpp.
void PlayGhostBattle(Visit& visit);

// VersusScenarios.cpp.
void PlayVersus(Visit& visit);

// EventScenarios.cpp.
void PlayEvent(Visit& visit);
void PlayEventCancel(Visit& visit);

// FullShopScenarios.cpp.
/// Four drives race, one is killed in the race, and the other three race again.
void PlayFullShop(Visit& visit);

// OutageScenarios.cpp.
/// The server goes away during a race and comes back; then the terminal goes away between plays and comes back. In
/// the long form the terminal goes away during the race of a second play instead, and a third play follows.
void PlayOutage(Visit& visit);

// ContentScenarios.cpp.
/// A drive lacks a font and the play's flow script: it names both, and takes no coin.
void PlayMissingContent(Visit& visit);

// GuestScenarios.cpp.
/// A phone at the card screen of an edition that takes no phones: the play goes on as a guest's.
void PlayPhoneCard(Visit& visit);
/// A card at a drive whose server has gone: the player is told, and plays as a guest.
void PlayCardOffline(Visit& visit);

// SoakScenarios.cpp.
/// Plays of every mode in turn at one drive, with random presses; its memory, descriptors and threads stay level.
void PlaySoak(Visit& visit);

// DeveloperScenarios.cpp.
void PlayDeveloperMenu(Visit& visit);
void PlayEventEditor(Visit& visit);
void PlayDeveloperRaces(Visit& visit);
void PlayDeveloperSetUps(Visit& visit);
/// Two drives in the developer program's linked-play state test walk each other through a versus by hand.
void PlayLinkStates(Visit& visit);

// CarToolScenarios.cpp.
void PlayCarColors(Visit& visit);
void PlayCarDataCheck(Visit& visit);
void PlayMenuCar(Visit& visit);

// PowerCutScenarios.cpp.
/// The drive's power is cut at its saves, and each time it starts with what it had saved.
void PlayPowerCut(Visit& visit);

// TestModeScenarios.cpp.
void PlayTestMode(Visit& visit);
void PlayBatchSetting(Visit& visit);
void PlayOfflineSwitch(Visit& visit);

// RelayScenarios.cpp.
/// A relay cabinet keeps itself registered, uploads its network log, rides out an outage and, in the developer
/// program, plays ghost battles with a test card.
void PlayRelay(Visit& visit);

// TestModeTerminalScenario.cpp.
void PlayTestModeTerminal(Visit& visit);
void PlayTestModeDrive(Visit& visit);

}  // namespace rig
