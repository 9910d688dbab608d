// A day at one drive: plays of the time attack, the story and the ghost battle in turn, by the scripted driver, with
// random presses of the buttons and the lever mixed into the menus and the races. After each play the drive's process
// is measured in the attract, once that has loaded; from the third play on, when every mode has been played once, it
// must hold no more than it did then. The long form also holds each cabinet of the shop to what it held after the first
// play. The short form plays each mode once, all with the car that its first play buys: no play may hang or log an
// error, but it ends before the drive has been level for a play.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <span>

#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Host/ProcessUsage.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

using namespace std::chrono_literals;

constexpr int kDefaultPlays = 20;
constexpr int kShortPlays = 3;  ///< One of each mode.
constexpr const char* kPlaysVariable = "CABINET_SOAK_PLAYS";
constexpr const char* kSeedVariable = "CABINET_SOAK_SEED";

constexpr std::uint32_t kFirstCard = 100;     ///< The card of the first time attack, which its later plays bring again.
constexpr std::uint32_t kFirstNewCard = 101;  ///< The story and the ghost battle have a new player each time.
constexpr std::chrono::seconds kMenuPatience{300};
constexpr int kStoryTurns = 0;        ///< The story is the mode select's first entry.
constexpr int kGhostBattleTurns = 1;  ///< From the story to the ghost battle, with a card.
constexpr int kTimeAttackTurns = 2;   ///< From the story, past the ghost battle, with a card.
constexpr int kOwnCarTurns = 1;       ///< From the new car to the first of the card's own.
constexpr int kByLevelTurns = 1;      ///< From the challenge map to the ghosts by level, in the target menu.

/// The play from whose end on the drive must be level: by then each mode has run once.
constexpr int kLevelFromPlay = 3;
/// Resident memory may move with caches and the allocator by this much above that play's, and no more.
constexpr std::uint64_t kResidentMargin = 32ull << 20;
constexpr std::uint64_t kMostResidentBytes = 1536ull << 20;
/// In the long form: how much a cabinet's resident memory may grow over its plays after the first.
constexpr std::uint64_t kLongFormGrowth = 16ull << 20;
/// Descriptors, threads and processes that a moment's work holds: the least of a few samples, a second apart, counts.
constexpr int kSamples = 3;
constexpr std::chrono::milliseconds kSampleInterval = 1s;
/// The mode before the attract goes on giving its memory back for some seconds after the attract has come in, up to
/// 30 MB of it after a race: memory is read once the drive's resident set has stayed within this band over
/// `kSettledSamples` samples, so that the figure is what the drive keeps between plays and not how far that had gone.
constexpr std::uint64_t kSettledBand = 1ull << 20;
constexpr int kSettledSamples = 5;
/// If the drive has not settled by then, the last samples count as they are.
constexpr std::chrono::seconds kMostSettling{90};

/// What the game prints before each line of an error, on each of its channels.
constexpr const char* kErrorPrefixes[] = {"[KTR2S:Err]", "[KTR2D:Err]", "[KTR2T:Err]"};

/// Errors that the rig's shop causes by what it leaves out, and that a cabinet rightly reports: they are counted
/// apart, and fail nothing.
struct ShopLine {
    const char* text;
    const char* reason;
};
constexpr ShopLine kShopLines[] = {
    {"still waiting after a minute: TerminalWaitCardRemoved", "the rig holds the terminal at its last check"},
    {"contents: load_async(): not found, file_type=1", "the shop's server has published no promotion"},
};

/// Presses of what a player may fiddle with without changing the play's course: the buttons and the lever, at
/// random moments between `kLeastInterval` and `kMostInterval`.
class RandomPresses {
public:
    RandomPresses(Cabinet& drive, unsigned seed) : m_drive(drive), m_random(seed) {}

    /// Each time the rig attends: presses when the moment has come. In a race the lever stays alone, since a car
    /// with a manual gearbox would lose its gear.
    void Attend(bool isRacing) {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_next) {
            return;
        }
        std::uniform_int_distribution<int> interval(kLeastInterval.count(), kMostInterval.count());
        m_next = now + std::chrono::milliseconds(interval(m_random));
        constexpr Sys::Device::SwitchBit kRaceKeys[] = {Sys::Device::kSwitchView, Sys::Device::kSwitchVs};
        constexpr Sys::Device::SwitchBit kMenuKeys[] = {
            Sys::Device::kSwitchView,      Sys::Device::kSwitchVs,        Sys::Device::kSwitchLeverUp,
            Sys::Device::kSwitchLeverDown, Sys::Device::kSwitchLeverLeft, Sys::Device::kSwitchLeverRight,
        };
        const std::span<const Sys::Device::SwitchBit> keys =
            isRacing ? std::span<const Sys::Device::SwitchBit>(kRaceKeys) : kMenuKeys;
        std::uniform_int_distribution<size_t> key(0, keys.size() - 1);
        m_drive.Hardware().Io()->Tap(keys[key(m_random)]);
        ++m_niPresses;
    }

    int CountPresses() const { return m_niPresses; }

