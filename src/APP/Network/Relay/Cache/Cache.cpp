#include "APP/Network/Relay/Cache/Cache.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "APP/Network/Http/Detail/Ascii.h"
#include "APP/Network/Relay/Cache/Validator.h"
#include "APP/System/Log/Log.h"
#include "common/SharedInstance.h"

namespace Sys::Net {
namespace {

using Http::HeaderList;
using Http::Reply;

constexpr char kModule[] = "cache";
constexpr int32_t kNoResponse = 0;

bool IsCacheable(int32_t status, const Validator::ResponseFields& response) {
    switch (status) {
    case Http::kOk:
    case Http::kNonAuthoritative:
    case Http::kMultipleChoices:
    case Http::kMovedPermanently:
    case Http::kGone:
        return true;
    case Http::kFound:
    case Http::kTemporaryRedirect:
        return response.maxAge || response.expires;
    default:
        return false;
    }
}

bool HaveSameValue(std::string_view name, const HeaderList& first, const HeaderList& second) {
    const auto a = Http::Headers::Find(first, name);
    const auto b = Http::Headers::Find(second, name);
    return a != first.end() && b != second.end() && Http::Detail::EqualsIgnoringCase(a->value, b->value);
}

void SetAge(Reply& reply, Validator::Duration age) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(age);
    Http::Headers::Replace(reply.headers, "Age", std::to_string(seconds.count()));
}

}  // namespace

struct Cache::Entry {
    /// When the latest request went upstream. Kept apart from the stored exchange's own time: counted against an older
    /// response it would give a negative delay, and make a stale reply fresh again.
    Http::DateTime pendingTime;
    Http::DateTime requestTime;
    HeaderList requestHeaders;  ///< What a "Vary" header is judged by.
    Http::DateTime responseTime;
    Reply response;  ///< Of status kNoResponse until the first one is stored.

    bool MatchesVary(const std::string& uri, const HeaderList& headers) const;
    Reply Answer(const std::string& uri, const Validator& validator, Http::DateTime now) const;
    bool MergeNotModified(const std::string& uri, const Reply& reply, Http::DateTime now);
};

bool Cache::Entry::MatchesVary(const std::string& uri, const HeaderList& headers) const {
    const auto vary = Http::Headers::Find(response.headers, "Vary");
    if (vary == response.headers.end()) {
        Printf(kLogInfo, " %s: no Vary, uri=%s\n", kModule, uri.c_str());
        return true;
    }
    for (const std::string& name : Http::SplitList(vary->value, ',')) {
        if (name == "*" || !HaveSameValue(name, headers, requestHeaders)) {
            Printf(kLogWarning, " %s: mismatch Vary, uri=%s\n", kModule, uri.c_str());
            return false;
        }
    }
    Printf(kLogInfo, " %s: matched Vary, uri=%s\n", kModule, uri.c_str());
    return true;
}

Reply Cache::Entry::Answer(const std::string& uri, const Validator& validator, Http::DateTime now) const {
    Reply reply;
    if (validator.IsNotModified()) {
        Printf(kLogInfo, " %s: not modified, uri=%s\n", kModule, uri.c_str());
        reply = Http::StockReply(Http::kNotModified);
        reply.headers = response.headers;
        Http::Headers::Replace(reply.headers, "Content-Length", {});
    } else {
        Printf(kLogInfo, " %s: fresh, uri=%s\n", kModule, uri.c_str());
        reply = response;
    }
    SetAge(reply, validator.GetCurrentAge(now));
    return reply;
}

bool Cache::Entry::MergeNotModified(const std::string& uri, const Reply& reply, Http::DateTime now) {
    if (response.status == kNoResponse) {
        pendingTime = now;
        return false;
    }
    Printf(kLogInfo, " %s: write: update cache(cache_status_code=%d), uri=%s\n", kModule, response.status, uri.c_str());
    for (const auto& [name, value] : reply.headers) {
        Http::Headers::Replace(response.headers, name, value);
    }
    return true;
}

