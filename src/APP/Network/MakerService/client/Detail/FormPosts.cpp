#include "APP/Network/MakerService/client/Detail/FormPosts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

constexpr std::size_t kRequestSize = 8192;
constexpr std::size_t kReplySize = 8192;
constexpr std::size_t kCheckReplySize = 98304;
constexpr std::size_t kSerialSize = 64;
constexpr std::size_t kUpdateVerSize = 16;

/// A buffer from the handle's allocator, released when it goes.
class Buffer {
public:
    Buffer(const vantu_context& context, std::size_t size)
        : m_context(context), m_data(static_cast<char*>(vantu_alloc(context, size))), m_size(size) {}
    ~Buffer() { vantu_release(m_context, m_data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    bool IsHeld() const { return m_data != nullptr; }
    char* Data() { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    const vantu_context& m_context;
    char* m_data;
    std::size_t m_size;
};

/// Joins key=value pairs with "&" into a buffer, cutting what does not fit.
class FormBody {
public:
    FormBody(char* data, std::size_t capacity) : m_data(data), m_capacity(capacity) { m_data[0] = '\0'; }

    FormBody& Add(std::string_view key, std::string_view value) {
        if (m_length > 0) {
            Append("&");
        }
        Append(key);
        Append("=");
        Append(value);
        return *this;
    }

    FormBody& Add(std::string_view key, long long value) { return Add(key, std::to_string(value)); }

    /// The whole body at once, cut where it does not fit.
    [[gnu::format(printf, 2, 3)]] FormBody& Print(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(m_data, m_capacity, format, arguments);
        va_end(arguments);
        m_length = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), m_capacity - 1);
        m_data[m_length] = '\0';
        return *this;
    }

    std::string_view View() const { return {m_data, m_length}; }

private:
    void Append(std::string_view text) {
        const std::size_t count = std::min(text.size(), m_capacity - 1 - m_length);
        std::memcpy(m_data + m_length, text.data(), count);
        m_length += count;
        m_data[m_length] = '\0';
    }

    char* m_data;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

/// What an exchange reads of the handle, taken under its lock at the start.
struct Settings {
    vantu_init_param init;
    vantu_board_info board;
    char gameVersionText[14] = {};
    vantu_router_info router;
    vantu_play_stat playStat;
    vantu_connect_stat connectStat;
    vantu_auth_info auth;
    char serviceCountry[4] = {};
    char servicePlace[9] = {};
};

Settings TakeSettings(vantu_context& context) {
    const std::lock_guard guard(context.lock);
    Settings settings{.init = context.init,
                      .board = context.board,
                      .router = context.router,
                      .playStat = context.playStat,
                      .connectStat = context.connectStat,
                      .auth = context.auth};
    std::memcpy(settings.gameVersionText, context.gameVersionText, sizeof(settings.gameVersionText));
    std::memcpy(settings.serviceCountry, context.serviceCountry, sizeof(settings.serviceCountry));
    std::memcpy(settings.servicePlace, context.servicePlace, sizeof(settings.servicePlace));
    return settings;
}

vantu_http_target MakeTarget(const Settings& settings, const char* file) {
    return {.host = settings.auth.frontHost,
            .port = settings.auth.httpsPort,
            .path = std::string(settings.auth.frontPath).substr(0, 255 - std::strlen(file)) + file,
            .optionFlags = settings.init.optionFlags,
            .timeoutSeconds = settings.init.timeoutSeconds,
            .caFile = settings.init.caFile};
}

/// The date of the local day, eight digits.
std::string LocalDate(const vantu_context& context) {
    const vantu_time now = vantu_timer_now(&context.timer);
    const std::time_t local = static_cast<std::time_t>(now.seconds) - vantu_clock_zone_west();
    std::tm broken{};
    gmtime_r(&local, &broken);
    char text[16];
    std::strftime(text, sizeof(text), "%Y%m%d", &broken);
    return text;
}

/// The twelve digits of "01:23:45:67:89:ab".
std::string RouterMacDigits(const char* text) {
    std::string digits;
    const std::size_t length = std::strlen(text);
    for (std::size_t at = 0; at + 1 < length && digits.size() < 12; at += 3) {
        digits += text[at];
        digits += text[at + 1];
    }
    return digits;
}

std::string UpdateVer(const Settings& settings, vantu_version version) {
    char text[2 * kUpdateVerSize];
    std::snprintf(text, sizeof(text), "%s%s%s%02d.%02d", settings.board.gameCode, settings.board.boardType,
                  settings.board.countryCode, static_cast<int>(kovra::MajorOf(version)),
                  static_cast<int>(kovra::MinorOf(version)));
    return std::string(text).substr(0, kUpdateVerSize - 1);
}

/// Posts the body and keeps the terminated reply: 0, or -2 when there was no answer of the service's.
std::int32_t Post(const Settings& settings, const char* file, const FormBody& body, Buffer& reply,
                  std::size_t& length) {
    long status = 0;
    if (vantu_http_request(MakeTarget(settings, file), "POST", body.View(), reply.Data(), reply.Size() - 1, &length,
                           &status) != 0) {
        return -2;
    }
    reply.Data()[length] = '\0';
    return vantu_is_outage(status, reply.Data()) ? -2 : 0;
}

/// Posts a report and reads its RESULTS: 0 accepted, -1 not, -2 no answer.
std::int32_t PostReport(vantu_context& context, const Settings& settings, const char* file,
                        const std::function<void(FormBody&)>& fill) {
    Buffer request(context, kRequestSize);
    Buffer reply(context, kReplySize);
    if (!request.IsHeld() || !reply.IsHeld()) {
        return -3;
    }
    FormBody body(request.Data(), request.Size());
    fill(body);
    std::size_t length = 0;
    if (Post(settings, file, body, reply, length) != 0) {
        return -2;
    }
    return vantu_form_results(reply.Data()) == 1 ? 0 : -1;
}

}  // namespace

std::int32_t vantu_post_boardauth(vantu_context& context, vantu_auth_reply& reply) {
    const Settings settings = TakeSettings(context);
    Buffer request(context, kRequestSize);
    Buffer answer(context, kReplySize);
    if (!request.IsHeld() || !answer.IsHeld()) {
        return -3;
    }
    const std::string date = LocalDate(context);
    char serial[kSerialSize];
    std::size_t serialLength = sizeof(serial);
    if (vantu_serial_encrypt(serial, &serialLength, settings.board.serial, date.c_str(),
                             settings.init.serialKeyOrder) != 0) {
        return -3;
    }
    FormBody body(request.Data(), request.Size());
    const vantu_board_info& board = settings.board;
    const vantu_router_info& router = settings.router;
    const vantu_play_stat& play = settings.playStat;
    const vantu_connect_stat& connect = settings.connectStat;
    body.Add("gameCd", board.gameCode)
        .Add("gameVer", settings.gameVersionText)
        .Add("serialNum", serial)
        .Add("countryCd", board.countryCode)
        .Add("boardType", board.boardType)
        .Add("tel", router.tel)
        .Add("iccId", router.iccId)
        .Add("imsi", router.imsi)
        .Add("cardId", "")
        .Add("routerId", router.routerId)
        .Add("routerIp", router.routerIp)
        .Add("routerMac", RouterMacDigits(router.routerMac))
        .Add("hddInfo", board.diskInfo)
        .Add("mac", board.mac)
        .Add("powerOnTime", play.powerOnTime)
        .Add("allPlayTime", play.allPlayTime)
        .Add("avgPlayTime", play.avgPlayTime)
        .Add("playOnRatio", play.playOnRatio)
        .Add("playCount", play.playCount)
        .Add("coinCount", play.coinCount)
        .Add("serviceCount", play.serviceCount)
        .Add("boardId", board.boardId)
        .Add("sendDate", date)
        .Add("placeId", settings.auth.placeId)
        .Add("storeRouterIp", settings.auth.storeRouterIp)
        .Add("connectCount", connect.connectCount)
        .Add("connectErrorCount", connect.connectErrorCount)
        .Add("connectMinTime", connect.connectMinTime)
        .Add("connectMaxTime", connect.connectMaxTime)
        .Add("connectAvgTime", connect.connectAvgTime);
    std::size_t length = 0;
    if (Post(settings, "/boardauth.do", body, answer, length) != 0) {
        return -2;
    }
    return vantu_parse_boardauth(answer.Data(), reply);
}

std::int32_t vantu_post_updatacheck(vantu_context& context) {
    const auto finish = [&context](std::int32_t result) {
        const std::lock_guard guard(context.lock);
        context.checkResult = result;
        return result;
    };
    const Settings settings = TakeSettings(context);
    Buffer request(context, kRequestSize);
    Buffer answer(context, kCheckReplySize);
    if (!request.IsHeld() || !answer.IsHeld()) {
        return finish(-3);
    }
    FormBody body(request.Data(), request.Size());
    body.Print("gameCd=%s&gameVer=%s&serialNum=%s&countryCd=%s&placeId=%s&storeRouterIp=%s", settings.board.gameCode,
               settings.gameVersionText, settings.board.serial, settings.serviceCountry, settings.servicePlace,
               settings.auth.storeRouterIp);
    std::size_t length = 0;
    if (Post(settings, "/updatacheck.do", body, answer, length) != 0) {
        return finish(-2);
    }
    vantu_update_offer offer;
    const std::int32_t result = vantu_parse_updatacheck(std::string_view(answer.Data(), length), offer);
    if (result != 0) {
        return finish(result);
    }
    {
        const std::lock_guard guard(context.lock);
        context.latestVersion = offer.latestVersion;
        context.infoInterval = offer.infoInterval;
        context.lanInfoInterval = offer.lanInfoInterval;
    }
    kovra::KovraSetServerInfo(context.engine, offer.server);
    kovra::KovraSetVersionList(context.engine, offer.versions);
    return finish(0);
}

std::int32_t vantu_post_downloadstate(vantu_context& context) {
    const vantu_version current = kovra::KovraGetNextIncomplete(context.engine);
    vantu_version reported = current;
    {
        const std::lock_guard guard(context.lock);
        const vantu_version pending = context.pendingVersion;
        context.pendingVersion = current;
        if (pending != 0 && (current == 0 || current > pending)) {
            reported = pending;
        }
    }
    if (reported == 0) {
        return 0;
    }
    const std::uint64_t fileSize = kovra::KovraGetVersionSize(context.engine, reported);
    const std::uint64_t compFileSize = kovra::KovraGetVersionStored(context.engine, reported);
    const Settings settings = TakeSettings(context);
    return PostReport(context, settings, "/downloadstate.do", [&](FormBody& body) {
        body.Print(
            "gameCd=%s&updateVer=%s&serialNum=%s&fileSize=%llu&compFileSize=%llu&boardId=%s&placeId=%s"
            "&storeRouterIp=%s",
            settings.board.gameCode, UpdateVer(settings, reported).c_str(), settings.board.serial,
            static_cast<unsigned long long>(fileSize), static_cast<unsigned long long>(compFileSize),
            settings.board.boardId, settings.servicePlace, settings.auth.storeRouterIp);
    });
}

std::int32_t vantu_post_downloaderror(vantu_context& context, vantu_version version, const char* url,
                                      std::int32_t code) {
    const Settings settings = TakeSettings(context);
    return PostReport(context, settings, "/downloaderror.do", [&](FormBody& body) {
        body.Print(
            "gameCd=%s&updateVer=%s&serialNum=%s&downloadUrl=%s&errCd=%d&errMessage=%s&boardId=%s&placeId=%s"
            "&storeRouterIp=%s",
            settings.board.gameCode, UpdateVer(settings, version).c_str(), settings.board.serial, url,
            static_cast<int>(code), vantu_error_message(code), settings.board.boardId, settings.servicePlace,
            settings.auth.storeRouterIp);
    });
}
