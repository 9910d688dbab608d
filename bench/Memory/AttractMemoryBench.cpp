// The drive's memory in an open shop that plays its attract, as a cabinet stands between players: the resident set of
// the drive's process and its children after the first ten minutes of the attract, and how much it grows over the
// twenty minutes after that. The minutes are the display's own, so the bench takes half an hour.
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

constexpr std::chrono::minutes kSettling{10};  ///< Of the attract, before the first measure.
constexpr std::chrono::minutes kWatched{20};   ///< Of the attract after it, over which the growth is measured.
constexpr std::chrono::seconds kFirstAttractPatience{300};
constexpr double kBytesPerMebibyte = 1 << 20;

struct Figures {
    double residentMb = 0;
    double growthMb = 0;
};

double ResidentMb(rig::Cabinet& drive) {
    const std::optional<pid_t> process = drive.ProcessId();
    rig::Visit::Expect(process.has_value(), "the drive still runs");
    return static_cast<double>(rig::MeasureProcess(*process).residentBytes) / kBytesPerMebibyte;
}

/// Lets the shop run for that long, failing as soon as one of its cabinets fails.
void Stay(rig::Shop& shop, std::chrono::minutes stay) {
    const auto until = std::chrono::steady_clock::now() + stay;
    shop.WaitFor(
        "the attract to play on", [&] { return std::chrono::steady_clock::now() >= until; },
        std::chrono::duration_cast<std::chrono::seconds>(stay) + 60s);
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
        Stay(shop, kSettling);
        figures.residentMb = ResidentMb(drive);
        std::cerr << "drive_resident_mb: " << figures.residentMb << " MiB after " << kSettling.count()
                  << " minutes of the attract\n";
        Stay(shop, kWatched);
        const double later = ResidentMb(drive);
        std::cerr << "drive_growth_mb: " << later << " MiB after " << (kSettling + kWatched).count() << " minutes\n";
        figures.growthMb = later - figures.residentMb;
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
