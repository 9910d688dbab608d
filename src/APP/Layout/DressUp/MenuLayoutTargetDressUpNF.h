// The number-plate frame screen after a race of the ghost challenge: the frame that the player's progress has earned
// is announced, chosen from the frames' list with a preview on the player's car (menu car 2), fitted and written into
// race slot 0. Main thread only; used as MenuLayoutTargetDressUpSingle says.
#pragma once

#include "APP/Layout/DressUp/MenuLayoutTargetDressUpSingle.h"

class MenuLayoutTargetDressUpNF : public MenuLayoutTargetDressUpSingle {
public:
    using Movie = MenuLayoutTargetDressUpSingle::Movie;
    static constexpr int kMovieCount = kSharedMovieCount;

    MenuLayoutTargetDressUpNF();
    ~MenuLayoutTargetDressUpNF() override;

    /// The frame earned, 1 to 15; 0 shows frame 0 of the first group.
    int GetFrame() const { return m_PartNum; }

    /// The group and number of a frame 1 to 15 (0 gives group 16, number 0).
    static void SplitFrame(int frame, int& group, int& number);

private:
    int EarnedPart() const override;
    std::vector<std::string> CameraFiles() const override;
    void SetGetPartsVariables() override;
    int ColorCount() const override;
    void ApplySelection(DressUpRecord& car) override;
    bool IsWorn(const DressUpRecord& record) const override;
    bool Differs(const DressUpRecord& a, const DressUpRecord& b) const override;
    int DefaultShown() const override { return m_PartNum; }
    bool IsLastPart() const override;
    void FitGained(DressUpRecord& record) override;
    void ShowChosenName() override;
};
