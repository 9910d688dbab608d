// The relay's memory of the game server's resources: the last reply for each URI. Nothing is written to disk.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "APP/Network/Http/Date.h"
#include "APP/Network/Http/Reply.h"
#include "common/Clock.h"

namespace Sys::Net {

/// All handles share one table, which goes with the last of them. Any thread.
/// Lookup and Store throw std::range_error for a request whose Cache-Control header holds too large a number.
class Cache {
public:
    /// Beyond either, the entries that were requested upstream longest ago make room.
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxContentBytes = 256 << 20;

    explicit Cache(const common::Clock& clock = common::Clock::System());

    /// True when `reply` now holds the answer: a fresh copy, or a 304. False when the request must go upstream; an
    /// entry then awaits the result, and `reply` holds the stale copy if there is one of status 200.
    bool Lookup(const std::string& uri, const Http::HeaderList& requestHeaders, Http::Reply& reply);

    /// Offers the upstream reply to a URI that was looked up. True when it was stored, and then `reply` gets an "Age"
    /// header; or when it is a 304, whose headers were merged into the stored reply.
    bool Store(const std::string& uri, const Http::HeaderList& requestHeaders, Http::Reply& reply);

    void Clear();

private:
    struct Entry;
    class Impl;

    Http::DateTime Now() const;

    const common::Clock& m_clock;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Sys::Net
