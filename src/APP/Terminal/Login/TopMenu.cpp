/*
 * Runs the terminal's top menu, from the choice of its flash to the transition a press leads to.
 * The content level and the locale decide whether the campaign button stands for the car campaign
 * or the team campaign. selectLayoutName names the movie, onInitImpl settles the campaign car and
 * then hands the button states to the menu, onWaitImpl writes campaign and closing texts, and
 * onPressImpl sets the next event. Marks in m_rValueStore keep an operation from being counted
 * twice in a visit.
 */
#include "APP/Terminal/Login/TopMenu.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/CampaignDates.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

// onInitImpl only logs the two tutorial bits; they change nothing on the menu.
constexpr std::uint32_t kTutorialCompetitionNotice = 0x1000;
constexpr std::uint32_t kTutorialCompetitionFinished = 0x2000;
/// From here on the player's garage is full: no new car, and no campaign car.
constexpr std::uint32_t kMostCars = 99;
constexpr std::uint32_t kCampaignModelFromLevel4 = 53;
constexpr std::uint32_t kCampaignModelAtLevel2 = 54;
constexpr std::uint16_t kTeamCampaignBack = ToInt(kCompiledExtraChoice);

// Items of the terminal's operations.
constexpr std::int16_t kItemVisit = 0;
constexpr std::int16_t kItemMenu = 1;
constexpr std::int16_t kItemCarSelect = 10;
constexpr std::int16_t kItemNewCar = 15;
constexpr std::int16_t kItemSecondCard = 17;
constexpr std::int16_t kItemTeam = 19;

// Indexed by m_niFlashType, so the order must follow its values, and each must lie in 0 to 4.
// Entries 2 and 3 share one movie.
constexpr const char* kFlashNames[] = {"TERMINAL/C051_04_SELECTOR00", "TERMINAL/C051_04_SELECTOR01",
                                       "TERMINAL/C051_04_SELECTOR02_01", "TERMINAL/C051_04_SELECTOR02_01",
                                       "TERMINAL/C051_04_SELECTOR02_00"};

int Level() {
    return Sys::VersionInfo::GetInstance().GetContentLevel();
}

/// Below level 2 in the Japanese edition the campaign button is the team campaign's.
bool IsTeamCampaignButton() {
    return isJapaneseLocale() && Level() < 2;
}

/// The levels whose menus offer the car campaign.
bool HasCarCampaign() {
    // True at level 2 and from 4 on, but not at 3.
    return Level() > 3 || Level() == 2;
}

// Appends one button as "id:state", with a comma only between entries: button 3 with state 1 added
// to "0:0" gives "0:0,3:1".
void AddState(std::string& text, int button, int state) {
    if (!text.empty()) {
        text += ',';
    }
    text += std::to_string(button) + ':' + std::to_string(state);
}

}  // namespace

// Level 5 shows the car campaign only when the calendar holds a start or an end for it, while 4
// and 2 show it without asking. Levels without a case, such as 0 and 1, get the plain menu, which
// in the Japanese edition gives way to the team campaign's while that runs or is over.
int CC051_4::selectLayoutName() {
    const auto& calendar = Mode::GameInfo::GetInstance().GetPlaceInfo().calendar;
    switch (Level()) {
    case 5:
        m_niFlashType = calendar.carCampaignStart != 0 || calendar.carCampaignEnd != 0 ? kCarCampaign : kNoCampaign;
        break;
    case 4:
    case 2:
        m_niFlashType = kCarCampaign;
        break;
    case 3:
        m_niFlashType = kNoCampaign;
        break;
    default:
        m_niFlashType = kPlain;
        if (isJapaneseLocale()) {
            const TeamCampaignStatus team = team_get_campaign_status();
            if (team == TEAMGETCAMPAIGN_OVER) {
                m_niFlashType = kTeamCampaignOver;
            } else if (team == TEAMGETCAMPAIGN_NOW) {
                m_niFlashType = kTeamCampaign;
            }
        }
        break;
    }
    Sys::Printf(kLogInfoT, "c051_4_flash_type_setting %d\n", m_niFlashType);
    m_menu.getMovie().SetNames(kFlashNames[m_niFlashType]);
    return 1;
}