private:
    static constexpr std::chrono::milliseconds kLeastInterval{300};
    static constexpr std::chrono::milliseconds kMostInterval{4000};

    Cabinet& m_drive;
    std::mt19937 m_random;
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
    int m_niPresses = 0;
};

enum class PlayMode { TimeAttack, Story, GhostBattle };

struct ModeRow {
    PlayMode mode;
    const char* name;
    int turns;  ///< In the mode select, with a card.
};

constexpr ModeRow kModes[] = {
    {PlayMode::TimeAttack, "time attack", kTimeAttackTurns},
    {PlayMode::Story, "story", kStoryTurns},
    {PlayMode::GhostBattle, "ghost battle", kGhostBattleTurns},
};

int ReadPlays(const Visit& visit) {
    const char* text = std::getenv(kPlaysVariable);
    if (text == nullptr) {
        return visit.IsLong() ? kDefaultPlays : kShortPlays;
    }
    const int plays = std::atoi(text);
    Visit::Expect(plays > 0, std::string(kPlaysVariable) + " is a number of plays above 0, not \"" + text + "\"");
    return plays;
}

unsigned ReadSeed() {
    const char* text = std::getenv(kSeedVariable);
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : std::random_device()();
}

/// Lines that hold one of the error prefixes, from `from` on; those of the shop's setup are counted in `shopLines`.
std::vector<std::string> FindErrorLines(const std::string& log, size_t from, std::map<std::string, int>& shopLines) {
    std::vector<std::string> lines;
    for (size_t at = from; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        at = end + 1;
        if (std::ranges::none_of(kErrorPrefixes,
                                 [&](const char* prefix) { return line.find(prefix) != std::string::npos; })) {
            continue;
        }
        const auto shopLine = std::ranges::find_if(
            kShopLines, [&](const ShopLine& row) { return line.find(row.text) != std::string::npos; });
        if (shopLine != std::end(kShopLines)) {
            ++shopLines[shopLine->reason];
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

/// One play at the drive, from the attract to its game over.
void PlayOnce(Visit& visit, Cabinet& drive, const ModeRow& mode, std::uint32_t card, bool isOwnCar,
              RandomPresses& presses) {
    const auto Fiddle = [&](const std::function<bool()>& done) {
        return [&presses, done] {
            presses.Attend(false);
            return done();
        };
    };
    const auto FiddleInRace = [&] { presses.Attend(true); };
    const auto IsInAttract = [&] { return drive.Report().mode == Mode::kModeAttract; };

    drive.ForgetShownScreens();
    visit.shop.WaitFor(
        "the " + drive.Name() + " to show the attract",
        [&] {
            const std::string screen = drive.CurrentScreen();
            return screen.starts_with("Attract") && !screen.ends_with('~');
        },
        kMenuPatience);
    StartPlayWithCard(visit, drive, drive.CurrentScreen(), MakeIcCard(card));
    if (isOwnCar) {
        ChooseAtTheWheel(visit, drive, "EntrySEL_USECAR", kOwnCarTurns, "own-car");
        LeaveCarInformation(visit, drive);
    } else {
        BuyNewCar(visit, drive);
    }
    ChooseAtTheWheel(visit, drive, "ModeSelect", mode.turns, "mode");

    switch (mode.mode) {
    case PlayMode::TimeAttack:
        WalkMenus(visit, drive, "the time-attack race",
                  Fiddle([&] { return drive.Report().mode == Mode::kModeTimeAttackRace; }), kMenuPatience,
                  MenuPlayer::Presses, MenuPictures::None);
        DriveRace(visit, drive, FiddleInRace);
        CloseResult(visit, drive);
        WalkMenus(visit, drive, "the game over", Fiddle(IsInAttract), kMenuPatience, MenuPlayer::LeavesAlone,
                  MenuPictures::None);
        break;
    case PlayMode::Story:
        ChooseAtTheWheel(visit, drive, "StorySelect", 0, "story-select");
        ChooseAtTheWheel(visit, drive, "EpisodeSelect", 0, "episode-select");
        WalkMenus(visit, drive, "the story race", Fiddle([&] { return drive.Report().mode == Mode::kModeStoryRace; }),
                  kMenuPatience, MenuPlayer::Presses, MenuPictures::None);
        DriveRace(visit, drive, FiddleInRace);
        WalkMenus(visit, drive, "the game over", Fiddle(IsInAttract), kMenuPatience, MenuPlayer::Presses,
                  MenuPictures::None);
        break;
    case PlayMode::GhostBattle:
        WalkMenus(visit, drive, "the target menu", Fiddle([&] { return drive.CurrentScreen() == "TargetMenu"; }),
                  kMenuPatience, MenuPlayer::Presses, MenuPictures::None);
        ChooseAtTheWheel(visit, drive, "TargetMenu", kByLevelTurns, "by-level");
        WalkMenus(visit, drive, "the target race", Fiddle([&] { return drive.Report().mode == Mode::kModeTargetRace; }),
                  kMenuPatience, MenuPlayer::Presses, MenuPictures::None);
        DriveRace(visit, drive, FiddleInRace);
        WalkMenus(visit, drive, "the game over", Fiddle(IsInAttract), kMenuPatience, MenuPlayer::Presses,
                  MenuPictures::None);
        break;
    }
}

/// After a play, in the attract: the least descriptors, threads and processes of `samples` samples, a second apart,
/// and the last sample's memory. The drive's children count with it. With `settled`, the samples are taken once the
/// attract shows, and go on until the memory of the last `kSettledSamples` lies within `kSettledBand`.
ProcessUsage MeasureDrive(Visit& visit, Cabinet& drive, int samples, bool settled) {
    if (settled) {
        visit.shop.WaitFor(
            "the " + drive.Name() + " to show the attract",
            [&] {
                const std::string screen = drive.CurrentScreen();
                return screen.starts_with("Attract") && !screen.ends_with('~');
            },
            kMenuPatience);
    }
    const auto settling = std::chrono::steady_clock::now() + kMostSettling;
    const size_t kept = static_cast<size_t>(settled ? std::max(samples, kSettledSamples) : samples);
    std::vector<ProcessUsage> recent;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kSampleInterval;
        visit.shop.WaitFor("a moment in the attract", [&] { return std::chrono::steady_clock::now() > until; });
        const std::optional<pid_t> process = drive.ProcessId();
        Visit::Expect(process.has_value(), "the " + drive.Name() + " still runs");
        recent.push_back(MeasureProcess(*process));
        if (recent.size() > kept) {
            recent.erase(recent.begin());
        }
        if (recent.size() < kept) {
            continue;
        }
        const auto [lowest, highest] = std::ranges::minmax(recent, {}, &ProcessUsage::residentBytes);
        if (!settled || highest.residentBytes - lowest.residentBytes <= kSettledBand ||
            std::chrono::steady_clock::now() > settling) {
            break;
        }
    }
    ProcessUsage least = recent.back();
    for (const ProcessUsage& usage : std::span(recent).last(static_cast<size_t>(samples))) {
        least.descriptors = std::min(least.descriptors, usage.descriptors);
        least.threads = std::min(least.threads, usage.threads);
        least.processes = std::min(least.processes, usage.processes);
    }
    return least;
}

std::string Mebibytes(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

}  // namespace

void PlaySoak(Visit& visit) {
    const int plays = ReadPlays(visit);
    const unsigned seed = ReadSeed();
    std::cout << "Soak: " << plays << " plays, random presses from seed " << seed << " (" << kSeedVariable
              << " plays them again)." << std::endl;
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    RandomPresses presses(drive, seed);
    OpenShop(visit);

    std::vector<std::string> faults;
    std::map<std::string, int> shopLines;  ///< Error lines of the shop's setup, by reason.
    // Each as it is found, since a whole run is long.
    const auto AddFault = [&](const std::string& fault) {
        std::cout << "  " << fault << std::endl;
        faults.push_back(fault);
    };
    std::vector<ProcessUsage> usages;
    std::map<std::string, std::uint64_t> firstResident;  ///< Of each cabinet, after the first play: for the long form.
    // The start-up's lines are the boot's concern, and a shop that lacks the maker's service has some: the day's
    // lines begin with the drive's attract.
    visit.shop.WaitFor(
        "the drive's first attract", [&] { return drive.CurrentScreen().starts_with("Attract"); }, kMenuPatience);
    size_t logRead = drive.ReadLog().size();
    size_t terminalLogRead = shop.Terminal().ReadLog().size();
    std::uint32_t nextNewCard = kFirstNewCard;
    std::cout << "play  mode          minutes  resident  peak      descriptors  threads  processes  presses"
              << std::endl;
    for (int play = 1; play <= plays; ++play) {
        const ModeRow& mode = kModes[(play - 1) % std::size(kModes)];
        // The short form buys one car, and brings it to each mode.
        const bool bringsFirstCard = mode.mode == PlayMode::TimeAttack || !visit.IsLong();
        const bool isOwnCar = bringsFirstCard && play > 1;
        const std::uint32_t card = bringsFirstCard ? kFirstCard : nextNewCard++;
        const auto start = std::chrono::steady_clock::now();
        try {
            PlayOnce(visit, drive, mode, card, isOwnCar, presses);
        } catch (const std::exception& error) {
            throw std::runtime_error("play " + std::to_string(play) + " (" + mode.name +
                                     ") went wrong: " + error.what());
        }
        const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;

        // The short form holds the counts of a play to those of another only from the level play on, and before, one
        // sample serves; the long form samples every play alike, since its first play's memory is a base too. Memory
        // that is held is read once the attract has settled.
        const bool isCountHeld = play >= kLevelFromPlay && plays > kLevelFromPlay;
        const bool isMemoryHeld = visit.IsLong() || isCountHeld;
        const ProcessUsage usage = MeasureDrive(visit, drive, isMemoryHeld ? kSamples : 1, isMemoryHeld);
        usages.push_back(usage);
        char row[160];
        std::snprintf(row, sizeof(row), "%4d  %-12s  %7.1f  %8s  %8s  %11d  %7d  %9d  %7d", play, mode.name, minutes,
                      Mebibytes(usage.residentBytes).c_str(), Mebibytes(usage.peakResidentBytes).c_str(),
                      usage.descriptors, usage.threads, usage.processes, presses.CountPresses());
        std::cout << row << std::endl;

        for (Cabinet* cabinet : {&drive, &shop.Terminal()}) {
            size_t& read = cabinet == &drive ? logRead : terminalLogRead;
            const std::string log = cabinet->ReadLog();
            for (const std::string& line : FindErrorLines(log, read, shopLines)) {
                AddFault("play " + std::to_string(play) + ", the " + cabinet->Name() + " logged: " + line);
            }
            read = log.size();
        }
        if (visit.IsLong()) {
            for (Cabinet* cabinet : {&drive, &shop.Terminal()}) {
                const std::optional<pid_t> process = cabinet->ProcessId();
                Visit::Expect(process.has_value(), "the " + cabinet->Name() + " still runs");
                const std::uint64_t resident =
                    cabinet == &drive ? usage.residentBytes : MeasureProcess(*process).residentBytes;
                const auto [first, isFirst] = firstResident.emplace(cabinet->Name(), resident);
                if (!isFirst && resident > first->second + kLongFormGrowth) {
                    AddFault("play " + std::to_string(play) + ": the " + cabinet->Name() + " holds " +
                             Mebibytes(resident) + ", after the first play " + Mebibytes(first->second));
                }
            }
        }
        if (usage.peakResidentBytes > kMostResidentBytes) {
            AddFault("play " + std::to_string(play) + ": the drive held " + Mebibytes(usage.peakResidentBytes) +
                     " at its peak");
        }
        if (play > kLevelFromPlay) {
            const ProcessUsage& level = usages[kLevelFromPlay - 1];
            if (usage.residentBytes > level.residentBytes + kResidentMargin) {
                AddFault("play " + std::to_string(play) + ": the drive holds " + Mebibytes(usage.residentBytes) +
                         ", after play " + std::to_string(kLevelFromPlay) + " " + Mebibytes(level.residentBytes));
            }
            if (usage.descriptors != level.descriptors || usage.threads != level.threads ||
                usage.processes != level.processes) {
                const auto Counts = [](const ProcessUsage& counted) {
                    return std::to_string(counted.descriptors) + " descriptors, " + std::to_string(counted.threads) +
                           " threads and " + std::to_string(counted.processes) + " processes";
                };
                AddFault("play " + std::to_string(play) + ": the drive has " + Counts(usage) + ", after play " +
                         std::to_string(kLevelFromPlay) + " " + Counts(level));
            }
        }
    }
    for (const auto& [reason, count] : shopLines) {
        std::cout << count << " error lines because " << reason << std::endl;
    }
    visit.CheckPhotographs();
    std::string found;
    for (const std::string& fault : faults) {
        found += "\n  " + fault;
    }
    Visit::Expect(faults.empty(), "the drive plays all day without an error line, a leak or a hang; instead:" + found);
}

}  // namespace rig
