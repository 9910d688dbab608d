// Looking for a team: the search choice and its windows, the result of a search by name, the team list, a team's
// members with their cars, the application and its result.
#include <cmath>

#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Teams/TeamDataCard.h"
#include "APP/Terminal/Teams/TeamPages.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kOkText = 18026;
constexpr int kNoHit = 58018;
constexpr int kTooManyHits = 58019;
constexpr int kHitCount = 80621;
constexpr std::size_t kMostListed = 99;  ///< Of 100 teams or more, the list shows these.

void Append(std::string& list, const std::string& item) {
    list += (list.empty() ? "" : ",") + item;
}

const pb::Team& MembersTeam(CLocalShared& shared) {
    return shared.m_rHolders.m_loadTeamMembers.response().team();
}

void SendMembers(CLocalShared& shared, std::uint32_t teamId) {
    shared.m_rHolders.m_loadTeamMembers.send(&pb::Rpc::load_team_members, [&](pb::LoadTeamMembersRequest& request) {
        makeLoadTeamMembersRequest(request, teamId);
    });
}

void SendJoin(CLocalShared& shared, std::uint32_t userId, std::uint32_t teamId) {
    shared.m_rHolders.m_joinTeam.send(
        &pb::Rpc::join_team, [&](pb::JoinTeamRequest& request) { makeJoinTeamRequest(request, userId, teamId); });
}

/// kPageTeamSearch: search by name, or among the teams of this shop.
class CC121_4_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", teamMessage(kOkText));
    }

    bool onWaitImpl() override {
        m_buttons.setBtnStatesText("1:0,2:4");
        m_buttons.setBtnStates("1:0,2:4");
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        const int id = takeWindowPress(m_buttons);
        if (id == 2) {
            m_rShared.m_rHolders.m_searchTeam.send(&pb::Rpc::search_team, [&](pb::SearchTeamRequest& request) {
                makeSearchTeamRequest(request, "", Mode::GameInfo::GetInstance().GetPlaceInfo().placeId);
            });
            setTransEventIdx_no_boost(TERMINAL_EVENT_T122Wait_f);
            setSearchContext(1);
            teamValues().teamListBuilt = 0;
            teamValues().teamListKeepPage = 0;
            m_rValueStore.setInt(kKeyPrevEvent, ToInt(kTableBack));
        } else if (id == 1) {
            m_rValueStore.setInt(kKeyPrevEvent1, ToInt(kTableBackSecond));
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        }
    }
};

/// kPageTeamSearchNone (no team in this shop) and kPageTeamSearchTooMany (100 teams or more).
class CTeamSearchWindow final : public CTeamPage {
public:
    CTeamSearchWindow(const PageClassRow& row, CLocalShared& shared, bool tooMany)
        : CTeamPage(row, shared), m_bTooMany(tooMany) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    void onInitImpl() override { setBackground(1); }

    bool onWaitImpl() override {
        setPageText("but_text00", "ＯＫ");
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override { return endWindowAtCountdown(reason); }

    void onPressImpl() override {
        if (takeWindowPress(m_window) == 1) {
            setTransEventIdx_no_boost(m_bTooMany ? kTableContinue : TERMINAL_EVENT_Ok);
        }
    }

    const bool m_bTooMany;
};

/// kPageTeamSearchHit: the result of the search by name.
class CC121_4_2_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_result = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override { setBackground(1); }

