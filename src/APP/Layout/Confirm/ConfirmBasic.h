// The first confirmation page: the player's and the car's basic data (names, title, class, maker, model and colour,
// tuning, odometer, search number, region, team and the retirement mark). Main thread only.
#pragma once

#include <array>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/ConfirmStateInterface.h"

/// What the page is built from.
struct ConfirmBasicInfo {
    std::string UserName;
    std::int32_t HonorID = 0;  ///< The title shown under the name.
    std::int32_t ClassID = 0;  ///< The class's rank code.
    std::int32_t CarID = 0;    ///< The display car id: logos, names, colours and horse power go by it.
    std::int32_t MakerID = 0;
    std::int32_t DefaultColorID = 0;
    std::int32_t CustomColorID = 0;  ///< 0 for none, n for custom colour n.
    std::int32_t HaveCustomColorNum = 0;
    std::int32_t PlayCount = 0;
    std::int32_t PowerTurning = 0;
    std::int32_t HandleTurning = 0;
    std::int32_t Odometer = 0;  ///< Kept at most kMostOdometer once the page has been entered.
    std::string SearchNumber;
    std::int32_t PrefecturalID = 0;  ///< The player's region id.
    std::string TeamName;
    std::int32_t HasTeam = 0;
    std::int32_t AssignNum = 0;  ///< The frame of the retirement mark.
};

/// The page's static captions.
struct ConfirmBasicItem {
    std::array<LabelText, 10> captions;
};

/// The player's data, in the order in which the users write it.
struct ConfirmBasicDisp {
    LabelText userName;
    std::array<LabelText, 3> title;  ///< Its three lines.
    LabelValue classGroup;
    LabelValue classIndex;
    std::int32_t carId = 0;
    LabelValue logo;  ///< The label is the name of the movie's picture that the logo replaces.
    LabelText makerName;
    LabelText carName;
    LabelText colorName;
    LabelText buttonStates;  ///< A string variable of the movie.
    LabelText colorHint;
    std::array<LabelText, 3> status;  ///< The tuning lines.
    LabelText mileage;
    LabelText searchNumber;
    LabelText region;
    LabelText teamName;
    LabelText teamHint;
    LabelText disusedHint;
    LabelValue disusedIcon;
};

class ConfirmBasicInterface {
public:
    virtual ~ConfirmBasicInterface() = default;

    /// Takes effect at the next Enter.
    virtual void SetBasicInfo(const ConfirmBasicInfo& info) = 0;
    virtual const ConfirmBasicItem* GetBasicItem() const = 0;
    virtual const ConfirmBasicDisp* GetBasicDisp() const = 0;
};

class ConfirmBasic final : public ConfirmStateInterface, public ConfirmBasicInterface {
public:
    static constexpr std::int32_t kMostOdometer = 99999999;
    static constexpr int kPlaysPerColor = 60;  ///< A car earns a custom colour every so many plays.

    void Enter(ConfirmCarInfo* owner) override;
    void Exit() override { m_pOwner = nullptr; }
    void Update() override {}

    void SetBasicInfo(const ConfirmBasicInfo& info) override { m_info = info; }
    const ConfirmBasicItem* GetBasicItem() const override { return &m_item; }
    const ConfirmBasicDisp* GetBasicDisp() const override { return &m_disp; }

    const ConfirmBasicInfo& GetStoredInfo() const { return m_info; }
    ConfirmCarInfo* GetOwner() const { return m_pOwner; }

private:
    void BuildItem(bool special);
    void BuildDisp(bool special);

    ConfirmCarInfo* m_pOwner = nullptr;
    ConfirmBasicItem m_item;
    ConfirmBasicDisp m_disp;
    ConfirmBasicInfo m_info;
};
