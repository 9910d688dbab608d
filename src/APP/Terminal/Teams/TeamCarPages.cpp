/*
 * Lets a player pick his team car in three steps that hand one car id along. The list page writes
 * the touched car's id into the representativeCar word of GameInfo, and the popup reads it from
 * there to show the details. The popup's OK copies the id into the shared TeamInfoCache and moves
 * the mark in the list, which it reaches through the handed layouts. The last window then waits
 * for its OK. The cache also remembers whether the list was already placed and whether a car was
 * chosen, so a return from the popup keeps the player's page and choice.
 */
#include "APP/Terminal/Teams/TeamCarPages.h"

#include <algorithm>

#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/Tab.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kLoadingCar = 50046;
constexpr int kOkText = 18026;
constexpr int kPopupTextKind = 107;
constexpr int kPictureRendered = 0;
constexpr int kPictureWaiting = 7;
constexpr int kPictureButton = 4;
constexpr int kSmallLogo = 0;
constexpr int kOkButton = 1;

}  // namespace

// Position 0 gives page 1, tab 1 and button kFirstCarId. The button is taken from the position
// directly, not from its rest on the page, which fits as long as a page holds whole tabs. The
// position must not be negative.
TeamCarPlace teamCarPlaceOf(int position) {
    const int onPage = position % CTab::kCarsPerPage;
    return {position / CTab::kCarsPerPage + 1, onPage / CTab::kCarsPerTab + 1,
            CTab::kFirstCarId + position % CTab::kCarsPerTab};
}

namespace {

/// kPageTeamCarSelect.
class CC121_9_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// The position in the car order of the car of that id, or -1.
    static int findCarOrderPos(const CTab& cars, std::uint32_t carId) {
        // A place whose car is null is skipped but still counted, so the result remains an index
        // into the list's own order.
        for (int position = 0; position < cars.getCarCount(); ++position) {
            if (const pb::Car* car = cars.getCarAt(position); car != nullptr && car->car_id() == carId) {
                return position;
            }
        }
        return -1;
    }

private:
    CTab& m_cars = widgetAt<CTab>(kCars);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);

    void onInitImpl() override {
        setBackground(1);
        setPageText("load_txt00", teamMessage(kLoadingCar));
        // No car is the player's loaded one here: nothing of these pages may update a car.
        Mode::UserData user = Mode::GameInfo::GetInstance().GetUserData();
        user.carId = 0;
        Mode::GameInfo::GetInstance().SetUserData(user);
    }

    bool onWaitImpl() override {
        // The first pass places the list, sets the flag and returns false, so the pictures are
        // refreshed on the next pass, when page and tab are known. While the flag stays set, a
        // later entry goes straight to the refresh and leaves the list where the player had it.
        if (teamValues().teamCarSelectReady != 0) {
            m_cars.refresh();
            return true;
        }
        positionTab();
        return false;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonCountdown) {
            return pressAtCountdown(reason, m_bar);
        }
        m_cars.updateCarPictures();
        return kCtrlNothing;
    }

    void onPressImpl() override {
        CTab& list = m_cars;
        // The id ranges decide what was touched: a paging arrow, a tab or a car slot. An id
        // outside them plays no sound and sets no event.
        const int id = list.takeSelectedId();
        if (id == CTab::kPrevPageId || id == CTab::kNextPageId) {
            playTerminalSe(kTonePaging);
            setTransEventIdx_no_boost(id == CTab::kPrevPageId ? kTablePrevCars : kTableNextCars);
        } else if (id >= CTab::kFirstTabId && id < CTab::kFirstCarId) {
            playTerminalSe(kTonePaging);
            // Tabs count from 1 here, so the button kFirstTabId gives tab 1. The page stays the
            // same and no event is set.
            list.applyMoveTab(static_cast<std::uint16_t>(list.getCurPageNum()),
                              static_cast<std::uint16_t>(id - (CTab::kFirstTabId - 1)));
        } else if (id >= CTab::kFirstCarId && id < CTab::kFirstCarId + CTab::kCarsPerTab) {
            // An empty slot names no car and does nothing.
            const std::optional<std::uint32_t> carId =
                list.getCarIdAt(static_cast<std::uint16_t>(id), CTab::kFirstCarId);
            if (!carId) {
                return;
            }
            playTerminalSe(kTonePaging);
            Mode::GameInfo& info = Mode::GameInfo::GetInstance();
            // The words are read, changed in one field and written back, so the other ids keep
            // their values. This marks the car for the popup only; the team car in the cache
            // changes at the popup's OK.
            Mode::TeamIDs words = info.GetTeamIDs();
            words.representativeCar = *carId;
            info.SetTeamIDs(words);
            setTransEventIdx_no_boost(kTableOpenWindow);
        }
    }

    int onPrev() override {
        // Back to the members' list, which needs no coin lock.
        return 1;
    }

    /// Shows the tab of the team car and marks it; the first entry from the members' list only.
    void positionTab() {
        TeamInfoCache& team = teamValues();
        CTab& list = m_cars;
        const int count = list.getCarCount();
        int position = team.teamCarIndex;
        if (count > 0) {
            // teamCarChosen is set by the popup's OK. Without that check, a player whose loaded
            // answer has no team car would get his first car again in place of the one he just
            // picked.
            const bool noTeamCar = !m_rShared.m_rHolders.m_loadTeamInformation.response().has_team_car_id();
            // Without a team car the first car stands for him, unless he chose one in this visit already.
            if (noTeamCar && team.teamCarChosen == 0) {
                team.teamCarId = list.getCarAt(0)->car_id();
                position = 0;
            } else if (const int found = findCarOrderPos(list, team.teamCarId); found >= 0) {
                position = found;
            }
            team.teamCarIndex = position;
        }
        // A team car that none of his cars is leaves the stored place, which must still be one of the list.
        position = std::clamp(position, 0, std::max(count - 1, 0));
        // For an empty list the upper bound of the clamp is 0 rather than -1, because std::clamp
        // needs a range that is not reversed. The place is then page 1, tab 1.
        const TeamCarPlace place = teamCarPlaceOf(position);
        list.setCurPageNumAndTabNum(static_cast<std::uint16_t>(place.page), static_cast<std::uint16_t>(place.tab));
        // This call takes the tab from 0 while the one before takes it from 1: the first tab is
        // passed as 1 there and as 0 here.
        list.initTeamTop(place.page, place.tab - 1, place.button, false);
        team.teamCarSelectReady = 1;
    }

    static constexpr std::size_t kCars = 0;
    static constexpr std::size_t kBar = 1;
};

}  // namespace