    bool onWaitImpl() override {
        CTLayoutSelectEventInOut& result = m_result;
        if (m_rValueStore.exists(kKeySearchedName)) {
            setPageText("header_team_name00", m_rValueStore.getStr(kKeySearchedName));
        }
        const pb::SearchTeamResponse& response = m_rShared.m_rHolders.m_searchTeam.response();
        m_bMatched = response.has_name_matched_team();
        if (m_bMatched) {
            const pb::Team& team = response.name_matched_team();
            result.setInt("search_select00", 1);
            setTeamDataTexts(m_rShared.m_pageTexts, team.name(), makeTeamDataDisp(team), 0);
            if (team.fullfilled() || team.closed()) {
                result.setInt("team_states01", 2);
                result.setBtnStatesText("1:0,2:1,3:0,4:0,5:0");
            } else if (team.recruitment_suspended()) {
                result.setInt("team_states01", 1);
                result.setBtnStatesText("1:0,2:1,3:0,4:0,5:0");
            } else {
                result.setInt("team_states01", 0);
                result.setBtnStatesText("1:0,2:0,3:0,4:0,5:0");
            }
        } else {
            result.setInt("search_select00", 0);
            setPageText("text_searched_team00", teamMessage(kNoHit));
            // No team to join or to look at.
            result.setBtnStatesText("1:0,2:1,3:1,4:0,5:0");
        }
        const int hits = response.teams_size();
        if (hits > static_cast<int>(kMostListed)) {
            result.setInt("search_select01", 2);
            setPageText("text_searched_team01", teamMessage(kTooManyHits));
        } else if (hits > 0) {
            result.setInt("search_select01", 1);
            setPageText("text_searched_team01", common::FormatMessageText(teamMessage(kHitCount), {hits}));
        } else {
            result.setInt("search_select01", 0);
            setPageText("text_searched_team01", teamMessage(kNoHit));
        }
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        const int id = takeWindowPress(m_result);
        const std::uint32_t teamId = m_rShared.m_rHolders.m_searchTeam.response().name_matched_team().team_id();
        switch (id) {
        case 1:
        case 4:
            setTransEventIdx_no_boost(kTableBack);
            return;
        case 2:
            if (m_bMatched) {
                SendJoin(m_rShared, currentUserId(), teamId);
                setTransEventIdx_no_boost(TERMINAL_EVENT_T123Wait_f);
                m_rValueStore.setInt(kKeySearchByName, 1);
            }
            return;
        case 3:
            if (m_bMatched) {
                SendMembers(m_rShared, teamId);
                setSearchContext(0);
                setTransEventIdx_no_boost(TERMINAL_EVENT_T128Wait_f);
                m_rValueStore.setInt(kKeyPrevEvent2, ToInt(kTableBackSecond));
            }
            return;
        case 5:
            teamValues().teamListBuilt = 0;
            teamValues().teamListKeepPage = 0;
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
            m_rValueStore.setInt(kKeyPrevEvent, ToInt(kTableBackSecond));
            return;
        default:
            return;
        }
    }

    bool m_bMatched = false;
};

}  // namespace

// ---- kPageTeamList
// ------------------------------------------------------------------------------------------------------------

void CC121_4_3::onInitImpl() {
    setBackground(1);
    TeamInfoCache& values = teamValues();
    if (values.teamListBuilt == 0) {
        m_pTerminalTeamInfo->Initialize(values.teamListKeepPage == 1 ? m_pTerminalTeamInfo->GetPage() : 0);
    }
    values.teamListKeepPage = 0;
    if (m_rValueStore.exists(kKeyPrevEvent)) {
        m_usPrevEventIdx = m_rValueStore.takeInt(kKeyPrevEvent);
    }
}

bool CC121_4_3::onWaitImpl() {
    if (teamValues().teamListBuilt == 0) {
        CHeader& header = m_listHeader;
        if (m_usPrevEventIdx == 34) {
            header.setTitle(34);
        } else {
            setPageText("header_team_name00", m_rValueStore.getStr(kKeySearchedName));
            header.setTitle(35);
        }
        getTeamListInfo();
        list().setInt("set_start_scroll", kScrollRest);
    }
    refreshPage(true, true);
    return true;
}

void CC121_4_3::getTeamListInfo() {
    const pb::SearchTeamResponse& response = m_rShared.m_rHolders.m_searchTeam.response();
    const std::size_t listed = std::min<std::size_t>(static_cast<std::size_t>(response.teams_size()), kMostListed);
    for (std::size_t index = 0; index < listed; ++index) {
        m_pTerminalTeamInfo->AddRecord(response.teams(static_cast<int>(index)));
    }
    m_listHeader.setInt("set_header_num01", m_pTerminalTeamInfo->GetPageCount());
    m_pTerminalTeamInfo->RefreshTeamListInfoDispRecord(-1, -1);
}

