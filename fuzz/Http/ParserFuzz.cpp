// Any bytes as a request and as a response, arriving in pieces whose size the first byte gives.
#include <cstdint>
#include <cstdlib>

#include "APP/Network/Http/Detail/Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Sys::Http::Detail::Parser;
    constexpr size_t kMaxContentBytes = 100;
    if (size == 0) {
        return 0;
    }
    // The byte is promoted to int before the addition, so 255 gives 256 instead of wrapping to 0,
    // and the loop below always advances.
    const size_t pieceSize = data[0] + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (const auto expect : {Parser::Expect::Request, Parser::Expect::Response, Parser::Expect::ResponseWithoutBody}) {
        Parser parser(expect, kMaxContentBytes);
        std::string input;
        Parser::Result result = Parser::Result::NeedMore;
        for (size_t at = 0; at < bytes.size() && result == Parser::Result::NeedMore; at += pieceSize) {
            input += bytes.substr(at, pieceSize);
            result = parser.Parse(input);
        }
        // Only a parser that still waits for more is told of the end; one that has finished or
        // failed is left as it is.
        if (result == Parser::Result::NeedMore) {
            parser.ParseEndOfStream();
        }
        // Checked whatever the result, so a message that was refused may not hold more either.
        if (parser.GetMessage().content.size() > kMaxContentBytes) {
            std::abort();
        }
    }
    return 0;
}
