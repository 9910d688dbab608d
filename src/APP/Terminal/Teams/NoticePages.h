// The team notices that a player reads right after his login: he was accepted into a team (his team car takes its
// sticker), his former team was dissolved by its leader or by force, he became the leader or his team has a new one,
// his team won a prize, or applicants wait for the team. Each ends with an OK, after which the notice module chooses
// again or closes the notices; the applicants' notice offers to answer them now. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "APP/Terminal/Teams/TeamCarPicture.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// kPageNoticeJoined: accepted into a team. The car that stands for him in it comes in, wearing what it wore; the new
/// team's sticker then goes on, and OK offers the next notice once the window's animation is over.
class CC122_1 final : public CStickerWindowPage {
public:
    CC122_1(const PageClassRow& row, CLocalShared& shared) : CStickerWindowPage(row, shared, 1) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;
    void stepSticker() override;
};

/// kPageNoticeFormerTeamDissolved (his former team was dissolved) and kPageNoticeForcedDissolution (it was dissolved by
/// force): the team's sticker and the day. Only 112 plays the window's animation before its OK is offered. OK closes
/// the notices.
class CTeamDissolvedNotice final : public CTeamPage {
public:
    CTeamDissolvedNotice(const PageClassRow& row, CLocalShared& shared, bool forced)
        : CTeamPage(row, shared), m_bForced(forced) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    const bool m_bForced;
    std::array<int, 1> m_iStickerFont{};  ///< The notice's font of the dissolved team's sticker.
    bool m_bAnimStarted = false;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
};

/// kPageNoticeNowLeader (he is now the leader), kPageNoticeLeaderChanged (his team has a new leader) and
/// kPageNoticeTeamPrize (his team won a prize): the team's sticker and OK. After a leader notice the notice module
/// chooses again; the prize goes on to the sticker page.
class CTeamPlainNotice final : public CTeamPage {
public:
    enum Kind : int { kNowLeader, kLeaderChanged, kPrize };

    CTeamPlainNotice(const PageClassRow& row, CLocalShared& shared, Kind kind) : CTeamPage(row, shared), m_kind(kind) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    const Kind m_kind;
    std::array<int, 1> m_iStickerFont{};

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
};

/// kPageNoticeLeaderApplicants (to the leader) and kPageNoticeMemberApplicants (to a member): applicants wait for the
/// team. Button 1 answers them now on the applicant list, button 2 leaves them for later (to the leader) and closes the
/// notices.
class CApplicantNotice final : public CTeamPage {
public:
    CApplicantNotice(const PageClassRow& row, CLocalShared& shared, bool leader)
        : CTeamPage(row, shared), m_bLeader(leader) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    const bool m_bLeader;

    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(2);
};

/// The notice page of that class, or null for a class that is none of them.
std::unique_ptr<IPage> MakeTeamNoticePage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
