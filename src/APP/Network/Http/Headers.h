// The header list of a request or a reply. Names are compared without regard to letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sys::Http {

struct Header {
    std::string name;
    std::string value;

    bool operator==(const Header&) const = default;
};

/// In the order of arrival; a name may occur several times.
using HeaderList = std::vector<Header>;

namespace Headers {

/// The first header of that name, or the end of the list. With a `pattern`, only a header counts one of whose
/// comma-separated items matches it as a whole, letter case ignored. The pattern is a regular expression that is
/// compiled by the call: it must come from code, never from a peer.
HeaderList::const_iterator Find(const HeaderList& headers, std::string_view name, std::string_view pattern = {});

/// Whether a header of that name lists `token`. For fixed words this is much cheaper than a pattern.
bool HasToken(const HeaderList& headers, std::string_view name, std::string_view token);

/// Gives the first header of that name this value, or appends one. An empty value removes that header instead.
void Replace(HeaderList& headers, std::string_view name, std::string_view value);

/// Adds the value to the list in the first header of that name, after ", ", or appends a header.
void Set(HeaderList& headers, std::string_view name, std::string_view value);

}  // namespace Headers

/// Splits at the separators outside quoted strings and comments. Items are trimmed, and empty ones dropped.
std::vector<std::string> SplitList(std::string_view value, char separator);

/// Appends to `target` the headers that a relay passes on: all but those that concern one connection only.
void RemoveHopByHopHeaders(const HeaderList& source, HeaderList& target);

}  // namespace Sys::Http
