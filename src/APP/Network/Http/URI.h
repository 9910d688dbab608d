// A URI or a relative reference, taken apart by the generic syntax of RFC 3986.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Sys {

class URI {
public:
    /// A component that the text does not have is absent. So is an empty host or path, but not an empty query.
    using Component = std::optional<std::string>;

    URI() = default;

    /// Throws std::invalid_argument: "Illegal character", "Malformed escape pair" or "Malformed authority".
    explicit URI(std::string_view text);

    const Component& GetScheme() const { return m_scheme; }  ///< In lower case.
    const Component& GetHost() const { return m_host; }      ///< An IPv6 address keeps its brackets.
    std::optional<uint16_t> GetPort() const { return m_port; }
    const Component& GetRawPath() const { return m_path; }
    const Component& GetRawQuery() const { return m_query; }
    Component GetPath() const;  ///< With its escapes decoded.

    /// The same URI without "." and ".." segments in its path.
    [[nodiscard]] URI Normalize() const;

    std::string ToString() const;

    /// Escapes every byte but letters, digits and "-._~", so that the text can stand in any component.
    static std::string Encode(std::string_view text);

    /// Throws std::invalid_argument, "Malformed escape pair". A "+" stays as it is.
    static std::string Decode(std::string_view text);

private:
    void ParseAuthority(std::string_view authority);

    Component m_scheme;
    bool m_bHasAuthority = false;
    Component m_userInfo;
    Component m_host;
    std::optional<uint16_t> m_port;
    Component m_path;
    Component m_query;
    Component m_fragment;
};

}  // namespace Sys