class Cache::Impl {
public:
    bool Lookup(const std::string& uri, const HeaderList& headers, Reply& reply, Http::DateTime now);
    bool Store(const std::string& uri, const HeaderList& headers, Reply& reply, Http::DateTime now);
    void Clear();

private:
    void Prepare(const std::string& uri, const HeaderList& headers, const Reply& reply, Http::DateTime now);
    bool DropIfNoStore(const std::string& uri, const Validator& validator);
    void KeepWithinBounds();

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

bool Cache::Impl::Lookup(const std::string& uri, const HeaderList& headers, Reply& reply, Http::DateTime now) {
    const std::scoped_lock lock(m_mutex);
    Validator validator;
    const auto found = m_entries.find(uri);
    if (found == m_entries.end()) {
        validator.ParseRequest(now, headers);
        if (!DropIfNoStore(uri, validator)) {
            Printf(kLogInfo, " %s: caching... uri=%s\n", kModule, uri.c_str());
            Prepare(uri, headers, reply, now);
        }
        return false;
    }

    Entry& entry = found->second;
    Printf(kLogInfo, " %s: hit, uri=%s\n", kModule, uri.c_str());
    for (const auto& [name, value] : entry.response.headers) {
        Printf(kLogInfo, " %s: %s: %s\n", kModule, name.c_str(), value.c_str());
    }
    validator.ParseRequest(entry.requestTime, headers);

    if (!entry.MatchesVary(uri, headers)) {
        if (!DropIfNoStore(uri, validator)) {
            Printf(kLogInfo, " %s: recaching... uri=%s\n", kModule, uri.c_str());
            // The stored reply goes too: should the fetch fail, it would pass for the answer to these headers.
            Prepare(uri, headers, reply, now);
        }
        return false;
    }
    if (!validator.ParseResponse(entry.responseTime, entry.response.headers)) {
        if (!DropIfNoStore(uri, validator)) {
            Printf(kLogError, " %s: broken data, recaching... uri=%s\n", kModule, uri.c_str());
            Prepare(uri, headers, reply, now);
        }
        return false;
    }
    if (validator.IsFresh(now)) {
        reply = entry.Answer(uri, validator, now);
        DropIfNoStore(uri, validator);
        return true;
    }

    if (entry.response.status == Http::kOk) {
        reply = entry.response;
    }
    if (!DropIfNoStore(uri, validator)) {
        Printf(kLogWarning, " %s: revalidating... uri=%s\n", kModule, uri.c_str());
        entry.pendingTime = now;
        entry.requestHeaders = headers;
    }
    return false;
}

bool Cache::Impl::Store(const std::string& uri, const HeaderList& headers, Reply& reply, Http::DateTime now) {
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(uri);
    if (found == m_entries.end()) {
        return false;
    }
    Entry& entry = found->second;
    Validator validator;
    validator.ParseRequest(entry.pendingTime, headers);
    if (!validator.ParseResponse(now, reply.headers)) {
        Printf(kLogError, " %s: write: bad response, uri=%s\n", kModule, uri.c_str());
        return false;
    }
    if (validator.IsNoStore()) {
        Printf(kLogInfo, " %s: write: no-store, uri=%s\n", kModule, uri.c_str());
        m_entries.erase(found);
        return false;
    }
    if (validator.GetResponse().isPrivate) {
        Printf(kLogInfo, " %s: write: no caching, uri=%s\n", kModule, uri.c_str());
        return false;
    }
    if (reply.status == Http::kNotModified) {
        return entry.MergeNotModified(uri, reply, now);
    }
    if (!IsCacheable(reply.status, validator.GetResponse())) {
        Printf(kLogInfo, " %s: write: no caching(status_code=%d), uri=%s\n", kModule, reply.status, uri.c_str());
        return false;
    }

    entry = {entry.pendingTime, entry.pendingTime, headers, now, reply};
    SetAge(reply, validator.GetCurrentAge(now));
    KeepWithinBounds();
    return true;
}

void Cache::Impl::Clear() {
    const std::scoped_lock lock(m_mutex);
    m_entries.clear();
}

void Cache::Impl::Prepare(const std::string& uri, const HeaderList& headers, const Reply& reply, Http::DateTime now) {
    m_entries[uri] = {now, now, headers, now, reply};
    KeepWithinBounds();
}

bool Cache::Impl::DropIfNoStore(const std::string& uri, const Validator& validator) {
    if (validator.IsNoStore()) {
        Printf(kLogInfo, " %s: no-store, uri=%s\n", kModule, uri.c_str());
        m_entries.erase(uri);
    }
    return validator.IsNoStore();
}

void Cache::Impl::KeepWithinBounds() {
    std::size_t contentBytes = 0;
    for (const auto& [uri, entry] : m_entries) {
        contentBytes += entry.response.content.size();
    }
    while (m_entries.size() > kMaxEntries || contentBytes > kMaxContentBytes) {
        const auto oldest =
            std::ranges::min_element(m_entries, {}, [](const auto& item) { return item.second.pendingTime; });
        contentBytes -= oldest->second.response.content.size();
        m_entries.erase(oldest);
    }
}

Cache::Cache(const common::Clock& clock) : m_clock(clock), m_pImpl(common::SharedInstance<Impl>()) {}

bool Cache::Lookup(const std::string& uri, const HeaderList& requestHeaders, Reply& reply) {
    return m_pImpl->Lookup(uri, requestHeaders, reply, Now());
}

bool Cache::Store(const std::string& uri, const HeaderList& requestHeaders, Reply& reply) {
    return m_pImpl->Store(uri, requestHeaders, reply, Now());
}

void Cache::Clear() {
    m_pImpl->Clear();
}

Http::DateTime Cache::Now() const {
    return std::chrono::time_point_cast<Http::DateTime::duration>(m_clock.Utc());
}

}  // namespace Sys::Net
