#include "APP/Network/Http/Server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <thread>

#include "APP/Network/Http/Detail/Listener.h"
#include "APP/System/Log/Log.h"

namespace Sys::Http {
namespace {

namespace asio = boost::asio;

/// Calls `run` until it returns without throwing: one failing handler must not end the service of all the others.
void RunDespiteExceptions(const std::function<void()>& run) {
    for (;;) {
        try {
            run();
            return;
        } catch (const std::exception& exception) {
            Printf(kLogError, " %s: %s\n", Detail::kServerLogName, exception.what());
        }
    }
}

}  // namespace

class Server::Impl {
public:
    Impl(uint32_t address, uint16_t port, size_t maxClients, const ServerLimits& limits)
        : m_endpoint(asio::ip::address_v4(address), port), m_maxClients(maxClients), m_limits(limits) {}
    ~Impl() { Stop(); }

    asio::io_context& GetIoService() { return m_ioService; }
    uint16_t GetPort() const { return m_port; }

    void Start(std::shared_ptr<RequestHandlerBase> handler) {
        if (m_thread.joinable()) {
            return;
        }
        auto listener =
            std::make_shared<Detail::Listener>(m_ioService, m_endpoint, m_maxClients, m_limits, std::move(handler));
        m_port = listener->GetPort();
        m_ioService.restart();
        m_thread = std::thread([this, listener = std::move(listener)] { Serve(*listener); });
    }

    void Stop() {
        if (m_thread.joinable()) {
            m_ioService.stop();
            m_thread.join();
        }
    }

private:
    void Serve(Detail::Listener& listener) {
        const auto keepRunning = asio::make_work_guard(m_ioService);
        listener.Accept();
        RunDespiteExceptions([this] { m_ioService.run(); });

        listener.Close();
        m_ioService.restart();
        RunDespiteExceptions([this] { m_ioService.poll(); });
    }

    asio::io_context m_ioService;
    const Detail::Tcp::endpoint m_endpoint;
    const size_t m_maxClients;
    const ServerLimits m_limits;
    uint16_t m_port = 0;
    std::thread m_thread;
};

Server::Server(uint32_t address, uint16_t port, size_t maxClients, const ServerLimits& limits)
    : m_pImpl(std::make_unique<Impl>(address, port, maxClients, limits)) {}

Server::~Server() = default;

asio::io_context& Server::GetIoService() {
    return m_pImpl->GetIoService();
}

void Server::Start(std::shared_ptr<RequestHandlerBase> handler) {
    m_pImpl->Start(std::move(handler));
}

void Server::Stop() {
    m_pImpl->Stop();
}

uint16_t Server::GetPort() const {
    return m_pImpl->GetPort();
}

}  // namespace Sys::Http
