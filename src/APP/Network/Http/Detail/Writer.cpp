/*
 * Builds a message in one string: start line, headers, then content. Both public writers hand
 * their start line to a MessageWriter and copy the caller's headers, except those for the host,
 * the connection and the framing, which they decide on themselves. An invalid part does not stop
 * the building but turns the final result into nullopt.
 */
#include "APP/Network/Http/Detail/Writer.h"

#include <initializer_list>

#include "APP/Network/Http/Detail/Ascii.h"

namespace Sys::Http::Detail {
namespace {

constexpr int32_t kHighestStatus = 999;
constexpr std::string_view kLineEnd = "\r\n";

bool IsToken(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return IsLetterDigitOr(c, "!#$%&'*+-.^_`|~"); });
}

bool IsValue(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return IsControl(c) && c != '\t'; });
}

class MessageWriter {
public:
    explicit MessageWriter(std::string startLine) : m_bytes(std::move(startLine)) {
        // Checked before the line end goes on, since CR and LF are control characters themselves.
        m_bValid = IsValue(m_bytes);
        m_bytes += kLineEnd;
    }

    void Add(std::string_view name, std::string_view value) {
        // Once false it stays false, so one bad header spoils the message however many good ones
        // follow.
        m_bValid = m_bValid && IsToken(name) && IsValue(value);
        m_bytes.append(name).append(": ").append(value).append(kLineEnd);
    }

    void AddAllBut(const HeaderList& headers, std::initializer_list<std::string_view> leftOut) {
        for (const Header& header : headers) {
            const auto isThis = [&header](std::string_view name) { return EqualsIgnoringCase(name, header.name); };
            if (std::ranges::none_of(leftOut, isThis)) {
                Add(header.name, header.value);
            }
        }
    }

    std::optional<std::string> Finish(std::string_view content) {
        m_bytes.append(kLineEnd).append(content);
        return m_bValid ? std::optional(std::move(m_bytes)) : std::nullopt;
    }

private:
    std::string m_bytes;
    bool m_bValid;
};

}  // namespace

bool NeedsLength(std::string_view method) {
    return method == "POST" || method == "PUT";
}

std::optional<std::string> WriteRequest(std::string_view method, std::string_view target, std::string_view host,
                                        const HeaderList& headers, std::string_view content) {
    // A method must be a token, which is stricter than the check of the whole start line: a space
    // in it would move the target.
    if (!IsToken(method)) {
        return std::nullopt;
    }
    MessageWriter writer(std::string(method) + " " + std::string(target) + " HTTP/1.1");
    writer.Add("Host", host);
    writer.AddAllBut(headers, {"Host", "Content-Length", "Transfer-Encoding"});
    // An empty POST says Content-Length: 0, an empty GET says nothing.
    if (!content.empty() || NeedsLength(method)) {
        writer.Add("Content-Length", std::to_string(content.size()));
    }
    return writer.Finish(content);
}

std::optional<std::string> WriteReply(const Reply& reply, bool isHead, std::string_view connection) {
    if (reply.status < kContinue || reply.status > kHighestStatus) {
        return std::nullopt;
    }
    MessageWriter writer("HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(ReasonPhrase(reply.status)));
    writer.AddAllBut(reply.headers, {"Connection", "Content-Length", "Transfer-Encoding"});
    if (!connection.empty()) {
        writer.Add("Connection", connection);
    }
    // HTTP gives these statuses no body, so neither a length nor any content of the reply is
    // written.
    if (reply.status < kOk || reply.status == kNoContent || reply.status == kNotModified) {
        return writer.Finish({});
    }

    if (!reply.contentType.empty() && Headers::Find(reply.headers, "Content-Type") == reply.headers.end()) {
        writer.Add("Content-Type", reply.contentType);
    }
    // A relay that answers HEAD knows the length from a header, and has no content to measure.
    const auto statedLength = Headers::Find(reply.headers, "Content-Length");
    // A HEAD reply with a stated length of 5000 and no content sends 5000. A GET reply with the
    // same header sends the measured size, so that the length matches the bytes that follow.
    const bool keepsLength = isHead && statedLength != reply.headers.end();
    writer.Add("Content-Length", keepsLength ? statedLength->value : std::to_string(reply.content.size()));
    return writer.Finish(isHead ? std::string_view() : reply.content);
}

}  // namespace Sys::Http::Detail
