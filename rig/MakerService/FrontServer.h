// The maker service's front server, over HTTPS: authenticates boards (decrypting their serial numbers), offers the
// versions of an update file server, and takes download-state and download-error reports. It can refuse a board,
// answer with an error page or drop the connection on request.
//
//     rig::FrontServer front(authority, {.directory = run / "front", .serialKeyOrder = "31570246"});
//     front.Start();
//     front.Offer({files.Publish(kovra::MakeVersion(1, 0), image, 65536)});
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rig/MakerService/UpdateFileServer.h"

namespace rig {

class CertificateAuthority;

struct FrontServerSettings {
    std::filesystem::path directory;  ///< For its certificate and key.
    std::string host = "127.0.0.1";   ///< The address that it listens on, and the name in its certificate.
    std::uint16_t port = 0;           ///< 0 for any free one.
    std::string basePath = "/vantu_front";
    std::string serialKeyOrder;  ///< The same as the cabinets'; boards whose serial does not decrypt are refused.

    // What an accepted board is told.
    std::string authInterval = "86400";
    std::string countryCode = "JPN";
    std::string placeId = "JPN00001";
    std::string shopName = "Bayside Arcade";
    std::string shopNickname = "Bayside";
    std::vector<std::string> areas = {"Tokyo", "Minato", "", ""};
    std::string prefectureId = "13";
    std::string url1, url2, url3;         ///< Game server addresses and options.
    std::chrono::seconds clockOffset{0};  ///< The service's clock against the host's.

    // How updates are fetched.
    std::string userId = "cabinet";
    std::string password = "secret";
    std::uint32_t comSize = 65536;  ///< Bytes per piece.
    std::uint32_t comTime = 0;      ///< Milliseconds between pieces.
    int infoInterval = 600;         ///< Seconds between state reports.
    int lanInfoInterval = 600;
};

/// One request as the server read it. Form values arrive unescaped.
struct FrontPost {
    std::string file;  ///< "boardauth.do", ...
    std::map<std::string, std::string> form;
    std::string serial;  ///< boardauth.do: the decrypted serial number; empty when it did not decrypt.
};

class FrontServer {
public:
    enum class Answer {
        Serve,
        Refuse,       ///< RESULTS=002.
        Unavailable,  ///< A 503 page without RESULTS.
        Drop,         ///< Closes the connection unanswered.
    };

    FrontServer(const CertificateAuthority& authority, FrontServerSettings settings);
    ~FrontServer();
    FrontServer(const FrontServer&) = delete;
    FrontServer& operator=(const FrontServer&) = delete;

    void Start();
    void Stop();
    std::uint16_t GetPort() const;
    const FrontServerSettings& GetSettings() const;

    /// The versions that updatacheck.do offers, in that order; the newest is announced as the latest.
    void Offer(std::vector<OfferedVersion> versions);
    /// How the next `count` requests of that file ("boardauth.do", ...) are answered.
    void SetAnswer(const std::string& file, Answer answer, int count = 1);

    std::vector<FrontPost> GetPosts() const;
    int CountPosts(const std::string& file) const;

    /// The serials that count as the cabinets of the service's shops; with none, any that decrypts.
    void AcceptSerials(std::vector<std::string> serials);

private:
    class Handler;
    struct Running;

    std::shared_ptr<Handler> m_handler;
    std::unique_ptr<Running> m_running;
};

}  // namespace rig
