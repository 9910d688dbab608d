/*
 * Finds, changes and filters headers in a plain list, and splits their values into items. The
 * searches by pattern and by fixed word share a helper that splits the headers of the wanted name
 * in turn, so a list spread over several of them is searched as a whole. The relay filter uses the
 * same splitter to read the names that Connection lists.
 */
#include "APP/Network/Http/Headers.h"

#include <boost/regex.hpp>

#include "APP/Network/Http/Detail/Ascii.h"

namespace Sys::Http {
namespace {

using Detail::EqualsIgnoringCase;

constexpr std::string_view kHopByHopNames[] = {
    "Connection",       "Keep-Alive", "Proxy-Authenticate", "Proxy-Authorization",
    "Proxy-Connection", "TE",         "Trailers",           "Transfer-Encoding",
    "Upgrade",
};

auto Named(std::string_view name) {
    return [name](const Header& header) { return EqualsIgnoringCase(header.name, name); };
}

auto SameWordAs(std::string_view word) {
    return [word](std::string_view other) { return EqualsIgnoringCase(word, other); };
}

HeaderList::const_iterator FindItem(const HeaderList& headers, std::string_view name, const auto& isWanted) {
    return std::ranges::find_if(headers, [&](const Header& header) {
        return EqualsIgnoringCase(header.name, name) && std::ranges::any_of(SplitList(header.value, ','), isWanted);
    });
}

void AppendTrimmed(std::vector<std::string>& items, std::string_view item) {
    constexpr std::string_view kBlanks = "\t\n\r ";
    if (const size_t first = item.find_first_not_of(kBlanks); first != std::string_view::npos) {
        // For " gzip " first is 1 and the last letter is at 4, so 4 + 1 - 1 = 4 characters are
        // kept.
        items.emplace_back(item.substr(first, item.find_last_not_of(kBlanks) + 1 - first));
    }
}

}  // namespace

HeaderList::const_iterator Headers::Find(const HeaderList& headers, std::string_view name, std::string_view pattern) {
    const auto first = std::ranges::find_if(headers, Named(name));
    if (first == headers.end() || pattern.empty()) {
        return first;
    }
    const boost::regex expression(pattern.begin(), pattern.end(), boost::regex::perl | boost::regex::icase);
    // The match must cover the item: in "h2c, websocket" the pattern "web" finds nothing, "web.*"
    // does. The header found need not be the first of its name.
    return FindItem(headers, name, [&](const std::string& item) { return boost::regex_match(item, expression); });
}

bool Headers::HasToken(const HeaderList& headers, std::string_view name, std::string_view token) {
    return FindItem(headers, name, SameWordAs(token)) != headers.end();
}

void Headers::Replace(HeaderList& headers, std::string_view name, std::string_view value) {
    // Only the first header of the name is touched; later ones stay as they are.
    const auto header = std::ranges::find_if(headers, Named(name));
    if (header == headers.end()) {
        if (!value.empty()) {
            headers.push_back({std::string(name), std::string(value)});
        }
    } else if (value.empty()) {
        headers.erase(header);
    } else {
        header->value = value;
    }
}

void Headers::Set(HeaderList& headers, std::string_view name, std::string_view value) {
    const auto header = std::ranges::find_if(headers, Named(name));
    if (header == headers.end()) {
        headers.push_back({std::string(name), std::string(value)});
    } else {
        header->value += (header->value.empty() ? "" : ", ") + std::string(value);
    }
}

// Quotes and comments stay in the items: a, "b,c", , d (x,y) gives the three items a and "b,c" and
// d (x,y). A quote or comment left open runs to the end, so the rest becomes one item.
std::vector<std::string> SplitList(std::string_view value, char separator) {
    std::vector<std::string> items;
    size_t begin = 0;
    bool isQuoted = false;
    int commentDepth = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (isQuoted) {
            isQuoted = c != '"';
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            }
        } else if (c == '(') {
            // Comments nest, so separators count again only when the depth is back at 0.
            ++commentDepth;
        } else if (commentDepth > 0) {
            if (c == ')') {
                --commentDepth;
            }
        } else if (c == '"') {
            isQuoted = true;
        } else if (c == separator) {
            AppendTrimmed(items, value.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    AppendTrimmed(items, value.substr(begin));
    return items;
}

// With "Connection: close, X-Trace", X-Trace is dropped beside the fixed names. The names are
// gathered in a pass of their own, since a header may come before the Connection header that lists
// it. Source and target must be different lists, as appending may move the elements being read.
void RemoveHopByHopHeaders(const HeaderList& source, HeaderList& target) {
    std::vector<std::string> dropped(std::begin(kHopByHopNames), std::end(kHopByHopNames));
    for (const Header& header : source) {
        if (EqualsIgnoringCase(header.name, "Connection")) {
            std::ranges::move(SplitList(header.value, ','), std::back_inserter(dropped));
        }
    }
    std::ranges::copy_if(source, std::back_inserter(target), [&dropped](const Header& header) {
        return std::ranges::none_of(dropped, SameWordAs(header.name));
    });
}

}  // namespace Sys::Http
