// The maker's file server, on an address of the caller's network: serves byte ranges of update images and their check
// files to whoever brings the right Basic authorization, and cuts, corrupts or refuses on request.
//
//     rig::UpdateFileServer files("cabinet:secret");
//     const rig::OfferedVersion offer = files.Publish(kovra::MakeVersion(1, 0), image, 65536);
//     front.Offer({offer});
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "APP/Network/MakerService/engine/KovraParams.h"
#include "common/ByteReader.h"

namespace rig {

/// One version as the front server offers it.
struct OfferedVersion {
    kovra::Version version = 0;
    std::string checkUrl;
    std::string imageUrl;
    std::uint32_t checkCrc = 0;
    std::uint64_t checkSize = 0;
    std::uint64_t imageSize = 0;
    std::uint32_t imageCrc = 0;
};

class UpdateFileServer {
public:
    /// What it has been asked for. The credentials themselves are never kept.
    struct Asked {
        std::string path;
        std::uint64_t first = 0;
        std::uint64_t last = 0;  ///< Included.
        bool isAuthorized = false;
    };

    /// How it answers the next requests for a path. Each fault is used once, in this order.
    struct Faults {
        int refusals = 0;                        ///< Answered with `refusal`.
        int refusal = 401;                       ///< The status of a refusal.
        std::optional<std::uint64_t> cutAfter;   ///< The reply ends after so many bytes.
        std::optional<std::uint64_t> corruptAt;  ///< The byte at this offset of the file is sent wrong.
        bool refusesAfterCut = false;            ///< After the cut, every request is refused.
    };

    /// `credentials` are "user:password". `address` is IPv4 in host byte order; `port` 0 takes any free one.
    explicit UpdateFileServer(const std::string& credentials, std::uint32_t address = 0x7f000001,
                              std::uint16_t port = 0);
    ~UpdateFileServer();
    UpdateFileServer(const UpdateFileServer&) = delete;
    UpdateFileServer& operator=(const UpdateFileServer&) = delete;

    std::string Url(const std::string& path) const;

    /// Serves the image and a check file that cuts it into chunks of `chunkSize` bytes (a multiple of 4096).
    OfferedVersion Publish(kovra::Version version, common::ByteSpan image, std::uint32_t chunkSize);
    void Put(const std::string& path, std::string content);
    void SetFaults(const std::string& path, const Faults& faults);
    /// Paths as Url() would give them.
    static std::string ImagePath(kovra::Version version);
    static std::string CheckPath(kovra::Version version);

    std::vector<Asked> GetAsked() const;
    /// Forgets what has been asked so far.
    void ClearAsked();
    /// The bytes of that path asked for with the right authorization, each counted as often as it was asked.
    std::uint64_t CountServedBytes(const std::string& path) const;

private:
    class Handler;
    struct Running;

    std::shared_ptr<Handler> m_handler;
    std::unique_ptr<Running> m_running;
};

}  // namespace rig
