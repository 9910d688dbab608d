// The cache directives and dates that the relay takes from a cabinet's request and from the game server's answer:
// header lines of the request, an empty line, then those of the answer.
#include <stdexcept>
#include <string_view>

#include "APP/Network/Relay/Cache/Validator.h"
#include "fuzz/Support/Seeds.h"

namespace {

using Sys::Http::HeaderList;

/// "Name: value" lines; one without a colon ends the list.
HeaderList ReadHeaders(std::string_view& text) {
    HeaderList headers;
    while (!text.empty()) {
        // The last line may lack its newline; the end of the text then stands in for it.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // Advances the caller's view past the newline. The bound matters on a last line without
        // one: "Age: 12" has end 7, and removing 8 characters of 7 would be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t colon = line.find(':');
        // This line has already been taken off the text, so the next call starts with the line
        // after it.
        if (colon == std::string_view::npos) {
            break;
        }
        // For "Age: 12" the colon is at 3 and the value starts at 5. If only spaces or nothing
        // follow, the result is npos and the value is empty.
        const size_t valueStart = line.find_first_not_of(' ', colon + 1);
        headers.push_back({std::string(line.substr(0, colon)),
                           std::string(valueStart == std::string_view::npos ? "" : line.substr(valueStart))});
    }
    return headers;
}

common::Bytes Seed(std::string_view text) {
    const common::ByteSpan bytes = common::AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Between them the seeds hold the three forms in which HTTP writes a date.
    fuzz::WriteSeeds(*argc, *argv,
                     {Seed("Cache-Control: max-age=60, max-stale\nIf-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\n"
                           "\nCache-Control: max-age=0, must-revalidate\nDate: Sun, 06 Nov 1994 08:49:37 GMT\n"
                           "Last-Modified: Sunday, 06-Nov-94 08:49:37 GMT\nAge: 12\nETag: \"v1\"\n"),
                      Seed("Pragma: no-cache\n\nExpires: Sun Nov  6 08:49:37 1994\nCache-Control: s-maxage=5, "
                           "post-check=1, pre-check=2, public\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const HeaderList request = ReadHeaders(text);
    // Must come second, as it reads on from where the request's headers ended. Without a
    // separating line it is empty.
    const HeaderList response = ReadHeaders(text);
    // Fixed times instead of the clock, so that an input gives the same run each time.
    const Sys::Http::DateTime sent(std::chrono::seconds(1'000'000'000));
    const Sys::Http::DateTime received = sent + std::chrono::seconds(1);

    Sys::Net::Validator validator;
    try {
        validator.ParseRequest(sent, request);
    } catch (const std::range_error&) {
        return 0;
    }
    // Outside the try: an exception from the answer's headers would end the run as a failure.
    if (validator.ParseResponse(received, response)) {
        // On receipt, a day later, and five seconds before receipt, as when a clock is set back.
        for (const auto later : {std::chrono::seconds(0), std::chrono::seconds(86'400), std::chrono::seconds(-5)}) {
            // Volatile keeps the results from being discarded as unused. Their values are not
            // judged.
            [[maybe_unused]] const volatile bool isFresh = validator.IsFresh(received + later);
            [[maybe_unused]] const volatile auto age = validator.GetCurrentAge(received + later).count();
        }
        [[maybe_unused]] const volatile bool isNotModified = validator.IsNotModified();
    }
    return 0;
}
