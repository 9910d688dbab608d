// What every page and module of the terminal shares: the request holders, the hand-over record, the page banks, the
// page text table, the value store, the logged-in flag, the header countdown and the team notices' flags. One object,
// made on first use; it outlives the terminal mode, which resets it at its end. Main thread only, but for the holders'
// calls, which end on the network thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/LayoutTimer.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/TexBanks.h"
#include "APP/Terminal/Framework/TranData.h"

namespace tlayout {

class CBg;
class CCar2D;
class CRPCCtrlResSet;
struct CarCampaignCarRecord;

/// The car a player has chosen.
struct SelectedCar {
    std::uint32_t carId = 0;
    int chosen = 0;
};

/// The player's team as the login found it, for the team pages and the terminal result.
struct TeamInfoCache {
    int teamSettingIndex = -1;
    int teamSettingSelection = -1;
    std::uint32_t memberCount = 0;
    std::uint32_t memberCarCount = 0;
    std::uint32_t applicantCount = 0;
    std::uint32_t teamCarId = 0;  ///< Sent back with the terminal result; 0 for none.
    int teamCarIndex = -1;        ///< Its place in the player's cars; -1 when none of the listed cars is it.

    // What the team pages keep between one another within a visit.
    int teamListBuilt = 0;     ///< The team list was built from the current search: it neither rebuilds nor resets.
    int teamListKeepPage = 0;  ///< Its next build keeps the page it was left on.
    std::uint32_t chosenTeamId = 0;   ///< The team picked on the team list.
    int teamCarSelectReady = 0;       ///< 0: the team-car selection starts on the current team car.
    int teamCarChosen = 0;            ///< The player made a team car in this visit.
    int applicantListReady = 0;       ///< The applicant list was built from the current answer.
    int applicantListFromNotice = 0;  ///< It was opened from the team notices, without a back button.
    int memberApprovalListReady = 0;  ///< A member's list of the applicants, from the login's answer.
};

/// The bytes of a previous title's magnetic card.
inline constexpr std::size_t kMagneticCardBytes = 207;

class CLocalShared {
public:
    static CLocalShared& Get();
    ~CLocalShared();

    /// The end of the terminal UI: every holder but those of the car right and the user lock forgets its call, the
    /// record releases what it holds, the car view and the page banks are released, and texts, store, flag, card image
    /// and countdown start afresh.
    void reset();

    CRPCCtrlResSet& m_rHolders;
    CICCard m_icCard;        ///< The player's card.
    CICCard m_secondIcCard;  ///< A card that the player gives a car right to.
    CICCardVender m_cardVender;
    CTranData m_tranData;
    CCar2D& m_rCar2D;
    std::vector<std::uint16_t> m_vecCarIndex;  ///< Display position to index in the player's car list.
    SelectedCar m_selectedCar;
    TeamInfoCache m_teamInfo;
    CTempTexBkID m_tempTexBank;
    CTexRelease m_texRelease;
    CPageTextMap m_pageTexts;
    int m_niLoggedIn = 0;
    CPageValueStore m_valueStore;
    std::string m_sharedText;
    std::array<std::uint8_t, kMagneticCardBytes> m_mgCardImage{};
    CarCampaignCarRecord& m_rCarCampaignCar;  ///< The car that the car campaign creates.
    CLayoutTimer m_layoutTimer;
    CBg* m_pBackground = nullptr;  ///< The controller's, while it exists.

    // The team notices of the logged-in player: what he has seen of them, outside the reset of a visit. The login
    // clears all five for each player (clearTeamNoticeFlags), so that one player's reading is never the next one's.
    int m_bPrizeNoticeSeen = 0;       ///< The team prize notice was acknowledged.
    int m_bTeamJoinedSeen = 0;        ///< The notice that his application was approved.
    int m_bLeaderChangeSeen = 0;      ///< One of the two notices of a new leader.
    int m_bTeamDissolvedSeen = 0;     ///< An approval of applicants found his team dissolved.
    int m_bTeamNoticesConfirmed = 0;  ///< He went through the notices; saved with the visit's result.

    void clearTeamNoticeFlags();

    // The player's team as the login loaded it (LoadTeamInformation). Each notice query logs its name and the
    // number of entries, then its answer.
    bool isNoticeTeamPrize() const;
    bool isTeamJoined() const;
    bool isTeamDissolved() const;
    bool isLeaderChangedDelegate() const;
    bool isTeamForcedDissolved() const;
    /// Applicants wait for the team's approval.
    bool isApplicants() const;
    bool hasTeam() const;
    /// In a team whose leader he is.
    bool isTeamLeader() const;
    /// In no team, with an application out.
    bool isApplying() const;

private:
    CLocalShared();

    std::unique_ptr<CRPCCtrlResSet> m_pHolders;
    std::unique_ptr<CCar2D> m_pCar2D;
    std::unique_ptr<CarCampaignCarRecord> m_pCarCampaignCar;
};

}  // namespace tlayout
