// What the relay does with a cabinet's request: answers it itself, from its cache, or by way of the game server.
#pragma once

#include <boost/asio/steady_timer.hpp>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/RequestHandlerBase.h"
#include "APP/Network/Relay/Cache/Cache.h"
#include "APP/Network/Relay/Proxy.h"
#include "APP/Network/Relay/Standings/Crowns.h"
#include "APP/Network/Relay/Standings/Rankings.h"

namespace Sys::Net {

/// Requests and completions run on the I/O service; the other public operations may come from any thread.
class RequestHandler final : public Http::RequestHandlerBase, public std::enable_shared_from_this<RequestHandler> {
public:
    class Handler;

    /// A stock that has reached either takes no more.
    static constexpr std::size_t kMaxStockEntries = 10'000;
    static constexpr std::size_t kMaxStockBytes = 256 << 20;

    RequestHandler(boost::asio::io_context& ioService, const std::string& boardSerial, const RelaySettings& settings);

    void HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) override;
    void SetProxy(const std::string& proxy) override;
    bool IsSecure() const override { return true; }
    void SetupTls(Http::TlsContext& context) override;
    std::string GetKeyPassword() const override;

    /// Requests that are under way end on the former server.
    void SetGameServer(const Arcauth::GameServer& server, const std::string& caFile);

    /// Stop cancels what is under way upstream, and holds the stock back until Resume.
    void Resume();
    void Stop();

    /// Reads the crowns and rankings from the store again, and empties the cache.
    void ResetData();

private:
    using HandlerPtr = std::shared_ptr<Handler>;

    /// A request with the means to answer it.
    struct Call {
        const Http::Request& request;
        Http::Reply& reply;
        const Completion& completion;
    };

    enum class Routing {
        Answered,  ///< By the relay itself: the reply is still to be finished.
        Cached,    ///< The reply is to be sent as it is.
        Forwarded,
    };

    /// The three are made together.
    struct Clients {
        Clients(boost::asio::io_context& ioService, const std::string& proxy, const std::string& caFile,
                int replyTimeout, int uploadReplyTimeout, bool addsErrorMessage);

        Http::Client method;
        Http::Client resource;
        Http::Client upload;
    };

    // ---- Routing and forwarding: RequestHandler.cpp.

    static Routing Answer(const Call& call, int32_t status);
    static bool IsOwnSerial(const Http::Request& request);
    Routing Route(const Call& call);
    Routing RouteMethod(const Call& call, const URI& uri, const std::string& name);
    Routing RouteResource(const Call& call, const URI& uri, const std::string& name);
    std::string UpstreamTarget(const URI& uri) const;
    int MethodTimeout(std::string_view target) const;
    void Forward(Http::Client& client, const HandlerPtr& handler, int timeoutSeconds);
    void OnForwarded(int32_t result, const HandlerPtr& handler);
    bool ShouldResend(int32_t result, const HandlerPtr& handler);
    void Recache(const HandlerPtr& handler);
    void OnRecached(int32_t result, const HandlerPtr& handler);
    void CancelClients();

    // ---- The upload stock: UploadStock.cpp. The two completions take the mutex; the others need it held.

    bool Append(const HandlerPtr& handler);
    void Stock(const HandlerPtr& handler);
    void ArmFlushTimer();
    void OnFlushTimer(const boost::system::error_code& error);
    void FlushNext();
    void OnFlushed(int32_t result);
    void DropFront(bool isDelivered, int32_t result = 0);

    // ---- Crowns and rankings: LocalAnswers.cpp. Each takes the mutex but the last, which needs it held.

    void ServeCrownList(Http::Reply& reply);
    void ServeRanking(Http::Reply& reply);
    void ServeLockCrown(const Http::Request& request, Http::Reply& reply);
    void hookResponse(int32_t result, const Handler& handler, bool isStocked);
    void SettleStandings(const Handler& handler, bool isAccepted);

    boost::asio::io_context& m_ioService;
    const std::string m_boardSerial;
    const RelaySettings m_settings;
    Cache m_cache;

    std::mutex m_mutex;  ///< Guards what follows, and the upstream proxy.
    bool m_bRunning = true;
    Arcauth::GameServer m_gameServer;  ///< While its URI is not empty, there are clients.
    std::string m_caFile;
    std::optional<Clients> m_clients;
    int m_niFailureStreak = 0;  ///< Above 0 while the server is thought to be away: nothing is sent twice then.

    std::deque<HandlerPtr> m_stock;  ///< Oldest first.
    std::size_t m_stockBytes = 0;
    bool m_bFrontInFlight = false;
    boost::asio::steady_timer m_flushTimer;

    Crowns m_crowns;  ///< Before the rankings: it creates the store.
    Rankings m_rankings;
};

}  // namespace Sys::Net