void CC051_4::onInitImpl() {
    const pb::LoadUserResponse& player = m_rShared.m_rHolders.m_loadUser.response();
    if ((player.tutorials() & kTutorialCompetitionNotice) != 0) {
        Sys::Printf(kLogInfoT, "C051_4 TUTORIAL_COMPETITION_NOTICE\n");
    }
    if ((player.tutorials() & kTutorialCompetitionFinished) != 0) {
        Sys::Printf(kLogInfoT, "C051_4 TUTORIAL_COMPETITION_FINISHED\n");
    }
    auto bookkeeping = Sys::BookKeep::Manager::GetInstance();
    if (!m_rValueStore.exists(kKeyUsedMenu)) {
        // The visit's first time at the menu: its time at the menu starts, the time before it ends.
        m_rValueStore.setInt(kKeyUsedMenu, 1);
        // The mark is already set, so if there is no manager now, a later showing does not switch
        // these timers either.
        if (bookkeeping != nullptr) {
            bookkeeping->StartTimer(Sys::BookKeep::kTTOpe, kItemMenu);
            bookkeeping->StopTimer(Sys::BookKeep::kTTOpe, kItemVisit, true, true, true);
        }
    }
    if (!m_rValueStore.exists(kKeyUsedTerminal)) {
        m_rValueStore.setInt(kKeyUsedTerminal, 1);
    }
    const CICCard& card = m_rShared.m_icCard;
    if (!m_rValueStore.exists(kKeyUsedPartnerCard) && card.getIdType() == CICCard::kIdType200) {
        m_rValueStore.setInt(kKeyUsedPartnerCard, 1);
    }
    if (!m_rValueStore.exists(kKeyUsedPhone) && card.getIdType() == CICCard::kIdTypePhone) {
        m_rValueStore.setInt(kKeyUsedPhone, 1);
    }
    // Must come before makeButtonStates, which looks for m_carTypeOfCampaign among the player's
    // cars.
    settleCampaignCar();
    m_menu.setBtnStatesText(makeButtonStates());
}

// Levels from 4 on take model 53 and level 2 takes 54; at the others m_carTypeOfCampaign keeps its
// value.
void CC051_4::settleCampaignCar() {
    if (Level() > 3) {
        m_carTypeOfCampaign = kCampaignModelFromLevel4;
    } else if (Level() == 2) {
        m_carTypeOfCampaign = kCampaignModelAtLevel2;
    } else {
        return;
    }
    Sys::Printf(kLogInfoT, "C051_4::%s m_carTypeOfCampaign %d\n", __func__, static_cast<int>(m_carTypeOfCampaign));
}

// Counts through the car order, so a car that the order leaves out is not counted. With cars of
// models 53, 13 and 53, the order {0, 2, 7} gives 2 for model 53: index 7 lies beyond the cars and
// is skipped.
int CC051_4::check_carget_num(std::uint32_t model) const {
    const pb::LoadUserResponse& player = m_rShared.m_rHolders.m_loadUser.response();
    int count = 0;
    for (std::size_t place = 0; place < m_rShared.m_vecCarIndex.size(); ++place) {
        const int index = m_rShared.m_vecCarIndex[place];
        if (index >= player.cars_size()) {
            continue;
        }
        const pb::Car& car = player.cars(index);
        Sys::Printf(kLogInfoT, "check_carget_num [%zu] car_id %u model %u\n", place, car.car_id(), car.model());
        if (car.model() == model) {
            ++count;
        }
    }
    Sys::Printf(kLogInfoT, "check_carget_num model %u: %d\n", model, count);
    return count;
}

