/*
 * Drives the HTTP client against two kinds of server: raw sockets that send exact bytes, for
 * framing, time-outs and dropped connections, and the fixture's real server, for TLS and
 * cancelling. Most tests make a client, fetch a URL and compare the result, which is an HTTP
 * status or a negative failure code. The handler's call count shows whether a request got through
 * at all, and the last outcome holds the headers and body delivered.
 */
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <boost/asio/ssl/error.hpp>

#include <deque>

#include "APP/Network/Http/Detail/Exchange.h"
#include "tests/APP/Network/Http/HttpFixture.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using HttpClient = HttpFixture;

/// Answers every request with these bytes and closes.
RawServer Answering(std::string bytes) {
    // The bytes are captured by value, as the server uses them after this function has returned.
    return RawServer([bytes](const RawSocket& client) {
        client.ReadHead();
        client.Send(bytes);
    });
}

void CopyBothWays(const RawSocket& a, const RawSocket& b) {
    // Waits without limit until an end has bytes or closes; an empty read means closed and stops
    // the relay. When both are ready, a is served first and b is still ready at the next poll.
    for (pollfd ends[] = {{a.Descriptor(), POLLIN}, {b.Descriptor(), POLLIN}}; ::poll(ends, 2, -1) > 0;) {
        const std::string bytes = (ends[0].revents ? a : b).ReadSome();
        if (bytes.empty()) {
            return;
        }
        (ends[0].revents ? b : a).Send(bytes);
    }
}