// ---- kPageTeamCarPopup
// -----------------------------------------------------------------------------------------------------------

CTab* CC121_9_2::handedCars() {
    // The list page hands its car tab over as the first layout. A first layout of another type
    // also gives null through the dynamic_cast, so each caller tests the result.
    if (m_rTranData.m_pLayouts == nullptr || m_rTranData.m_pLayouts->empty()) {
        return nullptr;
    }
    return dynamic_cast<CTab*>(m_rTranData.m_pLayouts->front());
}

void CC121_9_2::onInitImpl() {
    m_bPicturePending = 1;
    setBackground(1);
}

// Runs once while waiting and again at each control step, because the car's texture may arrive
// after the popup has opened. Each run rebuilds texts and button states from the current id.
bool CC121_9_2::showCar() {
    const std::uint32_t carId = Mode::GameInfo::GetInstance().GetTeamIDs().representativeCar;
    const pb::LoadUserResponse& user = player();
    const auto found = std::ranges::find_if(user.cars(), [carId](const pb::Car& car) { return car.car_id() == carId; });
    CTLayoutSelectEventInOut& popup = m_popup;
    if (found == user.cars().end()) {
        popup.setBtnStates("1:2,2:0");
        return false;
    }
    const CTab* list = handedCars();
    // Without the handed list, or with a car it does not hold, the position falls back to 0 and
    // the number passed on is 1.
    const int position = list != nullptr ? std::max(CC121_9_1::findCarOrderPos(*list, carId), 0) : 0;
    std::string rank =
        setCarInfoTexAndSt(*found, m_rShared.m_pageTexts, kPopupTextKind, 0, static_cast<std::uint16_t>(position + 1));
    // The two digits are separate states below, so a short number is padded: "3" becomes "03".
    while (rank.size() < 2) {
        rank.insert(rank.begin(), '0');
    }
    int picture = kPictureWaiting;
    if (const int texture = Game::CarListManager::GetCarTexture(carId); texture != -1) {
        setLayoutTexture(popup.getMovie(), "c051_05_02_carinfo_car_dummy00.tga", static_cast<std::uint32_t>(texture));
        picture = kPictureRendered;
    }
    // Stays 1 until a texture exists, which isPicturePending reports to the outside.
    m_bPicturePending = picture == kPictureRendered ? 0 : 1;
    popup.getMovie().CleanFontCache();
    // With the rank "03" and the picture still waiting, the string is "1:0,2:0,4:7:0:3"; once the
    // texture is there the 7 becomes 0.
    popup.setBtnStates(common::FormatMessageText("1:0,2:0,%d:%d:", {kPictureButton, picture}) + rank[0] + ":" +
                       rank[1]);
    return true;
}

