#include "APP/Terminal/Framework/LocalShared.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {

CLocalShared& CLocalShared::Get() {
    // Made on first use: the holders' messages must not be built while the program's statics are.
    static CLocalShared shared;
    return shared;
}

CLocalShared::CLocalShared()
    : m_rHolders(*new CRPCCtrlResSet),
      m_rCar2D(*new CCar2D),
      m_rCarCampaignCar(*new CarCampaignCarRecord),
      m_pHolders(&m_rHolders),
      m_pCar2D(&m_rCar2D),
      m_pCarCampaignCar(&m_rCarCampaignCar) {}

CLocalShared::~CLocalShared() = default;

void CLocalShared::reset() {
    m_rHolders.reset();
    m_icCard.clear();
    m_secondIcCard.clear();
    m_tranData.releaseAll();
    m_rCar2D.release();
    m_vecCarIndex.clear();
    m_selectedCar.chosen = 0;
    m_teamInfo = {};
    m_pBackground = nullptr;
    m_tempTexBank.reset();
    m_texRelease.releaseAll();
    m_pageTexts.clear();
    m_valueStore.clear();
    // A visit that ends logged in without its save would otherwise leave the next visitor logged in.
    m_niLoggedIn = 0;
    m_sharedText.clear();
    m_mgCardImage.fill(0);
    m_rCarCampaignCar = {};
    m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
}

void CLocalShared::clearTeamNoticeFlags() {
    m_bPrizeNoticeSeen = 0;
    m_bTeamJoinedSeen = 0;
    m_bLeaderChangeSeen = 0;
    m_bTeamDissolvedSeen = 0;
    m_bTeamNoticesConfirmed = 0;
}

namespace {

bool HasNotice(const pb::LoadTeamInformationResponse& team, pb::TeamNoticeEntry kind, const char* query) {
    Sys::Printf(Sys::kLogInfoT, "CLocalShared::%s() max %d\n", query, team.notice_entries_size());
    for (const auto& entry : team.notice_entries()) {
        if (entry.notice_type() == kind) {
            Sys::Printf(Sys::kLogInfoT, "CLocalShared::%s() TRUE\n", query);
            return true;
        }
    }
    Sys::Printf(Sys::kLogInfoT, "CLocalShared::%s() FALSE\n", query);
    return false;
}

}  // namespace

bool CLocalShared::isNoticeTeamPrize() const {
    return HasNotice(m_rHolders.m_loadTeamInformation.response(), pb::NOTICE_TEAM_PRIZE, "isNoticeTeamPrize");
}

bool CLocalShared::isTeamJoined() const {
    return HasNotice(m_rHolders.m_loadTeamInformation.response(), pb::NOTICE_JOINED, "isTeamJoined");
}

bool CLocalShared::isTeamDissolved() const {
    return HasNotice(m_rHolders.m_loadTeamInformation.response(), pb::NOTICE_DISSOLVED, "isTeamDissolved");
}

bool CLocalShared::isLeaderChangedDelegate() const {
    return HasNotice(m_rHolders.m_loadTeamInformation.response(), pb::NOTICE_LEADER_CHANGED, "isLeaderChangedDelegate");
}

bool CLocalShared::isTeamForcedDissolved() const {
    return HasNotice(m_rHolders.m_loadTeamInformation.response(), pb::NOTICE_FORCEDLY_DISSOLVED,
                     "isTeamForcedDissolved");
}

bool CLocalShared::isApplicants() const {
    const bool waiting = m_rHolders.m_loadTeamInformation.response().applicants_size() != 0;
    Sys::Printf(Sys::kLogInfoT, "CLocalShared::isApplicants() %s\n", waiting ? "TRUE" : "FALSE");
    return waiting;
}

bool CLocalShared::hasTeam() const {
    return m_rHolders.m_loadTeamInformation.response().has_team();
}

bool CLocalShared::isTeamLeader() const {
    // A missing team reads as the message's default, whose leader is 0: nobody's user id.
    const pb::LoadTeamInformationResponse& team = m_rHolders.m_loadTeamInformation.response();
    return team.has_team() && team.team().leader_user_id() == m_rHolders.m_loadUser.response().user_id();
}

bool CLocalShared::isApplying() const {
    const pb::LoadTeamInformationResponse& team = m_rHolders.m_loadTeamInformation.response();
    return !team.has_team() && team.applying();
}

}  // namespace tlayout
