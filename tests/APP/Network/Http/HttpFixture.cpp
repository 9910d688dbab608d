/*
 * Gives the HTTP tests a server, clients and raw TCP peers that talk over loopback. A test calls
 * StartServer first, since Url takes the port from that server, and then either drives a Client
 * through Begin and RunClients or writes bytes by hand through RawSocket. Fetch joins Begin and
 * RunClients for one request and keeps its outcome in m_last. RawServer takes the other side, as a
 * scripted peer for a client.
 */
#include "tests/APP/Network/Http/HttpFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include "rig/Network/NetworkNamespace.h"

namespace test {
namespace {

sockaddr Loopback(uint16_t port) {
    return std::bit_cast<sockaddr>(
        sockaddr_in{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}});
}

// Binding to port 0 lets the system choose a free port, which is known only once getsockname has
// read it back.
uint16_t Listen(int descriptor) {
    sockaddr address = Loopback(0);
    socklen_t size = sizeof(address);
    EXPECT_EQ(::bind(descriptor, &address, size), 0);
    EXPECT_EQ(::listen(descriptor, SOMAXCONN), 0);
    ::getsockname(descriptor, &address, &size);
    return ntohs(std::bit_cast<sockaddr_in>(address).sin_port);
}

}  // namespace

RawSocket::RawSocket(int descriptor) : m_descriptor(descriptor) {
    const timeval patience{.tv_sec = 30};
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
}

RawSocket::~RawSocket() {
    ::close(m_descriptor);
}

RawSocket RawSocket::ConnectTo(uint16_t port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr address = Loopback(port);
    EXPECT_EQ(::connect(descriptor, &address, sizeof(address)), 0);
    return RawSocket(descriptor);
}

// Binding before connecting fixes the address that the peer sees; the port left at 0 is chosen by
// the system.
std::unique_ptr<RawSocket> RawSocket::ConnectFrom(const char* source, uint16_t port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{.sin_family = AF_INET};
    EXPECT_EQ(::inet_pton(AF_INET, source, &local.sin_addr), 1);
    const sockaddr bound = std::bit_cast<sockaddr>(local);
    EXPECT_EQ(::bind(descriptor, &bound, sizeof(bound)), 0);
    const sockaddr address = Loopback(port);
    EXPECT_EQ(::connect(descriptor, &address, sizeof(address)), 0);
    return std::make_unique<RawSocket>(descriptor);
}

void RawSocket::Send(std::string_view bytes) const {
    ::send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string RawSocket::ReadSome() const {
    char buffer[4096];
    const ssize_t size = ::recv(m_descriptor, buffer, sizeof(buffer), 0);
    // A close, an error and a time-out all return an empty string, but only the time-out fails the
    // test.
    EXPECT_FALSE(size < 0 && errno == EAGAIN) << "the peer neither sends nor closes";
    return std::string(buffer, std::max<ssize_t>(size, 0));
}

// Takes one byte at a time so that whatever follows the empty line stays in the socket for the
// next read.
std::string RawSocket::ReadHead() const {
    std::string head;
    for (char c; !head.ends_with("\r\n\r\n") && ::recv(m_descriptor, &c, 1, 0) == 1;) {
        head += c;
    }
    return head;
}

// Empty means either that nothing has come yet or that the peer has closed; a caller that must
// tell them apart polls first.
std::string RawSocket::ReadWhatIsThere() const {
    char buffer[4096];
    const ssize_t size = ::recv(m_descriptor, buffer, sizeof(buffer), MSG_DONTWAIT);
    return std::string(buffer, std::max<ssize_t>(size, 0));
}

std::string RawSocket::ReadToEnd() const {
    std::string all;
    for (std::string some; !(some = ReadSome()).empty();) {
        all += some;
    }
    return all;
}

RawServer::RawServer(std::function<void(const RawSocket&)> serve)
    : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_port(Listen(m_listener.Descriptor())) {
    m_thread = std::thread([this, serve] {
        for (int client; (client = ::accept(m_listener.Descriptor(), nullptr, nullptr)) >= 0;) {
            // The temporary socket closes the connection as soon as `serve` returns.
            serve(RawSocket(client));
        }
    });
}

// The shutdown makes a blocked accept fail, which ends the thread's loop so that the join can
// return. The descriptor itself is closed afterwards, with m_listener.
RawServer::~RawServer() {
    ::shutdown(m_listener.Descriptor(), SHUT_RDWR);
    m_thread.join();
}

void TestHandler::Echo(const Request& request, Reply& reply, Completion completion) {
    EXPECT_TRUE(reply.status == 0 && reply.headers.empty() && reply.content.empty() && reply.contentType.empty());
    EXPECT_EQ(request.clientAddress, INADDR_LOOPBACK);
    reply.status = kOk;
    reply.headers = {{"X-Seen", request.method + " " + request.uri + (request.isSecure ? " tls" : " plain")}};
    reply.content = request.content;
    reply.contentType = "application/octet-stream";
    completion();
}

std::string Outcome::Header(std::string_view name) const {
    const auto header = Headers::Find(headers, name);
    return header != headers.end() ? header->value : "(absent)";
}

HttpFixture::HttpFixture() {
    rig::IsolateNetwork();
    m_authority.EquipCabinet(m_scratch.Path(), TestHandler::kPassPhrase);
}

void HttpFixture::StartServer(const ServerLimits& limits) {
    m_server.emplace(Server::kAnyAddress, 0, kMaxClients, limits);
    m_server->Start(m_pHandler);
}

std::string HttpFixture::Url(const std::string& scheme, const std::string& path, const std::string& host) const {
    return scheme + "://" + host + ":" + std::to_string(m_server->GetPort()) + path;
}

Client HttpFixture::MakeClient(const std::string& proxy, const std::string& caFile, int timeout) {
    return Client(m_ioService, proxy, caFile, timeout, 0, 0, true);
}

void HttpFixture::Begin(Client& client, Outcome& outcome, const std::string& method, const std::string& url,
                        const std::string& body, const HeaderList& headers, int timeout) {
    std::istringstream bodyStream(body);
    // Holds `outcome` by reference, so it must outlive the request.
    const auto record = [&outcome](int32_t result) { outcome.results.push_back(result); };
    client.AsyncRequest(method, Sys::URI(url), headers, &bodyStream, outcome.headers, outcome.body, record, timeout);
}

void HttpFixture::RunClients() {
    // Once run() has used up its work the context counts as stopped, and a second run() would
    // return at once without this.
    m_ioService.restart();
    m_ioService.run();
}

int32_t HttpFixture::Fetch(Client& client, const std::string& method, const std::string& url, const std::string& body,
                           const HeaderList& headers, int timeout) {
    m_last = {};
    Begin(client, m_last, method, url, body, headers, timeout);
    EXPECT_THAT(m_last.results, testing::IsEmpty()) << "completed inside the call";
    RunClients();
    EXPECT_EQ(m_last.results.size(), 1u);
    return m_last.results.at(0);
}

std::string BinaryText(size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // Index 256 narrows to 0 and index 257 starts again at 0, so the pattern repeats every 257
        // bytes, and data shifted by 256 bytes does not match.
        text[i] = static_cast<char>(i % 257);
    }
    return text;
}

}  // namespace test
