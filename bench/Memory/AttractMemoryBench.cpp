// The drive's memory in an open shop that plays its attract, as a cabinet stands between players: the resident set of
// the drive's process and its children after the first ten minutes of the attract, and how much it grows over the
// twenty minutes after that. The minutes are the display's own, so the bench takes more than half an hour.
//
// Within one round of the attract (the promotion, the movie, the title, a ranking, the shop's crowns, the logo) the
// drive's resident set swings by 60 to 70 MiB, as each screen loads its pictures and lets them go, and the rounds
// differ: each plays the next of the attract's movies, and the height of a round's peak differs by up to 9 MiB from one
// round to the next. One round, like one reading at a chosen minute, would say more of which round it was than of the
// drive. So each figure is the most that the drive held over a whole cycle of the attract's rotation: from one start of
// the promotion, over round after round, to the start at which the movie to come and the kind of ranking last shown are
// the ones that the first start had again, so that every round of the rotation came once. It is taken at the first
// cycle that starts once the minutes have passed.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "bench/Support/Figure.h"
#include "rig/Host/ProcessUsage.h"
#include "rig/Scenarios/PlaySteps.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::minutes kSettling{10};  ///< Of the attract, before the first round measured.
constexpr std::chrono::minutes kWatched{20};   ///< Of the attract after it, over which the growth is measured.
constexpr std::chrono::seconds kFirstAttractPatience{300};
/// A round takes about a minute and a half; its start comes at most that long after any moment.
constexpr std::chrono::seconds kRoundPatience{300};
/// The rotation's three movies and its kinds of ranking, four at most, come round together in twelve rounds at most.
constexpr int kMostRoundsInCycle = 12;
constexpr std::chrono::seconds kSampleInterval{1};
constexpr double kBytesPerMebibyte = 1 << 20;
/// The screen that each round of the drive's attract starts with.
constexpr const char* kRoundStart = "AttractPromotion";

struct Figures {
    double residentMb = 0;
    double growthMb = 0;
};

/// The resident sets of one round, in MiB, and where the attract's rotation stood as the round began.
struct Round {
    double most = 0;
    double least = 0;
    rig::AttractReport rotation;
};

/// The rounds of one whole cycle of the attract's rotation.
struct Cycle {
    std::chrono::duration<double, std::ratio<60>> start;  ///< Into the attract.
    std::vector<Round> rounds;

    double Most() const { return std::ranges::max(rounds, {}, &Round::most).most; }
};

double ResidentMb(rig::Cabinet& drive) {
    const std::optional<pid_t> process = drive.ProcessId();
    rig::Visit::Expect(process.has_value(), "the drive still runs");
    return static_cast<double>(rig::MeasureProcess(*process).residentBytes) / kBytesPerMebibyte;
}

/// Lets the shop run until then, failing as soon as one of its cabinets fails.
void StayUntil(rig::Shop& shop, std::chrono::steady_clock::time_point until) {
    const auto stay = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now());
    shop.WaitFor(
        "the attract to play on", [&] { return std::chrono::steady_clock::now() >= until; },
        std::max(stay, std::chrono::seconds(0)) + 60s);
}

/// Waits until the drive comes to the screen, from another one.
void WaitForEntry(rig::Shop& shop, rig::Cabinet& drive, const std::string& screen) {
    bool isAway = drive.CurrentScreen() != screen;
    shop.WaitFor(
        "the drive's attract to come to " + screen,
        [&] {
            const bool isThere = drive.CurrentScreen() == screen;
            if (isThere && isAway) {
                return true;
            }
            isAway = isAway || !isThere;
            return false;
        },
        kRoundPatience);
}

/// Measures the round that begins now, as the drive has just come to the promotion: until it comes there again.
Round MeasureRound(rig::Shop& shop, rig::Cabinet& drive) {
    Round round{.most = ResidentMb(drive), .least = ResidentMb(drive), .rotation = drive.Report().attract};
    auto nextSample = std::chrono::steady_clock::now() + kSampleInterval;
    bool hasLeft = false;
    shop.WaitFor(
        "a round of the drive's attract",
        [&] {
            const bool isAtStart = drive.CurrentScreen() == kRoundStart;
            if (isAtStart && hasLeft) {
                return true;
            }
            hasLeft = hasLeft || !isAtStart;
            if (std::chrono::steady_clock::now() >= nextSample) {
                const double resident = ResidentMb(drive);
                round.most = std::max(round.most, resident);
                round.least = std::min(round.least, resident);
                nextSample += kSampleInterval;
            }
            return false;
        },
        kRoundPatience);
    return round;
}

/// Measures the cycle that starts next: round after round, from the drive's next entry into the promotion to the one
/// at which its rotation stands where it stood at the first.
Cycle MeasureCycle(rig::Shop& shop, rig::Cabinet& drive, std::chrono::steady_clock::time_point attractStart) {
    WaitForEntry(shop, drive, kRoundStart);
    Cycle cycle{.start = std::chrono::steady_clock::now() - attractStart};
    do {
        rig::Visit::Expect(
            static_cast<int>(cycle.rounds.size()) < kMostRoundsInCycle,
            "the drive's attract comes round in at most " + std::to_string(kMostRoundsInCycle) + " rounds");
        cycle.rounds.push_back(MeasureRound(shop, drive));
    } while (drive.Report().attract != cycle.rounds.front().rotation);
    return cycle;
}

void Describe(const Cycle& cycle) {
    std::cerr << "the cycle from minute " << cycle.start.count() << " of the attract, " << cycle.rounds.size()
              << " rounds:\n";
    for (const Round& round : cycle.rounds) {
        std::cerr << "  movie " << round.rotation.movie << ", after ranking " << round.rotation.ranking << ": at most "
                  << round.most << " MiB, at least " << round.least << " MiB\n";
    }
}

Figures Measure() {
    std::string directory = std::filesystem::temp_directory_path() / "memory-bench-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), directory);
    }
    Figures figures;
    {
        rig::Shop shop(std::filesystem::path(directory) / "shop");
        rig::Visit visit(shop, std::filesystem::path(directory) / "shots");
        rig::Cabinet& drive = shop.Drive();
        rig::OpenShop(visit);
        shop.WaitFor(
            "the drive's first attract", [&] { return drive.CurrentScreen().starts_with("Attract"); },
            kFirstAttractPatience);
        const auto attractStart = std::chrono::steady_clock::now();
        StayUntil(shop, attractStart + kSettling);
        const Cycle settled = MeasureCycle(shop, drive, attractStart);
        Describe(settled);
        StayUntil(shop, attractStart + kSettling + kWatched);
        const Cycle later = MeasureCycle(shop, drive, attractStart);
        Describe(later);
        figures.residentMb = settled.Most();
        figures.growthMb = later.Most() - settled.Most();
        drive.AskToEnd();
        shop.WaitFor("the drive to end", [&] { return !drive.IsOn(); });
    }
    std::filesystem::remove_all(directory);
    return figures;
}

const Figures& Measured() {
    static const Figures figures = Measure();
    return figures;
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("drive_resident_mb", "MiB", [] { return Measured().residentMb; });
    ReportFigure("drive_growth_mb", "MiB", [] { return Measured().growthMb; });
}
