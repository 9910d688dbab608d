// The third confirmation page: the car's record in the versus races between the cabinets of one shop. Main thread
// only.
#pragma once

#include <array>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

struct ConfirmBattleItem {
    std::array<LabelText, 5> captions;  ///< The fourth is shown in the CN locale only.
};

struct ConfirmBattleDisp {
    LabelText playCount;
    LabelText starCount;
    LabelValue style1;  ///< Cool (negative) or wild.
    LabelValue style2;  ///< Smooth or rough.
};

class ConfirmBattleInterface {
public:
    virtual ~ConfirmBattleInterface() = default;

    /// Takes effect at the next Enter.
    virtual void SetBattleInfo(std::int32_t playCount, std::int32_t starCount, std::int32_t style1,
                               std::int32_t style2) = 0;
    virtual const ConfirmBattleItem* GetBattleItem() const = 0;
    virtual const ConfirmBattleDisp* GetBattleDisp() const = 0;
};

class ConfirmBattle final : public ConfirmStateInterface, public ConfirmBattleInterface {
public:
    static constexpr std::int32_t kMostCount = 9999999;  ///< Both counts are kept at most this.

    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    void SetBattleInfo(std::int32_t playCount, std::int32_t starCount, std::int32_t style1,
                       std::int32_t style2) override;
    const ConfirmBattleItem* GetBattleItem() const override { return &m_item; }
    const ConfirmBattleDisp* GetBattleDisp() const override { return &m_disp; }

    std::int32_t GetPlayCount() const { return m_niPlayCount; }
    std::int32_t GetStarCount() const { return m_niStarCount; }

private:
    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmBattleItem m_item;
    ConfirmBattleDisp m_disp;
    std::int32_t m_niPlayCount = 0;
    std::int32_t m_niStarCount = 0;
    std::int32_t m_niStyle1 = 0;
    std::int32_t m_niStyle2 = 0;
};
