#include "APP/Network/MakerService/Manager/NetworkPart.h"

#include <charconv>

#include "APP/Network/MakerService/Manager/Manager.h"

namespace Sys::Vantu {
namespace {

std::uint32_t ReadNumber(const std::string& text) {
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class NetworkPart final : public Net::MakerServicePart {
public:
    bool SetBoardInfo(const BoardInfo& board) override {
        return Manager::SetBoardInfo({.version = board.version,
                                      .gameCd = board.gameCd,
                                      .serial = board.serial,
                                      .countryCd = board.countryCd,
                                      .boardType = board.boardType,
                                      .boardId = board.boardId,
                                      .hddInfo = board.hddInfo,
                                      .mac = board.mac,
                                      .utcOffset = board.utcOffset});
    }

    bool SetAuthInfo(const AuthInfo& auth) override {
        return Manager::SetAuthInfo({.placeCode = auth.placeCode, .routerAddress = auth.routerAddress});
    }

    void Start() override { Manager::Start(); }
    void Stop() override { Manager::Stop(); }
    void Poll() override { Manager::Poll(); }

    Net::CheckState GetAuthState() override { return static_cast<Net::CheckState>(Manager::GetAuthState()); }

    std::optional<Arcauth::Grant> GetIdent() override {
        Manager::Ident ident;
        if (Manager::GetIdent(ident) != Manager::kIdentReady) {
            return std::nullopt;
        }
        Arcauth::Grant grant;
        grant.gameServer.uri = !ident.URL_1.empty() ? ident.URL_1 : ident.URL_2;
        grant.shop.placeId = ident.PLACE_ID;
        grant.shop.name = ident.SHOP_NAME_EN;
        grant.shop.nickname = ident.SHOP_NICKNAME_EN;
        grant.shop.regionId = ReadNumber(ident.PREFECTURE_ID);
        grant.shop.regionNames = {ident.AREA_0_EN, ident.AREA_1_EN, ident.AREA_2_EN, ident.AREA_3_EN};
        grant.shop.country = ident.COUNTRY_CD;
        return grant;
    }
};

}  // namespace

std::shared_ptr<Net::MakerServicePart> MakeNetworkPart() {
    return std::make_shared<NetworkPart>();
}

}  // namespace Sys::Vantu