// Car select, new car, second card and team each get an entry, with 0 for a button that is open.
// The campaign button gets one only when its campaign is over or its car cannot be given.
std::string CC051_4::makeButtonStates() {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const pb::LoadUserResponse& player = m_rShared.m_rHolders.m_loadUser.response();
    const std::uint32_t owned = player.num_of_owned_cars();
    const bool hasCar = player.cars_size() > 0;
    std::string states;
    AddState(states, kCarSelect, hasCar ? 0 : 1);

    // The first reason that holds wins: succession closed, then the card unit not enabled, then
    // the number of cars.
    int newCar = 0;
    if (info.IsSuccessionClosed()) {
        newCar = kClosed;
    } else if (!isMgCardRwEnabled()) {
        newCar = 1;
    } else if (owned > kMostCars) {
        newCar = kFull;
    } else if (owned == kMostCars) {
        // The last place is kept for the campaign's car of an accepted campaign.
        const bool accepted =
            player.car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED || m_rValueStore.exists(kKeyCampaignEntered);
        // With 99 cars, an accepted campaign and no campaign car the state is kFull. Once the
        // campaign's car is among the 99, or when no campaign was accepted, it is 0 and a
        // hundredth car may be taken.
        newCar = accepted && check_carget_num(m_carTypeOfCampaign) == 0 ? kFull : 0;
    }
    AddState(states, kNewCar, newCar);
    AddState(states, kSecondCard, player.hp600_count() != 0 ? 0 : 1);

    if (HasCarCampaign()) {
        // Tested first, so a campaign that is over gives 1 even when the player owns its car.
        if (car_get_campaign_status() == CARGETCAMPAIGN_OVER) {
            AddState(states, kCampaign, 1);
        } else if (owned > kMostCars || check_carget_num(m_carTypeOfCampaign) > 0) {
            AddState(states, kCampaign, kFull);
        }
    }

    int team = 0;
    if (Level() < 2) {
        team = kTeamUnopened;
    } else if (info.IsTeamSuspended()) {
        team = kClosed;
    } else {
        team = hasCar ? 0 : 1;
    }
    AddState(states, kTeam, team);
    Sys::Printf(kLogInfoT, "C051_4 btn_states %s\n", states.c_str());
    return states;
}

bool CC051_4::onWaitImpl() {
    writeCampaignTexts();
    writeCloseDays();
    return true;
}

// Below level 2 the texts are the team campaign's, from level 2 on the car campaign's. Both ways
// fill a CPageTextMap and then copy it to the page.
void CC051_4::writeCampaignTexts() {
    CTLayoutSelectEventInOut& layout = m_menu;
    if (Level() < 2) {
        if (!isJapaneseLocale()) {
            Sys::Printf(kLogInfoT, "C051_4 no campaign outside the Japanese edition\n");
            return;
        }
        const TeamCampaignStatus team = team_get_campaign_status();
        if (team == TEAMGETCAMPAIGN_NON) {
            return;
        }
        if (team == TEAMGETCAMPAIGN_OVER) {
            layout.setInt("camp_btn_text00", 2);
        }
        CPageTextMap texts;
        camp_layout_setting(&layout, texts, "text_camp_date_count00");
        for (const auto& [key, text] : texts) {
            setPageText(key, text);
        }
        return;
    }
    CPageTextMap texts;
    setCampaignDateText(texts);
    const CarCampaignStatus status = car_get_campaign_status();
    const int owned = check_carget_num(m_carTypeOfCampaign);
    if (status == CARGETCAMPAIGN_NOW) {
        setCampaignDaysLeftText(&layout, texts, "popup_mes_type00");
        layout.setInt("popup_visible00", 1);
    } else {
        layout.setInt("popup_visible00", 0);
    }
    for (const auto& [key, text] : texts) {
        setPageText(key, text);
    }
    // From level 4 on the value is 4 for a campaign that is over, else 2; at level 2 it is 3 or 1.
    // Level 3 leaves it alone.
    if (Level() >= 4) {
        layout.setInt("camp_btn_text00", status == CARGETCAMPAIGN_OVER ? 4 : 2);
    } else if (Level() == 2) {
        layout.setInt("camp_btn_text00", status == CARGETCAMPAIGN_OVER ? 3 : 1);
    }
    // Comes after the status, because it takes back the popup that a running campaign has just
    // switched on. An owned campaign car goes before a full garage: a player with both gets 2 in
    // disable00, not 1.
    if (owned > 0) {
        layout.setInt("disable00", 2);
        layout.setInt("popup_visible00", 0);
    } else if (m_rShared.m_rHolders.m_loadUser.response().num_of_owned_cars() > kMostCars) {
        layout.setInt("disable00", 1);
        layout.setInt("popup_visible00", 0);
    }
}

