// The maker's file server on loopback: serves byte ranges of a few files, and cuts, corrupts or refuses on request.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "APP/Network/Http/Server.h"

namespace test {

class FileServer {
public:
    /// What it has been asked for.
    struct Asked {
        std::string path;
        std::uint64_t first = 0;
        std::uint64_t last = 0;  ///< Included.
        std::string authorization;
    };

    /// How it answers the next requests for a path. Each fault is used once, in this order.
    struct Faults {
        int refusals = 0;                        ///< Answered with `refusal`.
        int refusal = 503;                       ///< The status of a refusal.
        std::optional<std::uint64_t> cutAfter;   ///< The reply ends after so many bytes.
        std::optional<std::uint64_t> corruptAt;  ///< The byte at this offset of the file is sent wrong.
        bool refusesAfterCut = false;            ///< Everything after a cut is refused.
    };

    FileServer();
    ~FileServer();

    std::string Url(const std::string& path) const;

    void Put(const std::string& path, std::string content);
    void SetFaults(const std::string& path, const Faults& faults);
    std::vector<Asked> GetAsked();
    /// The bytes of that path that have been asked for, each counted as often as it was asked.
    std::uint64_t CountAskedBytes(const std::string& path);

private:
    class Handler;

    std::shared_ptr<Handler> m_handler;
    Sys::Http::Server m_server;
};

}  // namespace test