void CC121_4_3::refreshPage(bool withControls, bool settled) {
    m_listHeader.setInt("set_header_num00", m_pTerminalTeamInfo->GetPage() + 1);
    std::string plates;
    std::string buttons;
    for (int row = 0; row < TerminalTeamListInfo::kDisplayRows; ++row) {
        const TeamListInfoDispRecord* shown = m_pTerminalTeamInfo->GetTeamListInfoDispRecord(row);
        if (shown == nullptr) {
            break;
        }
        const std::string button = std::to_string(10 * (row + 1));
        if (shown->filler != 0) {
            Append(plates, std::to_string(row + 1) + ":1");
            Append(buttons, button + ":2");
            static constexpr const char* kRowTexts[] = {"_sc_text_no00_",        "_sc_team_name00_",
                                                        "_sc_text_team_data03_", "_sc_text_team_data01_",
                                                        "_sc_text_team_data04_", "_sc_text_team_data00_"};
            for (const char* base : kRowTexts) {
                setPageText(base + common::FormatMessageText("%02d", {row}), "");
            }
            continue;
        }
        for (std::size_t pair = 0; pair + 1 < kTeamListPairs; ++pair) {
            setPageText(shown->texts[pair].key, shown->texts[pair].text);
        }
        Append(plates, shown->RowState() + ":");
        Append(buttons, button + (settled && row >= 10 ? ":1" : ":4"));
    }
    list().getMovie().CleanFontCache();
    if (withControls) {
        const int teams = m_rShared.m_rHolders.m_searchTeam.response().teams_size();
        const std::string states = std::string(teams <= 10 ? "1:1,2:1" : "1:0,2:0") + "," + buttons;
        list().setBtnStates(states);
        list().setText("plate_states", plates);
        if (teamValues().teamListBuilt == 0) {
            list().setBtnStatesText(states);
            teamValues().teamListBuilt = 1;
        }
    }
    list().setInt("header_msg_visible",
                  m_rShared.m_rHolders.m_searchTeam.response().teams_size() > static_cast<int>(kMostListed) ? 1 : 0);
}

int CC121_4_3::onCtrlImpl(int reason) {
    if (m_niScroll != 0 && list().getInt(var::kButtonOff) == kScrollEnded) {
        endPageScroll(m_buttons, list(), [&] {
            m_niScroll = 0;
            m_pTerminalTeamInfo->RefreshTeamListInfoDispRecord(-1, -1);
            refreshPage(true, true);
        });
    }
    if (reason == kReasonCountdown) {
        return pressFinish();
    }
    return kCtrlNothing;
}

void CC121_4_3::onPressImpl() {
    const int id = list().takeSelectedId();
    if (startPageScroll(id, m_niScroll, m_buttons, list(), *m_pTerminalTeamInfo, TerminalTeamListInfo::kPerPage,
                        [&] { refreshPage(true, false); })) {
        return;
    }
    if (id < 10) {
        return;
    }
    const TeamListInfoDispRecord* shown = m_pTerminalTeamInfo->GetTeamListInfoDispRecord(id / 10 - 1);
    if (shown == nullptr || shown->filler != 0) {
        return;
    }
    playTerminalSe(kToneDecide);
    SendMembers(m_rShared, shown->teamId);
    teamValues().chosenTeamId = shown->teamId;
    setSearchContext(1);
    setTransEventIdx_no_boost(TERMINAL_EVENT_T128Wait_f);
    m_rValueStore.setInt(kKeySearchByName, 0);
}

// ---- kPageTeamMemberCars
// ------------------------------------------------------------------------------------------------------------

namespace {

constexpr int kMemberRows = 8;
constexpr int kMembersPerPage = 4;
constexpr int kPictureRows = 4;
constexpr int kPictureWaiting = 7;  ///< The row shows the layout's dummy car until its picture is made.
constexpr int kSmallLogo = 0;
constexpr std::size_t kCopiedCaptions = 9;

}  // namespace

