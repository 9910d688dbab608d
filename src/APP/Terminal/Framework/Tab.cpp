/*
 * Turns the player's car order into pages and tabs of car buttons and writes them to the movie as
 * one state text, together with labels, pictures and logos. A position in the car order gives an
 * index into the login answer's cars, so a lookup takes two steps and either can come up empty.
 * moveTab builds the tab and slot states and remembers the tab; refresh adds the labels and page
 * arrows; updateCarPictures swaps in pictures once they are rendered. The car order and the chosen
 * car are references into the shared page state, so a reorder here shows wherever that state is
 * read. The move methods pair such a reorder with a "start_move" cue for the animation.
 */
#include "APP/Terminal/Framework/Tab.h"

#include <algorithm>

#include "APP/Game/Menu/CarListManager.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

constexpr int kTabTextKind = 20;  ///< The car information texts of a list slot.
constexpr int kSmallLogo = 0;
constexpr int kPictureRendered = 0;
constexpr int kPictureWaiting = 7;
// Button states.
constexpr int kShown = 0;
constexpr int kEmptySlot = 1;
constexpr int kHidden = 2;
constexpr int kCurrentTab = 3;
constexpr int kTabWithCars = 4;
/// With this many cars the car campaign's car needs the last slot of the last page.
constexpr int kCampaignSlotCars = 95;

constexpr char kPictureSlot[] = "c051_05_carinfo_car_dummy0";
constexpr char kLogoSlot[] = "cmn_car_logo_s0";

std::string entry(int id, int state) {
    return std::to_string(id) + ":" + std::to_string(state);
}

void append(std::string& text, const std::string& item) {
    if (!text.empty()) {
        text += ',';
    }
    text += item;
}

// The slot number goes between prefix and extension: slot 3 with kPictureSlot gives
// "c051_05_carinfo_car_dummy03.tga".
std::string slotName(const char* prefix, int slot) {
    return prefix + std::to_string(slot) + ".tga";
}

/// The competition field of a car's slot.
int competitionField(const pb::LoadUserResponse& user, int carIndex) {
    // An index of -1, or one past the answer's car states, counts as not taken part and so gives 0
    // instead of reading out of range.
    const pb::GhostCompetitionParticipantState state =
        carIndex >= 0 && carIndex < user.car_states_size() && user.car_states(carIndex).has_competition_state()
            ? user.car_states(carIndex).competition_state()
            : pb::COMPETITION_NOT_PARTICIPATED;
    switch (state) {
    case pb::COMPETITION_NOT_PARTICIPATED:
        return 0;
    case pb::COMPETITION_WON:
        return 2;
    default:
        return 1;
    }
}

int layoutIndex(std::string_view layout) {
    return FindLayoutIndex(layout);
}

}  // namespace

// Keeps references into shared, which therefore has to outlive this widget.
CTab::CTab(std::string_view layout, CLocalShared& shared)
    : CTLayoutSelectEventInOut(layout, {}),
      m_rShared(shared),
      m_rCarOrder(shared.m_vecCarIndex),
      m_rSelectedCar(shared.m_selectedCar),
      m_rStore(shared.m_valueStore) {
    Sys::Printf(kLogInfoT, "CTab::CTab %d\n", layoutIndex(layout));
}

const pb::LoadUserResponse& CTab::cars() const {
    return m_rShared.m_rHolders.m_loadUser.response();
}

int CTab::getCurPageNum() {
    // A movie without the function answers 0: its first page.
    return std::max(1, callFuncInt("getCurPageNum"));
}

int CTab::getCurTabNum() {
    // The movie's answer is forced into 1 to 5, so that an answer of 0 means the first tab.
    return std::clamp(callFuncInt("getCurTabNum"), 1, kTabsPerPage);
}

void CTab::setCurPageNumAndTabNum(std::uint16_t page, std::uint16_t tab) {
    callFunc("setCurPageNumAndTabNum", ostrel::Value(static_cast<ostrel::si32>(page)),
             ostrel::Value(static_cast<ostrel::si32>(tab)));
}

int CTab::getCarCount() const {
    return static_cast<int>(m_rCarOrder.size());
}

int CTab::getPageCount() const {
    const int count = getCarCount();
    // An exactly full page opens no further one: 25 cars give 1 page, 26 give 25 / 25 + 1 = 2, 50
    // give 49 / 25 + 1 = 2. An empty list still has one page.
    return count <= kCarsPerPage ? 1 : (count - 1) / kCarsPerPage + 1;
}

// Null also comes back for a position inside the order whose index lies past the answer's cars, so
// callers must test the result even below getCarCount().
const pb::Car* CTab::getCarAt(int position) const {
    if (position < 0 || position >= getCarCount()) {
        return nullptr;
    }
    const int index = m_rCarOrder[static_cast<std::size_t>(position)];
    return index < cars().cars_size() ? &cars().cars(index) : nullptr;
}

int CTab::findCarIndex(std::uint32_t carId) const {
    for (int index = 0; index < cars().cars_size(); ++index) {
        if (cars().cars(index).car_id() == carId) {
            return index;
        }
    }
    return -1;
}

