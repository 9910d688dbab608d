#include "APP/Network/Relay/Cache/Validator.h"

#include <algorithm>
#include <stdexcept>

#include "APP/Network/Http/Detail/Ascii.h"
#include "APP/System/Log/Log.h"

namespace Sys::Net {
namespace {

using Http::Detail::EqualsIgnoringCase;
using Duration = Validator::Duration;
using Request = Validator::RequestFields;
using Response = Validator::ResponseFields;

constexpr std::chrono::hours kLongestLife{24};

/// Sets either a flag or a number of seconds.
template <typename Fields>
struct Directive {
    std::string_view name;
    bool Fields::*flag = nullptr;
    bool mayHaveArgument = false;  ///< Of a flag. The argument is not kept.
    std::optional<Duration> Fields::*seconds = nullptr;
};

constexpr Directive<Request> kRequestDirectives[] = {
    {.name = "no-cache", .flag = &Request::noCache},         {.name = "no-store", .flag = &Request::noStore},
    {.name = "no-transform", .flag = &Request::noTransform}, {.name = "only-if-cached", .flag = &Request::onlyIfCached},
    {.name = "max-age", .seconds = &Request::maxAge},        {.name = "max-stale", .seconds = &Request::maxStale},
    {.name = "min-fresh", .seconds = &Request::minFresh},
};

constexpr Directive<Response> kResponseDirectives[] = {
    {.name = "public", .flag = &Response::isPublic},
    {.name = "private", .flag = &Response::isPrivate, .mayHaveArgument = true},
    {.name = "no-cache", .flag = &Response::noCache, .mayHaveArgument = true},
    {.name = "no-store", .flag = &Response::noStore},
    {.name = "no-transform", .flag = &Response::noTransform},
    {.name = "must-revalidate", .flag = &Response::mustRevalidate},
    {.name = "proxy-revalidate", .flag = &Response::proxyRevalidate},
    {.name = "max-age", .seconds = &Response::maxAge},
    {.name = "s-maxage", .seconds = &Response::sharedMaxAge},
    {.name = "post-check", .seconds = &Response::postCheck},
    {.name = "pre-check", .seconds = &Response::preCheck},
};

constexpr Directive<Response> kPragmaDirectives[] = {
    {.name = "no-cache", .flag = &Response::noCache, .mayHaveArgument = true},
};

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

Duration ToSeconds(std::string_view text) {
    if (text.starts_with('+') && IsDigits(text.substr(1))) {
        text.remove_prefix(1);
    }
    const std::optional<int32_t> number = Http::Detail::ParseNumber<int32_t>(text);
    if (!number) {
        throw std::range_error("not a 32-bit number");
    }
    return std::chrono::seconds(*number);
}

template <typename Fields, size_t Count>
void ReadDirectives(std::string_view list, const Directive<Fields> (&directives)[Count], Fields& fields) {
    for (const std::string& text : Http::SplitList(list, ',')) {
        const std::string_view item = text;
        const size_t equals = item.find('=');
        const bool hasArgument = equals != std::string_view::npos;
        const std::string_view name = Trim(item.substr(0, equals));
        const std::string_view argument = hasArgument ? Trim(item.substr(equals + 1)) : std::string_view();

        for (const Directive<Fields>& directive : directives) {
            if (!EqualsIgnoringCase(name, directive.name)) {
                continue;
            }
            if (directive.flag != nullptr && (directive.mayHaveArgument || !hasArgument)) {
                fields.*directive.flag = true;
            } else if (directive.seconds != nullptr && IsDigits(argument)) {
                fields.*directive.seconds = ToSeconds(argument);
            }
        }
    }
}

bool ReadDate(std::string_view text, std::optional<Http::DateTime>& field) {
    Http::DateTime date;
    const bool isDate = Http::ParseDate(text, date);
    if (isDate) {
        field = date;
    }
    return isDate;
}

}  // namespace

void Validator::ParseRequest(Http::DateTime requestTime, const Http::HeaderList& headers) {
    *this = {};
    m_request.time = requestTime;
    for (const auto& [name, value] : headers) {
        if (EqualsIgnoringCase(name, "Cache-Control")) {
            ReadDirectives(value, kRequestDirectives, m_request);
        } else if (EqualsIgnoringCase(name, "If-Modified-Since")) {
            ReadDate(value, m_request.ifModifiedSince);
        }
    }
}

bool Validator::ParseResponse(Http::DateTime responseTime, const Http::HeaderList& headers) {
    m_response = {};
    m_response.time = responseTime;
    try {
        for (const Http::Header& header : headers) {
            ReadResponseHeader(header);
        }
    } catch (const std::range_error& error) {
        Printf(kLogError, " %s: response header broken: %s\n", "validator", error.what());
        return false;
    }

    if (m_request.maxAge) {
        m_response.maxAge = std::min(*m_request.maxAge, m_response.maxAge.value_or(Duration::max()));
    }
    const Duration apparentAge = std::max(responseTime - m_response.date.value_or(responseTime), Duration::zero());
    const Duration responseDelay = responseTime - m_request.time;
    m_response.correctedInitialAge = std::max(apparentAge, m_response.age) + responseDelay;
    return true;
}

void Validator::ReadResponseHeader(const Http::Header& header) {
    const auto& [name, value] = header;
    if (EqualsIgnoringCase(name, "Age")) {
        m_response.age = ToSeconds(value);
    } else if (EqualsIgnoringCase(name, "Cache-Control")) {
        ReadDirectives(value, kResponseDirectives, m_response);
    } else if (EqualsIgnoringCase(name, "Pragma")) {
        ReadDirectives(value, kPragmaDirectives, m_response);
    } else if (EqualsIgnoringCase(name, "Date")) {
        ReadDate(value, m_response.date);
    } else if (EqualsIgnoringCase(name, "Expires")) {
        if (!ReadDate(value, m_response.expires)) {
            m_response.expires = m_response.date;  // Servers write "0" for "already expired".
        }
    } else if (EqualsIgnoringCase(name, "Last-Modified")) {
        ReadDate(value, m_response.lastModified);
    } else if (EqualsIgnoringCase(name, "ETag")) {
        m_response.entityTag = value;
    }
}

bool Validator::IsFresh(Http::DateTime now) const {
    if (m_response.noCache || m_response.mustRevalidate || m_response.proxyRevalidate || !m_response.date) {
        return false;
    }
    if (GetCurrentAge(now) >= std::min<Duration>(GetLifetime().value_or(kLongestLife), kLongestLife)) {
        return false;
    }
    // A requester with a later version than ours must not be given ours.
    return !m_request.ifModifiedSince ||
           (m_response.lastModified && *m_request.ifModifiedSince <= *m_response.lastModified);
}

bool Validator::IsNotModified() const {
    return m_request.ifModifiedSince && m_response.lastModified &&
           *m_request.ifModifiedSince >= *m_response.lastModified;
}

Duration Validator::GetCurrentAge(Http::DateTime now) const {
    return m_response.correctedInitialAge + (now - m_response.time);
}

std::optional<Duration> Validator::GetLifetime() const {
    if (m_response.sharedMaxAge) {
        return m_response.sharedMaxAge;
    }
    if (m_response.maxAge) {
        return m_response.maxAge;
    }
    if (m_response.expires && m_response.date) {
        return *m_response.expires - *m_response.date;
    }
    return std::nullopt;
}

}  // namespace Sys::Net
