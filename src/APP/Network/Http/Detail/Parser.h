// Takes one request or response out of a byte stream.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "APP/Network/Http/Headers.h"

namespace Sys::Http::Detail {

struct ParsedMessage {
    std::string method;  ///< Of a request.
    std::string target;  ///< Of a request.
    int status = 0;      ///< Of a response.
    int versionMajor = 0;
    int versionMinor = 0;
    HeaderList headers;
    std::string content;
};

class Parser {
public:
    /// The start line with the headers; also a chunk's header, and the trailers.
    static constexpr size_t kMaxHeadBytes = 16 << 10;

    enum class Expect { Request, Response, ResponseWithoutBody };
    enum class Result { NeedMore, Done, Malformed, TooLarge };

    Parser(Expect expect, size_t maxContentBytes);
    ~Parser();

    /// Removes what it can use from the front of `input`; call again with the rest and more. What follows the message
    /// stays.
    Result Parse(std::string& input);

    /// The peer has closed the connection. True when that is how this message ends.
    bool ParseEndOfStream();

    bool HasHead() const;
    bool StatesLength() const;  ///< By Content-Length or chunked coding. Once it has its head.
    bool IsKeepAlive() const;   ///< Once it has its head.
    ParsedMessage& GetMessage() { return m_message; }

private:
    class Grammar;
    template <bool IsRequest>
    class BeastGrammar;

    ParsedMessage m_message;
    std::unique_ptr<Grammar> m_pGrammar;
    size_t m_headBytes = 0;
};

}  // namespace Sys::Http::Detail
