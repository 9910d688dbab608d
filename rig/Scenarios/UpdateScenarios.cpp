// A new version from the maker's service: the terminal fetches it from the file server, the drive from the terminal,
// and each makes the packages ready for installation once the operator has agreed.
#include <fstream>
#include <optional>

#include "APP/Device/Wire/Wiring.h"
#include "rig/MakerService/FrontServer.h"
#include "rig/MakerService/UpdateFileServer.h"
#include "rig/Scenarios/Scenario.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kChunkSize = 8192;
/// Newer than every edition's version: the list holds every major from 1 to it.
constexpr std::uint32_t kNewestMajor = 11;
constexpr int kVersionUpFailed = 2001;

/// What the update file server offers, and what each package must hold.
struct Release {
    std::vector<OfferedVersion> offers;
    std::map<std::string, std::string> packages;  ///< By file name.
};

std::string MakeImage(std::uint32_t major) {
    std::string image(20000 + major * 1237, '\0');
    std::uint32_t state = 2654435761U * major;
    for (char& byte : image) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    return image;
}

Release Publish(UpdateFileServer& files) {
    Release release;
    for (std::uint32_t major = 1; major <= kNewestMajor; ++major) {
        const kovra::Version version = kovra::MakeVersion(major, 0);
        const std::string image = MakeImage(major);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
        release.offers.push_back(files.Publish(version, {bytes, image.size()}, kChunkSize));
        char name[16];
        std::snprintf(name, sizeof(name), "%02u00.pkg", major);
        release.packages[name] = image;
    }
    return release;
}

std::string PackageCheckSetting(const std::string& packageCheck) {
    return "simulated.package_check = " + packageCheck + "\n";
}

/// The packages, and the marker, that the cabinet has made ready.
std::map<std::string, std::string> ReadUpdate(const Cabinet& cabinet) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(cabinet.Directory() / "update")) {
        if (entry.is_regular_file()) {
            files[entry.path().filename().string()] = ReadText(entry.path());
        }
    }
    return files;
}

void ExpectMarked(const Cabinet& cabinet, const Release& release) {
    std::map<std::string, std::string> files = ReadUpdate(cabinet);
    Visit::Expect(files.erase("UPDATE") == 1, "the " + cabinet.Name() + " marks its update for installation");
    Visit::Expect(files == release.packages, "the " + cabinet.Name() + " holds every package, byte for byte");
}

/// Starts the cabinet and waits until it asks the operator to apply the update. A download that is still under way when
/// the start-up looks ends in a reboot: the cabinet is then started again, and finds the update complete.
void AwaitConsent(Visit& visit, Cabinet& cabinet, const std::string& settings, const std::string& role) {
    const std::string consent = role + "ConfirmUpdate";
    const std::string idle = role + "Idle";
    visit.shop.SwitchOn(cabinet, Program::Probed, settings);
    visit.shop.WaitFor("the " + cabinet.Name() + " to download",
                       [&] { return cabinet.HasShown(consent) || cabinet.HasShown(idle); });
    if (!cabinet.HasShown(consent)) {
        Visit::Expect(cabinet.HasShown(role + "WaitDownload"), "the " + cabinet.Name() + " waits for its download");
        cabinet.SwitchOff();
        visit.shop.SwitchOn(cabinet, Program::Probed, settings);
    }
    visit.WaitForScreen(cabinet, consent);
}

}  // namespace

void PlayUpdate(Visit& visit) {
    Shop& shop = visit.shop;
    Cabinet& terminal = shop.Terminal();
    Cabinet& drive = shop.Drive();
    FrontServer& front = shop.MakerFront();
    std::optional<UpdateFileServer> files;
    {
        const auto inside = shop.Router().Enter();
        files.emplace(front.GetSettings().userId + ":" + front.GetSettings().password, ShopNetwork::kRouterAddress);
    }
    const Release release = Publish(*files);
    front.Offer(release.offers);
    const std::string settings = PackageCheckSetting("good");

    // The terminal fetches the new version, and then waits for the operator's consent while it serves the drive.
    AwaitConsent(visit, terminal, settings, "Terminal");
    for (const OfferedVersion& offer : release.offers) {
        Visit::Expect(files->CountServedBytes(UpdateFileServer::ImagePath(offer.version)) == offer.imageSize,
                      "the file server sends each image once");
    }
    AwaitConsent(visit, drive, settings, "Drive");
    for (const OfferedVersion& offer : release.offers) {
        Visit::Expect(files->CountServedBytes(UpdateFileServer::ImagePath(offer.version)) == offer.imageSize,
                      "the drive takes nothing from the file server");
    }
    visit.Photograph(terminal, "TerminalConfirmUpdate", "ready");
    visit.Photograph(drive, "DriveConfirmUpdate", "ready");
    visit.CheckPhotographs();

    // Both apply the update once the operator agrees.
    drive.Hardware().Io()->Tap(Sys::Device::kSwitchVs);
    terminal.Hardware().Io()->Tap(Sys::Device::kSwitchEnter);
    visit.WaitForScreen(drive, "DriveWaitUpdate");
    visit.WaitForScreen(terminal, "TerminalWaitUpdate");
    visit.WaitForScreen(drive, "DriveIdle");
    visit.WaitForScreen(terminal, "TerminalIdle");
    ExpectMarked(terminal, release);
    ExpectMarked(drive, release);
    drive.SwitchOff();
    terminal.SwitchOff();

    // A package that fails its signature check leaves nothing marked, and stops the start-up with E2001.
    shop.SwitchOn(terminal, Program::Probed, PackageCheckSetting("bad"));
    visit.WaitForScreen(terminal, "TerminalConfirmUpdate");
    Visit::Expect(ReadUpdate(terminal).empty(), "the terminal clears an update that was not installed");
    terminal.Hardware().Io()->Tap(Sys::Device::kSwitchEnter);
    shop.WaitFor("the terminal to stop with E2001", [&] { return terminal.Report().error == kVersionUpFailed; });
    Visit::Expect(!ReadUpdate(terminal).contains("UPDATE"), "the terminal marks nothing");
}

}  // namespace rig