void CC121_4_4::onInitImpl() {
    setBackground(1);
    m_pTerminalTeamCarInfo->Initialize(TerminalTeamCarInfo::kMembers, kMemberRows, kMembersPerPage);
    const pb::Team& team = MembersTeam(m_rShared);
    const pb::Place& home = team.has_home_place() ? team.home_place() : pb::Place::default_instance();
    setPageText("text_team_title00_01", teamMessage(80624));
    setPageText("text_team_title03_01", teamMessage(80625));
    setPageText("_sc_load_txt00", teamMessage(50046));
    setPageText("text_team_data00_00",
                common::FormatMessageText(teamMessage(80622),
                                          {home.shop_name(), getRegionNameText(static_cast<int>(home.region_id()))}));
    setPageText("text_team_data04_00",
                common::FormatMessageText(teamMessage(80634), {team.num_of_members(), team.num_of_member_cars()}));
    setPageText("text_sticker00_00", team.name());
    if (m_rValueStore.exists(kKeyPrevEvent2)) {
        m_usPrevEventIdx = m_rValueStore.takeInt(kKeyPrevEvent2);
    }
    if (m_usPrevEventIdx == 35 || m_usPrevEventIdx == 36) {
        // A team that the player looks at from outside wears its own font.
        m_stickerFont[0] = knownStickerFont(team.sticker_font());
    } else if (player().has_team_sticker_font()) {
        m_stickerFont[0] = playerStickerFont();
    }
    teamValues().teamListBuilt = 0;
    teamValues().teamListKeepPage = 1;
}

bool CC121_4_4::onWaitImpl() {
    m_teamPlate.getMovie().SetUserValueTable(m_stickerFont);
    getTeamCarInfo();
    SetTeamCarInfoItem();
    list().setInt("set_start_scroll", kScrollRest);
    refreshPage(true, true);
    return true;
}

void CC121_4_4::getTeamCarInfo() {
    const pb::LoadUserResponse& user = player();
    const pb::Car* own = nullptr;
    for (const pb::Car& car : user.cars()) {
        if (car.car_id() == m_rShared.m_teamInfo.teamCarId) {
            own = &car;
            break;
        }
    }
    // A team car that none of his cars is: his first stands for him.
    if (own == nullptr && user.cars_size() > 0) {
        own = &user.cars(0);
    }
    m_ownCar = own != nullptr ? *own : pb::Car();
    const pb::LoadTeamMembersResponse& response = m_rShared.m_rHolders.m_loadTeamMembers.response();
    for (const pb::TeamMember& member : response.members()) {
        TeamCarInfoRecord record;
        record.userId = member.user_id();
        record.own = member.user_id() == user.user_id() ? 1 : 0;
        // Without cars of his own, his row shows the car that the server sent for him.
        record.car = record.own != 0 && own != nullptr ? *own : member.car();
        record.ownedCars = static_cast<std::int32_t>(member.num_of_owned_cars());
        record.leader = member.user_id() == response.team().leader_user_id() ? 1 : 0;
        m_pTerminalTeamCarInfo->AddRecord(record);
    }
    m_membersHeader.setInt("set_header_num01", m_pTerminalTeamCarInfo->GetPageCount());
    m_pTerminalTeamCarInfo->RefreshTeamCarInfoDispRecord(-1, -1);
}

void CC121_4_4::SetTeamCarInfoItem() {
    const TeamListText* captions = m_pTerminalTeamCarInfo->GetFixedTextTable();
    for (std::size_t index = 0; index < kCopiedCaptions; ++index) {
        setPageText(captions[index].key, captions[index].text);
    }
}

const pb::Car& CC121_4_4::rowCar(const TeamCarInfoDispRecord& row) const {
    const pb::LoadTeamMembersResponse& response = m_rShared.m_rHolders.m_loadTeamMembers.response();
    if (row.own != 0 && player().cars_size() > 0) {
        return m_ownCar;
    }
    if (row.entry >= 0 && row.entry < response.members_size()) {
        return response.members(row.entry).car();
    }
    return pb::Car::default_instance();
}

