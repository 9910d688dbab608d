// The applicants of the player's team, three to a page with their cars, each marked with a decision; OK opens the
// window that sends the decisions. The leader's list (kPageTeamApplicants) approves, rejects or holds; the list that a
// member answers after the login takes its own settings and the same steps. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// What tells one applicant list from its twin.
struct ApplicantListSettings {
    int builderMode = TerminalTeamCarInfo::kApplicants;
    /// The decision of each button of a row, by its offset from the row's first button; the rest are none.
    std::array<std::int32_t, 3> rowDecisions{DECISION_APPROVE, DECISION_REJECT, DECISION_HOLD};
    int rowButtons = 3;
    /// Set once this opening's list is built, so that a return from the window keeps it; cleared by the way in.
    int TeamInfoCache::*listReady = &TeamInfoCache::applicantListReady;
    /// Opened from the notices after the login, the common bar has no back button.
    bool barFollowsNotices = true;
    /// A row's plate carries whether its applicant is rejected.
    bool plateShowsRejection = true;
    /// A decision also rewrites the plates; else only a full redraw does.
    bool platesOnEveryRedraw = true;
    /// A redraw of the rows keeps the pictures already made; else every row waits for the next picture run.
    bool rowsKeepPictures = true;
    /// The plate of an empty row after its number: it is empty, then one field a plate state.
    const char* emptyPlate = ":1:0:0:0:0:0";
};

/// The decisions entered for the listed applicants, by kind.
struct DecisionCounts {
    int approved = 0;
    int rejected = 0;
    int held = 0;
};
/// Counts the entries of the decision table that belong to an applicant.
DecisionCounts countDecisions(const ApplicantDecisionTable& table);

class CApplicantListPage : public CTeamPage {
public:
    CApplicantListPage(const PageClassRow& row, CLocalShared& shared, const ApplicantListSettings& settings);
    ~CApplicantListPage() override;

    const TerminalTeamCarInfo& applicantRows() const { return *m_pTerminalTeamCarInfo; }
    int isScrolling() const { return m_bScrolling; }

    static constexpr int kOkButton = 50;
    static constexpr int kRowButtonStep = 100;  ///< Row r's buttons start at 100 (r + 1).

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    /// The applicants in force: those that the leader's menu loaded, or those of the login after the notices.
    virtual const google::protobuf::RepeatedPtrField<pb::TeamApplicant>& applicants() const;
    /// Members of the team now, for the places left.
    virtual int memberCount() const;
    /// The captions of the builder that the list movie shows.
    virtual void SetTeamCarInfoItem();
    /// The texts of the counts below the list.
    virtual void writeCounts(const DecisionCounts& counts);

    void getTeamCarInfo();
    /// Rewrites the rows' texts, logos and counts; `bFull` also the buttons' states, `bLockOffPage` locks the rows
    /// that wait below the page.
    void updateApplicantRows(bool bFull, bool bLockOffPage);
    void updateCarPictures();

    CTLayoutSelectEventInOut& list() { return m_list; }
    /// The applicant of a display row, or null for a row without one.
    const pb::TeamApplicant* rowApplicant(const TeamCarInfoDispRecord& shown) const;
    std::string plateEntry(int row, const TeamCarInfoDispRecord* shown, bool pending) const;
    bool fromNotices() const { return m_rShared.m_teamInfo.applicantListFromNotice != 0; }

    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kList = 1;
    static constexpr std::size_t kSticker = 2;
    static constexpr std::size_t kBar = 3;
    static constexpr int kDisplayRows = 8;
    static constexpr int kRowsPerPage = 3;

    const ApplicantListSettings m_settings;
    std::unique_ptr<TerminalTeamCarInfo> m_pTerminalTeamCarInfo;
    int m_bScrolling = 0;
    int m_iStickerFont = 0;
    std::array<int, 1> m_stickerFontValues{};  ///< The sticker movie keeps a pointer to it.
    std::array<std::uint16_t, kDisplayRows> m_abPicturePending{};

    CTLayoutBasic& m_header = widgetAt(kHeader);
    CTLayoutSelectEventInOut& m_list = widgetAt<CTLayoutSelectEventInOut>(kList);
    CTLayoutSelectEventInOut& m_sticker = widgetAt<CTLayoutSelectEventInOut>(kSticker);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);
};

/// kPageTeamApplicants: the leader's list.
class CC121_5_2_1 final : public CApplicantListPage {
public:
    CC121_5_2_1(const PageClassRow& row, CLocalShared& shared)
        : CApplicantListPage(row, shared, ApplicantListSettings{}) {}
};

}  // namespace tlayout
