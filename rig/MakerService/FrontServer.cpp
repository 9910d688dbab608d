#include "rig/MakerService/FrontServer.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "APP/Network/Http/RequestHandlerBase.h"
#include "APP/Network/Http/Server.h"
#include "APP/Network/MakerService/client/Detail/FormPosts.h"
#include "rig/Certificates/CertificateAuthority.h"

namespace rig {
namespace {

namespace Http = Sys::Http;

constexpr std::size_t kMostClients = 16;
constexpr std::size_t kVersionPrefix = 8;  ///< Game code, board type and country code before "MM.mm".

std::map<std::string, std::string> ParseForm(std::string_view body) {
    std::map<std::string, std::string> form;
    for (std::size_t start = 0; start <= body.size();) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view piece = body.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (!piece.empty()) {
            form.emplace(piece.substr(0, equals), equals == std::string_view::npos ? "" : piece.substr(equals + 1));
        }
        start = end + 1;
    }
    return form;
}

/// For the fields that the client decodes.
std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            encoded += '+';
        } else if (std::isalnum(byte) || c == '-' || c == '_' || c == '.') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string FormatTime(std::time_t time, const char* format) {
    std::tm broken{};
    gmtime_r(&time, &broken);
    char text[32];
    std::strftime(text, sizeof(text), format, &broken);
    return text;
}

std::string VersionText(const std::string& prefix, kovra::Version version) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02u.%02u", kovra::MajorOf(version) % 100, kovra::MinorOf(version) % 100);
    return prefix + text;
}

class Reply {
public:
    Reply& Add(std::string_view key, std::string_view value) {
        if (!m_text.empty()) {
            m_text += '&';
        }
        m_text.append(key).append("=").append(value);
        return *this;
    }

    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

}  // namespace

class FrontServer::Handler final : public Http::RequestHandlerBase {
public:
    Handler(const CertificateAuthority& authority, FrontServerSettings settings)
        : m_settings(std::move(settings)),
          m_identity{
              {m_settings.host}, m_settings.directory / "front-cert.pem", m_settings.directory / "front-key.pem", {}} {
        authority.Issue(m_identity);
    }

    bool IsSecure() const override { return true; }

    void SetupTls(Http::TlsContext& context) override {
        Http::UseCertificate(context, m_identity.certificateFile, m_identity.keyFile, m_identity.passPhrase);
    }

    void HandleRequest(const Http::Request& request, Http::Reply& reply, Completion completion) override {
        const std::scoped_lock lock(mutex);
        const std::string prefix = m_settings.basePath + "/";
        if (!request.isSecure || request.method != "POST" || !request.uri.starts_with(prefix)) {
            reply = Http::StockReply(request.isSecure ? Http::kNotFound : Http::kUpgradeRequired);
            completion();
            return;
        }
        FrontPost post{.file = request.uri.substr(prefix.size()), .form = ParseForm(request.content)};
        if (post.file == "boardauth.do") {
            vantu_serial_decrypt(post.serial, post.form["serialNum"], post.form["sendDate"].c_str(),
                                 m_settings.serialKeyOrder.c_str());
        }
        posts.push_back(post);

        Answer answer = Answer::Serve;
        if (auto planned = answers.find(post.file); planned != answers.end() && planned->second.second > 0) {
            answer = planned->second.first;
            --planned->second.second;
        }
        switch (answer) {
        case Answer::Drop:
            return;
        case Answer::Unavailable:
            reply = Http::StockReply(Http::kServiceUnavailable);
            break;
        case Answer::Refuse:
            reply = {.status = Http::kOk, .content = "RESULTS=002", .contentType = "text/plain"};
            break;
        case Answer::Serve:
            reply = {.status = Http::kOk, .content = Serve(post), .contentType = "text/plain"};
            break;
        }
        completion();
    }

    mutable std::mutex mutex;
    std::vector<FrontPost> posts;
    std::map<std::string, std::pair<Answer, int>> answers;
    std::vector<OfferedVersion> versions;
    std::vector<std::string> serials;
    const FrontServerSettings m_settings;

private:
    std::string Serve(const FrontPost& post) const {
        if (post.file == "boardauth.do") {
            return BoardAuth(post);
        }
        if (post.file == "updatacheck.do") {
            return UpdateCheck(post);
        }
        return "RESULTS=001";
    }