bool CC121_9_2::onWaitImpl() {
    // The logo is set here and not in showCar, so it is loaded once per wait and not again at each
    // control step.
    if (showCar()) {
        const std::uint32_t carId = Mode::GameInfo::GetInstance().GetTeamIDs().representativeCar;
        for (const pb::Car& car : player().cars()) {
            if (car.car_id() == carId) {
                setCarLogoTexture(m_popup.getMovie(), "cmn_car_logo_s00.tga", car, kSmallLogo);
                break;
            }
        }
    }
    startCountdown();
    return true;
}

int CC121_9_2::onCtrlImpl(int reason) {
    // Comes before the countdown test, so the picture is brought up to date even in the step that
    // ends the window.
    showCar();
    if (reason == kReasonCountdown) {
        return endWindowAtCountdown(reason);
    }
    // The car list stays under the popup and goes on rendering its pictures.
    if (CTab* list = handedCars(); list != nullptr) {
        list->updateCarPictures();
    }
    return kCtrlNothing;
}

void CC121_9_2::onPressImpl() {
    const int id = takeWindowPress(m_popup);
    // Whatever is not OK counts as cancel and leaves the cache untouched, so the earlier team car
    // stands.
    if (id != kOkButton) {
        setTransEventIdx_no_boost(kTableCancel);
        return;
    }
    TeamInfoCache& team = teamValues();
    // The id and the chosen flag are stored even when the list is missing; only the index and the
    // mark depend on it.
    team.teamCarId = Mode::GameInfo::GetInstance().GetTeamIDs().representativeCar;
    team.teamCarChosen = 1;
    if (CTab* list = handedCars(); list != nullptr) {
        if (const int position = CC121_9_1::findCarOrderPos(*list, team.teamCarId); position >= 0) {
            // The mark is drawn on the page and tab the list shows now, since the touched car lies
            // there; only the button comes from the position.
            team.teamCarIndex = position;
            // Pages count from 1 here as where the list is first placed.
            list->initTeamTop(list->getCurPageNum(), list->getCurTabNum() - 1, teamCarPlaceOf(position).button, true);
            // One step of the list under the windows, so that the confirmation stands over the new mark.
            list->update();
        }
    }
    setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
}

namespace {

/// kPageTeamCarChosen.
class CC121_9_3 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", teamMessage(kOkText));
    }

    bool onWaitImpl() override {
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override { return endWindowAtCountdown(reason); }

    void onPressImpl() override {
        // Any other press sets no event, so the window stays open.
        if (takeWindowPress(m_window) == kOkButton) {
            setTransEventIdx_no_boost(kTableReturn);
        }
    }

    static constexpr std::size_t kWindow = 0;
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kCarPages[] = {
    {"CC121_9_1", &MakePage<CC121_9_1>},
    {"CC121_9_2", &MakePage<CC121_9_2>},
    {"CC121_9_3", &MakePage<CC121_9_3>},
};

}  // namespace

// The span points at a constant table with static storage, so it stays valid for the whole run. A
// page class must have its row there to be made by name.
std::span<const PageMaker> TeamCarPageMakers() {
    return kCarPages;
}

}  // namespace tlayout
