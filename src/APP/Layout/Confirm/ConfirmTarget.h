// The fourth confirmation page: the car's record in the nationwide target battles, its coins and dress-up level, and
// the crowns that it holds in the course areas. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

struct ConfirmTargetItem {
    /// The sixth has a label in the EN locale only.
    std::array<LabelText, 7> captions;
};

struct ConfirmTargetDisp {
    static constexpr int kCrownSlots = 10;

    LabelValue version;
    LabelText dressUpLevel;
    LabelText battles;
    LabelText coins;
    std::array<LabelValue, kCrownSlots> crowns;  ///< By slot among the areas offered, not by area.
    LabelText progress;
};

/// What the page is built from, in the order of SetTargetInfo.
struct ConfirmTargetInfo {
    std::int32_t carId = 0;  ///< The server's.
    std::int32_t carModel = 0;
    std::int32_t played = 0;
    std::int32_t won = 0;
    std::int32_t coins = 0;
    std::int32_t dressUpLevel = 0;
    std::int32_t block = 0;
    std::int32_t progress = 0;
    std::int32_t cycle = 1;  ///< 1 for the first.
};

class ConfirmTargetInterface {
public:
    virtual ~ConfirmTargetInterface() = default;

    /// Takes effect at the next Enter.
    virtual void SetTargetInfo(std::int32_t carId, std::int32_t carModel, std::int32_t played, std::int32_t won,
                               std::int32_t coins, std::int32_t dressUpLevel, std::int32_t block, std::int32_t progress,
                               std::int32_t cycle) = 0;
    virtual const ConfirmTargetItem* GetTargetItem() const = 0;
    virtual const ConfirmTargetDisp* GetTargetDisp() const = 0;
};

class ConfirmTarget final : public ConfirmStateInterface, public ConfirmTargetInterface {
public:
    /// Whether a car holds an area's crown.
    using CrownQuery = std::function<bool(std::uint32_t carId, int area)>;

    /// Asks the network service's crown list.
    ConfirmTarget();

    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    void SetTargetInfo(std::int32_t carId, std::int32_t carModel, std::int32_t played, std::int32_t won,
                       std::int32_t coins, std::int32_t dressUpLevel, std::int32_t block, std::int32_t progress,
                       std::int32_t cycle) override;
    const ConfirmTargetItem* GetTargetItem() const override { return &m_item; }
    const ConfirmTargetDisp* GetTargetDisp() const override { return &m_disp; }

    const ConfirmTargetInfo& GetStoredInfo() const { return m_info; }
    void SetCrownQuery(CrownQuery query) { m_crownQuery = std::move(query); }

private:
    void BuildItem(bool special);
    void BuildDisp(bool special);

    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmTargetItem m_item;
    ConfirmTargetDisp m_disp;
    ConfirmTargetInfo m_info;
    CrownQuery m_crownQuery;
};
