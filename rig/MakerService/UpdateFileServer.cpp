#include "rig/MakerService/UpdateFileServer.h"

#include <charconv>
#include <limits>
#include <map>
#include <mutex>

#include "APP/Network/Http/RequestHandlerBase.h"
#include "APP/Network/Http/Server.h"
#include "APP/Network/MakerService/engine/Base/Coding.h"
#include "APP/Network/MakerService/engine/Kovra.h"
#include "APP/Network/MakerService/engine/Store/ChunkLists.h"

namespace rig {
namespace {

namespace Http = Sys::Http;

constexpr std::size_t kMostClients = 16;
constexpr int kPartialContent = 206;
constexpr int kUnauthorized = 401;
constexpr std::string_view kBasic = "Basic ";

std::string PathOf(const std::string& uri) {
    // The engine sends the absolute form.
    const std::size_t scheme = uri.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : uri.find('/', scheme + 3);
    return uri.substr(std::min(start, uri.size()));
}

std::string VersionName(kovra::Version version) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02u%02u", kovra::MajorOf(version), kovra::MinorOf(version));
    return text;
}

}  // namespace

class UpdateFileServer::Handler final : public Http::RequestHandlerBase {
public:
    explicit Handler(const std::string& credentials)
        : m_authorization(std::string(kBasic) + kovra::Base64Encode(credentials)) {}

    void HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) override {
        const std::scoped_lock lock(mutex);
        reply = Serve(request);
        completion();
    }

    bool IsKeepAlive() const override { return false; }

    mutable std::mutex mutex;
    std::map<std::string, std::string> files;
    std::map<std::string, Faults> faults;
    std::vector<Asked> asked;

private:
    Http::Reply Serve(const Http::Request& request) {
        const auto header = Http::Headers::Find(request.headers, "Authorization");
        Asked entry{.path = PathOf(request.uri),
                    .isAuthorized = header != request.headers.end() && header->value == m_authorization};
        const auto found = files.find(entry.path);
        if (request.method != "GET" || found == files.end()) {
            asked.push_back(entry);
            return Http::StockReply(request.method != "GET" ? Http::kMethodNotAllowed : Http::kNotFound);
        }
        const std::string& content = found->second;
        entry.last = content.empty() ? 0 : content.size() - 1;
        if (const auto range = Http::Headers::Find(request.headers, "Range"); range != request.headers.end()) {
            const std::string_view value = range->value;
            const std::size_t equals = value.find('=');
            const std::size_t dash = value.find('-');
            if (equals == std::string_view::npos || dash == std::string_view::npos || dash < equals) {
                asked.push_back(entry);
                return Http::StockReply(Http::kBadRequest);
            }
            std::from_chars(value.data() + equals + 1, value.data() + dash, entry.first);
            std::from_chars(value.data() + dash + 1, value.data() + value.size(), entry.last);
            entry.last = std::min<std::uint64_t>(entry.last, content.empty() ? 0 : content.size() - 1);
        }
        asked.push_back(entry);
        if (!entry.isAuthorized) {
            Http::Reply reply = Http::StockReply(kUnauthorized);
            Http::Headers::Replace(reply.headers, "WWW-Authenticate", "Basic realm=\"update\"");
            return reply;
        }
        Faults& fault = faults[entry.path];
        if (fault.refusals > 0) {
            --fault.refusals;
            return Http::StockReply(fault.refusal);
        }
        if (entry.first > entry.last || entry.first >= content.size()) {
            return Http::StockReply(416);
        }
        std::string body = content.substr(entry.first, entry.last + 1 - entry.first);
        if (fault.cutAfter) {
            body.resize(std::min<std::uint64_t>(body.size(), *fault.cutAfter));
            fault.cutAfter.reset();
            if (fault.refusesAfterCut) {
                fault.refusals = std::numeric_limits<int>::max();
            }
        }
        if (fault.corruptAt && *fault.corruptAt >= entry.first && *fault.corruptAt < entry.first + body.size()) {
            body[*fault.corruptAt - entry.first] ^= 0x55;
            fault.corruptAt.reset();
        }
        Http::Reply reply{
            .status = kPartialContent, .content = std::move(body), .contentType = "application/octet-stream"};
        Http::Headers::Replace(reply.headers, "Content-Range",
                               "bytes " + std::to_string(entry.first) + "-" + std::to_string(entry.last) + "/" +
                                   std::to_string(content.size()));
        return reply;
    }

    const std::string m_authorization;
};

struct UpdateFileServer::Running {
    Running(std::uint32_t address, std::uint16_t port) : server(address, port, kMostClients) {}

    Http::Server server;
    std::uint32_t address;
};

UpdateFileServer::UpdateFileServer(const std::string& credentials, std::uint32_t address, std::uint16_t port)
    : m_handler(std::make_shared<Handler>(credentials)), m_running(std::make_unique<Running>(address, port)) {
    m_running->address = address;
    m_running->server.Start(m_handler);
}

UpdateFileServer::~UpdateFileServer() {
    m_running->server.Stop();
}

std::string UpdateFileServer::Url(const std::string& path) const {
    const std::uint32_t a = m_running->address;
    return "http://" + std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xFF) + "." +
           std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a & 0xFF) + ":" +
           std::to_string(m_running->server.GetPort()) + path;
}

std::string UpdateFileServer::ImagePath(kovra::Version version) {
    return "/update/" + VersionName(version) + ".img";
}

std::string UpdateFileServer::CheckPath(kovra::Version version) {
    return "/update/" + VersionName(version) + ".chk";
}

OfferedVersion UpdateFileServer::Publish(kovra::Version version, common::ByteSpan image, std::uint32_t chunkSize) {
    std::vector<kovra::ChunkRecord> chunks;
    for (std::uint64_t offset = 0; offset < image.size(); offset += chunkSize) {
        const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize, image.size() - offset));
        chunks.push_back({offset, size, kovra::Crc32Update(image.subspan(offset, size))});
    }
    const common::Bytes check = kovra::WriteCheckFile(chunks);
    Put(CheckPath(version), std::string(check.begin(), check.end()));
    Put(ImagePath(version), std::string(image.begin(), image.end()));
    return {.version = version,
            .checkUrl = Url(CheckPath(version)),
            .imageUrl = Url(ImagePath(version)),
            .checkCrc = kovra::Crc32Update(check),
            .checkSize = check.size(),
            .imageSize = image.size(),
            .imageCrc = kovra::Crc32Update(image)};
}

void UpdateFileServer::Put(const std::string& path, std::string content) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->files[path] = std::move(content);
}

void UpdateFileServer::SetFaults(const std::string& path, const Faults& faults) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->faults[path] = faults;
}

std::vector<UpdateFileServer::Asked> UpdateFileServer::GetAsked() const {
    const std::scoped_lock lock(m_handler->mutex);
    return m_handler->asked;
}

void UpdateFileServer::ClearAsked() {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->asked.clear();
}

std::uint64_t UpdateFileServer::CountServedBytes(const std::string& path) const {
    const std::scoped_lock lock(m_handler->mutex);
    std::uint64_t total = 0;
    for (const Asked& asked : m_handler->asked) {
        total += asked.path == path && asked.isAuthorized ? asked.last + 1 - asked.first : 0;
    }
    return total;
}

}  // namespace rig
