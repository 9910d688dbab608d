#include "tests/APP/Network/MakerService/FileServer.h"

#include <charconv>

#include "APP/Network/Http/RequestHandlerBase.h"

namespace test {

using namespace Sys::Http;

class FileServer::Handler : public RequestHandlerBase {
public:
    void HandleRequest(const Request& request, Reply& reply, Completion completion) override {
        const std::scoped_lock lock(mutex);
        // The engine sends the absolute form.
        const std::size_t pathStart = request.uri.find('/', request.uri.find("://") + 3);
        const std::string path = request.uri.substr(std::min(pathStart, request.uri.size()));
        const auto authorization = Headers::Find(request.headers, "Authorization");
        Asked asked{path, 0, 0, authorization != request.headers.end() ? authorization->value : ""};
        const auto found = files.find(path);
        if (found == files.end()) {
            reply = StockReply(kNotFound);
            asked.last = 0;
            this->asked.push_back(asked);
            completion();
            return;
        }
        const std::string& content = found->second;
        asked.last = content.size() - 1;
        if (const auto range = Headers::Find(request.headers, "Range"); range != request.headers.end()) {
            const std::string_view value = range->value;
            const std::size_t dash = value.find('-');
            std::from_chars(value.data() + value.find('=') + 1, value.data() + dash, asked.first);
            std::from_chars(value.data() + dash + 1, value.data() + value.size(), asked.last);
        }
        this->asked.push_back(asked);

        Faults& fault = faults[path];
        if (fault.refusals > 0) {
            --fault.refusals;
            reply = StockReply(fault.refusal);
            completion();
            return;
        }
        std::string body = content.substr(asked.first, asked.last + 1 - asked.first);
        if (fault.cutAfter) {
            body.resize(std::min<std::uint64_t>(body.size(), *fault.cutAfter));
            fault.cutAfter.reset();
            if (fault.refusesAfterCut) {
                fault.refusals = 1 << 30;
            }
        }
        if (fault.corruptAt && *fault.corruptAt >= asked.first && *fault.corruptAt < asked.first + body.size()) {
            body[*fault.corruptAt - asked.first] ^= 0x55;
            fault.corruptAt.reset();
        }
        reply.status = 206;
        reply.content = std::move(body);
        reply.contentType = "application/octet-stream";
        completion();
    }

    bool IsKeepAlive() const override { return false; }

    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::map<std::string, Faults> faults;
    std::vector<Asked> asked;
};

FileServer::FileServer() : m_handler(std::make_shared<Handler>()), m_server(0x7f000001, 0, 8) {
    m_server.Start(m_handler);
}

FileServer::~FileServer() {
    m_server.Stop();
}

std::string FileServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_server.GetPort()) + path;
}

void FileServer::Put(const std::string& path, std::string content) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->files[path] = std::move(content);
}

void FileServer::SetFaults(const std::string& path, const Faults& faults) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->faults[path] = faults;
}

std::vector<FileServer::Asked> FileServer::GetAsked() {
    const std::scoped_lock lock(m_handler->mutex);
    return std::exchange(m_handler->asked, {});
}

std::uint64_t FileServer::CountAskedBytes(const std::string& path) {
    const std::scoped_lock lock(m_handler->mutex);
    std::uint64_t total = 0;
    for (const Asked& asked : m_handler->asked) {
        total += asked.path == path ? asked.last + 1 - asked.first : 0;
    }
    return total;
}

}  // namespace test
