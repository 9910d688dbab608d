#include "APP/Terminal/Teams/NoticePages.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Time/DateTime.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/Widgets.h"
#include "APP/Terminal/Teams/MemberApprovalPages.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kOkText = 18026;
constexpr int kDateFormat = 80639;  ///< Year, month and day.
constexpr int kTeamTitle = 58011;
constexpr const char* kFullWidthOk = "ＯＫ";

constexpr int kOkButton = 1;
constexpr int kLaterButton = 2;

bool IsSuspensionAnnounced() {
    return Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced();
}

// ---- kPageNoticeJoined ----------------------------------------------------------------------------------------------

}  // namespace

void CC122_1::onInitImpl() {
    setBackground(1);
    m_picture.reset();
    m_sticker.step = StickerSteps::kCarSticker;
    const std::string& name = loginTeam().name();
    setPageText("but_text00", teamMessage(kOkText));
    setPageText("team_name00", name);
    setPageText("text_sticker00_00", name);
    setPageText("text_sticker00_01", "");
    m_stickerFont[0] = playerStickerFont();
}

bool CC122_1::onWaitImpl() {
    // Without a car there is no picture; the sticker's name goes on all the same.
    if (!prepareStickerWindow()) {
        return false;
    }
    m_window.setInt("msg_select00", 0);
    return true;
}

void CC122_1::stepSticker() {
    // The car comes in with the sticker it wore before; the window then writes the new team's name.
    const pb::Car* car = shownCar();
    TeamSticker worn;
    if (car != nullptr && car->team_sticker()) {
        worn = {true, static_cast<int>(car->team_id()), car->team_name(), knownStickerFont(car->team_sticker_font())};
    }
    stepStickerAnimation(m_window, m_picture, m_sticker, worn, loginTeam().name());
}

void CC122_1::onPressImpl() {
    if (takeWindowPress(m_window) != kOkButton) {
        return;
    }
    m_rShared.m_bTeamJoinedSeen = 1;
    setTransEventIdx_no_boost(kTableStart);
}

// ---- kPageNoticeFormerTeamDissolved and kPageNoticeForcedDissolution ------------------------------------------------

namespace {

/// Closes the notices: to the top menu, or first to the notice of the closing day while that is announced.
TableEvent CloseNotices(CLocalShared& shared, TableEvent toClosingDay) {
    shared.m_bTeamNoticesConfirmed = 1;
    return IsSuspensionAnnounced() ? toClosingDay : TERMINAL_EVENT_Ok;
}

/// kPageNoticeFormerTeamDissolved (his former team was dissolved) and kPageNoticeForcedDissolution (it was dissolved by
/// force): the team's sticker and the day. Only 112 plays the window's animation before its OK is offered. OK closes
/// the notices.
class CTeamDissolvedNotice final : public CTeamPage {
public:
    CTeamDissolvedNotice(const PageClassRow& row, CLocalShared& shared, bool forced)
        : CTeamPage(row, shared), m_bForced(forced) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", teamMessage(kOkText));
        const pb::TeamNoticeEntry kind = m_bForced ? pb::NOTICE_FORCEDLY_DISSOLVED : pb::NOTICE_DISSOLVED;
        pb::LoadTeamInformationResponse::NoticeEntry notice;
        for (const auto& entry : m_rShared.m_rHolders.m_loadTeamInformation.response().notice_entries()) {
            if (entry.notice_type() == kind) {
                notice = entry;
                break;
            }
        }
        // A notice that does not say when shows no day rather than the first day of 1970.
        std::string date;
        if (notice.has_field_2()) {
            const Sys::Utility::DateTime local = Sys::Utility::DateTime::FromSeconds(
                Mode::GameInfo::ToTime_t(static_cast<std::time_t>(notice.field_2())));
            date = common::FormatMessageText(teamMessage(kDateFormat),
                                             {local.GetYear(), local.GetMonth(), local.GetDay()});
        }
        setPageText("text_date00", date);
        setPageText("text_sticker00_00", notice.field_1());
        m_iStickerFont[0] = static_cast<int>(notice.field_3());
    }

