#include "APP/Network/Form/PowerOn.h"

#include <zlib.h>

#include "APP/Network/Form/Decimal.h"
#include "APP/Network/Form/Form.h"

namespace Sys::Arcauth {
namespace {

using Net::Form;

constexpr size_t kLargestGrant = 8192;  ///< Bytes, uncompressed.
constexpr int kLargestOption = 3600;

/// Applies `visit` to every field of a grant but the router's address, with its name in the form.
template <class AnyGrant, class Visitor>
void VisitFields(AnyGrant& grant, Visitor visit) {
    visit("uri", grant.gameServer.uri);
    visit("reply_timeout", grant.gameServer.replyTimeout);
    visit("server_timeout", grant.gameServer.serverTimeout);
    visit("upload_reply_timeout", grant.gameServer.uploadReplyTimeout);
    visit("max_retry_count", grant.gameServer.maxRetryCount);
    visit("place_id", grant.shop.placeId);
    visit("name", grant.shop.name);
    visit("nickname", grant.shop.nickname);
    visit("region_id", grant.shop.regionId);
    visit("country", grant.shop.country);
    for (size_t level = 0; level < grant.shop.regionNames.size(); ++level) {
        visit("region_name" + std::to_string(level), grant.shop.regionNames[level]);
    }
}

std::string Write(const std::string& text) {
    return text;
}

std::string Write(std::integral auto number) {
    return std::to_string(number);
}

bool Read(const std::string& text, std::string& field) {
    field = text;
    return true;
}

bool Read(const std::string& text, std::uint32_t& field) {
    const auto number = Net::ParseDecimal<std::uint32_t>(text);
    field = number.value_or(0);
    return number.has_value();
}

bool Read(const std::string& text, int& option) {
    option = Net::ParseDecimal<int>(text).value_or(-1);
    return 0 <= option && option <= kLargestOption;
}

std::string Deflate(const std::string& text) {
    uLongf size = compressBound(text.size());
    std::string packed(size, '\0');
    const int result = compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                                reinterpret_cast<const Bytef*>(text.data()), text.size());
    packed.resize(result == Z_OK ? size : 0);
    return packed;
}

std::optional<std::string> Inflate(std::string_view packed) {
    uLongf size = kLargestGrant;
    std::string text(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK) {
        return std::nullopt;
    }
    text.resize(size);
    return text;
}

}  // namespace

std::string EncodePowerOn(const PowerOn& request) {
    return Net::EncodeForm({{"game_id", request.gameId},
                            {"ver", Write(request.version)},
                            {"serial", request.serial},
                            {"ip", Net::FormatAddress(request.address)}});
}

std::optional<PowerOn> DecodePowerOn(std::string_view body) {
    Form form = Net::DecodeForm(body).value_or(Form());
    const auto version = Net::ParseDecimal<std::uint32_t>(form["ver"]);
    const auto address = Net::ParseAddress(form["ip"]);
    if (!version || !address || form["game_id"].empty() || form["serial"].empty()) {
        return std::nullopt;
    }
    return PowerOn{form["game_id"], *version, form["serial"], *address};
}

std::string EncodeGrant(const Grant& grant) {
    Form form = {{"router", Net::FormatAddress(grant.shop.routerAddress)}};
    VisitFields(grant, [&](const std::string& name, const auto& field) { form[name] = Write(field); });
    return Deflate(Net::EncodeForm(form));
}

std::optional<Grant> DecodeGrant(std::string_view body) {
    const std::optional<std::string> text = Inflate(body);
    std::optional<Form> form = text ? Net::DecodeForm(*text) : std::nullopt;
    if (!form) {
        return std::nullopt;
    }
    Grant grant;
    bool isSound = true;
    VisitFields(grant, [&](const std::string& name, auto& field) {
        const auto found = form->find(name);
        isSound = isSound && (found == form->end() || Read(found->second, field));
    });
    grant.shop.routerAddress = Net::ParseAddress((*form)["router"]).value_or(0);
    return isSound && !grant.shop.placeId.empty() ? std::optional(grant) : std::nullopt;
}

}  // namespace Sys::Arcauth