    std::string BoardAuth(const FrontPost& post) const {
        const bool isKnown = serials.empty() || std::ranges::find(serials, post.serial) != serials.end();
        if (post.serial.empty() || !isKnown) {
            return "RESULTS=002";
        }
        const std::time_t now = std::time(nullptr) + m_settings.clockOffset.count();
        Reply reply;
        reply.Add("RESULTS", "001")
            .Add("SERVER_TIME", FormatTime(now, "%Y%m%d%H%M"))
            .Add("SERVER_TIME_UTC", FormatTime(now, "%Y%m%d%H%M%S"))
            .Add("AUTH_INTERVAL", m_settings.authInterval)
            .Add("FILE_URL", "")
            .Add("URL_1", m_settings.url1)
            .Add("URL_2", m_settings.url2)
            .Add("URL_3", m_settings.url3)
            .Add("EXPIRATION_DATE", FormatTime(now + 365 * 86400, "%Y%m%d"))
            .Add("COUNTRY_CD", m_settings.countryCode)
            .Add("PLACE_ID", m_settings.placeId)
            .Add("SHOP_NAME", Encode(m_settings.shopName))
            .Add("SHOP_NICKNAME", Encode(m_settings.shopNickname))
            .Add("SHOP_NAME_EN", Encode(m_settings.shopName))
            .Add("SHOP_NICKNAME_EN", Encode(m_settings.shopNickname));
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string area = i < m_settings.areas.size() ? Encode(m_settings.areas[i]) : "";
            reply.Add("AREA_" + std::to_string(i), area).Add("AREA_" + std::to_string(i) + "_EN", area);
        }
        reply.Add("PREFECTURE_ID", m_settings.prefectureId);
        return reply.Take();
    }

    std::string UpdateCheck(const FrontPost& post) const {
        const auto gameVer = post.form.find("gameVer");
        const std::string prefix =
            (gameVer != post.form.end() ? gameVer->second : std::string()).substr(0, kVersionPrefix);
        Reply reply;
        reply.Add("RESULTS", "001");
        kovra::Version latest = 0;
        for (std::size_t i = 0; i < versions.size(); ++i) {
            const OfferedVersion& v = versions[i];
            const std::string n = std::to_string(i + 1);
            char crc[16];
            char checkCrc[16];
            std::snprintf(crc, sizeof(crc), "%08X", v.imageCrc);
            std::snprintf(checkCrc, sizeof(checkCrc), "%08X", v.checkCrc);
            reply.Add("UPDATE_VER_" + n, VersionText(prefix, v.version))
                .Add("UPDATE_URL_" + n, v.imageUrl)
                .Add("UPDATE_SIZE_" + n, std::to_string(v.imageSize))
                .Add("UPDATE_CRC_" + n, crc)
                .Add("CHECK_URL_" + n, v.checkUrl)
                .Add("CHECK_SIZE_" + n, std::to_string(v.checkSize))
                .Add("CHECK_CRC_" + n, checkCrc)
                .Add("EXE_VER_" + n, VersionText(prefix, v.version))
                .Add("INFO_SIZE_" + n, std::to_string(m_settings.infoInterval))
                .Add("COM_SIZE_" + n, std::to_string(m_settings.comSize))
                .Add("COM_TIME_" + n, std::to_string(m_settings.comTime))
                .Add("LAN_INFO_SIZE_" + n, std::to_string(m_settings.lanInfoInterval));
            latest = std::max(latest, v.version);
        }
        reply.Add("USER_ID", m_settings.userId).Add("PASSWORD", m_settings.password);
        reply.Add("EXE_VER", VersionText(prefix, latest));
        return reply.Take();
    }

    const ServerIdentity m_identity;
};

struct FrontServer::Running {
    Running(std::uint32_t address, std::uint16_t port) : server(address, port, kMostClients) {}

    Http::Server server;
};

FrontServer::FrontServer(const CertificateAuthority& authority, FrontServerSettings settings)
    : m_handler(std::make_shared<Handler>(authority, std::move(settings))) {
    std::uint32_t address = 0;
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (std::sscanf(m_handler->m_settings.host.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4) {
        address = a << 24 | b << 16 | c << 8 | d;
    }
    m_running = std::make_unique<Running>(address, m_handler->m_settings.port);
}

FrontServer::~FrontServer() {
    Stop();
}

void FrontServer::Start() {
    m_running->server.Start(m_handler);
}

void FrontServer::Stop() {
    m_running->server.Stop();
}

std::uint16_t FrontServer::GetPort() const {
    return m_running->server.GetPort();
}

const FrontServerSettings& FrontServer::GetSettings() const {
    return m_handler->m_settings;
}

void FrontServer::Offer(std::vector<OfferedVersion> versions) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->versions = std::move(versions);
}

void FrontServer::SetAnswer(const std::string& file, Answer answer, int count) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->answers[file] = {answer, count};
}

std::vector<FrontPost> FrontServer::GetPosts() const {
    const std::scoped_lock lock(m_handler->mutex);
    return m_handler->posts;
}

int FrontServer::CountPosts(const std::string& file) const {
    const std::scoped_lock lock(m_handler->mutex);
    return static_cast<int>(std::ranges::count(m_handler->posts, file, &FrontPost::file));
}

void FrontServer::AcceptSerials(std::vector<std::string> serials) {
    const std::scoped_lock lock(m_handler->mutex);
    m_handler->serials = std::move(serials);
}

}  // namespace rig