void CC121_4_4::refreshPage(bool withControls, bool settled) {
    m_membersHeader.setInt("set_header_num00", m_pTerminalTeamCarInfo->GetPage() + 1);
    std::string plates;
    std::string buttons;
    for (int row = 0; row < kMemberRows; ++row) {
        const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
        if (shown == nullptr) {
            break;
        }
        const std::string button = std::to_string(100 * (row + 1));
        if (shown->filler != 0) {
            Append(plates, std::to_string(row + 1) + ":1:0:0:0:0");
            Append(buttons, button + ":2");
            continue;
        }
        for (std::size_t pair = 0; pair + 2 < kTeamCarPairs; ++pair) {
            setPageText(shown->texts[pair].key, shown->texts[pair].text);
        }
        Append(plates, common::FormatMessageText(shown->RowState(), {kPictureWaiting}));
        Append(buttons, button + (settled && row >= kMembersPerPage ? ":1" : (shown->own != 0 ? ":4" : ":2")));
        setCarLogoTexture(list().getMovie(), "cmn_car_logo_s0" + std::to_string(row) + ".tga", rowCar(*shown),
                          kSmallLogo);
    }
    list().getMovie().CleanFontCache();
    if (withControls) {
        const int members = m_rShared.m_rHolders.m_loadTeamMembers.response().members_size();
        const std::string states = std::string(members < 5 ? "1:1,2:1" : "1:0,2:0") + "," + buttons;
        list().setText("plate_states", plates);
        list().setBtnStates(states);
        list().setBtnStatesText(states);
    }
}

void CC121_4_4::refreshCarPictures() {
    if (Game::CarListManager::MenuCarEntry* request = Game::CarListManager::GetRequest(Game::CarListManager::kNowTab);
        request != nullptr) {
        for (int row = 0; row < kPictureRows; ++row) {
            const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
            if (shown == nullptr || shown->filler != 0) {
                request[row].carId = 0;
                continue;
            }
            const pb::Car& car = rowCar(*shown);
            request[row].carId = car.car_id();
            request[row].param.setParamProCar(car, false, true);
        }
    }
    std::string plates;
    for (int row = 0; row < kMemberRows; ++row) {
        const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(row);
        if (shown == nullptr || shown->filler != 0) {
            Append(plates, std::to_string(row + 1) + ":1:0:0:0:0");
            continue;
        }
        int picture = 1;
        if (row < kPictureRows) {
            const int texture = Game::CarListManager::GetCarTexture(rowCar(*shown).car_id());
            if (texture != -1) {
                setLayoutTexture(list().getMovie(), "c051_05_carinfo_car_dummy0" + std::to_string(row) + ".tga",
                                 static_cast<std::uint32_t>(texture));
                picture = 0;
            }
        }
        Append(plates, common::FormatMessageText(shown->RowState(), {picture == 1 ? kPictureWaiting : 0}));
    }
    list().setText("plate_states", plates);
    Game::CarListManager::Update();
}

int CC121_4_4::onCtrlImpl(int reason) {
    const int buttonOff = list().getInt(var::kButtonOff);
    if (m_niScroll != 0 && buttonOff == kScrollEnded) {
        endPageScroll(m_buttons, list(), [&] {
            m_niScroll = 0;
            m_pTerminalTeamCarInfo->RefreshTeamCarInfoDispRecord(-1, -1);
            refreshPage(true, true);
        });
    }
    if (reason == kReasonCountdown) {
        return pressFinish();
    }
    if (m_niScroll == 0 && buttonOff != kScrollEnded) {
        refreshCarPictures();
    }
    return kCtrlNothing;
}

void CC121_4_4::onPressImpl() {
    const int id = list().takeSelectedId();
    if (startPageScroll(id, m_niScroll, m_buttons, list(), *m_pTerminalTeamCarInfo, kMembersPerPage,
                        [&] { refreshPage(true, false); })) {
        return;
    }
    if (id < 100) {
        return;
    }
    const TeamCarInfoDispRecord* shown = m_pTerminalTeamCarInfo->GetTeamCarInfoDispRecord(id / 100 - 1);
    // Only his own row leads to the choice of his team car.
    if (shown == nullptr || shown->filler != 0 || shown->own == 0) {
        return;
    }
    playTerminalSe(kToneDecide);
    teamValues().teamCarSelectReady = 0;
    setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
}

