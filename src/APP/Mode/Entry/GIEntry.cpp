/*
 * Answers the flow script's questions about the player, the cards and the cabinet, each under a
 * fixed name and as an int. Regist hands the script one callback per name, and a callback reads
 * the hub, the network responses or the game's state at the moment it is asked, so no answer is
 * stored here. Several getters follow the pointers set by Connect without a check, so Connect has
 * to run before the script asks for a value. The callbacks hold this object's address, which must
 * stay valid while the script can call them.
 */
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Entry/CmdEntry.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/System/Log/Log.h"

namespace pb = k529::protobuf;

namespace Mode {

namespace {

constexpr int kMaxOwnedCars = 100;
constexpr int kShownCars = MenuNetUtil::kMaxCars;

const GameInfo& Game() {
    return GameInfo::GetInstance();
}

}  // namespace

void GIEntry::Connect(MenuUtilEntry& hub, LayoutScript& script) {
    m_pHub = &hub;
    m_netUtil = &hub.m_netUtil;
    m_pScript = &script;
    m_pKeyUtil = &hub.m_keyUtil;
}

void GIEntry::Regist(LayoutScript& script) {
    using Getter = int (GIEntry::*)() const;
    struct Row {
        const char* name;
        Getter getter;
    };
    // One row too many does not compile, but one too few leaves a row with a null name, so
    // kValueCount has to change together with this table.
    static constexpr Row kValues[kValueCount] = {
        {"COINTIMEOUT", &GIEntry::GetCoinTimeOut},
        {"CARDSTOCK", &GIEntry::GetCardStock},
        {"CARDREMAIN", &GIEntry::GetCardRemain},
        {"REVENGE", &GIEntry::GetRevenge},
        {"HP600CAR", &GIEntry::GetHp600Car},
        {"GETHP600CRD", &GIEntry::GetHp600Card},
        {"CARREGMAX", &GIEntry::GetCarRegMax},
        {"CARREGNUM", &GIEntry::GetCarRegNum},
        {"SPECIALCAR", &GIEntry::GetSpecialCar},
        {"CUSTOMFLOW", &GIEntry::GetCustomFlow},
        {"CUSTOMGET", &GIEntry::GetCustomGet},
        {"OFFLINE", &GIEntry::GetOffline},
        {"RIVALREGION", &GIEntry::GetRivalRegion},
        {"TERMTARGET", &GIEntry::GetTermTarget},
        {"CAMPAIGNNOW", nullptr},
        {"TARGETCAMPAIGN", nullptr},
        {"DESTCARNUM", &GIEntry::GetDestCarNum},
        {"CUSTOMCHG", &GIEntry::GetCustomChange},
    };
    for (const Row& row : kValues) {
        script.addGameInfoGetVal(row.name, [this, getter = row.getter](int*) {
            return getter != nullptr ? (this->*getter)() : 0;  // No campaign runs on this cabinet.
        });
    }
}

int GIEntry::GetCoinTimeOut() const {
    return m_pHub->m_coinTimeOut ? 1 : 0;
}

int GIEntry::GetCardStock() const {
    // The stacker flag is the one stored when MenuCardCmn last ended a kGetStatus control, not a
    // fresh look at the vendor.
    return Game().GetDeviceSettings().mIcCardVender && Game().GetCabinetSetting().stackerHasCards ? 1 : 0;
}

int GIEntry::GetCardRemain() const {
    return Game().GetCabinetSetting().innerCardReady ? 1 : 0;
}

int GIEntry::GetRevenge() const {
    return m_netUtil->GetLoadCarResponse().has_challenger() ? 1 : 0;
}

int GIEntry::GetHp600Car() const {
    return m_netUtil->GetLoadUserResponse().has_hp600_car() ? 1 : 0;
}

int GIEntry::GetHp600Card() const {
    // Earned at the end of this play's race; whether a ready-tuned car is being used is another flag.
    return LayoutScriptMgr::GetInstance().IsHp600Card() ? 1 : 0;
}

int GIEntry::GetCarRegMax() const {
    const pb::LoadUserResponse& user = m_netUtil->GetLoadUserResponse();
    const uint32_t owned = user.num_of_owned_cars();
    // An accepted campaign makes the garage count as full one car earlier: 99 owned cars give 1
    // with it and 0 without it, while 100 give 1 in both cases.
    return owned >= kMaxOwnedCars ||
                   (owned == kMaxOwnedCars - 1 && user.car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED)
               ? 1
               : 0;
}

int GIEntry::GetCarRegNum() const {
    return static_cast<int>(m_netUtil->GetLoadUserResponse().num_of_owned_cars());
}

int GIEntry::GetSpecialCar() const {
    return Game().IsSpecialCar() ? 1 : 0;
}

int GIEntry::GetCustomFlow() const {
    return !Game().IsSpecialCar() && Game().GetUserData().customColorFlow ? 1 : 0;
}

int GIEntry::GetCustomGet() const {
    const UserData& user = Game().GetUserData();
    return user.ownedCustomColors < UserData::kMaxCustomColors && user.customColorFlow ? 1 : 0;
}

int GIEntry::GetOffline() const {
    const int offline = Game().GetNetworkStatus().GetOfflineMode() ? 1 : 0;
    const int reader = Game().GetCabinetSetting().mIcCardRw ? 1 : 0;
    const int closing = Game().GetCloseTimes().IsInClosingWindow() ? 1 : 0;
    Sys::Printf(Sys::kLogInfoD, "GIEntry::GIGetOffline %d,%d,%d \n", offline, reader, closing);
    // A cabinet without a card reader counts as offline too, whatever the network says. With a
    // reader and a network, the closing window alone decides.
    if (offline != 0 || reader == 0) {
        return 1;
    }
    return closing;
}

int GIEntry::GetRivalRegion() const {
    // Without a challenger, protobuf hands back default messages here, so the chain of calls needs
    // no check. The log shows the value before a negative one is raised to 0.
    const int region = static_cast<int>(m_netUtil->GetLoadCarResponse().challenger().car().region_id());
    Sys::Printf(Sys::kLogInfoD, "GIEntry::GIGetRivalRegion [%d]\n", region);
    return std::max(region, 0);
}

int GIEntry::GetTermTarget() const {
    return m_netUtil->GetLoadCarResponse().has_opponent_ghost() ? 1 : 0;
}

int GIEntry::GetDestCarNum() const {
    // Capped at the number of cars that the network step can hold, so it can be lower than the
    // owned count of CARREGNUM.
    return std::min(Game().GetUserData().ownedCarCount, kShownCars);
}

int GIEntry::GetCustomChange() const {
    return m_pHub->m_colorNumbers[0] != m_pHub->m_colorNumbers[1] ? 1 : 0;
}

}  // namespace Mode
