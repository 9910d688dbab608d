/*
 * Keeps one table of holders and finds the right one for a request number. The constructor lists
 * the holders, forRequest turns a number into a HolderId, and get uses that id as an index into
 * the list, so list and enum have to stay in step. Every call that is still the latest ends in
 * onDone on the network thread, while reset puts the holders back to idle when the UI ends.
 */
#include "APP/Terminal/Framework/RequestHolders.h"

#include <initializer_list>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Network/Core/Controller.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"

namespace tlayout {

void logSend(bool resource) {
    Sys::Printf(Sys::kLogErrorT, resource ? "requestRES \n" : "requestREC \n");
}

// Runs after success and failure alike; a success produces an error code too, but no entry in the
// error log.
void onDone(const Sys::Network::Controller& controller) {
    const boost::system::error_code error = Sys::Network::MakeErrorCode(controller);
    if (controller.Failed()) {
        Sys::ErrorLog::Put(error);
    }
    // Stands outside the branch so that the play state also hears of a call that worked; inside
    // it, only failures would arrive.
    Mode::GameInfo::GetInstance().SetNetworkError(error);
}

// The order must be that of HolderId, because get indexes by the enum's value: LoadCar is 4, so
// m_loadCar has to be the fifth entry. A swapped pair still compiles and hands out the wrong
// holder, and a forgotten last entry leaves a null pointer that get dereferences.
CRPCCtrlResSet::CRPCCtrlResSet()
    : m_table{&m_loadUser,
              &m_loadUserSecondCard,
              &m_createUser,
              &m_createUserSecondCard,
              &m_loadCar,
              &m_loadGameHistory,
              &m_saveTerminalResult,
              &m_updateCar,
              &m_prepareCarSuccession,
              &m_succeedCar,
              &m_askAccessCode,
              &m_grantCarRight,
              &m_updateUserLock,
              &m_loadTeamInformation,
              &m_checkTeamName,
              &m_createTeam,
              &m_searchTeam,
              &m_joinTeam,
              &m_approveTeamApplicants,
              &m_leaveTeam,
              &m_dissolveTeam,
              &m_loadTeamMembers,
              &m_updateTeamStickers,
              &m_updateTeam,
              &m_loadTeamApplicants,
              &m_getTeamCampaignStatus,
              &m_preApplyTeamCampaign,
              &m_applyTeamCampaign,
              &m_loadCarCampaignInfo,
              &m_saveCarCampaignInfo,
              &m_acceptCarCampaign,
              &m_createCar,
              &m_loadGhostCompetitionRanking,
              &m_ghostCompetitionTarget,
              &m_registerOpponentGhost} {}

RPCCtrlResBase* CRPCCtrlResSet::forRequest(std::uint16_t request) {
    struct Row {
        std::uint16_t request;
        HolderId holder;
    };
    // Two numbers may share a holder: 56 and 562 both lead to m_updateCar, 183 and 185 to
    // m_saveCarCampaignInfo, 110 and 1102 to the ranking. A later send of either number therefore
    // replaces the call of the other.
    static constexpr Row kRows[] = {
        {51, HolderId::LoadUser},
        {141, HolderId::LoadUserSecondCard},
        {53, HolderId::CreateUser},
        {532, HolderId::CreateUserSecondCard},
        {54, HolderId::LoadCar},
        {21, HolderId::SaveTerminalResult},
        {56, HolderId::UpdateCar},
        {562, HolderId::UpdateCar},
        {71, HolderId::PrepareCarSuccession},
        {72, HolderId::SucceedCar},
        {58, HolderId::AskAccessCode},
        {142, HolderId::GrantCarRight},
        {52, HolderId::UpdateUserLock},
        {127, HolderId::LoadTeamInformation},
        {120, HolderId::CheckTeamName},
        {121, HolderId::CreateTeam},
        {122, HolderId::SearchTeam},
        {123, HolderId::JoinTeam},
        {124, HolderId::ApproveTeamApplicants},
        {125, HolderId::LeaveTeam},
        {126, HolderId::DissolveTeam},
        {128, HolderId::LoadTeamMembers},
        {129, HolderId::UpdateTeamStickers},
        {130, HolderId::UpdateTeam},
        {131, HolderId::LoadTeamApplicants},
        {171, HolderId::GetTeamCampaignStatus},
        {172, HolderId::PreApplyTeamCampaign},
        {173, HolderId::ApplyTeamCampaign},
        {181, HolderId::LoadCarCampaignInfo},
        {183, HolderId::SaveCarCampaignInfo},
        {185, HolderId::SaveCarCampaignInfo},
        {182, HolderId::AcceptCarCampaign},
        {184, HolderId::CreateCar},
        {110, HolderId::LoadGhostCompetitionRanking},
        {1102, HolderId::LoadGhostCompetitionRanking},
        {111, HolderId::GhostCompetitionTarget},
        {112, HolderId::RegisterOpponentGhost},
    };
    for (const Row& row : kRows) {
        if (row.request == request) {
            return &get(row.holder);
        }
    }
    return nullptr;
}

void CRPCCtrlResSet::reset() {
    for (RPCCtrlResBase* holder : m_table) {
        // Compared by address, since the table holds plain base pointers. A prepared holder also
        // drops its sent request, so sentRequest gives null afterwards.
        if (holder != &m_grantCarRight && holder != &m_updateUserLock) {
            holder->prepare();
        }
    }
    // The lookup holders have no HolderId and are not in m_table, so the loop above misses them; a
    // new lookup must be added to this list.
    for (RPCCtrlResBase* lookup : std::initializer_list<RPCCtrlResBase*>{
             &m_lookupUser, &m_lookupCar, &m_lookupTeamMembers, &m_lookupTeamApplicants, &m_lookupCarCampaignInfo,
             &m_lookupTeamCampaignStatus}) {
        lookup->prepare();
    }
}

}  // namespace tlayout