void CC051_4::writeCloseDays() {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const auto& calendar = info.GetPlaceInfo().calendar;
    CTLayoutSelectEventInOut& layout = m_menu;
    // The notice shows from the announcement until the suspension holds. The 0 is written as well,
    // so the popup does not depend on what the layout held before.
    const bool teamNotice = !info.IsTeamSuspended() && info.IsTeamSuspensionAnnounced();
    layout.setInt("team_pop_visible00", teamNotice ? 1 : 0);
    if (teamNotice) {
        setPageText("text_team_close_day00", makeDateText(static_cast<std::uint32_t>(calendar.teamSuspension)));
    }
    const bool takeOverNotice = !info.IsSuccessionClosed() && info.IsSuccessionCloseAnnounced();
    layout.setInt("q8_conv_pop_visible00", takeOverNotice ? 1 : 0);
    if (takeOverNotice) {
        setPageText("text_q8_conv_close_day00", makeDateText(static_cast<std::uint32_t>(calendar.successionClose)));
    }
}

// The key is set even without a bookkeeping manager, so a later press in the visit does not make
// up for the missed count.
void CC051_4::countOnce(NumberKey key, std::int16_t item) {
    if (m_rValueStore.exists(key)) {
        return;
    }
    m_rValueStore.setInt(key, 1);
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, item, false);
    }
}

void CC051_4::onPressImpl() {
    // Only looked at here, since a refused campaign needs its own tone; both ways take the
    // selection afterwards.
    const int selected = m_menu.getSelectedId();
    if (selected == kCampaign && !IsTeamCampaignButton() && contentStage() == 0) {
        // No car campaign at this level: the campaign module would have no car to give.
        m_menu.takeSelectedId();
        playTerminalSe(kToneRefused);
        Sys::Printf(kLogInfoT, "C051_4 no car campaign at content level %d\n", Level());
        // No event is set, so the player stays at the menu.
        return;
    }
    playTerminalSe(kToneDecide);
    m_menu.takeSelectedId();
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const std::uint32_t userId = getCurrentUserId(holders.m_loadUser.response(), holders.m_createUser.response());
    switch (selected) {
    case kTeam:
        m_rValueStore.erase(kKeyTeamName);
        m_rValueStore.setInt(kKeyTeamCampaign, 0);
        m_rValueStore.setInt(kKeyTeamManagement, 1);
        setTransEventIdx(kCompiledFourthChoice);
        countOnce(kKeyUsedTeam, kItemTeam);
        break;
    case kCampaign:
        if (IsTeamCampaignButton()) {
            m_rValueStore.erase(kKeyTeamName);
            setTransEventIdx(kToTeamCampaign);
            m_rValueStore.setInt(kKeyPrevEvent, kTeamCampaignBack);
            m_rValueStore.setInt(kKeyAskTeamCampaign, 1);
            Sys::Printf(kLogInfoT, "C051_4 team campaign LoadUser %u CreateUser %u\n",
                        holders.m_loadUser.response().user_id(), holders.m_createUser.response().user_id());
            // The builder refers to the local userId, so it may run only while this handler does;
            // the same holds for the car campaign's request.
            holders.m_getTeamCampaignStatus.send(
                &pb::Rpc::get_team_campaign_status,
                [&](pb::GetTeamCampaignStatusRequest& request) { makeGetTeamCampaignStatusRequest(request, userId); });
        } else {
            Sys::Printf(kLogInfoT, "C051_4 car campaign\n");
            setTransEventIdx(kToCarCampaign);
            m_rValueStore.setInt(kKeyAskCarCampaign, 1);
            holders.m_loadCarCampaignInfo.send(
                &pb::Rpc::load_car_campaign_info,
                [&](pb::LoadCarCampaignInfoRequest& request) { makeLoadCarCampaignInfoRequest(request, userId); });
        }
        break;
    case kCarSelect:
        setTransEventIdx(kCompiledOk);
        countOnce(kKeyUsedCarSelect, kItemCarSelect);
        break;
    case kNewCar:
        setTransEventIdx(kCompiledSecondChoice);
        countOnce(kKeyUsedNewCar, kItemNewCar);
        break;
    // kSecondCard ends here, as does any id without a case.
    default:
        setTransEventIdx(kCompiledThirdChoice);
        countOnce(kKeyUsedSecondCard, kItemSecondCard);
        break;
    }
}

int CC051_4::onCtrlImpl(int reason) {
    // The countdown is given m_buttons, not m_menu, with BtnIDFinish in both places.
    return pressAtCountdown(reason, m_buttons, {BtnIDFinish, BtnIDFinish});
}

}  // namespace tlayout
