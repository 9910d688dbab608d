#include "APP/Network/Core/Detail/Transport.h"

#include <boost/asio/post.hpp>
#include <sstream>
#include <utility>

#include "APP/Network/Core/Detail/Cabinet.h"
#include "APP/System/Log/Log.h"

namespace Sys::Net {
namespace {

/// An unparsable text gives the empty URI, which the client refuses in good order.
URI ParseOrEmpty(const std::string& url) {
    try {
        return URI(url);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

}  // namespace

Transport::Transport(std::string caFile, Http::TlsIdentity shopIdentity)
    : m_caFile(std::move(caFile)), m_shopIdentity(std::move(shopIdentity)), m_thread([this] { Run(); }) {}

void Transport::Run() {
    while (!m_ioService.stopped()) {
        try {
            m_ioService.run();
        } catch (const std::exception& error) {
            Printf(kLogError, " %s: %s\n", kLogName, error.what());
        }
    }
}

std::shared_ptr<Http::Client> Transport::MakeClient(const std::string& proxy, bool isInShop) {
    return std::make_shared<Http::Client>(m_ioService, proxy, m_caFile, 0, 0, 0, true,
                                          isInShop ? std::optional(m_shopIdentity) : std::nullopt);
}

void Transport::Open() {
    const std::lock_guard lock(m_mutex);
    if (!m_bOpen && !m_bShutDown) {
        m_pShopClient = MakeClient({}, true);
        m_outsideClients = {MakeClient(m_proxy, false)};
        m_bOpen = true;
    }
}

void Transport::Close() {
    std::unique_lock lock(m_mutex);
    if (std::exchange(m_bOpen, false)) {
        m_pShopClient->Cancel();
        for (const auto& client : m_outsideClients) {
            client->Cancel();
        }
        m_pShopClient.reset();
        m_outsideClients.clear();
    }
    if (!m_ioService.get_executor().running_in_this_thread()) {
        m_completed.wait(lock, [this] { return m_niOutstanding == 0; });
    }
}

void Transport::Shutdown() {
    if (!m_thread.joinable()) {
        return;
    }
    Close();
    {
        std::unique_lock lock(m_mutex);
        m_completed.wait(lock, [this] { return m_niOutstanding == 0; });
        m_bShutDown = true;
    }
    // Behind what is ready, such as the closing of sockets, but not waiting for anyone's timers.
    boost::asio::post(m_ioService, [this] { m_ioService.stop(); });
    m_thread.join();
}

bool Transport::SetProxy(const std::string& proxy) {
    const std::lock_guard lock(m_mutex);
    if (proxy == m_proxy) {
        return false;
    }
    m_proxy = proxy;
    if (m_bOpen) {
        m_outsideClients.push_back(MakeClient(proxy, false));
    }
    return true;
}

std::string Transport::GetProxy() const {
    const std::lock_guard lock(m_mutex);
    return m_proxy;
}

void Transport::Send(const Request& request, Completion completion) {
    struct Exchange {
        Answer answer;
        std::ostringstream body;
        std::chrono::steady_clock::time_point sentAt = std::chrono::steady_clock::now();
    };

    std::unique_lock lock(m_mutex);
    if (!m_bOpen) {
        lock.unlock();
        Post([completion = std::move(completion)] {
            completion({Http::kTimedOut, {{"X-Error-Message", "Network Stopped"}}, {}, {}});
        });
        return;
    }
    const auto exchange = std::make_shared<Exchange>();
    const auto onResult = [this, exchange, completion = std::move(completion)](std::int32_t result) {
        Answer& answer = exchange->answer;
        answer.result = result;
        answer.body = std::move(exchange->body).str();
        answer.duration =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - exchange->sentAt);
        Complete([&] { completion(answer); });
    };
    std::istringstream body(request.body);
    Http::Client& client = request.isInShop ? *m_pShopClient : *m_outsideClients.back();
    client.AsyncRequest(request.method, ParseOrEmpty(request.url), request.headers,
                        request.method == "GET" ? nullptr : &body, exchange->answer.headers, exchange->body, onResult,
                        request.timeoutSeconds, request.serverName);
    ++m_niOutstanding;
}

void Transport::Post(std::function<void()> work) {
    std::unique_lock lock(m_mutex);
    if (m_bShutDown) {
        lock.unlock();
        work();
        return;
    }
    ++m_niOutstanding;
    boost::asio::post(m_ioService, [this, work = std::move(work)] { Complete(work); });
}

void Transport::Complete(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: %s\n", kLogName, error.what());
    }
    const std::lock_guard lock(m_mutex);
    --m_niOutstanding;
    m_completed.notify_all();
}

}  // namespace Sys::Net
