// Any request, handed to a relay whose game server has a scheme that no client can use. So every request is
// completed without a socket, and results still reach the crowns and rankings.
#include <boost/asio/io_context.hpp>
#include <cstdlib>
#include <filesystem>

#include "APP/Network/Relay/RequestHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Sys;
    static boost::asio::io_context ioService;
    static const auto relay = [] {
        for (const char* folder : {"save/database00", "save/database01"}) {
            std::filesystem::create_directories(folder);
        }
        auto handler = std::make_shared<Net::RequestHandler>(ioService, "280811000001", Net::RelaySettings{});
        handler->SetGameServer({.uri = "none://server"}, {});
        handler->Stop();
        return handler;
    }();

    // The first byte chooses a beginning, which a fuzzer would take long to find by itself.
    constexpr const char* kBeginnings[] = {"", "/method/", "/resource/", "/method/lock_crown",
                                           "/method/save_game_result"};
    if (size == 0) {
        return 0;
    }
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto takeLine = [&] {
        const std::string line(rest.substr(0, rest.find('\n')));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        return line;
    };
    Http::Request request{.method = data[0] < 0x80 ? "POST" : "GET", .clientAddress = 1, .isSecure = true};
    request.uri = kBeginnings[data[0] % std::size(kBeginnings)] + takeLine();
    request.headers = {{"User-Agent", "K529 Client; 1" + takeLine()},
                       {"Content-Type", "application/x-protobuf" + takeLine()},
                       {"Cache-Control", takeLine()},
                       {"If-Modified-Since", takeLine()}};
    request.content = rest;

    Http::Reply reply;
    int completions = 0;
    relay->HandleRequest(request, reply, [&] { ++completions; });
    ioService.restart();
    ioService.run();
    if (completions != 1) {
        std::abort();
    }
    return 0;
}
