// game_server DIRECTORY ADDRESS PORT [CABINET_DIRECTORY SERIAL...]
//
// Serves until it is interrupted, and prints each request. Every start makes a new certificate authority: DIRECTORY
// gets its certificate as ca-cert.pem, and each cabinet directory the authority's certificate and the cabinet's own
// certificate for its board serial, and a cabinet that is no drive the relay's identity too.
//
// SIGUSR1 takes the server off the network, as an outage would: its port refuses and its connections close. SIGUSR2
// brings it back with the same certificates and database. SIGRTMIN+1 holds back the answers to the requests whose
// target begins with the text of DIRECTORY/hold, and SIGRTMIN+2 gives them. SIGRTMIN+3 answers the next request whose
// target begins with the text of DIRECTORY/decline with a server error. Each prints a line when done.
//
// GAME_SERVER_REGION_ID, when set, is the region id of the shop that cabinets are told. When DIRECTORY holds
// log-credential, the maker's log server runs too, on the port GAME_SERVER_LOG_PORT, with a certificate of the same
// authority; it keeps each file under DIRECTORY/uploads and prints a line for it.
#include <signal.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "APP/Network/Form/Decimal.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/MakerService/LogServer.h"
#include "rig/Server/GameServer.h"
#include "rig/Server/Program/LogService.h"
#include "rig/Server/Program/Outage.h"
#include "rig/Server/Program/ShopRegion.h"

namespace {

enum Argument { kDirectory = 1, kAddress, kPort, kFirstCabinet };

void PrintRequest(const Sys::Http::Request& request) {
    std::cout << request.method << ' ' << request.uri << ' ' << request.content.size() << std::endl;
}

std::string ReadPrefix(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream prefix;
    prefix << stream.rdbuf();
    return prefix.str();
}

/// The log server, if the directory asks for one.
std::unique_ptr<rig::LogServer> StartLogServer(const rig::CertificateAuthority& authority,
                                               const std::filesystem::path& directory, const std::string& address) {
    std::ifstream file(directory / rig::kLogCredentialFile);
    if (!file) {
        return nullptr;
    }
    std::string credential;
    std::getline(file, credential);
    const char* portText = std::getenv(rig::kLogPortVariable);
    const auto port = portText != nullptr ? Sys::Net::ParseDecimal<std::uint16_t>(portText) : std::nullopt;
    if (credential.empty() || !port) {
        throw std::runtime_error(std::string("a log server needs a credential and ") + rig::kLogPortVariable);
    }
    const std::filesystem::path uploads = directory / rig::kLogUploadFolder;
    std::filesystem::create_directories(uploads);
    rig::LogServerSettings settings{
        .directory = directory,
        .host = address,
        .port = *port,
        .credential = credential,
        .onUpload = [uploads](const rig::LoggedUpload& upload) {
            const std::string name = upload.path.substr(sizeof rig::LogServer::kUploadFolder - 1);
            if (name.starts_with('.')) {
                return;  // Kept by nobody: it would name the folder or its parent.
            }
            std::ofstream(uploads / name, std::ios::binary) << upload.body;
            std::cout << rig::kLogUploadLine << name << ' ' << upload.body.size() << std::endl;
        }};
    auto server = std::make_unique<rig::LogServer>(authority, std::move(settings));
    server->Start();
    return server;
}

}  // namespace

int main(int argc, char** argv) try {
    const auto port = argc > kPort ? Sys::Net::ParseDecimal<std::uint16_t>(argv[kPort]) : std::nullopt;
    if (!port || !Sys::Net::ParseAddress(argv[kAddress])) {
        std::cerr << "usage: game_server DIRECTORY ADDRESS PORT [CABINET_DIRECTORY SERIAL...]\n";
        return EXIT_FAILURE;
    }
    sigset_t awaited;
    sigemptyset(&awaited);
    sigaddset(&awaited, SIGINT);
    sigaddset(&awaited, SIGTERM);
    sigaddset(&awaited, rig::kServerAwaySignal);
    sigaddset(&awaited, rig::kServerBackSignal);
    sigaddset(&awaited, rig::ServerHoldSignal());
    sigaddset(&awaited, rig::ServerReleaseSignal());
    sigaddset(&awaited, rig::ServerDeclineSignal());
    pthread_sigmask(SIG_BLOCK, &awaited, nullptr);

    const std::filesystem::path directory = argv[kDirectory];
    const rig::CertificateAuthority authority;
    authority.WriteCertificate(directory / "ca-cert.pem");
    for (int index = kFirstCabinet; index + 1 < argc; index += 2) {
        authority.EquipShopCabinet(argv[index], argv[index + 1]);
    }
    rig::GameServerSettings settings{
        .directory = directory, .host = argv[kAddress], .port = *port, .onRequest = PrintRequest};
    if (const char* region = std::getenv(rig::kShopRegionVariable)) {
        const auto regionId = Sys::Net::ParseDecimal<std::uint32_t>(region);
        if (!regionId) {
            std::cerr << "game_server: " << rig::kShopRegionVariable << " is not a region id: " << region << '\n';
            return EXIT_FAILURE;
        }
        settings.shop.regionId = *regionId;
    }
    rig::GameServer server(authority, settings);
    server.Start();
    const std::unique_ptr<rig::LogServer> logServer = StartLogServer(authority, directory, argv[kAddress]);
    std::cout << server.GetSiteSettings() << std::flush;

    for (;;) {
        int signal = 0;
        sigwait(&awaited, &signal);
        if (signal == rig::kServerAwaySignal) {
            server.Stop();
            std::cout << rig::kServerAwayLine << std::endl;
        } else if (signal == rig::kServerBackSignal) {
            server.Start();
            std::cout << rig::kServerBackLine << std::endl;
        } else if (signal == rig::ServerHoldSignal()) {
            server.AddFault(
                {.pathPrefix = ReadPrefix(directory / rig::kServerHoldFile), .kind = rig::Fault::Kind::Hold});
            std::cout << rig::kServerHoldLine << std::endl;
        } else if (signal == rig::ServerDeclineSignal()) {
            // A cabinet sees the first declined answer end its kept connection, and asks once more.
            server.AddFault({.pathPrefix = ReadPrefix(directory / rig::kServerDeclineFile),
                             .kind = rig::Fault::Kind::Answer,
                             .detail = "declined",
                             .count = 2});
            std::cout << rig::kServerDeclineLine << std::endl;
        } else if (signal == rig::ServerReleaseSignal()) {
            server.ReleaseHeld();
            std::cout << rig::kServerReleaseLine << std::endl;
        } else {
            return EXIT_SUCCESS;
        }
    }
} catch (const std::exception& error) {
    std::cerr << "game_server: " << error.what() << '\n';
    return EXIT_FAILURE;
}
