#include "APP/Network/Download/Downloader.h"

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <thread>

#include "APP/Network/Error/ServerCategory.h"
#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Detail/Ascii.h"
#include "APP/Network/Http/Reply.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "APP/System/Log/Log.h"
#include "common/HostFile.h"
#include "common/SharedInstance.h"
#include "common/SignalsBlocked.h"
#include "engine/File/Descriptor.h"

namespace Sys::Net {
namespace {

using boost::system::error_code;
using Sys::Error::DebugError;

constexpr char kModule[] = "downloader";
constexpr int kClientTimeoutSeconds = 10;
constexpr int kServerTimeoutSeconds = 5;

error_code ErrorOf(int32_t result) {
    switch (result) {
    case Http::kBadRequest:
    case Http::kNotRequested:
        return DebugError::BadRequest;
    case Http::kForbidden:
        return DebugError::Forbidden;
    case Http::kNotFound:
        return DebugError::NotFound;
    case Http::kLengthRequired:
        return DebugError::LengthRequired;
    case Http::kRequestEntityTooLarge:
        return DebugError::RequestEntryTooLarge;
    case Http::kInternalServerError:
    case Http::kConnectionFailed:
        return Error::ProtocolError::InternalServer;
    case Http::kNotImplemented:
        return DebugError::NotImplemented;
    case Http::kServiceUnavailable:
        return Error::ProtocolError::ServiceUnavailable;
    case Http::kGatewayTimeout:
    case Http::kTimedOut:
        return Server::Error::ServerError::TimedOut;
    case Http::kHostNotFound:
        return Server::Error::ServerError::HostNotFound;
    case Http::kHandshakeFailed:
        return Error::ProtocolError::InconsistentServer;
    default:
        return DebugError::General;
    }
}

/// The file layer takes a backslash for a slash.
bool StaysInFileArea(const std::string& file) {
    return !file.empty() && !file.starts_with('/') && file.find("..") == std::string::npos &&
           std::ranges::none_of(file, [](char c) { return c == '\\' || Http::Detail::IsControl(c); });
}

}  // namespace

class Downloader::Impl {
public:
    ~Impl() { Stop(); }

    void Start(const std::string& agent, const std::string& proxy, const std::string& certificateFile);
    void Stop();
    void Download(const std::string& url, const std::string& saveFile, Completion completion);

private:
    class Handler;

    void Cancel();

    boost::asio::io_context io_service;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;  ///< While started.
    std::thread thread;

    std::mutex mutex;  ///< Guards the two below.
    std::unique_ptr<Http::Client> client;
    std::string agent;
};

/// One download. The request holds it, and then the save; it reports when the last of them lets go.
class Downloader::Impl::Handler : public std::enable_shared_from_this<Handler> {
public:
    Handler(std::string saveFile, Completion completion)
        : save_file(std::move(saveFile)), completion(std::move(completion)) {}
    ~Handler() { completion(error); }

    void Request(Http::Client& client, const URI& uri, const std::string& agent);

private:
    void on_response(int32_t result);
    void do_write();
    void on_write(const error_code& result, std::uint32_t size);
    void Fail(const char* step, const error_code& reason);

    /// Written first, so that a failed save cannot damage an earlier copy.
    std::string TemporaryFile() const { return save_file + ".part"; }

