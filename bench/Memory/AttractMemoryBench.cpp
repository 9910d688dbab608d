// The drive's memory in an open shop that plays its attract, as a cabinet stands between players: the resident set of
// the drive's process and its children after the first ten minutes of the attract, and how much it grows over the
// twenty minutes after that. The minutes are the display's own, so the bench takes more than half an hour.
//
// Within one round of the attract (the promotion, the movie, the title, a ranking, the shop's crowns, the logo) the
// drive's resident set swings by about 25 MiB, as each screen loads its pictures and lets them go. One measure at a
// chosen minute would catch the round wherever it happened to be, and the growth would be the difference of two
// phases. So each figure is the most that the drive held over a whole round, from one start of the promotion to the
// next, taken at the first round that starts once the minutes have passed.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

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
constexpr std::chrono::seconds kSampleInterval{1};
constexpr double kBytesPerMebibyte = 1 << 20;
/// The screen that each round of the drive's attract starts with.
constexpr const char* kRoundStart = "AttractPromotion";

struct Figures {
    double residentMb = 0;
    double growthMb = 0;
};

/// The resident sets of one round, in MiB.
struct Round {
    double most = 0;
    double least = 0;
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

/// Measures the round that starts next: from the drive's next entry into the promotion to the one after it.
Round MeasureRound(rig::Shop& shop, rig::Cabinet& drive) {
    WaitForEntry(shop, drive, kRoundStart);
    Round round{.most = ResidentMb(drive), .least = ResidentMb(drive)};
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

void Describe(const Round& round, std::chrono::minutes after) {
    std::cerr << "the round after " << after.count() << " minutes of the attract: at most " << round.most
              << " MiB, at least " << round.least << " MiB\n";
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
        const Round settled = MeasureRound(shop, drive);
        Describe(settled, kSettling);
        StayUntil(shop, attractStart + kSettling + kWatched);
        const Round later = MeasureRound(shop, drive);
        Describe(later, kSettling + kWatched);
        figures.residentMb = settled.most;
        figures.growthMb = later.most - settled.most;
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
