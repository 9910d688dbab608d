// A private network with a run's certificates, a server, and peers that speak raw bytes.
#pragma once

#include <gmock/gmock.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <sstream>
#include <thread>

#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "tests/Support/TestSupport.h"

namespace test {

using namespace Sys::Http;

/// Blocking; a read gives up after half a minute.
class RawSocket {
public:
    explicit RawSocket(int descriptor);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;

    static RawSocket ConnectTo(uint16_t port);
    /// From another address of the loopback network, such as "127.0.0.2".
    static std::unique_ptr<RawSocket> ConnectFrom(const char* source, uint16_t port);

    int Descriptor() const { return m_descriptor; }
    void Send(std::string_view bytes) const;
    std::string ReadSome() const;  ///< Empty once the peer has closed.
    std::string ReadHead() const;  ///< Through the empty line.
    std::string ReadToEnd() const;
    std::string ReadWhatIsThere() const;  ///< Without waiting.

private:
    int m_descriptor;
};

/// Runs `serve` for each connection, one after the other, on a thread of its own.
class RawServer {
public:
    explicit RawServer(std::function<void(const RawSocket&)> serve);
    ~RawServer();

    std::string Authority() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url() const { return "http://" + Authority() + "/"; }

private:
    RawSocket m_listener;
    uint16_t m_port;
    std::thread m_thread;
};

/// Unless told otherwise, echoes the body and describes the request in the header "X-Seen".
struct TestHandler : RequestHandlerBase {
    static constexpr char kPassPhrase[] = "open sesame";

    static void Echo(const Request& request, Reply& reply, Completion completion);

    void HandleRequest(const Request& request, Reply& reply, Completion completion) override {
        handle(request, reply, std::move(completion));
        ++calls;
    }
    bool IsSecure() const override { return isSecure; }
    void SetupTls(TlsContext& context) override {
        UseCertificate(context, rig::kTerminalCertificateFile, rig::kTerminalKeyFile, passPhrase);
        if (asksWhoClientsAre) {
            RequireClientCertificate(context, rig::kCaCertificateFile);
        }
    }

    std::function<void(const Request&, Reply&, Completion)> handle = Echo;
    std::string passPhrase = kPassPhrase;
    bool isSecure = true;
    bool asksWhoClientsAre = false;
    std::atomic<int> calls = 0;
};

struct Outcome {
    std::vector<int32_t> results;  ///< One for each completion.
    HeaderList headers;
    std::ostringstream body;

    std::string Header(std::string_view name) const;
};

class HttpFixture : public testing::Test {
protected:
    static constexpr size_t kMaxClients = 5;
    static constexpr int kPatience = 30;

    HttpFixture();

    void StartServer(const ServerLimits& limits = {});
    std::string Url(const std::string& scheme, const std::string& path = "/",
                    const std::string& host = "127.0.0.1") const;

    Client MakeClient(const std::string& proxy = {}, const std::string& caFile = rig::kCaCertificateFile,
                      int timeout = kPatience);
    static void Begin(Client& client, Outcome& outcome, const std::string& method, const std::string& url,
                      const std::string& body = {}, const HeaderList& headers = {}, int timeout = 0);

    /// Until nothing is pending: a client that leaves work behind hangs the test.
    void RunClients();

    /// One request, which must complete once. The rest of its outcome is in m_last.
    int32_t Fetch(Client& client, const std::string& method, const std::string& url, const std::string& body = {},
                  const HeaderList& headers = {}, int timeout = 0);

    ScratchDirectory m_scratch;
    rig::CertificateAuthority m_authority;
    std::shared_ptr<TestHandler> m_pHandler = std::make_shared<TestHandler>();
    std::optional<Server> m_server;
    boost::asio::io_context m_ioService;
    Outcome m_last;
};

/// Every byte value, over and over.
std::string BinaryText(size_t size);

}  // namespace test
