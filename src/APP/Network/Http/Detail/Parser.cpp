#include "APP/Network/Http/Detail/Parser.h"

#include <boost/beast/http/basic_parser.hpp>
#include <limits>
#include <stdexcept>

#include "APP/Network/Http/Detail/Ascii.h"

namespace Sys::Http::Detail {

namespace http = boost::beast::http;
using boost::beast::error_code;
using boost::beast::string_view;

namespace {

/// Whether these bytes can begin a chunk's header: the line end of the chunk before (but at the first), hexadecimal
/// digits, then an extension or the line's end. Beast waits for a whole line before it looks, so a size such as "-1"
/// would otherwise hold the connection until its time-out.
bool CanBeginChunkHeader(std::string_view bytes) {
    constexpr std::string_view kLineEnd = "\r\n";
    if (kLineEnd.starts_with(bytes)) {
        return true;
    }
    if (bytes.starts_with(kLineEnd)) {
        bytes.remove_prefix(kLineEnd.size());
    }
    const size_t digits = bytes.find_first_not_of("0123456789abcdefABCDEF");
    if (digits == std::string_view::npos) {
        return true;
    }
    return digits > 0 && std::string_view(";\r \t").find(bytes[digits]) != std::string_view::npos;
}

}  // namespace

/// Beast has one parser type for requests and another for responses; this is what they share.
class Parser::Grammar {
public:
    virtual ~Grammar() = default;
    virtual size_t Put(std::string_view bytes, error_code& error) = 0;
    virtual bool PutEndOfStream() = 0;
    virtual bool HasHead() const = 0;
    virtual bool IsDone() const = 0;
    virtual bool StatesLength() const = 0;
    virtual bool IsKeepAlive() const = 0;
    virtual bool IsBetweenChunks() const = 0;  ///< Where a chunk's header or the last chunk's trailers come next.
};

template <bool IsRequest>
class Parser::BeastGrammar final : public Grammar, private http::basic_parser<IsRequest> {
public:
    BeastGrammar(ParsedMessage& message, size_t maxContentBytes, bool hasNoBody)
        : m_message(message), m_maxContentBytes(maxContentBytes) {
        this->header_limit(kMaxHeadBytes);
        this->body_limit(std::numeric_limits<uint64_t>::max());  // Checked here, alike for every kind of framing.
        this->skip(hasNoBody);
    }

    size_t Put(std::string_view bytes, error_code& error) override {
        try {
            return this->put(boost::asio::const_buffer(bytes.data(), bytes.size()), error);
        } catch (const std::length_error&) {
            error = http::error::bad_obs_fold;  // Beast throws when a folded header outgrows its buffer.
            return 0;
        }
    }

    bool PutEndOfStream() override {
        if (!HasHead() || !this->need_eof()) {
            return false;
        }
        error_code error;
        this->put_eof(error);
        return !error;
    }

    bool HasHead() const override { return this->is_header_done(); }
    bool IsDone() const override { return this->is_done(); }
    bool StatesLength() const override { return this->chunked() || this->content_length(); }
    bool IsKeepAlive() const override { return this->keep_alive(); }
    bool IsBetweenChunks() const override { return HasHead() && this->chunked() && !IsDone() && m_chunkBytesLeft == 0; }

private:
    void SetVersion(int version) {
        constexpr int kMinorsPerMajor = 10;
        m_message.versionMajor = version / kMinorsPerMajor;
        m_message.versionMinor = version % kMinorsPerMajor;
    }

    size_t AppendContent(string_view bytes, error_code& error) {
        if (bytes.size() > m_maxContentBytes - m_message.content.size()) {
            error = http::error::body_limit;
            return 0;
        }
        m_message.content.append(bytes.data(), bytes.size());
        return bytes.size();
    }

    void on_request_impl(http::verb, string_view method, string_view target, int version, error_code&) override {
        m_message.method = std::string(method);
        m_message.target = std::string(target);
        SetVersion(version);
    }

    void on_response_impl(int status, string_view, int version, error_code&) override {
        m_message.status = status;
        SetVersion(version);
    }