TEST_F(HttpClient, ReadsEveryFramingAndNeverCompletesADamagedAnswer) {
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const struct {
        std::string answer;
        // Negative for the client's own failures, else the status. Only the failures are expected
        // to carry an X-Error-Message.
        int32_t result;
        // Stays empty for failures even when some bytes came: with Content-Length 9 and only the 5
        // bytes of "short", none of them is delivered. In the chunked row, "hi" and "!" join to
        // "hi!", and the trailer does not show up as a header.
        std::string body = {};
        // The HEAD row announces 9 bytes that never follow; a client that waited for them would
        // report a failed connection.
        std::string method = "GET";
    } cases[] = {
        {ok + "Content-Length: 2\r\nContent-Encoding: gzip\r\n\r\nhi", kOk, "hi"},
        {chunked + "2;x=y\r\nhi\r\n1\r\n!\r\n0\r\nX-Error-Message: trailer\r\n\r\n", kOk, "hi!"},
        {"HTTP/1.0 200 OK\r\n\r\nto the end", kOk, "to the end"},
        {"HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 1\r\n\r\nx", kOk, "x"},
        {ok + "Content-Length: 9\r\n\r\n", kOk, "", "HEAD"},
        {"HTTP/1.1 304 Not Modified\r\nContent-Length: 9\r\n\r\n", kNotModified},
        {"HTTP/1.1 204 No Content\r\n\r\n", kNoContent},
        {"HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n", kFound},
        {"", kConnectionFailed},
        {ok + "Content-Le", kConnectionFailed},
        {ok + "Content-Length: 9\r\n\r\nshort", kConnectionFailed},
        {chunked + "2\r\nhi\r\n", kConnectionFailed},
        {"garbage\r\n\r\n", kMalformedReply},
        {"HTTP/1.1 042 What\r\n\r\n", kMalformedReply},
        {"HTTP/1.1 101 Switching Protocols\r\n\r\n", kMalformedReply},
        {chunked + "zz\r\nhi\r\n0\r\n\r\n", kMalformedReply},
        {ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nhi", kMalformedReply},
        {ok + "Content-Length: 99999999999\r\n\r\n", kMalformedReply},
        {ok + "X: " + std::string(20000, 'x') + "\r\n\r\n", kMalformedReply},
    };
    for (const auto& row : cases) {
        // Cut to 100 characters, as one row has a header of 20000.
        SCOPED_TRACE(row.answer.substr(0, 100));
        const RawServer server = Answering(row.answer);
        Client client = MakeClient();
        EXPECT_EQ(Fetch(client, row.method, server.Url()), row.result);
        EXPECT_EQ(m_last.body.str(), row.body);
        EXPECT_EQ(m_last.Header("X-Error-Message"), row.result < 0 ? FailureText(row.result) : "(absent)");
    }
}

TEST_F(HttpClient, OwnsHostAndLengthAndSendsAStreamAgainFromItsStart) {
    // Declared outside the server's scope, as the server's handler writes to it.
    std::vector<std::string> received;
    std::string authority;
    {
        const RawServer server([&](const RawSocket& client) {
            received.push_back(client.ReadSome());
            client.Send("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        });
        authority = server.Authority();
        Client client = MakeClient();
        // One stream serves both requests. The first leaves it at its end, so the second sends
        // "abc" only if the client rewinds it.
        std::istringstream body("abc");
        for (int i = 0; i < 2; ++i) {
            client.AsyncRequest(
                "PUT", Sys::URI("http://" + authority + "?q=%20#here"),
                {{"host", "x"}, {"B", "2"}, {"Content-Length", "9"}, {"A", "1"}}, &body, m_last.headers, m_last.body,
                [](int32_t) {}, 0);
            RunClients();
        }
    }
    // The caller's host "x" and length "9" give way to the real authority and 3, while B and A
    // keep their order. The missing path becomes "/", the query keeps its %20 and the fragment is
    // not sent.
    const std::string expected =
        "PUT /?q=%20 HTTP/1.1\r\nHost: " + authority + "\r\nB: 2\r\nA: 1\r\nContent-Length: 3\r\n\r\nabc";
    EXPECT_THAT(received, ElementsAre(expected, expected));
}

TEST_F(HttpClient, ReportsWhatCannotBeSentOrReached) {
    StartServer();
    Client client = MakeClient();
    EXPECT_EQ(Fetch(client, "GET", "ftp://127.0.0.1/"), kNotRequested);
    EXPECT_EQ(Fetch(client, "GET", "/relative"), kNotRequested);
    EXPECT_EQ(Fetch(client, "GET /x", Url("http")), kNotRequested);
    // A line break in a value would end the header and start one of its own on the wire, so the
    // request is refused before sending.
    EXPECT_EQ(Fetch(client, "GET", Url("http"), {}, {{"X", "a\r\nInjected: 1"}}), kNotRequested);
    EXPECT_EQ(Fetch(client, "GET", Url("http"), {}, {{"X\n", "a"}}), kNotRequested);
    Client misrouted = MakeClient("proxy:port");
    EXPECT_EQ(Fetch(misrouted, "GET", Url("http")), kNotRequested);
    EXPECT_EQ(m_pHandler->calls, 0);

    EXPECT_EQ(Fetch(client, "GET", "http://127.0.0.1:1/"), kConnectionFailed);
    // The top-level name "invalid" is reserved and never resolves.
    EXPECT_EQ(Fetch(client, "GET", "https://nowhere.invalid/"), kHostNotFound);
    EXPECT_EQ(m_last.Header("X-Error-Message"), "Host Not Found");

    // With the last argument false the failure is still returned as the result, but no headers are
    // made up to describe it.
    Client quiet(m_ioService, {}, {}, kPatience, 0, 0, false);
    EXPECT_EQ(Fetch(quiet, "GET", "http://127.0.0.1:1/"), kConnectionFailed);
    EXPECT_THAT(m_last.headers, testing::IsEmpty());
}

TEST_F(HttpClient, VerifiesTheChainAlwaysAndTheNameWhenThereIsOne) {
    m_authority.Issue({{"other.example"}, rig::kTerminalCertificateFile, rig::kTerminalKeyFile});
    // Written by an authority of its own, which did not sign the server's certificate.
    rig::CertificateAuthority().WriteCertificate("stranger.pem");
    StartServer();
    for (const char* caFile : {"stranger.pem", "missing.pem", ""}) {
        Client client = MakeClient({}, caFile);
        EXPECT_EQ(Fetch(client, "GET", Url("https")), kHandshakeFailed) << caFile;
    }
    Client client = MakeClient();
    // The certificate names only other.example. That fails for "localhost", yet the same server
    // passes below when addressed by number, as there is then no name to compare.
    EXPECT_EQ(Fetch(client, "GET", Url("https", "/", "localhost")), kHandshakeFailed);
    EXPECT_EQ(m_pHandler->calls, 0);
    EXPECT_EQ(Fetch(client, "GET", Url("https")), kOk);
}

TEST(HttpClientFailure, IsAHandshakeFailureOnlyWhereTheServerRefusedTheClient) {
    const auto tlsError = [](int reason) {
        // Packs the reason as OpenSSL does, so the error looks like one that Asio reports from a
        // TLS stream.
        return boost::system::error_code(static_cast<int>(ERR_PACK(ERR_LIB_SSL, 0, reason)),
                                         boost::asio::error::get_ssl_category());
    };
    // OpenSSL reports a received alert as its number plus this offset: unknown CA is alert 48,
    // hence reason 1048.
    const auto alert = [&](int alert) { return tlsError(SSL_AD_REASON_OFFSET + alert); };
    const struct {
        boost::system::error_code error;
        // What the failure would be called without looking at the error. In TLS 1.3 a server can
        // refuse the client's certificate after the client has finished its handshake, so a
        // refusal may first appear as a broken connection.
        ClientError failure;
        ClientError expected;
    } cases[] = {
        {alert(SSL_AD_CERTIFICATE_REQUIRED), kConnectionFailed, kHandshakeFailed},
        {alert(SSL_AD_UNKNOWN_CA), kConnectionFailed, kHandshakeFailed},
        {alert(SSL_AD_BAD_CERTIFICATE), kConnectionFailed, kHandshakeFailed},
        {alert(SSL_AD_HANDSHAKE_FAILURE), kConnectionFailed, kHandshakeFailed},
        // A damaged or refused record breaks the connection; whatever it carried may be sent again.
        {alert(SSL_AD_BAD_RECORD_MAC), kConnectionFailed, kConnectionFailed},
        {alert(SSL_AD_DECODE_ERROR), kConnectionFailed, kConnectionFailed},
        {alert(SSL_AD_INTERNAL_ERROR), kConnectionFailed, kConnectionFailed},
        {tlsError(SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC), kConnectionFailed, kConnectionFailed},
        {boost::asio::error::connection_reset, kConnectionFailed, kConnectionFailed},
        {boost::asio::error::connection_reset, kTimedOut, kTimedOut},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Detail::FailureOf(each.error, each.failure), each.expected) << each.error.message();
    }
}

TEST_F(HttpClient, ChecksTheNameItIsToldAlsoOfAServerAddressedByNumber) {
    m_authority.Issue({{"280811000002"}, rig::kTerminalCertificateFile, rig::kTerminalKeyFile});
    StartServer();
    Client client = MakeClient();
    const auto fetchAs = [&](const std::string& url, const std::string& serverName) {
        Outcome outcome;
        const auto record = [&outcome](int32_t result) { outcome.results.push_back(result); };
        client.AsyncRequest("GET", Sys::URI(url), {}, nullptr, outcome.headers, outcome.body, record, 0, serverName);
        RunClients();
        EXPECT_EQ(outcome.results.size(), 1u);
        // at() throws if the request never completed, where [] would read past the end.
        return outcome.results.at(0);
    };
    EXPECT_EQ(fetchAs(Url("https"), "280811000002"), kOk);
    // The connection kept for the first name must not serve a request for another.
    EXPECT_EQ(fetchAs(Url("https"), "280811000009"), kHandshakeFailed);
    EXPECT_EQ(fetchAs(Url("https", "/", "localhost"), "localhost"), kHandshakeFailed);
    // Plain HTTP has no certificate to check the name against, so the request is not sent.
    EXPECT_EQ(fetchAs(Url("http"), "280811000002"), kNotRequested);
    // Only the first fetch reached the handler.
    EXPECT_EQ(m_pHandler->calls, 1);
}

TEST_F(HttpClient, NeverFallsBackToPlainText) {
    // The server now speaks plain text on its port, so a client that retried without TLS would get
    // an answer and raise the call count.
    m_pHandler->isSecure = false;
    StartServer();
    Client client = MakeClient();
    EXPECT_EQ(Fetch(client, "GET", Url("https")), kHandshakeFailed);
    EXPECT_EQ(m_pHandler->calls, 0);
}

TEST_F(HttpClient, TunnelsThroughAProxyThatAloneKnowsTheName) {
    m_authority.Issue({{"game.example"}, rig::kTerminalCertificateFile, rig::kTerminalKeyFile});
    StartServer();
    const RawServer proxy([this](const RawSocket& client) {
        // The client passes the name on unresolved, with the default HTTPS port 443; the proxy
        // maps it to the test server's real port.
        if (client.ReadHead().starts_with("CONNECT game.example:443 HTTP/1.1\r\n")) {
            client.Send("HTTP/1.1 200 Connection established\r\n\r\n");
            CopyBothWays(client, RawSocket::ConnectTo(m_server->GetPort()));
        } else {
            client.Send("HTTP/1.1 403 Forbidden\r\nContent-Length: 2\r\n\r\nno");
        }
    });
    Client client = MakeClient(proxy.Authority());
    // The proxy's 403 is not handed over as if the site had answered; a refused tunnel counts as a
    // failed connection.
    EXPECT_EQ(Fetch(client, "GET", "https://barred.example/"), kConnectionFailed);
    EXPECT_EQ(Fetch(client, "POST", "https://game.example/a", "data"), kOk);
    // "tls" shows that the handshake ran through the tunnel with the server itself, as the proxy
    // only copies bytes.
    EXPECT_EQ(m_last.Header("X-Seen") + " " + m_last.body.str(), "POST /a tls data");
}

TEST_F(HttpClient, GivesUpOnATrickleAfterBothTimeOuts) {
    const RawServer server([](const RawSocket& client) {
        client.ReadHead();
        client.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        // Poll returns 0 after 100 ms without a sign from the client, and then one more byte goes
        // out. At about 10 bytes a second the body would take hours, though the connection is
        // never idle for long. The loop ends when the client hangs up.
        for (pollfd end{client.Descriptor(), POLLIN}; ::poll(&end, 1, 100) == 0;) {
            client.Send("x");
        }
    });
    Client client = MakeClient({}, {}, 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch(client, "GET", server.Url(), {}, {}, 1), kTimedOut);
    // The client's time-out of 1 s and the request's own 1 s add up, so giving up sooner than 2 s
    // would be wrong.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(m_last.body.str(), "");
}

TEST_F(HttpClient, ASilentServerTimesOut) {
    // The TCP connection is accepted but the TLS greeting gets no reply, so the time-out has to
    // cover the handshake too.
    const RawServer server([](const RawSocket& client) { client.ReadToEnd(); });
    Client client = MakeClient({}, rig::kCaCertificateFile, 1);
    EXPECT_EQ(Fetch(client, "GET", "https://" + server.Authority()), kTimedOut);
}

TEST_F(HttpClient, CancelEndsEachRunningRequestOnce) {
    // Holding the completions unanswered keeps the requests running until they are cancelled.
    std::vector<RequestHandlerBase::Completion> stalled;
    m_pHandler->handle = [&](const Request& request, Reply& reply, auto completion) {
        request.uri == "/stall" ? stalled.push_back(completion) : TestHandler::Echo(request, reply, completion);
    };
    StartServer();
    Client client = MakeClient();
    std::deque<Outcome> outcomes(3);
    Begin(client, outcomes[0], "GET", Url("https", "/stall"));
    Begin(client, outcomes[1], "GET", Url("http", "/stall"));
    // Both requests must have reached the handler, so that Cancel meets them while they wait for
    // their answers.
    ASSERT_TRUE(WaitUntil([&] {
        m_ioService.poll();
        return m_pHandler->calls == 2;
    }));
    // Nothing runs the I/O service between this and Cancel, so the third request is cancelled at
    // its very start.
    Begin(client, outcomes[2], "GET", Url("https", "/stall", "localhost"));
    client.Cancel();

    // The client still works after Cancel. Outcomes are checked after this fetch, so a second
    // completion that it set off would show up as an extra result.
    EXPECT_EQ(Fetch(client, "GET", Url("https")), kOk);
    for (const Outcome& outcome : outcomes) {
        EXPECT_THAT(outcome.results, ElementsAre(kTimedOut));
    }
}

TEST_F(HttpClient, ARequestOutlivesItsClient) {
    StartServer();
    {
        Client client = MakeClient();
        // Only begun here; the client is gone before the I/O service runs, so the request itself
        // must keep what it needs.
        Begin(client, m_last, "POST", Url("https"), "late");
    }
    RunClients();
    EXPECT_THAT(m_last.results, ElementsAre(kOk));
}

TEST_F(HttpClient, TriesOnceMoreOnlyWhenAKeptConnectionDiesUnanswered) {
    // Each connection answers its first request, unless that is "/drop", and dies on its second.
    std::atomic<int> connections = 0;
    const RawServer server([&](const RawSocket& client) {
        ++connections;
        if (!client.ReadHead().starts_with("GET /drop")) {
            client.Send("HTTP/1.1 204 No Content\r\n\r\n");
            // The second request on a connection gets part of a status line for "/half" and
            // nothing otherwise; then the connection closes.
            client.Send(client.ReadHead().starts_with("GET /half") ? "HTTP/1.1 20" : "");
        }
    });
    Client client = MakeClient();
    // Path, result and connections so far. Step 2 goes out on kept connection 1, which dies, and
    // succeeds on 2. Step 3 loses 2 and tries 3, which is new, so its silence is final. Step 4
    // opens 4. Step 5 gets "HTTP/1.1 20" on 4: an answer had begun, so it is not sent again and
    // the count stays 4.
    const std::tuple<const char*, int32_t, int> steps[] = {
        {"", kNoContent, 1},
        {"", kNoContent, 2},
        {"drop", kConnectionFailed, 3},
        {"", kNoContent, 4},
        {"half", kConnectionFailed, 4},
    };
    for (const auto& [path, result, connectionsSoFar] : steps) {
        EXPECT_EQ(Fetch(client, "GET", server.Url() + path), result);
        EXPECT_EQ(connections, connectionsSoFar);
    }
}

}  // namespace
}  // namespace test