// The page comes from the movie but the tab from m_usCurrentTab, which moveTab sets, so moveTab
// must have run for the tab on show. Page 2, tab 3, slot 1 is position 25 + 10 + 1 = 36.
std::optional<std::uint32_t> CTab::getCarIdAt(std::uint16_t button, std::uint16_t base) {
    const int slot = static_cast<int>(button) - static_cast<int>(base);
    if (slot < 0 || slot >= kCarsPerTab) {
        return std::nullopt;
    }
    // The page is the movie's and may lie beyond the list: only a position of the car order names a car.
    const pb::Car* car = getCarAt(getTopIndex(getCurPageNum(), m_usCurrentTab) + slot);
    if (car == nullptr) {
        Sys::Printf(Sys::kLogErrorT, "CTab::getCarIdAt() no car at button %d\n", button);
        return std::nullopt;
    }
    return car->car_id();
}

// Once a tab starts beyond the last car, it and those after it are hidden. With 12 cars, page 1
// has tabs starting at 0, 5 and 10, while 15 and 20 are past the end. A current tab without cars
// is hidden too and not marked as current.
std::string CTab::makeTabBtnStates(int page, int currentTab) const {
    std::string text;
    bool filled = true;
    for (int tab = 0; tab < kTabsPerPage; ++tab) {
        filled = filled && getTopIndex(page, tab + 1) < getCarCount();
        const int state = !filled ? kHidden : (tab + 1 == currentTab ? kCurrentTab : kTabWithCars);
        append(text, entry(kFirstTabId + tab, state));
    }
    return text;
}

std::string CTab::makePageBtnStates(int page) const {
    std::string text = entry(kPrevPageId, page <= 1 ? kHidden : kShown);
    append(text, entry(kNextPageId, page >= getPageCount() ? kHidden : kShown));
    return text;
}

// Builds the text without sending it, so that refresh can add the page arrows before one write.
// Textures and car texts, however, are put in right here, as a side effect.
std::string CTab::moveTab(std::uint16_t page, std::uint16_t tab) {
    m_usCurrentTab = tab;
    std::string text = makeTabBtnStates(page, tab);
    const int top = getTopIndex(page, tab);
    const int count = getCarCount();
    // With 96 to 99 cars the last tab starts at position 95 and its fifth slot has no car. That
    // slot is then hidden instead of shown as empty, once the campaign is accepted or entered.
    const bool campaignSlot =
        count > kCampaignSlotCars &&
        (cars().car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED || m_rStore.exists(kKeyCampaignEntered));
    for (int slot = 0; slot < kCarsPerTab; ++slot) {
        const int position = top + slot;
        const pb::Car* car = getCarAt(position);
        if (car == nullptr) {
            Sys::Printf(kLogInfoT, "CTab::moveTab()2 %d\n", position);
            append(text, entry(kFirstCarId + slot, slot == kCarsPerTab - 1 && campaignSlot ? kHidden : kEmptySlot));
            append(text, entry(kFirstDetailId + slot, kHidden));
            continue;
        }
        std::string rank =
            setCarInfoTexAndSt(*car, m_rShared.m_pageTexts, kTabTextKind, static_cast<std::uint16_t>(slot),
                               static_cast<std::uint16_t>(position + 1));
        // The two characters go out as separate fields below, so a rank of "7" must become "07"
        // before rank[0] and rank[1] are read.
        while (rank.size() < 2) {
            rank.insert(rank.begin(), '0');
        }
        Sys::Printf(kLogInfoT, "CTab::moveTab()(1) %s\n", rank.c_str());
        const int texture = Game::CarListManager::GetCarTexture(car->car_id());
        int picture = kPictureWaiting;
        if (texture != -1) {
            setLayoutTexture(getMovie(), slotName(kPictureSlot, slot), static_cast<std::uint32_t>(texture));
            picture = kPictureRendered;
        }
        // The competition states are looked up by the car's index in the answer, which differs
        // from its position once the order has been changed.
        const int field = competitionField(cars(), findCarIndex(car->car_id()));
        append(text, std::to_string(kFirstCarId + slot) + ":" + std::to_string(picture) + ":" + rank[0] + ":" +
                         rank[1] + ":0:" + std::to_string(field));
        append(text, entry(kFirstDetailId + slot, position == 0 || count < 2 ? kHidden : kShown));
        setCarLogoTexture(getMovie(), slotName(kLogoSlot, slot), *car, kSmallLogo);
    }
    Sys::Printf(kLogInfoT, "CTab::moveTab()3 %s\n", text.c_str());
    // The movie prints a text once: these are new.
    getMovie().CleanFontCache();
    return text;
}

// Leaves the page arrows and tab labels as they are, which is enough for a change of tab within a
// page; another page needs refresh().
void CTab::applyMoveTab(std::uint16_t page, std::uint16_t tab) {
    setBtnStates(moveTab(page, tab));
}

