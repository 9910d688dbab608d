#include "APP/Network/Http/URI.h"

#include <stdexcept>
#include <vector>

#include "APP/Network/Http/Detail/Ascii.h"

namespace Sys {
namespace {

using namespace Http::Detail;

constexpr size_t kNone = std::string_view::npos;
constexpr size_t kEscapeDigits = 2;
constexpr int kHexadecimal = 16;

bool IsIllegal(char c) {
    return IsControl(c) || std::string_view(" \"<>\\^`{}|").find(c) != kNone;
}

bool IsScheme(std::string_view text) {
    return !text.empty() && IsLetter(text.front()) &&
           std::ranges::all_of(text, [](char c) { return IsLetterDigitOr(c, "+-."); });
}

/// Takes what follows the first `mark` off the text.
URI::Component CutTail(std::string_view& text, char mark) {
    const size_t position = text.find(mark);
    if (position == kNone) {
        return std::nullopt;
    }
    std::string tail(text.substr(position + 1));
    text = text.substr(0, position);
    return tail;
}

URI::Component UnlessEmpty(std::string_view text) {
    return text.empty() ? URI::Component() : std::string(text);
}

std::string RemoveDotSegments(std::string_view path) {
    const bool isAbsolute = path.starts_with('/');
    std::vector<std::string_view> kept;
    for (size_t begin = isAbsolute ? 1 : 0; begin <= path.size();) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view segment = path.substr(begin, end - begin);
        if (segment == ".." && !kept.empty()) {
            kept.pop_back();
        }
        if (segment != "." && segment != "..") {
            kept.push_back(segment);
        } else if (end == path.size()) {
            kept.emplace_back();  // The path still names a directory.
        }
        begin = end + 1;
    }

    std::string result;
    for (const std::string_view segment : kept) {
        result.append("/").append(segment);
    }
    return isAbsolute ? result : result.substr(1);
}

}  // namespace

URI::URI(std::string_view text) {
    if (std::ranges::any_of(text, IsIllegal)) {
        throw std::invalid_argument("Illegal character");
    }
    Decode(text);  // For its check of the escapes.

    m_fragment = CutTail(text, '#');
    m_query = CutTail(text, '?');
    if (const size_t colon = text.find(':'); colon != kNone && IsScheme(text.substr(0, colon))) {
        m_scheme = text.substr(0, colon);
        std::ranges::transform(*m_scheme, m_scheme->begin(), ToLower);
        text.remove_prefix(colon + 1);
    }
    if (constexpr std::string_view kMark = "//"; text.starts_with(kMark)) {
        text.remove_prefix(kMark.size());
        const std::string_view authority = text.substr(0, text.find('/'));
        ParseAuthority(authority);
        text.remove_prefix(authority.size());
    }
    m_path = UnlessEmpty(text);
}

void URI::ParseAuthority(std::string_view authority) {
    m_bHasAuthority = true;
    if (const size_t at = authority.rfind('@'); at != kNone) {
        m_userInfo = authority.substr(0, at);
        authority.remove_prefix(at + 1);
    }

    // The colons inside brackets belong to an IPv6 address.
    const size_t colon = authority.find(':', authority.starts_with('[') ? authority.find(']') : 0);
    const std::string_view host = authority.substr(0, colon);
    const std::string_view port = colon == kNone ? std::string_view() : authority.substr(colon + 1);
    m_host = UnlessEmpty(host);
    m_port = ParseNumber<uint16_t>(port);
    if (host.starts_with('[') != host.ends_with(']') || (!port.empty() && !m_port)) {
        throw std::invalid_argument("Malformed authority");
    }
}

URI::Component URI::GetPath() const {
    return m_path ? Component(Decode(*m_path)) : std::nullopt;
}

URI URI::Normalize() const {
    URI normal = *this;
    if (m_path) {
        normal.m_path = UnlessEmpty(RemoveDotSegments(*m_path));
    }
    return normal;
}

std::string URI::ToString() const {
    std::string text;
    const auto append = [&text](std::string_view before, const Component& component, std::string_view after = {}) {
        if (component) {
            text.append(before).append(*component).append(after);
        }
    };
    append("", m_scheme, ":");
    if (m_bHasAuthority) {
        text += "//";
        append("", m_userInfo, "@");
        append("", m_host);
        if (m_port) {
            append(":", std::to_string(*m_port));
        }
    }
    append("", m_path);
    append("?", m_query);
    append("#", m_fragment);
    return text;
}

std::string URI::Encode(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        if (IsLetterDigitOr(c, "-._~")) {
            encoded += c;
        } else {
            const auto byte = static_cast<uint8_t>(c);
            encoded += {'%', kDigits[byte / kHexadecimal], kDigits[byte % kHexadecimal]};
        }
    }
    return encoded;
}

std::string URI::Decode(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        const std::string_view digits = text.substr(i + 1, kEscapeDigits);
        const auto byte = ParseNumber<uint8_t>(digits, kHexadecimal);
        if (!byte || digits.size() != kEscapeDigits) {
            throw std::invalid_argument("Malformed escape pair");
        }
        decoded += static_cast<char>(*byte);
        i += kEscapeDigits;
    }
    return decoded;
}

}  // namespace Sys