    bool onWaitImpl() override {
        CTLayoutSelectEventInOut& window = m_window;
        window.getMovie().SetUserValueTable(m_iStickerFont);
        if (!m_bForced) {
            m_bAnimStarted = false;
            window.setBtnStatesText("1:2");
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (m_bForced) {
            return reason == kReasonCountdown ? pressFinish() : kCtrlNothing;
        }
        CTLayoutSelectEventInOut& window = m_window;
        startWindowAnimation(window, m_bAnimStarted);
        if (reason == kReasonCountdown) {
            return pressFinish();
        }
        switch (window.getInt("flg_Anime")) {
        case kAnimationSticker:
            window.setInt("start_anime00", 2);
            break;
        case kAnimationDone:
            offerOkAfterAnimation(window);
            break;
        default:
            break;
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        if (takeWindowPress(m_window) != kOkButton) {
            return;
        }
        setTransEventIdx_no_boost(CloseNotices(m_rShared, kTableSecondChoice));
    }

    const bool m_bForced;
    std::array<int, 1> m_iStickerFont{};  ///< The notice's font of the dissolved team's sticker.
    bool m_bAnimStarted = false;
};

// ---- kPageNoticeNowLeader, kPageNoticeLeaderChanged and kPageNoticeTeamPrize ----------------------------------------

enum class OkCaption { FullWidth, Message, None };

/// What tells the three plain notices apart.
struct PlainNoticeRow {
    int background;
    OkCaption caption;
    bool teamTitle;    ///< "text_team_title00_01" names what the sticker is.
    bool stickerFont;  ///< The window is given the player's sticker font.
    int CLocalShared::*seen;
    TableEvent ok;
};

// The prize lies on the quiet background of notices; its OK leads on to the sticker page.
constexpr PlainNoticeRow kPlainNotices[] = {
    {1, OkCaption::FullWidth, false, true, &CLocalShared::m_bLeaderChangeSeen, kTableStart},  // now the leader
    {1, OkCaption::Message, false, true, &CLocalShared::m_bLeaderChangeSeen, kTableStart},    // a new leader
    {5, OkCaption::None, true, false, &CLocalShared::m_bPrizeNoticeSeen, TERMINAL_EVENT_Ok},  // the prize
};

/// kPageNoticeNowLeader (he is now the leader), kPageNoticeLeaderChanged (his team has a new leader) and
/// kPageNoticeTeamPrize (his team won a prize): the team's sticker and OK. After a leader notice the notice module
/// chooses again; the prize goes on to the sticker page.
class CTeamPlainNotice final : public CTeamPage {
public:
    enum Kind : int { kNowLeader, kLeaderChanged, kPrize };

    CTeamPlainNotice(const PageClassRow& row, CLocalShared& shared, Kind kind) : CTeamPage(row, shared), m_kind(kind) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        const PlainNoticeRow& row = kPlainNotices[m_kind];
        setBackground(row.background);
        if (row.caption == OkCaption::FullWidth) {
            setPageText("but_text00", kFullWidthOk);
        } else if (row.caption == OkCaption::Message) {
            setPageText("but_text00", teamMessage(kOkText));
        }
        if (row.teamTitle) {
            setPageText("text_team_title00_01", teamMessage(kTeamTitle));
        }
        setPageText("text_sticker00_00", loginTeam().name());
        m_iStickerFont[0] = playerStickerFont();
    }

    bool onWaitImpl() override {
        if (kPlainNotices[m_kind].stickerFont) {
            m_window.getMovie().SetUserValueTable(m_iStickerFont);
        }
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        if (takeWindowPress(m_window) != kOkButton) {
            return;
        }
        const PlainNoticeRow& row = kPlainNotices[m_kind];
        m_rShared.*row.seen = 1;
        setTransEventIdx_no_boost(row.ok);
    }

    const Kind m_kind;
    std::array<int, 1> m_iStickerFont{};
};

/// kPageNoticeLeaderApplicants (to the leader) and kPageNoticeMemberApplicants (to a member): applicants wait for the
/// team. Button 1 answers them now on the applicant list, button 2 leaves them for later (to the leader) and closes the
/// notices.
class CApplicantNotice final : public CTeamPage {
public:
    CApplicantNotice(const PageClassRow& row, CLocalShared& shared, bool leader)
        : CTeamPage(row, shared), m_bLeader(leader) {}

private:
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override { setBackground(1); }

    bool onWaitImpl() override {
        if (m_pHeader != nullptr) {
            // The applicants of the login, even if more have come since.
            m_pHeader->setInt("set_header_num00",
                              m_rShared.m_rHolders.m_loadTeamInformation.response().applicants_size());
        }
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        const int id = takeWindowPress(m_selector);
        if (id == kOkButton) {
            if (m_bLeader) {
                teamValues().applicantListReady = 0;
                teamValues().applicantListFromNotice = 1;
            } else {
                teamValues().memberApprovalListReady = 0;
            }
            setTransEventIdx_no_boost(kTableSecondChoice);
        } else if (id == kLaterButton) {
            setTransEventIdx_no_boost(CloseNotices(m_rShared, kTableThirdChoice));
        }
    }

    const bool m_bLeader;
};

// ---- The factory -----------------------------------------------------------------------------------------------

constexpr PageMaker kNoticePages[] = {
    {"CC122_1", &MakePage<CC122_1>},
    {"CC122_2", &MakePage<CTeamDissolvedNotice, false>},
    {"CC122_8", &MakePage<CTeamDissolvedNotice, true>},
    {"CC122_3", &MakePage<CTeamPlainNotice, CTeamPlainNotice::kNowLeader>},
    {"CC122_4", &MakePage<CTeamPlainNotice, CTeamPlainNotice::kLeaderChanged>},
    {"CC122_7", &MakePage<CTeamPlainNotice, CTeamPlainNotice::kPrize>},
    {"CC122_5_1", &MakePage<CApplicantNotice, true>},
    {"CC122_6_1", &MakePage<CApplicantNotice, false>},
    {"CC122_6_2", &MakePage<CC122_6_2>},
    {"CC122_6_3", &MakePage<CC122_6_3>},
    {"CC122_6_4", &MakePage<CC122_6_4>},
};

}  // namespace

std::unique_ptr<IPage> MakeTeamNoticePage(const PageClassRow& row, CLocalShared& shared) {
    return MakeNamedPage(kNoticePages, row, shared);
}

}  // namespace tlayout
