#include "rig/MakerService/LogServer.h"

#include <cstdio>
#include <mutex>

#include "APP/Network/Http/Headers.h"
#include "APP/Network/Http/Reply.h"
#include "APP/Network/Http/Request.h"
#include "APP/Network/Http/RequestHandlerBase.h"
#include "APP/Network/Http/Server.h"
#include "APP/Network/Http/Tls.h"
#include "rig/Certificates/CertificateAuthority.h"

namespace rig {
namespace Http = Sys::Http;
namespace {

constexpr std::size_t kMostClients = 8;

constexpr std::int32_t kUnauthorized = 401;

std::string HeaderOf(const Http::HeaderList& headers, std::string_view name) {
    const auto found = Http::Headers::Find(headers, name);
    return found == headers.end() ? std::string() : found->value;
}

}  // namespace

class LogServer::Handler final : public Http::RequestHandlerBase {
public:
    Handler(const CertificateAuthority& authority, LogServerSettings settings)
        : m_settings(std::move(settings)),
          m_identity{
              {m_settings.host}, m_settings.directory / "log-cert.pem", m_settings.directory / "log-key.pem", {}} {
        authority.Issue(m_identity);
    }

    bool IsSecure() const override { return true; }

    void SetupTls(Http::TlsContext& context) override {
        Http::UseCertificate(context, m_identity.certificateFile, m_identity.keyFile, m_identity.passPhrase);
    }

    void HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) override {
        const std::scoped_lock lock(mutex);
        const bool inFolder = request.uri.starts_with(kUploadFolder) && request.uri.size() > sizeof kUploadFolder - 1 &&
                              request.uri.find('/', sizeof kUploadFolder - 1) == std::string::npos;
        if (request.method != "PUT" || !inFolder) {
            ++refused;
            reply = Http::StockReply(inFolder ? Http::kMethodNotAllowed : Http::kNotFound);
        } else if (m_settings.credential.empty() ||
                   HeaderOf(request.headers, "Authorization") != "Basic " + m_settings.credential) {
            ++refused;
            reply = Http::StockReply(kUnauthorized);
        } else {
            const LoggedUpload& upload =
                uploads.emplace_back(request.uri, request.content, HeaderOf(request.headers, "Content-Encoding"),
                                     HeaderOf(request.headers, "User-Agent"));
            if (m_settings.onUpload) {
                m_settings.onUpload(upload);
            }
            reply = Http::StockReply(Http::kCreated);
        }
        completion();
    }

    const LogServerSettings m_settings;
    const ServerIdentity m_identity;
    mutable std::mutex mutex;
    std::vector<LoggedUpload> uploads;
    int refused = 0;
};

struct LogServer::Running {
    Running(std::uint32_t address, std::uint16_t port) : server(address, port, kMostClients) {}

    Http::Server server;
};

LogServer::LogServer(const CertificateAuthority& authority, LogServerSettings settings)
    : m_handler(std::make_shared<Handler>(authority, std::move(settings))) {
    std::uint32_t address = 0;
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (std::sscanf(m_handler->m_settings.host.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4) {
        address = a << 24 | b << 16 | c << 8 | d;
    }
    m_running = std::make_unique<Running>(address, m_handler->m_settings.port);
}

LogServer::~LogServer() {
    Stop();
}

void LogServer::Start() {
    m_running->server.Start(m_handler);
}

void LogServer::Stop() {
    m_running->server.Stop();
}

std::uint16_t LogServer::GetPort() const {
    return m_running->server.GetPort();
}

std::string LogServer::Address() const {
    return "https://" + m_handler->m_settings.host + ":" + std::to_string(GetPort()) + kLogFolder;
}

std::vector<LoggedUpload> LogServer::GetUploads() const {
    const std::scoped_lock lock(m_handler->mutex);
    return m_handler->uploads;
}

int LogServer::CountRefused() const {
    const std::scoped_lock lock(m_handler->mutex);
    return m_handler->refused;
}

}  // namespace rig
