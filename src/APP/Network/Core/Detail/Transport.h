// Carries the core's HTTP requests on the network thread, and can tell when the last of them has completed.
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "APP/Network/Http/Client.h"

namespace Sys::Net {

/// Any thread.
class Transport {
public:
    struct Request {
        std::string method;
        std::string url;
        Http::HeaderList headers;
        std::string body;
        int timeoutSeconds = 0;
        bool isInShop = false;   ///< Goes past the upstream proxy.
        std::string serverName;  ///< What the server's certificate must name; empty for the URI's host.
    };

    struct Answer {
        int result = 0;  ///< An HTTP status, or an Http::ClientError.
        Http::HeaderList headers;
        std::string body;
        std::chrono::milliseconds duration{};
    };

    using Completion = std::function<void(const Answer&)>;

    /// Starts the network thread. Requests fail until Open.
    Transport(std::string caFile, Http::TlsIdentity shopIdentity);
    ~Transport() { Shutdown(); }

    boost::asio::io_context& GetIoService() { return m_ioService; }

    void Open();

    /// Fails every request, present and future, and waits for the completions of the present ones.
    void Close();

    /// Closes, and ends the network thread; it must be called by another. Later completions run inside their call.
    void Shutdown();

    /// Requests that are out keep their way. False when it is the current one.
    bool SetProxy(const std::string& proxy);
    std::string GetProxy() const;

    /// The completion runs exactly once, on the network thread.
    void Send(const Request& request, Completion completion);

    /// Runs `work` on the network thread, as a completion that Close waits for.
    void Post(std::function<void()> work);

private:
    std::shared_ptr<Http::Client> MakeClient(const std::string& proxy, bool isInShop);
    void Run();
    void Complete(const std::function<void()>& work);

    const std::string m_caFile;
    const Http::TlsIdentity m_shopIdentity;
    boost::asio::io_context m_ioService;

    mutable std::mutex m_mutex;
    std::condition_variable m_completed;
    bool m_bOpen = false;
    bool m_bShutDown = false;
    int m_niOutstanding = 0;
    std::string m_proxy;
    std::shared_ptr<Http::Client> m_pShopClient;
    /// The last is current; the others may still be busy.
    std::vector<std::shared_ptr<Http::Client>> m_outsideClients;

    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work{m_ioService.get_executor()};
    std::thread m_thread;
};

}  // namespace Sys::Net