    void on_field_impl(http::field field, string_view name, string_view value, error_code& error) override {
        if (HasHead()) {
            return;  // A trailer must not pass for a header.
        }
        // Beast ignores a coding that it does not know, and would take the body for the next message.
        if (field == http::field::transfer_encoding && !EqualsIgnoringCase({value.data(), value.size()}, "chunked")) {
            error = http::error::bad_transfer_encoding;
        }
        m_message.headers.push_back({std::string(name), std::string(value)});
    }

    void on_body_init_impl(const boost::optional<uint64_t>& length, error_code& error) override {
        if (length && *length > m_maxContentBytes) {
            error = http::error::body_limit;
        }
    }

    size_t on_body_impl(string_view bytes, error_code& error) override { return AppendContent(bytes, error); }

    size_t on_chunk_body_impl(uint64_t, string_view bytes, error_code& error) override {
        const size_t used = AppendContent(bytes, error);
        m_chunkBytesLeft -= used;
        return used;
    }

    /// A chunk that could never fit is refused at its header: waiting for its bytes would only hold the connection.
    void on_chunk_header_impl(uint64_t size, string_view, error_code& error) override {
        if (size > m_maxContentBytes - m_message.content.size()) {
            error = http::error::body_limit;
        }
        m_chunkBytesLeft = size;
    }
    void on_header_impl(error_code&) override {}
    void on_finish_impl(error_code&) override {}

    ParsedMessage& m_message;
    size_t m_maxContentBytes;
    uint64_t m_chunkBytesLeft = 0;  ///< Of the chunk whose data is coming in.
};

Parser::Parser(Expect expect, size_t maxContentBytes) {
    if (expect == Expect::Request) {
        m_pGrammar = std::make_unique<BeastGrammar<true>>(m_message, maxContentBytes, false);
    } else {
        const bool hasNoBody = expect == Expect::ResponseWithoutBody;
        m_pGrammar = std::make_unique<BeastGrammar<false>>(m_message, maxContentBytes, hasNoBody);
    }
}

Parser::~Parser() = default;

Parser::Result Parser::Parse(std::string& input) {
    if (input.empty() && !HasHead()) {
        return Result::NeedMore;
    }
    // Beast stops after each element. It is called without bytes too, since that is when it looks at the stated length.
    std::string_view rest = input;
    error_code error;
    while (!error && !m_pGrammar->IsDone()) {
        // Once Beast has seen the last chunk's line it asserts that it is shown at least this much again, which a
        // trickle of single bytes would break. What is left of a message at a chunk's header is never shorter
        // ("0\r\n\r\n"), so waiting for it costs nothing.
        constexpr size_t kMinChunkHeaderBytes = 5;
        if (m_pGrammar->IsBetweenChunks()) {
            if (!CanBeginChunkHeader(rest)) {
                return Result::Malformed;
            }
            if (rest.size() < kMinChunkHeaderBytes) {
                break;
            }
        }
        const bool isInHead = !HasHead();
        const size_t used = m_pGrammar->Put(rest, error);
        rest.remove_prefix(used);
        m_headBytes += isInHead ? used : 0;
        if (used == 0) {
            break;
        }
    }
    input.erase(0, input.size() - rest.size());

    if (error == http::error::body_limit) {
        return Result::TooLarge;
    }
    if ((error && error != http::error::need_more) || m_headBytes > kMaxHeadBytes) {
        return Result::Malformed;
    }
    if (m_pGrammar->IsDone()) {
        return Result::Done;
    }
    return input.size() > kMaxHeadBytes ? Result::Malformed : Result::NeedMore;
}

bool Parser::ParseEndOfStream() {
    return m_pGrammar->PutEndOfStream();
}

bool Parser::HasHead() const {
    return m_pGrammar->HasHead();
}

bool Parser::StatesLength() const {
    return m_pGrammar->StatesLength();
}

bool Parser::IsKeepAlive() const {
    return m_pGrammar->IsKeepAlive();
}

}  // namespace Sys::Http::Detail
