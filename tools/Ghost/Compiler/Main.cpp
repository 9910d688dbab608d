// Makes the three default-ghost files from the levels and the drivers of default.ghosts.
#include <stdexcept>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/Tables/TableRows.h"
#include "tools/Ghost/DefaultGhostWriter.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"

namespace {

using tools::SourceLine;

// Far above any car id that a server hands out.
constexpr int kFirstCarId = 2'000'000'000;
// The three tables take their ids from separate ranges, which stay apart while the main table and
// the aces have at most 1000 rows each.
constexpr int kFirstExCarId = kFirstCarId + 1000;
constexpr int kFirstJpCarId = kFirstCarId + 2000;

// Search numbers run from 0 to 99999.
constexpr int kSearchNumbers = 100'000;
constexpr size_t kDriversPerLevel = 3;

struct Roster {
    std::vector<SourceLine> levels;
    std::vector<SourceLine> drivers;
    std::vector<SourceLine> aces;
};

// Sorts the lines by their first word and keeps their order within each kind. That order matters:
// drivers are dealt out in turn, and the aces race at the last level.
Roster ReadRoster(const std::filesystem::path& path) {
    Roster roster;
    for (const SourceLine& line : tools::ReadSourceLines(path)) {
        if (line.Word(0) == "level") {
            roster.levels.push_back(line);
        } else if (line.Word(0) == "driver") {
            roster.drivers.push_back(line);
        } else if (line.Word(0) == "ace") {
            roster.aces.push_back(line);
        } else {
            line.Fail("expected level, driver or ace");
        }
    }
    // Compile divides by the number of drivers and takes the last level, so neither list may be
    // empty. Aces may be missing; their table then has no rows.
    if (roster.levels.empty() || roster.drivers.empty()) {
        throw std::runtime_error("there must be levels and drivers");
    }
    return roster;
}

int Setting(const SourceLine& line, const char* key) {
    return static_cast<int>(line.Number(key, 0));
}

DefaultGhostRow MakeRow(const SourceLine& driver, const SourceLine& level, int carId, int regionId) {
    const int car = Setting(driver, "car");
    // Comes before the lookups by car, so that a wrong car is reported with its driver's line.
    if (!isPlayerCar(car)) {
        driver.Fail("not a player's car");
    }
    DefaultGhostRow row{.name = driver.Word(1)};
    row.values[kGhostCarId] = carId;
    row.values[kGhostRegionId] = regionId;
    // Counts down as the ids count up: id 2000000000 gets 99999, 2000000001 gets 99998, and the
    // first ace, 2000001000, gets 98999. Tables with ids in separate ranges thus differ here too,
    // as long as the ids span less than 100000.
    row.values[kGhostSearchNumber] = kSearchNumbers - 1 - carId % kSearchNumbers;
    row.values[kGhostManufacturer] = getCarSpec(car).maker;
    row.values[kGhostModel] = getCarModel(car);
    row.values[kGhostVisualModel] = car;
    row.values[kGhostDefaultColor] = Setting(driver, "color");
    row.values[kGhostTunePower] = Setting(level, "power");
    row.values[kGhostTuneHandling] = Setting(level, "handling");
    row.values[kGhostLevel] = std::stoi(level.Word(1));
    row.values[kGhostClass] = Setting(level, "class");
    return row;
}

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    const Roster roster = ReadRoster(sources / "default.ghosts");
    // The rows made so far choose the driver, so the rotation runs on from one level to the next.
    // With five drivers, the first level's three rows take drivers 0, 1 and 2, and the second
    // level's take 3, 4 and 0.
    const auto nextDriver = [&](const DefaultGhostTable& table) -> const SourceLine& {
        return roster.drivers[table.size() % roster.drivers.size()];
    };

    DefaultGhostTable main;
    DefaultGhostTable byRegion;
    for (const SourceLine& level : roster.levels) {
        for (size_t count = 0; count < kDriversPerLevel; ++count) {
            const SourceLine& driver = nextDriver(main);
            // The size is read before the row is added, so the first row gets kFirstCarId itself.
            main.push_back(MakeRow(driver, level, kFirstCarId + std::ssize(main), Setting(driver, "region")));
        }
        // One row for each region at each level; the region comes from the loop here, not from the
        // driver's line.
        for (int regionId = 1; regionId <= Mode::kRegionIdCount; ++regionId) {
            byRegion.push_back(MakeRow(nextDriver(byRegion), level, kFirstJpCarId + std::ssize(byRegion), regionId));
        }
    }
    DefaultGhostTable aces;
    for (const SourceLine& ace : roster.aces) {
        // Aces take the settings of the last level in the file, so moving the level lines changes
        // them.
        aces.push_back(MakeRow(ace, roster.levels.back(), kFirstExCarId + std::ssize(aces), Setting(ace, "region")));
    }

    const std::filesystem::path folder = tree / "data/Common/DefaultTarget";
    tools::WriteOutput(folder / "DEFAULT_GHOST.BIN", tools::WriteDefaultGhosts(main));
    tools::WriteOutput(folder / "DEFAULT_GHOST_EX.BIN", tools::WriteDefaultGhosts(aces));
    tools::WriteOutput(folder / "DEFAULT_GHOST_JP.BIN", tools::WriteDefaultGhosts(byRegion));
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
