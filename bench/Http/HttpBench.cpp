// Small POSTs over TLS on loopback: five keep-alive clients on one thread, against a server limited to five.
#include <netinet/in.h>

#include <boost/asio/io_context.hpp>
#include <deque>
#include <sstream>

#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "bench/Support/Figure.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "rig/Host/Paths.h"

namespace {

using namespace Sys::Http;

constexpr int kClients = 5;
constexpr int kRequestsPerClient = 1000;
constexpr int kTimeoutSeconds = 30;
constexpr size_t kBodyBytes = 200;

class EchoHandler final : public RequestHandlerBase {
public:
    void HandleRequest(const Request& request, Reply& reply, Completion completion) override {
        reply = {.status = kOk, .content = request.content, .contentType = "application/octet-stream"};
        FinishReply(reply);
        completion();
    }
    bool IsSecure() const override { return true; }
    void SetupTls(TlsContext& context) override {
        UseCertificate(context, rig::kTerminalCertificateFile, rig::kTerminalKeyFile, {});
    }
};

/// Sends its requests one after the other.
class Caller {
public:
    Caller(boost::asio::io_context& ioService, const Sys::URI& uri)
        : m_client(ioService, {}, rig::kCaCertificateFile, kTimeoutSeconds, 0, 0, false), m_uri(uri) {}

    void Send(int count) {
        m_answer.str({});
        const auto onAnswer = [this, count](int32_t result) {
            if (result != kOk || m_answer.view() != m_body.view()) {
                throw std::runtime_error("wrong answer, result " + std::to_string(result));
            }
            if (count > 1) {
                Send(count - 1);
            }
        };
        m_client.AsyncRequest("POST", m_uri, m_headers, &m_body, m_answerHeaders, m_answer, onAnswer, 0);
    }

private:
    Client m_client;
    Sys::URI m_uri;
    HeaderList m_headers{{"User-Agent", "bench"}, {"Content-Type", "application/octet-stream"}};
    std::istringstream m_body{std::string(kBodyBytes, 'x')};
    HeaderList m_answerHeaders;
    std::ostringstream m_answer;
};

double MeasureRequestsPerSecond() {
    const rig::ScratchDirectory scratch;
    rig::CertificateAuthority().EquipCabinet(scratch.Path());
    Server server(INADDR_LOOPBACK, 0, kClients);
    server.Start(std::make_shared<EchoHandler>());

    boost::asio::io_context ioService;
    std::deque<Caller> callers;
    for (int i = 0; i < kClients; ++i) {
        callers.emplace_back(ioService, Sys::URI("https://127.0.0.1:" + std::to_string(server.GetPort()) + "/echo"));
    }
    const double seconds = bench::SecondsPerCall([&] {
        for (Caller& caller : callers) {
            caller.Send(kRequestsPerClient);
        }
        ioService.restart();
        ioService.run();
    });
    return kClients * kRequestsPerClient / seconds;
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("http_tls_requests_per_s", "requests/s", MeasureRequestsPerSecond);
}
