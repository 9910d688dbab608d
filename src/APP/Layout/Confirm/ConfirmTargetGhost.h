// The fifth confirmation page: the car's latest ghost battles and its totals. Unlike the other pages it is filled
// after it has been entered: Enter empties it, the user adds one record per battle, which also starts loading the
// opponent car's logo, and asks for a rebuild. The page is ready to be shown once IsLoading answers false. Main
// thread only.
#pragma once

#include <array>
#include <vector>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

/// One ghost battle.
struct ConfirmGhostHistory {
    std::int32_t battleCount = 0;  ///< Of the car in all; the page reads the first record's.
    std::int32_t winCount = 0;     ///< Likewise.
    std::string opponentName;
    std::int32_t result = 0;  ///< The margin in thousandths; negative when lost.
    std::int32_t opponentRegion = 0;
    std::int32_t opponentCar = 0;  ///< The display car id.
    std::int32_t opponentColor = 0;
    std::int32_t area = 0;  ///< 0 to 9.
    std::int32_t opponentPower = 0;
    std::int32_t opponentHandling = 0;
    std::string shopName;
    std::int32_t playedAt = 0;  ///< Seconds since 1970.
};

struct ConfirmTargetGhostItem {
    std::array<LabelText, 9> captions;
};

struct ConfirmTargetGhostDisp {
    LabelText battles;
    LabelText wins;
    LabelText hint;
};

/// One row of the list.
struct ConfirmTargetGhostEntry {
    LabelValue resultMark;  ///< 1 for a margin of 100 or more.
    LabelText result;
    LabelValue background;  ///< 2 for a loss, else 1; 0 for an empty row.
    LabelText opponentName;
    LabelText region;
    LabelValue countryIcon;
    std::int32_t opponentCar = 0;
    LabelValue logoShown;
    LabelValue logo;  ///< The label is the name of the movie's picture that the logo replaces.
    LabelText areaName;
    LabelValue courseIcon;
    LabelText horsePower;
    LabelText shopName;
    LabelText playDate;
};

class ConfirmTargetGhostInterface {
public:
    static constexpr int kEntryCount = 10;

    virtual ~ConfirmTargetGhostInterface() = default;

    virtual void AddGhostHistory(const ConfirmGhostHistory& record) = 0;
    virtual const ConfirmTargetGhostItem* GetTargetGhostItem() const = 0;
    virtual const ConfirmTargetGhostDisp* GetTargetGhostDisp() const = 0;
    /// Null outside 0 to 9.
    virtual const ConfirmTargetGhostEntry* GetTargetGhostEntry(int slot) const = 0;
    virtual void UpdateTargetGhostDisp() = 0;
    /// While the opponents' logos load.
    virtual bool IsLoading() const = 0;
};

class ConfirmTargetGhost final : public ConfirmStateInterface, public ConfirmTargetGhostInterface {
public:
    static constexpr std::int32_t kMostCount = 999999;

    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    void AddGhostHistory(const ConfirmGhostHistory& record) override;
    const ConfirmTargetGhostItem* GetTargetGhostItem() const override { return &m_item; }
    const ConfirmTargetGhostDisp* GetTargetGhostDisp() const override { return &m_disp; }
    const ConfirmTargetGhostEntry* GetTargetGhostEntry(int slot) const override;
    void UpdateTargetGhostDisp() override;
    bool IsLoading() const override;

    const std::vector<ConfirmGhostHistory>& GetHistory() const { return m_history; }

private:
    void BuildDisp();

    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmTargetGhostItem m_item;
    ConfirmTargetGhostDisp m_disp;
    std::vector<ConfirmGhostHistory> m_history;
    std::vector<ConfirmTargetGhostEntry> m_entries;
};
