// A drive whose data tree lacks files that the game needs: it names each in its log, and takes no coin for a play
// that cannot start.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "APP/Game/PlayState/Records/CreditRecord.h"
#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Scenarios/PlaySteps.h"

namespace rig {
namespace {

/// A font of the attract's coin message, and the script of every play.
constexpr const char* kMissingFiles[] = {"data/Font/FONT_28X28.qfh", "data/MENU/Script/game_flow.txt"};
constexpr std::chrono::seconds kStartTime{15};  ///< Within which coins start a play in a whole shop.

}  // namespace

void PlayMissingContent(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& drive = shop.Drive();
    for (const char* file : kMissingFiles) {
        // Only the link goes: its target is the build's tree, which other cabinets share.
        std::filesystem::remove(drive.Directory() / file);
    }
    OpenShop(visit);
    visit.WaitForScreen(drive, "AttractTitle");
    InsertGameCoins(drive);
    const Mode::CreditRecord prices;
    const auto start = std::chrono::steady_clock::now();
    shop.WaitFor("the drive to keep its credits", [&] {
        drive.Attend();
        Visit::Expect(drive.Report().mode != Mode::kModeDriveMenu, "no play starts without its flow script");
        if (drive.CurrentScreen().starts_with("Attract") && drive.Report().frame % 120 == 0) {
            PressAccelerator(drive);
        }
        return std::chrono::steady_clock::now() - start > kStartTime;
    });
    Visit::Expect(drive.Report().credits == prices.gameCost,
                  "the credits stay, " + std::to_string(drive.Report().credits) + " of them");
    std::vector<std::string> errors;
    std::istringstream log(drive.ReadLog());
    for (std::string line; std::getline(log, line);) {
        if (line.find("Err]") != std::string::npos) {
            errors.push_back(line);
        }
    }
    for (const char* file : kMissingFiles) {
        const std::string named = std::string("sim:/") + file + " cannot be read";
        Visit::Expect(
            std::ranges::any_of(errors, [&](const std::string& line) { return line.find(named) != std::string::npos; }),
            std::string("an error line names ") + file);
    }
}

}  // namespace rig
