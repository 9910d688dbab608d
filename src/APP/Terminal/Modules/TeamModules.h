// The team modules: everything a player does with a team (C121) and the team campaign (C171). Both leave to the top
// menu or to the card exit, always with their reset, so that every entry starts with the first-start choice. Main
// thread only.
#pragma once

#include <span>

#include "APP/Terminal/Framework/StateControl.h"

namespace tlayout {

class CLocalShared;

/// Founding, searching and joining teams, and the leader's and the member's team menus.
class CC121 final : public CStateControl<TableEvent> {
public:
    /// Start events: the first page by the player's place in a team.
    static constexpr TableEvent kLeader = TERMINAL_EVENT_Ok;
    static constexpr TableEvent kMember = kTableSecondChoice;
    static constexpr TableEvent kApplying = kTableThirdChoice;
    static constexpr TableEvent kNoTeam = kTableFourthChoice;

    CC121(const ModuleRow& row, PageSet pages, CLocalShared& shared);
    static std::span<const TransRow<TableEvent>> Rows();

protected:
    /// By the team information of the login, unless the player's team was found dissolved since.
    void selectStartEvent() override;

private:
    CLocalShared& m_rShared;
};

/// The team campaign: the player's status (asked by the top menu before it leaves here), its dates and explanation,
/// the conditions, and the application with a team name.
class CC171 final : public CStateControl<CompiledEvent> {
public:
    CC171(const ModuleRow& row, PageSet pages);
    static std::span<const TransRow<CompiledEvent>> Rows();

protected:
    void selectStartEvent() override;
};

}  // namespace tlayout
