// A game server whose answers the test writes, and a cabinet that waits for each of its requests.
#pragma once

#include <netinet/in.h>

#include <boost/asio/io_context.hpp>
#include <mutex>
#include <sstream>

#include "APP/Network/Http/Client.h"
#include "APP/Network/Http/Server.h"
#include "APP/System/Protobuf/service.pb.h"
#include "rig/Certificates/CertificateAuthority.h"
#include "tests/Support/TestSupport.h"

namespace test {

namespace Http = Sys::Http;
namespace pb = k529::protobuf;

inline void MakeSaveFolders() {
    for (const char* folder : {"save/database00", "save/database01", "save/contents"}) {
        std::filesystem::create_directories(folder);
    }
}

inline pb::Car MakeCar(uint32_t carId) {
    pb::Car car;
    const google::protobuf::Descriptor& fields = *pb::Car::descriptor();
    for (int index = 0; index < fields.field_count(); ++index) {
        if (fields.field(index)->is_required()) {
            pb::Car::GetReflection()->SetUInt32(&car, fields.field(index), 1);
        }
    }
    car.set_car_id(carId);
    return car;
}

inline std::string HeaderOf(const Http::HeaderList& headers, std::string_view name) {
    const auto header = Http::Headers::Find(headers, name);
    return header != headers.end() ? header->value : "";
}

/// On loopback, with the terminal's certificate.
class ScriptedServer {
public:
    static constexpr int kNeverAnswers = 0;
    using Script = std::function<Http::Reply(const Http::Request&)>;

    ScriptedServer() { Start(); }

    void Start() { m_server.Start(m_pHandler); }
    void Stop() { m_server.Stop(); }
    std::string Uri() const { return "https://127.0.0.1:" + std::to_string(kPort); }

    void Follow(Script script) {
        const std::scoped_lock lock(m_pHandler->mutex);
        m_pHandler->script = std::move(script);
    }
    void Answer(Http::Reply reply) {
        Follow([reply](const Http::Request&) { return reply; });
    }
    std::vector<Http::Request> Received() const {
        const std::scoped_lock lock(m_pHandler->mutex);
        return m_pHandler->received;
    }

private:
    static constexpr uint16_t kPort = 8443;

    struct Handler : Http::RequestHandlerBase {
        void HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) override {
            const std::scoped_lock lock(mutex);
            received.push_back(request);
            reply = script(request);
            if (reply.status == kNeverAnswers) {
                stalled.push_back(std::move(completion));
            } else {
                completion();
            }
        }
        bool IsSecure() const override { return true; }
        void SetupTls(Http::TlsContext& context) override {
            Http::UseCertificate(context, rig::kTerminalCertificateFile, rig::kTerminalKeyFile, {});
        }

        std::mutex mutex;
        Script script = [](const Http::Request&) { return Http::Reply{.status = Http::kOk}; };
        std::vector<Http::Request> received;
        std::vector<Completion> stalled;
    };

    Http::Server m_server{INADDR_LOOPBACK, kPort, 8};
    std::shared_ptr<Handler> m_pHandler = std::make_shared<Handler>();
};

inline Http::Reply Fetch(const std::string& method, const std::string& url, const Http::HeaderList& headers = {},
                         const std::string& body = {}, const std::optional<Http::TlsIdentity>& identity = {}) {
    constexpr int kPatience = 60;
    boost::asio::io_context ioService;
    Http::Client client(ioService, {}, rig::kCaCertificateFile, kPatience, 0, 0, false, identity);
    std::istringstream content(body);
    std::ostringstream answer;
    Http::Reply reply;
    client.AsyncRequest(
        method, Sys::URI(url), headers, &content, reply.headers, answer, [&](int32_t result) { reply.status = result; },
        0);
    ioService.run();
    reply.content = answer.str();
    return reply;
}

}  // namespace test