// The second label is the tab's last position, whether or not a car stands there: with 27 cars,
// the first tab of page 2 reads 26 and 30. Tabs without cars keep their old text, since their
// buttons are hidden.
void CTab::setTabTexts(int page) {
    for (int tab = 0; tab < kTabsPerPage; ++tab) {
        const int first = getTopIndex(page, tab + 1);
        if (first >= getCarCount()) {
            continue;
        }
        const std::string key = "text_tab0" + std::to_string(tab);
        m_rShared.m_pageTexts[key + "_00"] = intToFullWidth(first + 1);
        m_rShared.m_pageTexts[key + "_01"] = intToFullWidth(first + kCarsPerTab);
    }
    getMovie().CleanFontCache();
}

void CTab::refresh() {
    const int page = getCurPageNum();
    setTabTexts(page);
    std::string text = moveTab(static_cast<std::uint16_t>(page), static_cast<std::uint16_t>(getCurTabNum()));
    append(text, makePageBtnStates(page));
    setBtnStates(text);
}

void CTab::updateCarPictures() {
    const int top = getTopIndex(getCurPageNum(), getCurTabNum());
    if (Game::CarListManager::MenuCarEntry* request = Game::CarListManager::GetRequest(Game::CarListManager::kNowTab);
        request != nullptr) {
        // A page beyond the list makes the difference negative, which the clamp turns into 0. The
        // zero case is handled first in the loop, since slot % inTab would otherwise divide by
        // zero. With two cars the five requests take slots 0, 1, 0, 1, 0.
        const int inTab = std::clamp(getCarCount() - top, 0, kCarsPerTab);
        for (int slot = 0; slot < kCarsPerTab; ++slot) {
            Game::CarListManager::MenuCarEntry& wanted = request[slot];
            if (inTab == 0) {
                // A tab without cars asks for nothing.
                wanted.carId = 0;
                continue;
            }
            // Fewer than five: the tab's cars again, from its first on.
            const pb::Car& car = *getCarAt(top + slot % inTab);
            wanted.carId = car.car_id();
            wanted.param.setParamProCar(car, false, true);
        }
    }
    std::string text;
    for (int slot = 0; slot < kCarsPerTab; ++slot) {
        const pb::Car* car = getCarAt(top + slot);
        // Slots past the last car get no entry, so the states that moveTab gave them are not
        // overwritten.
        if (car == nullptr) {
            break;
        }
        const int texture = Game::CarListManager::GetCarTexture(car->car_id());
        if (texture != -1) {
            setLayoutTexture(getMovie(), slotName(kPictureSlot, slot), static_cast<std::uint32_t>(texture));
        }
        append(text, entry(kFirstCarId + slot, texture != -1 ? kPictureRendered : kPictureWaiting));
    }
    if (!text.empty()) {
        setBtnStates(text);
    }
    Game::CarListManager::Update();
}

// The cue is sent whatever the result. A car missing from the answer has index -1, which becomes
// 65535 in the search; the test of index >= 0 keeps that from counting as a match.
bool CTab::startMove() {
    setInt("start_move", kMoveStart);
    const int index = findCarIndex(m_rSelectedCar.carId);
    const auto found = std::find(m_rCarOrder.begin(), m_rCarOrder.end(), static_cast<std::uint16_t>(index));
    return index >= 0 && found != m_rCarOrder.end() && found - m_rCarOrder.begin() >= kCarsPerTab;
}

// The chosen flag is cleared before the lookup, so it is gone even when the car is not found and
// the order stays as it was.
void CTab::moveSelectedCarToFront() {
    m_rSelectedCar.chosen = 0;
    const int index = findCarIndex(m_rSelectedCar.carId);
    const auto found = std::find(m_rCarOrder.begin(), m_rCarOrder.end(), static_cast<std::uint16_t>(index));
    if (index < 0 || found == m_rCarOrder.end()) {
        Sys::Printf(Sys::kLogErrorT, "CTab::moveSelectedCarToFront() car %u is not in the list\n",
                    m_rSelectedCar.carId);
        return;
    }
    // Moves one element to the front and keeps the others in sequence: 4, 7, 2, 9 with 2 chosen
    // becomes 2, 4, 7, 9.
    std::rotate(m_rCarOrder.begin(), found, found + 1);
}

// The list is rewritten in its new order before the movie gets the cue.
void CTab::startMoveToFront() {
    moveSelectedCarToFront();
    refresh();
    setInt("start_move", kMoveToFront);
}

// The order changes only when the movie's variable reads 2, but the end cue is sent in either
// case.
void CTab::endMove() {
    if (getInt(var::kButtonOff) == 2) {
        moveSelectedCarToFront();
        refresh();
    }
    setInt("start_move", kMoveEnd);
}

// The tab is an offset here, unlike the tab numbers from 1 elsewhere: 0 gives button id 100.
// Without animate the animation variable is left untouched, not reset.
void CTab::initTeamTop(int page, int tab, int button, bool animate) {
    if (animate) {
        setInt("start_team_top_anime00", 1);
    }
    setInt("init_team_top_page00", page);
    setInt("init_team_top_tab00", tab + kFirstTabId);
    setInt("init_team_top_btn00", button);
}

}  // namespace tlayout
