// The maker's log server: takes the network logs that relay cabinets PUT over HTTPS, with a Basic credential, under
// one upload folder. The front server hands out its address (FrontServerSettings::url2).
//
//     rig::LogServer logs(authority, {.directory = run / "logs", .credential = "dXNlcjpwYXNz"});
//     logs.Start();
//     front settings: .url2 = logs.Address();     // a cabinet uploads to Address()/../upload/
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rig {

class CertificateAuthority;

struct LoggedUpload;

struct LogServerSettings {
    std::filesystem::path directory;  ///< For its certificate and key.
    std::string host = "127.0.0.1";   ///< The address that it listens on, and the name in its certificate.
    std::uint16_t port = 0;           ///< 0 for any free one.
    std::string credential;           ///< What follows "Basic " in a cabinet's Authorization header.
    /// Told of each file taken, on the server's thread, before it is answered.
    std::function<void(const LoggedUpload&)> onUpload = {};
};

/// One file as it arrived.
struct LoggedUpload {
    std::string path;  ///< "/vantu/upload/log_....csv.gz".
    std::string body;  ///< As sent: gzip.
    std::string contentEncoding;
    std::string userAgent;
};

class LogServer {
public:
    /// What the board authentication hands out below the server's address; a cabinet goes one folder up from it.
    static constexpr char kLogFolder[] = "/vantu/log";
    /// The folder under which files are taken; anything else is 404.
    static constexpr char kUploadFolder[] = "/vantu/upload/";

    LogServer(const CertificateAuthority& authority, LogServerSettings settings);
    ~LogServer();
    LogServer(const LogServer&) = delete;
    LogServer& operator=(const LogServer&) = delete;

    void Start();
    void Stop();
    std::uint16_t GetPort() const;

    /// What the board authentication hands out as the log server: a cabinet goes one folder up, to kUploadFolder.
    std::string Address() const;

    std::vector<LoggedUpload> GetUploads() const;
    int CountRefused() const;  ///< Requests with another credential, method or folder.

private:
    class Handler;
    struct Running;

    std::shared_ptr<Handler> m_handler;
    std::unique_ptr<Running> m_running;
};

}  // namespace rig
