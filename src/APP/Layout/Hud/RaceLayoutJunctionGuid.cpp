/*
 * Turns the race library's junction report into phases and movie variables. While the choice is
 * open, Update passes the two destination ids to In, which writes the names and restarts the phase
 * unless that pair is already up. A chosen side moves the phase on, and when its hold ends the
 * sign is sent away and the stored ids are cleared. Create has to run first, since it names the
 * movie and resets the phase. The static helpers translate destination ids and junction shapes and
 * keep no state.
 */
#include "APP/Layout/Hud/RaceLayoutJunctionGuid.h"

#include <initializer_list>

#include "APP/Game/Race/RaceManager.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "Vorna/vorna.h"

namespace {

constexpr float kChosenTime = 0.8f;
constexpr const char* kBlank = " ";

struct DestinationRow {
    int message;
    std::initializer_list<int> destinations;
};

/// The place names of the destinations; the destinations that no row names have none.
const DestinationRow kDestinations[] = {
    {52001, {49, 59, 61, 64, 65, 70}},
    {52002, {46, 57, 62, 63, 67, 69}},
    {52006, {58, 60}},
    {52008, {20, 25, 30, 37, 42, 73}},
    {52010, {15, 27, 29, 39, 41, 84}},
    {52012, {16, 32, 34, 66, 68, 81}},
    {52015, {9, 31, 36, 74, 75}},
    {52017, {51, 53}},
    {52018, {50, 52}},
    {52083, {38, 40, 78}},
    {52084, {26, 28, 33, 35}},
    {52085, {3, 6}},
    {52086, {2}},
    {52087, {5}},
};

/// A destination's place within its range of ids, as the log shows it.
int PositionInRange(int destination) {
    // Ids 1 to 8, 9 to 36 and 37 to 84 are counted from 0 within their range, so 20 becomes 11 and
    // 37 becomes 0; an id outside them is returned unchanged.
    if (destination >= 1 && destination <= 8) {
        return destination - 1;
    }
    if (destination >= 9 && destination <= 36) {
        return destination - 9;
    }
    if (destination >= 37 && destination <= 84) {
        return destination - 37;
    }
    return destination;
}

void SetDestinationText(int slot, const char* name, int destination) {
    const int message = RaceLayoutJunctionGuid::GetDestinationMessage(destination);
    // A destination without a name gets a blank, which replaces the name left from the junction
    // before.
    const char* text = message != 0 ? Sys::MessageDBManager::GetInstance().GetMessageText(message) : kBlank;
    SetLayoutText(slot, name, text);
}

}  // namespace

// Returns from the first row that lists the id: 64 gives 52001, while 7 is in no row and gives 0.
int RaceLayoutJunctionGuid::GetDestinationMessage(int destination) {
    for (const DestinationRow& row : kDestinations) {
        for (const int id : row.destinations) {
            if (id == destination) {
                return row.message;
            }
        }
    }
    return 0;
}

// Shapes 0 and 1 trade places, 2 stays 2, and other values give kJunctionNone, which Update does
// not pass to the movie.
int RaceLayoutJunctionGuid::GetFlashJunctionType(int junctionType) {
    int flashType = Game::RaceManager::kJunctionNone;
    switch (junctionType) {
    case 0:
        flashType = 1;
        break;
    case 1:
        flashType = 0;
        break;
    case 2:
        flashType = 2;
        break;
    default:
        break;
    }
    Sys::Printf(Sys::kLogInfo, "RaceLayoutJunctionGuid::%s jctType:%d flashJctType:%d\n", "GetFlashJunctionType",
                junctionType, flashType);
    return flashType;
}

void RaceLayoutJunctionGuid::Create() {
    CreateMovie("RACE/B021-15_BUNKIMSG01");
    m_phase.Set(kIdle, 0.0f, 0.0f, nullptr);
    m_niLeft = 0;
    m_niRight = 0;
    m_bShow = 0;
}

bool RaceLayoutJunctionGuid::In(int left, int right) {
    // The phase is part of the test: a pair equal to the stored one still restarts the sign once
    // the phase has left kSignUp.
    if (m_phase.Is(kSignUp) && left == m_niLeft && right == m_niRight) {
        return false;
    }
    m_phase.Set(kSignUp, 0.0f, 0.0f, "RaceLayoutJunctionGuid::In GUID_START");
    if (left != m_niLeft) {
        m_niLeft = left;
        SetDestinationText(kRaceTextJunctionLeft, "_sc_bunki_l", left);
        Sys::Printf(Sys::kLogInfo, "@@@@ left_area_id:%d\n", PositionInRange(left));
    }
    if (right != m_niRight) {
        m_niRight = right;
        SetDestinationText(kRaceTextJunctionRight, "_sc_bunki_r", right);
        Sys::Printf(Sys::kLogInfo, "@@@@ right_area_id:%d\n", PositionInRange(right));
    }
    m_Flash.CleanFontCache();
    return true;
}

void RaceLayoutJunctionGuid::Update() {
    m_phase.Update();
    rk::SSeqState state;
    rkGetState(&state);
    rk::SJunctionInfo junction;
    if (state.eState == rk::ERaceState::Run && rkGetJunctionInfo(&junction)) {
        const auto select = junction.eSelect;
        if (select == rk::EJctSelect::Deciding) {
            if (In(junction.eLeftAreaId, junction.eRightAreaId) && m_phase.Is(kSignUp)) {
                SetInt("bunki_pnt", 1);
                const int flashType = GetFlashJunctionType(Game::RaceManager::GetJunctionKind());
                if (flashType != Game::RaceManager::kJunctionNone) {
                    SetInt("bunki_vw", flashType);
                }
                m_bShow = 1;
            }
        } else if (m_phase.IsEnded(kSignUp) && (select == rk::EJctSelect::Left || select == rk::EJctSelect::Right)) {
            m_phase.Set(kBranchChosen, 0.0f, kChosenTime, "RaceLayoutJunctionGuid::Update ENTER_SELECT");
            // The side's enum value goes to the movie as it is, so bunki_pnt and EJctSelect have
            // to keep the same numbering.
            SetInt("bunki_pnt", static_cast<int>(select));
        } else if (m_phase.IsEnded(kBranchChosen)) {
            m_phase.Set(kLeaving, 0.0f, 0.0f, "RaceLayoutJunctionGuid::Update GUID_OUT");
            SetInt("bunki_pnt", 0);
            // With the ids at 0, the next junction writes its names again even when it leads to
            // the same places.
            m_niLeft = 0;
            m_niRight = 0;
        }
    }
    UpdateFlash();
}

void RaceLayoutJunctionGuid::Draw() {
    if (m_bShow != 0) {
        m_Flash.Draw();
    }
}
