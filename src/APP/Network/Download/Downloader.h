// Fetches files by HTTP or HTTPS into the game's file area, on a thread of its own.
#pragma once

#include <memory>
#include <string>

#include "APP/Network/Core/Parts.h"

namespace Sys::Net {

/// All handles share one downloader, which stops with the last of them. Start and Stop must not overlap.
class Downloader final : public DownloaderPart {
public:
    Downloader();

    /// Does nothing while started: new arguments take a Stop first. `proxy` is "host:port" or empty.
    void Start(const std::string& agent, const std::string& proxy, const std::string& certificateFile) override;

    /// Cancels the running requests. A file that is already being written is finished, and reported later.
    void Stop() override;

    /// Any thread. `saveFile` is relative to the working directory; it is replaced only by a whole body of status 200.
    /// The completion runs exactly once, on the downloader's or the file layer's thread; or at once, when stopped or
    /// when `saveFile` could lead out of the file area. An invalid URL throws std::invalid_argument instead.
    void Download(const std::string& url, const std::string& saveFile, Completion completion) override;

private:
    class Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Net
