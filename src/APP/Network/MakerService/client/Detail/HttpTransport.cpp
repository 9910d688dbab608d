#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"

namespace {

constexpr std::uint32_t kCallerInitialises = 1;
constexpr long kDefaultTimeout = 30;
constexpr long kVerifyHostName = 2;
constexpr const char* kScheme = "https";  ///< The only one that the service is spoken to in.
constexpr std::size_t kMaxUrl = 1023;

/// The process-wide start of the HTTP library; the first call decides, later ones only answer. Locked, since two
/// handles' first exchanges may meet.
struct GlobalState {
    std::mutex lock;
    bool isDecided = false;
    bool isOurs = false;  ///< This library started it, and it worked.
    std::int32_t result = 0;
};

GlobalState g_global;

struct ReplySink {
    char* data;
    std::size_t capacity;
    std::size_t length = 0;
};

/// Keeps what fits and takes the rest without keeping it, so that the exchange goes on.
std::size_t StoreReply(char* piece, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<ReplySink*>(user);
    const std::size_t bytes = size * count;
    const std::size_t kept = std::min(bytes, sink.capacity - sink.length);
    std::memcpy(sink.data + sink.length, piece, kept);
    sink.length += kept;
    return bytes;
}

struct BodySource {
    std::string_view body;
    std::size_t position = 0;
};

std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& source = *static_cast<BodySource*>(user);
    const std::size_t bytes = std::min(size * count, source.body.size() - source.position);
    std::memcpy(buffer, source.body.data() + source.position, bytes);
    source.position += bytes;
    return bytes;
}

}  // namespace

std::int32_t VANTU_net_global_initialize(std::uint32_t flags) {
    const std::lock_guard guard(g_global.lock);
    if (!g_global.isDecided) {
        g_global.isDecided = true;
        if ((flags & kCallerInitialises) == 0) {
            g_global.result = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK ? 0 : -1;
            g_global.isOurs = g_global.result == 0;
        }
    }
    return g_global.result;
}

void VANTU_net_global_finalize() {
    const std::lock_guard guard(g_global.lock);
    if (g_global.isOurs) {
        curl_global_cleanup();
        g_global.isOurs = false;
    }
}

std::int32_t vantu_http_request(const vantu_http_target& target, std::string_view method, std::string_view body,
                                char* reply, std::size_t capacity, std::size_t* length, long* status) {
    const bool isPost = strncasecmp(method.data(), "POST", method.size()) == 0 && method.size() == 4;
    const bool isGet = strncasecmp(method.data(), "GET", method.size()) == 0 && method.size() == 3;
    if ((!isPost && !isGet) || target.host.empty() || VANTU_net_global_initialize(0) != 0) {
        return -1;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return -1;
    }
    char url[kMaxUrl + 1];
    std::snprintf(url, sizeof(url), "%s://%s:%d%s", kScheme, target.host.c_str(), static_cast<int>(target.port),
                  target.path.c_str());
    ReplySink sink{reply, capacity};
    BodySource source{body};
    const long timeout = target.timeoutSeconds > 0 ? target.timeoutSeconds : kDefaultTimeout;
    bool isSet = curl_easy_setopt(curl, CURLOPT_URL, url) == CURLE_OK &&
                 curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kScheme) == CURLE_OK &&
                 curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                 curl_easy_setopt(curl, CURLOPT_PROXY, "") == CURLE_OK &&
                 curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout) == CURLE_OK;
    if (isPost) {
        isSet = isSet && curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK &&
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
                curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody) == CURLE_OK &&
                curl_easy_setopt(curl, CURLOPT_READDATA, &source) == CURLE_OK;
    }
    isSet = isSet && curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(target.port)) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, StoreReply) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, kVerifyHostName) == CURLE_OK;
    if (!target.caFile.empty()) {
        isSet = isSet && curl_easy_setopt(curl, CURLOPT_CAINFO, target.caFile.c_str()) == CURLE_OK;
    }
    const bool isDone = isSet && curl_easy_perform(curl) == CURLE_OK;
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    if (!isDone) {
        return -1;
    }
    *length = sink.length;
    if (status != nullptr) {
        *status = code;
    }
    return 0;
}

bool vantu_is_outage(long status, const char* reply) {
    constexpr long kFirstGood = 200;
    constexpr long kLastGood = 299;
    if (status >= kFirstGood && status <= kLastGood) {
        return false;
    }
    return std::strstr(reply, "RESULTS") == nullptr;
}