// ---- kPageTeamJoin
// ------------------------------------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kReleaseHandedLayouts = 0x10;

}  // namespace

void CC121_4_7::onInitImpl() {
    setBackground(1);
    setPageText("but_text00", teamMessage(40000));
    const pb::Team& team = MembersTeam(m_rShared);
    setTeamDataTexts(m_rShared.m_pageTexts, team.name(), makeTeamDataDisp(team), 0);
}

void CC121_4_7::writeRecruiting() {
    const pb::Team& team = MembersTeam(m_rShared);
    int state = 0;
    if (team.closed()) {
        state = 2;
    } else if (team.recruitment_suspended() || team.fullfilled()) {
        state = 1;
    }
    m_selector.setInt("team_states01", state);
}

bool CC121_4_7::onWaitImpl() {
    keepHandedHeader(m_header);
    m_selector.setInt("flg_leader", 0);
    writeRecruiting();
    const pb::Team& team = MembersTeam(m_rShared);
    const bool locked = team.closed() || team.recruitment_suspended() || team.fullfilled();
    m_selector.setBtnStatesText(locked ? "1:1,2:0" : "1:0,2:0");
    return true;
}

int CC121_4_7::onCtrlImpl(int reason) {
    writeRecruiting();
    if (reason == kReasonCountdown && !isSetItTransEventIdx()) {
        endAsFinish();
    }
    return kCtrlNothing;
}

void CC121_4_7::onPressImpl() {
    const int id = takeWindowPress(m_selector);
    const std::uint32_t teamId = teamValues().chosenTeamId;
    if (id == 1) {
        SendJoin(m_rShared, currentUserId(), teamId);
        setTransEventIdx_no_boost(TERMINAL_EVENT_T123Wait_f);
        m_uiFlg = kReleaseHandedLayouts;
    } else if (id == 2) {
        SendMembers(m_rShared, teamId);
        setTransEventIdx_no_boost(TERMINAL_EVENT_T128Wait_f);
        m_uiFlg = kReleaseHandedLayouts;
        setSearchContext(0);
        m_rValueStore.setInt(kKeyPrevEvent2, ToInt(kTableBackThird));
    } else if (id == 3) {
        setTransEventIdx_no_boost(kTableCancel);
    }
}

namespace {

/// kPageTeamJoined: the application is sent.
class CC121_4_8 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", teamMessage(kOkText));
    }

    bool onWaitImpl() override {
        const bool byName = m_rValueStore.getInt(kKeySearchByName) == 1 && m_rValueStore.exists(kKeySearchedName);
        const std::string name = byName ? m_rValueStore.getStr(kKeySearchedName) : MembersTeam(m_rShared).name();
        setPageText("team_name00", "「" + name + "」");
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonCountdown && !isSetItTransEventIdx()) {
            endAsFinish();
            m_rValueStore.erase(kKeyTeamName);
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        if (takeWindowPress(m_window) != 1) {
            return;
        }
        m_rValueStore.erase(kKeyTeamName);
        setTransEventIdx_no_boost(kTableFinish);
    }
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kSearchPages[] = {
    {"CC121_4_1", &MakePage<CC121_4_1>},
    {"CC121_4_1_1", &MakePage<CTeamSearchWindow, false>},
    {"CC121_4_1_2", &MakePage<CTeamSearchWindow, true>},
    {"CC121_4_2_1", &MakePage<CC121_4_2_1>},
    {"CC121_4_3", &MakePage<CC121_4_3>},
    {"CC121_4_4", &MakePage<CC121_4_4>},
    {"CC121_4_7", &MakePage<CC121_4_7>},
    {"CC121_4_8", &MakePage<CC121_4_8>},
};

}  // namespace

std::span<const PageMaker> TeamSearchPageMakers() {
    return kSearchPages;
}

}  // namespace tlayout