    Qo::File::Descriptor descriptor;
    Http::HeaderList response_headers;
    std::ostringstream body;
    std::string save_file;
    error_code error = DebugError::General;  ///< Until the file is in its place.
    Completion completion;
};

void Downloader::Impl::Handler::Request(Http::Client& client, const URI& uri, const std::string& agent) {
    const Http::HeaderList request_headers = {
        {"User-Agent", kUserAgentPrefix + agent},
        {"Cache-Control", "max-age=86400"},
        {"Accept", "*/*"},
    };
    const auto onResponse = [self = shared_from_this()](int32_t result) { self->on_response(result); };
    client.AsyncRequest("GET", uri, request_headers, nullptr, response_headers, body, onResponse,
                        kServerTimeoutSeconds);
}

void Downloader::Impl::Handler::on_response(int32_t result) {
    if (result == Http::kOk) {
        do_write();
    } else {
        error = ErrorOf(result);
    }
}

void Downloader::Impl::Handler::do_write() {
    const std::string content = std::move(body).str();
    const auto size = static_cast<std::uint32_t>(content.size());  // The client takes no more than 256 MiB.
    Printf(kLogInfo, " %s: %s(): %d bytes, save_file=%s\n", kModule, "do_write", size, save_file.c_str());

    if (size == 0) {  // A descriptor saves no empty buffer.
        const bool isWritten = common::WriteHostFile(TemporaryFile(), {});
        on_write(isWritten ? error_code() : DebugError::General, 0);
        return;
    }
    const std::span<std::uint8_t> buffer = descriptor.Allocate(size);
    if (descriptor.IsFailed()) {
        Fail("do_write", {descriptor.State(), Qo::Error::detail::FileCategory::Instance()});
        return;
    }
    std::ranges::copy(content, buffer.begin());
    descriptor.Save("sim:" + TemporaryFile(), [self = shared_from_this()](const error_code& result, uint32_t written) {
        self->on_write(result, written);
    });
}

void Downloader::Impl::Handler::on_write(const error_code& result, std::uint32_t size) {
    error = result;
    if (!error && std::rename(TemporaryFile().c_str(), save_file.c_str()) != 0) {
        error.assign(errno, boost::system::system_category());
    }
    if (error) {
        std::remove(TemporaryFile().c_str());
        Fail("on_write", error);
        return;
    }
    Printf(kLogInfo, " %s: %s(): %d bytes, save_file=%s\n", kModule, "on_write", size, save_file.c_str());
}

void Downloader::Impl::Handler::Fail(const char* step, const error_code& reason) {
    error = reason;
    Printf(kLogError, " %s: %s(): %s, save_file=%s\n", kModule, step, reason.message().c_str(), save_file.c_str());
}

void Downloader::Impl::Start(const std::string& newAgent, const std::string& proxy,
                             const std::string& certificateFile) {
    if (work) {
        Printf(kLogWarning, " %s: already started\n", kModule);
        return;
    }
    Printf(kLogInfo, " %s: starting...\n", kModule);
    io_service.restart();
    work.emplace(io_service.get_executor());
    {
        const common::SignalsBlocked blocked;
        thread = std::thread([this] { io_service.run(); });
    }
    const std::scoped_lock lock(mutex);
    agent = newAgent;
    client = std::make_unique<Http::Client>(io_service, proxy, certificateFile, kClientTimeoutSeconds, 0, 0, false);
    Printf(kLogInfo, " %s: started\n", kModule);
}

void Downloader::Impl::Stop() {
    if (!work) {
        Printf(kLogWarning, " %s: already stopped\n", kModule);
        return;
    }
    Printf(kLogInfo, " %s: stopping...\n", kModule);
    Cancel();
    work.reset();
    thread.join();
    Printf(kLogInfo, " %s: stopped\n", kModule);
}

/// Also drops the client, so that no completion can start another download for Stop to wait on.
void Downloader::Impl::Cancel() {
    const std::scoped_lock lock(mutex);
    if (client) {
        client->Cancel();
        client.reset();
    }
}

void Downloader::Impl::Download(const std::string& url, const std::string& saveFile, Completion completion) {
    if (!StaysInFileArea(saveFile)) {
        completion(DebugError::BadRequest);
        return;
    }
    const URI uri(url);
    // Made before the lock, so that it reports after the lock has gone.
    const auto handler = std::make_shared<Handler>(saveFile, std::move(completion));
    const std::scoped_lock lock(mutex);
    if (client) {
        handler->Request(*client, uri, agent);
    }
}

Downloader::Downloader() : m_pImpl(common::SharedInstance<Impl>()) {}

void Downloader::Start(const std::string& agent, const std::string& proxy, const std::string& certificateFile) {
    m_pImpl->Start(agent, proxy, certificateFile);
}

void Downloader::Stop() {
    m_pImpl->Stop();
}

void Downloader::Download(const std::string& url, const std::string& saveFile, Completion completion) {
    m_pImpl->Download(url, saveFile, std::move(completion));
}

}  // namespace Sys::Net
